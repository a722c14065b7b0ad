// The FIX version facts taken from the root element.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/run.hpp"
#include "engine/xml_element.hpp"
#include "model/loaders.hpp"
#include "run_streams.hpp"
#include "scratch.hpp"

namespace ZELK {
namespace {

// One row of the table below: a root start tag and namespace option as input, then the return
// value, the context fields and the error text expected from detect_version.
struct VersionCase
{
   const char *name;
   // Must hold a space right after the element name, because the test cuts the name for the
   // closing tag at the first space.
   const char *root;           // the root start tag
   const char *namespace_name; // the namespace option, empty when absent
   int result;
   unsigned version;
   // Compared only when result is 0, so rows that fail leave these empty and version at 0.
   const char *version_tag, *begin_string, *expected_namespace;
   // The whole stream is compared, so an empty string means that nothing may be written.
   const char *message; // on the error stream
};

// a failing case prints its name, not its bytes
void PrintTo(const VersionCase &c, std::ostream *os) { *os << c.name; }

// Shared by the rows where major or minor is absent, and by those where a version attribute is
// empty, not a number or too large. The file name in it is the schema name given in SetUp.
const char missing[] = "Missing required attributes (major/minor) from fix header in t.xml\n";

// The expected number is major * 1000 + minor * 100 + revision, with servicepack standing in when
// there is no revision: 4, 4 and revision 1 give 4401 although servicepack is 2. Without a type
// attribute the prefix is FIX. The begin string takes major and minor as written, while the number
// and the tag take their parsed values, which is why ' 4' yields both "FIX. 4.4" and FIX4400.
const VersionCase cases[] = {
   {"MajorMinor", "<fix major='4' minor='2'>", "", 0, 4200, "FIX4200", "FIX.4.2", "FIX4200", ""},
   {"NamespaceOptionWins", "<fix type='FIX' major='4' minor='4' servicepack='0'>", "TEX", 0, 4400, "FIX4400", "FIX.4.4",
    "TEX", ""},
   {"ServicePackIsTheRevision", "<fix type='FIX' major='5' minor='0' servicepack='2'>", "", 0, 5002, "FIX5002",
    "FIX.5.0", "FIX5002", ""},
   {"Transport", "<fix type='FIXT' major='1' minor='1' servicepack='0'>", "", 0, 1100, "FIXT1100", "FIXT.1.1",
    "FIXT1100", ""},
   {"RevisionBeforeServicePack", "<fix major='4' minor='4' revision='1' servicepack='2'>", "", 0, 4401, "FIX4401",
    "FIX.4.4", "FIX4401", ""},
   {"LeadingBlankKeptInBeginString", "<fix major=' 4' minor='4'>", "", 0, 4400, "FIX4400", "FIX. 4.4", "FIX4400", ""},
   {"TransportHasNoLowerBound", "<fix type='FIXT' major='3' minor='9'>", "", 0, 3900, "FIXT3900", "FIXT.3.9",
    "FIXT3900", ""},
   {"FixBelowFourThousand", "<fix type='FIX' major='3' minor='9'>", "", -1, 0, "", "", "",
    "Unsupported FIX version 3900 from fix header in t.xml\n"},
   {"MissingMinor", "<fix major='4'>", "", -1, 0, "", "", "", missing},
   {"MissingMajor", "<fix minor='4'>", "", -1, 0, "", "", "", missing},
   {"NonNumericMajor", "<fix major='four' minor='4'>", "", -1, 0, "", "", "", missing},
   {"EmptyMinor", "<fix major='4' minor=''>", "", -1, 0, "", "", "", missing},
   {"NonNumericRevision", "<fix major='4' minor='4' revision='x1'>", "", -1, 0, "", "", "", missing},
   {"NonNumericServicePack", "<fix major='4' minor='4' servicepack='sp2'>", "", -1, 0, "", "", "", missing},
   {"MajorOutOfRange", "<fix major='99999999999' minor='4'>", "", -1, 0, "", "", "", missing},
   {"NoFixElement", "<fixml major='4' minor='4'>", "", -1, 0, "", "", "", "No fix header element found in t.xml\n"},
   // the version tag becomes the namespace only when it is a C++ name
   {"TagIsNoNamespace", "<fix type='FIX-T' major='1' minor='1'>", "", -1, 0, "", "", "",
    "Error: 'FIX-T1100' is not a valid namespace\n"},
   {"EmptyTypeGivesNoNamespace", "<fix type='' major='1' minor='1'>", "", -1, 0, "", "", "",
    "Error: '1100' is not a valid namespace\n"},
   {"TagNeedNotBeANameWithNamespaceOption", "<fix type='FIX-T' major='1' minor='1'>", "Tex", 0, 1100, "FIX-T1100",
    "FIX-T.1.1", "Tex", ""},
};

class VersionDetection : public ::testing::TestWithParam<VersionCase>
{
protected:
   void SetUp() override
   {
      // The messages name the schema by this string and not by the path of the scratch file, so
      // the expected texts can be constants.
      run.diagnostics.schema = "t.xml";
      streams.attach(run);
   }

   ZELK::Run run;
   zkctest::RunStreams streams;
};

TEST_P(VersionDetection, FillsTheContextOrExplains)
{
   const VersionCase &c(GetParam());
   const std::string path(zkctest::scratch_path("version.xml"));
   {
      std::ofstream os(path);
      const std::string start(c.root);
      // Closes whichever element the row opened: in "<fixml major=..." the first space is at 6, so
      // five characters from position 1 give "fixml". The enclosing block then closes the stream,
      // so the text is on disk before the factory reads it.
      os << start << "\n</" << start.substr(1, start.find(' ') - 1) << ">\n";
   }
   std::unique_ptr<XmlElement> root(XmlElement::Factory(path));
   ASSERT_TRUE(root);
   ASSERT_EQ(root->GetErrorCount(), 0);

   // Has to be set before the next line, which constructs the context from these settings.
   run.settings.namespace_name = c.namespace_name;
   GenerationContext ctx(run.settings);
   const int result(detect_version(run, *root, ctx));
   // Checked before the early return, so rows that succeed also prove that they print nothing.
   EXPECT_EQ(streams.err.str(), c.message);
   EXPECT_EQ(result, c.result);
   EXPECT_EQ(run.diagnostics.errors, 0u); // the caller stops; nothing is counted
   if (c.result != 0)
      return;
   EXPECT_EQ(ctx.version, c.version);
   EXPECT_EQ(ctx.version_tag, c.version_tag);
   EXPECT_EQ(ctx.begin_string, c.begin_string);
   EXPECT_EQ(ctx.namespace_name, c.expected_namespace);
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Roots, VersionDetection, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<VersionCase> &info) { return info.param.name; });

} // namespace
} // namespace ZELK
