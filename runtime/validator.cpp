// The validator program of a schema: one verdict a line.

#include <zelk/validator.hpp>

#include <zelk/decode.hpp>
#include <zelk/validate.hpp>

#include "wire.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace ZELK {
namespace codec {

namespace {

// The stream is a parameter because the same text goes to the standard output when help is asked
// for and to the error stream after an unknown option.
void usage(std::ostream &out, const char *program)
{
   out << "usage: " << program << " [file...]\n"
       << "Checks FIX messages, one a line (fields separated by SOH, or by | in a line without SOH),\n"
       << "against the schema this program was built for, and prints a line for each:\n"
       << "   ok <MsgType>\n"
       << "   reject <SessionRejectReason (373)> <RefTagID (371), or -> <text>\n"
       << "With no file, or -, it reads the standard input. Status: 0 when every message is ok,\n"
       << "1 when any is rejected, 2 when an input cannot be read.\n";
}

/// The message of a line: from its first "8=FIX" (a log's prefix skipped), without the line end;
/// its delimiters SOH, or '|' where it has no SOH. Empty for a blank line.
std::string_view message_of(std::string &line)
{
   // getline has already taken the '\n', but a file with CRLF line ends still leaves a '\r' here.
   while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
      line.pop_back();
   if (line.find_first_not_of(" \t") == std::string::npos)
      return {};
   std::size_t start = line.find("8=FIX");
   // A line without "8=FIX" is still handed on from its first nonblank character, so it gets a
   // verdict and is not passed over like a blank one.
   if (start == std::string::npos)
      start = line.find_first_not_of(" \t");
   // A single SOH anywhere in the line keeps every '|' as data. The replacement is one character
   // for one, so `start` still points to the same place.
   if (line.find(soh) == std::string::npos)
      std::replace(line.begin(), line.end(), '|', soh);
   // The view points into `line` and holds only until that string changes; read() is done with it
   // before the next getline.
   return std::string_view(line).substr(start);
}

// One decoder and one flag serve all the inputs, so a rejection in any file is still known when
// the exit status is chosen.
class Run
{
public:
   explicit Run(const ZKMetaCntx &ctx) : _decoder(ctx) {}

   void read(std::istream &in)
   {
      std::string line;
      while (std::getline(in, line))
      {
         const std::string_view message = message_of(line);
         if (!message.empty())
            verdict(message);
      }
   }
   bool rejected() const { return _rejected; }

private:
   void verdict(std::string_view message)
   {
      Fault fault;
      const Message *msg = _decoder.decode(message, fault);
      // The verdict is taken from validate() whenever there is a message; the fault filled by
      // decode() stands only when there is none.
      if (msg)
         fault = validate(*msg); // the decode's fault among the others, in their order
      if (!fault)
      {
         std::cout << "ok " << msg->msgtype() << '\n';
         return;
      }
      _rejected = true;
      std::cout << "reject " << fault.code() << ' ';
      // Tag 0 means the fault names no field, which is printed as '-' to keep the columns of the
      // line in place.
      if (fault.tag)
         std::cout << fault.tag;
      else
         std::cout << '-';
      std::cout << ' ' << fault.text << '\n';
   }

   Decoder _decoder;
   bool _rejected = false;
};

} // namespace

int run_validator(const ZKMetaCntx &ctx, int argc, char *argv[])
{
   const char *program = argc > 0 && argv[0] ? argv[0] : "validator";
   if (const char *slash = std::strrchr(program, '/'))
      program = slash + 1;
   std::vector<std::string> inputs;
   // After "--" an argument such as "-x" is taken as a file name. A lone "-" is never an option,
   // as its size is 1, and stands for the standard input.
   bool options_end = false;
   for (int i = 1; i < argc; ++i)
   {
      const std::string arg = argv[i];
      if (!options_end && (arg == "-h" || arg == "--help"))
      {
         usage(std::cout, program);
         return 0;
      }
      if (!options_end && arg == "--")
         options_end = true;
      else if (!options_end && arg.size() > 1 && arg[0] == '-')
      {
         std::cerr << program << ": unknown option '" << arg << "'\n";
         usage(std::cerr, program);
         return 2;
      }
      else
         inputs.push_back(arg);
   }
   if (inputs.empty())
      inputs.push_back("-");

   // This has to come before the first input or output on the standard streams; the paths above
   // that print have all returned.
   std::ios::sync_with_stdio(false);
   Run run(ctx);
   bool unreadable = false;
   for (const std::string &input : inputs)
   {
      if (input == "-")
      {
         run.read(std::cin);
         // bad() and not fail(), because getline also sets the fail bit at an ordinary end of
         // input.
         if (std::cin.bad())
         {
            std::cerr << program << ": cannot read the standard input\n";
            unreadable = true;
         }
         continue;
      }
      std::ifstream file(input, std::ios::binary);
      // An input that does not open is noted and the rest are still read, so one wrong name does
      // not cost the other verdicts.
      if (!file)
      {
         std::cerr << program << ": cannot read '" << input << "' (" << std::strerror(errno) << ")\n";
         unreadable = true;
         continue;
      }
      run.read(file);
      if (file.bad())
      {
         std::cerr << program << ": cannot read '" << input << "' to its end\n";
         unreadable = true;
      }
   }
   // Flushed before the test, so that a failure to write the last buffered lines shows in the
   // stream's state.
   std::cout.flush();
   if (!std::cout)
   {
      std::cerr << program << ": cannot write the verdicts\n";
      return 2;
   }
   // An unreadable input outranks a rejection: with both, the status is 2.
   return unreadable ? 2 : run.rejected() ? 1 : 0;
}

} // namespace codec
} // namespace ZELK
