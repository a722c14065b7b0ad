/*
 * Reads the version attributes of the schema's fix element, combines them into one number and a
 * tag, and stores these with the namespace and begin string in the generation context. The context
 * is written only after every check has passed, so a failed call leaves it unchanged. Each failure
 * writes one line to the diagnostics sink and returns -1.
 */
#include <cstdint>
#include <string>

#include "common/attributes.hpp"
#include "model/loaders.hpp"

namespace ZELK {

namespace {

int version_failure(const Run &run, const std::string &text)
{
   write_line(run.diagnostics.sink, text);
   return -1;
}

} // namespace

int detect_version(const Run &run, const XmlElement &root, GenerationContext &ctx)
{
   const XmlElement *fix(root.find("fix"));
   if (!fix)
      return version_failure(run, "No fix header element found in " + run.diagnostics.schema);

   const std::string missing("Missing required attributes (major/minor) from fix header in " + run.diagnostics.schema);
   std::string major, minor;
   if (!fix->GetAttr("major", major) || !fix->GetAttr("minor", minor))
      return version_failure(run, missing);
   std::string revision("0");
   // With both present, revision wins and servicepack is not read.
   if (!fix->GetAttr("revision", revision))
      fix->GetAttr("servicepack", revision);
   std::string type("FIX");
   fix->GetAttr("type", type);

   // a version part that is not a number is as good as missing
   int major_number(0), minor_number(0), revision_number(0);
   if (!parse_leading_int(major, major_number) || !parse_leading_int(minor, minor_number) ||
       !parse_leading_int(revision, revision_number))
      return version_failure(run, missing);
   // Major 4, minor 4, revision 0 gives 4400, and 5, 0, 2 gives 5002; the 64-bit sum keeps major *
   // 1000 from overflowing int.
   const unsigned version(static_cast<unsigned>(static_cast<int64_t>(major_number) * 1000 +
                                                static_cast<int64_t>(minor_number) * 100 + revision_number));

   // Other types skip the lower limit: type FIXT with 1.1 gives 1100 and passes.
   if (type == "FIX" && version < 4000)
      return version_failure(run, "Unsupported FIX version " + std::to_string(version) + " from fix header in " +
                                     run.diagnostics.schema);

   const std::string version_tag(type + std::to_string(version));
   if (run.settings.namespace_name.empty())
   {
      // the tag becomes a C++ namespace name
      if (!is_cpp_identifier(version_tag))
         return version_failure(run, "Error: '" + version_tag + "' is not a valid namespace");
      ctx.namespace_name = version_tag;
   }
   else
      ctx.namespace_name = run.settings.namespace_name;
   ctx.version = version;
   ctx.version_tag = version_tag;
   ctx.begin_string = type + "." + major + "." + minor;
   return 0;
}

} // namespace ZELK
