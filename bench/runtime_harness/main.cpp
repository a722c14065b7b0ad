// The runtime benchmark's harness: decode plus validate, and encode, of the
// messages of a file (one a line), by zkc's runtime and by the yardstick engine
// side by side, in alternating pairs; and the allocations of each.
//
//    runtime_bench <messages> <dictionary> [pairs] [seconds]
//
// The cases are the messages of each MsgType in the file, and all of them in
// the file's order (the mix). Both sides first check every message: one that
// either side does not take as valid, or that zkc does not encode to its bytes
// again, stops the harness, and so does a message with a planted wrong value
// that either side takes. Prints one JSON object a line: for each case and
// operation the messages and bytes of a pass and each side's messages per
// second in each timed pair; for each case the allocations per message of
// each side (a decode plus validate into the side's reused object, an encode
// into its reused buffer) and those of zkc's first decode, into a new object.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "allocations.hpp"
#include "pairs.hpp"
#include "side.hpp"

namespace {

using bench::Messages;
using bench::msgtype_of;
using bench::Side;

struct Case
{
   std::string name; // the MsgType, or "mix"
   Messages messages;
   std::size_t bytes = 0;
};

[[noreturn]] void fail(const std::string &text)
{
   std::fprintf(stderr, "runtime_bench: %s\n", text.c_str());
   std::exit(1);
}

/// The cases of the file: each MsgType's messages in the order they first come, then the mix.
std::vector<Case> read_cases(const char *path)
{
   std::ifstream in(path, std::ios::binary);
   if (!in)
      fail(std::string("cannot read ") + path);
   Case mix{"mix", {}, 0};
   std::vector<Case> cases;
   std::map<std::string, std::size_t> at;
   for (std::string line; std::getline(in, line);)
   {
      if (line.empty())
         continue;
      const std::string type = msgtype_of(line);
      if (type.empty())
         fail("a message without MsgType in " + std::string(path));
      if (!at.count(type))
      {
         at[type] = cases.size();
         cases.push_back(Case{type, {}, 0});
      }
      for (Case *c : {&cases[at[type]], &mix})
      {
         c->messages.push_back(line);
         c->bytes += line.size();
      }
   }
   if (mix.messages.empty())
      fail(std::string("no messages in ") + path);
   cases.push_back(mix);
   return cases;
}

/// The first message with its first Side (54) made 'Z', which no schema permits.
Messages planted_fault(const Messages &messages)
{
   for (const std::string &bytes : messages)
   {
      const std::size_t at = bytes.find("\00154=");
      if (at == std::string::npos)
         continue;
      std::string wrong = bytes;
      wrong[at + 4] = 'Z';
      // the CheckSum again, so that only the value is wrong
      const std::size_t sum_at = wrong.rfind("10=");
      unsigned sum = 0;
      for (std::size_t i = 0; i < sum_at; ++i)
         sum += static_cast<unsigned char>(wrong[i]);
      char check[4];
      std::snprintf(check, sizeof check, "%03u", sum % 256);
      wrong.replace(sum_at + 3, 3, check);
      return {wrong};
   }
   return {};
}

void check_sides(Side &zkc, Side &yardstick, const Case &all)
{
   for (Side *side : {&zkc, &yardstick})
   {
      const std::string fault = side->check(all.messages);
      if (!fault.empty())
         fail((side == &zkc ? "zkc: " : "yardstick: ") + fault);
   }
   const Messages wrong = planted_fault(all.messages);
   if (!wrong.empty() && (zkc.decode_pass(wrong) || yardstick.decode_pass(wrong)))
      fail("a side takes a message with Side (54) 'Z' as valid: it does not validate");
}

void print_rates(const char *op, const Case &c, std::size_t bytes, const bench::PairTimes &times)
{
   std::printf("{\"case\": \"%s\", \"op\": \"%s\", \"messages\": %zu, \"bytes\": %zu", c.name.c_str(), op,
               c.messages.size(), bytes);
   for (const auto &side : {std::make_pair("zkc", &times.zkc), std::make_pair("yardstick", &times.yardstick)})
   {
      std::printf(", \"%s\": [", side.first);
      for (std::size_t i = 0; i < side.second->size(); ++i)
         std::printf("%s%.1f", i ? ", " : "", (*side.second)[i]);
      std::printf("]");
   }
   std::printf("}\n");
   std::fflush(stdout);
}

/// Allocations per message of one pass (after a pass that warmed every object up).
template <typename Pass>
double allocations_per_message(Pass pass, std::size_t messages)
{
   pass();
   const std::size_t before = bench::allocations();
   pass();
   return static_cast<double>(bench::allocations() - before) / static_cast<double>(messages);
}

void print_allocations(const Case &c, Side &zkc, Side &yardstick)
{
   const std::size_t n = c.messages.size();
   std::printf("{\"case\": \"%s\", \"allocations\": {", c.name.c_str());
   for (Side *side : {&zkc, &yardstick})
   {
      const double decode = allocations_per_message([&] { side->decode_pass(c.messages); }, n);
      const double encode = allocations_per_message([&] { side->encode_pass(); }, n);
      std::printf("%s\"%s\": {\"decode\": %.2f, \"encode\": %.2f}", side == &zkc ? "" : ", ",
                  side == &zkc ? "zkc" : "yardstick", decode, encode);
   }
   // a decoder of its own, whose first message of the type it makes the object of
   std::unique_ptr<Side> fresh = bench::make_zkc_side();
   const Messages first{c.messages.front()};
   const std::size_t before = bench::allocations();
   fresh->decode_pass(first);
   std::printf(", \"zkc_first\": %zu}}\n", bench::allocations() - before);
   std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
   if (argc < 3 || argc > 5)
   {
      std::fprintf(stderr, "usage: runtime_bench <messages> <dictionary> [pairs] [seconds]\n");
      return 2;
   }
   const std::vector<Case> cases = read_cases(argv[1]);
   const int pairs = argc > 3 ? std::atoi(argv[3]) : 7;
   const double seconds = argc > 4 ? std::atof(argv[4]) : 0.2;
   if (pairs < 1 || !(seconds > 0))
      fail("the pairs and seconds must be positive");
   std::unique_ptr<Side> zkc = bench::make_zkc_side(), yardstick = bench::make_yardstick_side(argv[2]);
   check_sides(*zkc, *yardstick, cases.back());

   for (const Case &c : cases)
   {
      const std::size_t n = c.messages.size();
      const auto decode = [&](Side &side) {
         if (side.decode_pass(c.messages) != n)
            fail("a message of " + c.name + " is no longer valid");
      };
      print_rates("decode", c, c.bytes, bench::time_pairs(*zkc, *yardstick, decode, n, pairs, seconds));

      zkc->prepare_encode(c.messages);
      yardstick->prepare_encode(c.messages);
      std::size_t written = 0;
      const auto encode = [&](Side &side) { written = side.encode_pass(); };
      encode(*zkc);
      const std::size_t bytes = written;
      print_rates("encode", c, bytes, bench::time_pairs(*zkc, *yardstick, encode, n, pairs, seconds));
      print_allocations(c, *zkc, *yardstick);
   }
   return 0;
}
