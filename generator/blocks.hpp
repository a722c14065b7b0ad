#pragma once
// Generated text that opens a block, paired with the text that closes it: a function
// that opens one (an include guard, a namespace, a class body, a brace block) writes
// the opening and returns a Block, which writes the closing when it ends. A writer
// keeps the Block for the extent of the block, so that it cannot forget the close,
// and blocks close in the reverse order of their opening.

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZELK {

class [[nodiscard]] Block
{
public:
   /// Writes at, closing and a newline when the block ends; at must outlive the block.
   Block(std::ostream &os, std::string_view at, std::string closing);
   Block(Block &&other) noexcept;
   Block(const Block &) = delete;
   Block &operator=(const Block &) = delete;
   Block &operator=(Block &&) = delete;
   ~Block();

private:
   std::ostream *os_; // null once moved from
   std::string_view at_;
   std::string closing_;
};

/// Blocks opened one inside another, for a file whose frame is opened by one function
/// and kept while others write what it holds: closed innermost first when this ends.
class [[nodiscard]] BlockStack
{
public:
   BlockStack() = default;
   BlockStack(BlockStack &&) = default;
   BlockStack &operator=(BlockStack &&) = delete;
   ~BlockStack()
   {
      while (!blocks_.empty())
         blocks_.pop_back();
   }
   void push(Block block) { blocks_.push_back(std::move(block)); }

private:
   std::vector<Block> blocks_;
};

/// An empty line written when the block ends, before the blocks around it close.
Block empty_line_at_end(std::ostream &os);
/// "#ifndef G", "#define G" and an empty line, closed by "#endif // G", for the guard
/// macro of the file name.
Block include_guard(std::ostream &os, const std::string &file_name);
/// The engine's namespace: "namespace ZELK {" to "} // namespace ZELK".
Block engine_namespace(std::ostream &os);
/// "namespace <name> {" to "} // namespace <name>".
Block named_namespace(std::ostream &os, const std::string &name);
/// "namespace {" to "} // namespace".
Block anonymous_namespace(std::ostream &os);
/// A class body at the indentation at: "{" to "};".
Block class_body(std::ostream &os, std::string_view at = {});
/// A brace block at the indentation at: "{" to "}".
Block brace_block(std::ostream &os, std::string_view at = {});

} // namespace ZELK
