// The published dictionaries and the Repository versions beside the project:
// each through zkc-import and then zkc without error, and the Repository's
// FIX 4.4 against the published FIX44.xml.

#include "import_fixture.hpp"

#include <map>
#include <memory>
#include <regex>

#include "engine/xml_element.hpp"

namespace {

using namespace importtest;
using ZELK::XmlElement;

// Runs zkc-import on published FIX files, feeds the results to zkc, and measures an imported FIX
// 4.4 against a published one. For the measurement, read_dictionary turns each schema into maps
// keyed by number or type, compare_with_published_fix44 checks the messages itself, and it returns
// field differences and value counts, which each caller judges by its own limits. The tests skip
// when the files they need are not there. Paths go through quoted so that a space in one does not
// split the argument string.
std::string quoted(const fs::path &path) { return "'" + path.string() + "'"; }

TEST(RealSchemas, every_dictionary_through_zkc_import_and_zkc_without_error)
{
   SKIP_WITHOUT(schemas / "FIX50SP2.xml");
   const fs::path dir = fresh_scratch_dir();
   // All three are written before anything is compiled, since the last zkc run needs the FIXT11
   // and FIX50SP2 results together.
   for (const char *name : {"FIX44", "FIXT11", "FIX50SP2"})
   {
      const Outcome run =
         import_in(dir, "-o " + std::string(name) + "z.xml " + quoted(schemas / (name + std::string(".xml"))));
      EXPECT_EQ(run.status, 0) << name << run.err;
   }
   // FIX50SP2's changes: the unknown types read as STRING and the field named like a message
   const std::regex expected_note("FIX50SP2\\.xml:[0-9]+: note: (type (XID|XIDREF|LOCALMKTTIME) of [A-Za-z]+ read as "
                                  "STRING|field SecurityStatus renamed SecurityStatusField: a message has its name|"
                                  "reference to field SecurityStatus renamed SecurityStatusField)");
   // Imported a second time into the same file, now to look at the notes and not only at the
   // status.
   const Outcome fix50 = import_in(dir, "-o FIX50SP2z.xml " + quoted(schemas / "FIX50SP2.xml"));
   std::istringstream lines(fix50.err);
   std::string line;
   int notes = 0;
   // The loop ends at the first line that is not a note and leaves it in the variable line, where
   // the check after the loop expects the count. After 7 notes it has to be "7 changes".
   while (std::getline(lines, line) && line.find(": note: ") != std::string::npos)
   {
      // The expression must match the whole line, so a note of an unforeseen kind fails here and
      // prints itself.
      EXPECT_TRUE(std::regex_match(line, expected_note)) << line;
      ++notes;
   }
   EXPECT_EQ(line, std::to_string(notes) + " changes");
   // Without a lower bound, a run with no notes and the line "0 changes" would pass the checks
   // above.
   EXPECT_GT(notes, 3);

   const Outcome fix44 = zkc_in(dir, "FIX44z.xml");
   EXPECT_EQ(fix44.status, 0);
   EXPECT_FALSE(has_error(fix44)) << fix44.err;
   // FIX 5.0 SP2 keeps its session layer in a dictionary of its own, so zkc gets the imported
   // FIXT11 with -x.
   const Outcome fix50sp2 = zkc_in(dir, "-x FIXT11z.xml FIX50SP2z.xml");
   EXPECT_EQ(fix50sp2.status, 0);
   EXPECT_FALSE(has_error(fix50sp2)) << fix50sp2.err;
}

TEST(RealSchemas, every_repository_version_through_zkc_import_and_zkc_without_error)
{
   SKIP_WITHOUT(repository / "FIX.5.0SP2" / "Base");
   const fs::path dir = fresh_scratch_dir();
   for (const char *version : {"FIX.4.4", "FIX.5.0SP2"})
   {
      // The argument is the version's folder, not a file in it.
      const Outcome run = import_in(dir, "-o " + std::string(version) + ".xml " + quoted(repository / version));
      ASSERT_EQ(run.status, 0) << version << run.err;
      // No -x here, even for 5.0 SP2: the schema made from the Repository has to compile alone.
      const Outcome zkc = zkc_in(dir, std::string(version) + ".xml");
      EXPECT_EQ(zkc.status, 0) << version;
      EXPECT_FALSE(has_error(zkc)) << version << zkc.err;
   }
   // 5.0 and later carry their session layer: zkc reads the schema as FIXT 1.1
   EXPECT_NE(read_file(dir / "FIX.5.0SP2.xml").find("<fix type='FIXT' major='1' minor='1' servicepack='0'>"),
             std::string::npos);
}

// A schema reduced to what the comparison needs. With maps, the order of elements in the two files
// does not count.
struct Dictionary
{
   // A text such as "NewOrderSingle app", so one comparison covers both name and category.
   std::map<std::string, std::string> messages;                       // msgtype -> name and category
   std::map<std::string, std::string> fields;                         // number -> name and type
   // The number is part of the key because fields share enum values: 1 is used by many of them.
   std::map<std::pair<std::string, std::string>, std::string> values; // (number, enum) -> description
};

std::string attr(const XmlElement &el, const char *name)
{
   // An absent attribute becomes an empty string, so the comparison treats absent and empty alike.
   const std::string *value = el.FindAttr(name);
   return value ? *value : std::string();
}

Dictionary read_dictionary(const fs::path &path)
{
   Dictionary d;
   // The factory hands over a raw pointer, and the unique_ptr frees the tree on every way out. The
   // maps hold their own strings and outlive it.
   std::unique_ptr<XmlElement> root(XmlElement::Factory(path.string()));
   EXPECT_TRUE(root && root->GetErrorCount() == 0) << path;
   // The failed expectation above does not stop the function, so this return keeps a null root
   // from being used. The empty dictionary then fails the message count in the comparison.
   if (!root)
      return d;
   XmlElement::XmlSet found;
   root->find("fix/messages/message", found);
   for (const XmlElement *m : found)
      d.messages[attr(*m, "msgtype")] = attr(*m, "name") + " " + attr(*m, "msgcat");
   // Emptied before reuse, so that the next loop sees fields only.
   found.clear();
   root->find("fix/fields/field", found);
   for (const XmlElement *f : found)
   {
      d.fields[attr(*f, "number")] = attr(*f, "name") + " " + attr(*f, "type");
      // Each child of a field is taken as a value, without a look at its tag.
      for (const XmlElement *v : *f->GetChildElements())
         d.values[{attr(*f, "number"), attr(*v, "enum")}] = attr(*v, "description");
   }
   return d;
}

/// The differences between an imported FIX 4.4 and the published FIX44.xml:
/// messages (type, name, category) must agree; fields are compared by number,
/// name and type; values by the constant each gives, with the count alike.
struct Comparison
{
   std::map<std::string, std::string> field_differences; // number -> "imported / published"
   // The first count runs over the published values only, so it can never exceed the second; the
   // third may be larger than both.
   std::size_t values_alike = 0, values_published = 0, values_imported = 0;
};

Comparison compare_with_published_fix44(const fs::path &imported_path)
{
   const Dictionary imported = read_dictionary(imported_path);
   const Dictionary published = read_dictionary(schemas / "FIX44.xml");
   Comparison c;
   // Messages must agree entirely whatever the source of the import, so this is checked here and
   // not left to the callers.
   EXPECT_EQ(imported.messages, published.messages);
   // A fixed count, because two empty dictionaries would be equal as well.
   EXPECT_EQ(imported.messages.size(), 93u);
   // The loop below walks the published fields only. Equal counts close the gap: if each published
   // number is found, the import can have no extra one.
   EXPECT_EQ(imported.fields.size(), published.fields.size());
   // A field that is absent or differs in name or type is recorded with both sides. Field 327
   // gives "HaltReason CHAR / HaltReasonChar CHAR"; an absent one has "none" on the left.
   for (const auto &field : published.fields)
      if (imported.fields.count(field.first) == 0 || imported.fields.at(field.first) != field.second)
         c.field_differences[field.first] =
            (imported.fields.count(field.first) ? imported.fields.at(field.first) : "none") + " / " + field.second;
   for (const auto &value : published.values)
   {
      // Found by number and enum together, then compared by description. A mismatch is printed and
      // not failed, since the caller sets the share that must agree.
      const auto found = imported.values.find(value.first);
      if (found != imported.values.end() && found->second == value.second)
         ++c.values_alike;
      else
         std::cout << "not alike: value " << value.first.second << " of field " << value.first.first << '\n';
   }
   c.values_published = published.values.size();
   c.values_imported = imported.values.size();
   std::cout << "value constants alike: " << c.values_alike << " of " << c.values_published << " (the import has "
             << c.values_imported << ")\n";
   return c;
}

TEST(RealSchemas, the_repository_fix44_matches_the_published_fix44)
{
   SKIP_WITHOUT(repository / "FIX.4.4" / "Base");
   SKIP_WITHOUT(schemas / "FIX44.xml");
   const fs::path dir = fresh_scratch_dir();
   ASSERT_EQ(import_in(dir, "-o FIX44r.xml " + quoted(repository / "FIX.4.4")).status, 0);
   // Compared as a complete map, so a new difference fails, and so does a known one that
   // disappears.
   const Comparison c = compare_with_published_fix44(dir / "FIX44r.xml");
   // the published dictionary types two char fields as strings and names field 327 otherwise
   EXPECT_EQ(c.field_differences,
             (std::map<std::string, std::string>{{"139", "MiscFeeType CHAR / MiscFeeType STRING"},
                                                 {"327", "HaltReason CHAR / HaltReasonChar CHAR"},
                                                 {"532",
                                                  "MassCancelRejectReason CHAR / MassCancelRejectReason STRING"}}));
   // Both counts are converted first; as integers the quotient would be 0 whenever a single value
   // differed.
   EXPECT_GE(static_cast<double>(c.values_alike) / static_cast<double>(c.values_published), 0.95);
   EXPECT_EQ(c.values_imported, c.values_published);
}

TEST(RealSchemas, the_orchestra_fix44_matches_the_published_fix44)
{
   SKIP_WITHOUT(orchestra / "OrchestraFIX44.xml");
   SKIP_WITHOUT(schemas / "FIX44.xml");
   const fs::path dir = fresh_scratch_dir();
   const Outcome run = import_in(dir, "-o FIX44o.xml " + quoted(orchestra / "OrchestraFIX44.xml"));
   ASSERT_EQ(run.status, 0) << run.err;
   // This import needs no note at all, unlike that of the FIX50SP2 dictionary.
   EXPECT_EQ(run.err, "0 changes\n");
   const Comparison c = compare_with_published_fix44(dir / "FIX44o.xml");
   // Orchestra types 532 and 674 by int codeSets, the published dictionary as strings; 327 is named as in the
   // Repository; 139 is a string in both
   EXPECT_EQ(c.field_differences,
             (std::map<std::string, std::string>{{"327", "HaltReason CHAR / HaltReasonChar CHAR"},
                                                 {"532", "MassCancelRejectReason INT / MassCancelRejectReason STRING"},
                                                 {"674", "LegAllocAcctIDSource INT / LegAllocAcctIDSource STRING"}}));
   // The limit is stricter than the 0.95 for the Repository.
   EXPECT_GE(static_cast<double>(c.values_alike) / static_cast<double>(c.values_published), 0.99);
   // a codeSet that serves several fields gives each of them its values, where the published dictionary gives
   // them to one
   EXPECT_GT(c.values_imported, c.values_published);
}

TEST(RealSchemas, every_orchestra_file_through_zkc_import_and_zkc_without_error)
{
   SKIP_WITHOUT(orchestra / "FIXTSession.xml");
   const fs::path dir = fresh_scratch_dir();
   // Used in two roles below: as an input of its own and as the argument of --session.
   const std::string session = quoted(orchestra / "FIXTSession.xml");
   const struct
   {
      const char *output;
      std::string args;
      // The third row gives a session file to FIX 4.4 and must still end as FIX 4.4: the option
      // alone does not turn a schema into FIXT.
      const char *root;
   } cases[] = {
      {"FIX44o.xml", quoted(orchestra / "OrchestraFIX44.xml"), "<fix type='FIX' major='4' minor='4' servicepack='0'>"},
      {"FIXTo.xml", session, "<fix type='FIXT' major='1' minor='1' servicepack='0'>"},
      {"FIX44s.xml", "--session " + session + " " + quoted(orchestra / "OrchestraFIX44.xml"),
       "<fix type='FIX' major='4' minor='4' servicepack='0'>"},
   };
   for (const auto &c : cases)
   {
      const Outcome run = import_in(dir, std::string("-o ") + c.output + " " + c.args);
      ASSERT_EQ(run.status, 0) << c.output << run.err;
      EXPECT_NE(read_file(dir / c.output).find(c.root), std::string::npos) << c.output;
      const Outcome zkc = zkc_in(dir, c.output);
      EXPECT_EQ(zkc.status, 0) << c.output;
      EXPECT_FALSE(has_error(zkc)) << c.output << zkc.err;
   }
}

/// A dozen application messages of FIX 5.0 SP2, as a venue might use.
const char *const dozen = "NewOrderSingle,OrderCancelRequest,OrderCancelReplaceRequest,OrderStatusRequest,"
                          "ExecutionReport,OrderCancelReject,BusinessMessageReject,MarketDataRequest,"
                          "MarketDataSnapshotFullRefresh,MarketDataIncrementalRefresh,MarketDataRequestReject,"
                          "SecurityDefinition";

TEST(RealSchemas, fix50sp2_cut_to_a_dozen_messages_through_zkc_import_and_zkc_without_error)
{
   SKIP_WITHOUT(schemas / "FIX50SP2.xml");
   const fs::path dir = fresh_scratch_dir();
   // Supplies the session layer that the zkc run further down takes with -x.
   ASSERT_EQ(import_in(dir, "-q -o FIXT11z.xml " + quoted(schemas / "FIXT11.xml")).status, 0);
   const Outcome run =
      import_in(dir, std::string("-o FIX50SP2cut.xml --messages ") + dozen + " " + quoted(schemas / "FIX50SP2.xml"));
   ASSERT_EQ(run.status, 0) << run.err;
   // The numbers have to add up: 12 kept and 144 dropped make 156. None of the kept ones is a
   // session message, as the list names application messages only. Position 0 requires this to be
   // the first note.
   EXPECT_EQ(run.err.find("FIX50SP2.xml: note: --messages keeps 12 of 156 messages (0 session, 12 application): 144 "
                          "dropped\n"),
             0u)
      << run.err;
   const Outcome zkc = zkc_in(dir, "-x FIXT11z.xml FIX50SP2cut.xml");
   EXPECT_EQ(zkc.status, 0);
   EXPECT_FALSE(has_error(zkc)) << zkc.err;
   // The cut is checked in the code zkc generates, too. ExecutionReport is in the list and gets a
   // class, QuoteRequest is not and gets none. The space after each name keeps a longer name with
   // the same beginning from matching.
   const std::string classes = read_file(dir / "zkc_out" / "Dorir_classes.hpp");
   EXPECT_NE(classes.find("class ExecutionReport "), std::string::npos);
   EXPECT_EQ(classes.find("class QuoteRequest "), std::string::npos);
}

} // namespace
