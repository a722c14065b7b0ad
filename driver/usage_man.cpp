#include "driver/usage_man.hpp"

#include <algorithm>
#include <iomanip>

namespace ZELK {

const char *const zkc_short_options = "hvVo:p:dikn:rst:x:NRc:fbCIWPF:UeH:SDuz";

UsageMan::UsageMan(const std::string &program, const std::string &short_options, const std::string &argument_text,
                   int indent, int option_width)
   : program_(program), argument_text_(argument_text), short_options_(short_options), indent_(indent),
     option_width_(option_width)
{
   std::sort(short_options_.begin(), short_options_.end());
}

bool UsageMan::add_option(char letter, const std::string &option_text, const std::string &help_text)
{
   return options_.emplace(letter, std::make_pair(option_text, help_text)).second;
}

void UsageMan::add_example(const std::string &example)
{
   std::string expanded;
   for (char c : example)
   {
      if (c == '@')
         expanded.append(static_cast<std::string::size_type>(indent_), ' ');
      else
         expanded += c;
   }
   examples_.push_back(expanded);
}

void UsageMan::write(std::ostream &os) const
{
   if (!description_.empty())
      os << description_ << "\n\n";
   os << "Usage: " << program_ << " [-";
   for (char c : short_options_)
      if (c != ':')
         os << c;
   os << "] " << argument_text_ << '\n';
   const std::string blanks(static_cast<std::string::size_type>(indent_), ' ');
   os << std::left;
   for (const auto &option : options_)
   {
      os << blanks << std::setw(option_width_) << (std::string("-") + option.first + ",--" + option.second.first) << ' '
         << option.second.second << '\n';
   }
   for (const auto &example : examples_)
      os << example << '\n';
}

void write_usage(std::ostream &os)
{
   UsageMan um("zkc", zkc_short_options, "<input xml schema>", 3, 23);
   um.describe("zkc -- compile FIX xml schema");
   um.add_option('o', "odir <dir>", "output target directory (default ./)");
   um.add_option('p', "prefix <prefix>", "output filename prefix (default Dorir)");
   um.add_option('H', "pch <filename>", "use specified precompiled header name for Windows (default none)");
   um.add_option('d', "dump", "dump 1st pass parsed source xml file, exit");
   um.add_option('e', "extension", "Generate with .cxx/.hxx extensions (default .cpp/.hpp)");
   um.add_option('f', "fields",
                 "generate code for all defined fields even if they are not used in any message (default no)");
   um.add_option('F', "xfields", "specify additional fields with associated messages (see documentation for details)");
   um.add_option('h', "help", "help, this screen");
   um.add_option('i', "ignore", "ignore errors, attempt to generate code anyhow (default no)");
   um.add_option('k', "keep", "retain generated temporaries even if there are errors (.*.tmp)");
   um.add_option('v', "version", "print version, exit");
   um.add_option('I', "info", "print package info, exit");
   um.add_option('s', "second", "2nd pass only, no precompile (default both)");
   um.add_option('S', "noshared",
                 "Treat every group as unique and expose all static traits. Do not share metadata in message "
                 "classes (default shared)");
   um.add_option('N', "nounique", "do not enforce unique field parsing (default false)");
   um.add_option('R', "norealm", "do not generate realm constructed field instantiators (default false)");
   um.add_option('W', "nowarn", "suppress warning messages (default false)");
   um.add_option('C', "nocheck", "do not embed version checking in generated code (default false)");
   um.add_option('D', "defaulted",
                 "do not generate default router bodies. Application must provide all router definitions "
                 "(default false)");
   um.add_option('U', "noconst", "Generate non-const Router method declarations (default false, const)");
   um.add_option('u', "unused", "Report unused fields, requires verbose option (default false)");
   um.add_option('r', "retain", "retain 1st pass code (default delete)");
   um.add_option('b', "binary", "print binary/ABI details, exit");
   um.add_option('P', "incpath",
                 "prefix system include path with \"zelk\" in generated compilation units (default yes)");
   um.add_option('c', "classes <server|client>", "generate user session classes (default neither)");
   um.add_option('t', "tabwidth", "tabwidth for generated code (default 3 spaces)");
   um.add_option('x', "fixt <file>", "For FIXT hosted transports or for FIX5.0 and above, the input FIXT schema file");
   um.add_option('V', "verbose", "be more verbose when processing");
   um.add_option('n', "namespace <ns>", "namespace to place generated code in (default FIXMmvv e.g. FIX4400)");
   um.add_option('z', "if-changed",
                 "leave an output untouched when only its creation time would change (default replace)");
   um.add_example("e.g.");
   um.add_example("@zkc -p Rarera -n TEX dorir.xml");
   um.add_example("@zkc -rp Rarera -n TEX -x ../schema/FIXT11.xml dorir.xml");
   um.add_example("@zkc -p Rarera -n TEX -c client -x ../schema/FIXT11.xml dorir.xml");
   um.add_example("@zkc -p Rarera -n TEX -c client -x ../schema/FIXT11.xml dorir.xml -F \"<field number='9999' "
                  "name='SampleUserField' type='STRING' messages='NewOrderSingle:Y ExecutionReport:Y "
                  "OrderCancelRequest:N' />");
   um.write(os);
}

} // namespace ZELK
