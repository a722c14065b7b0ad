/*
 * Writes the opening line of a generated construct at once and returns a Block whose destructor
 * writes the matching closing line, so the lifetimes of the Blocks set the order of the closings.
 */
#include "generator/blocks.hpp"

#include <utility>

#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

Block::Block(std::ostream &os, std::string_view at, std::string closing)
   : os_(&os), at_(at), closing_(std::move(closing))
{
}

Block::Block(Block &&other) noexcept : os_(other.os_), at_(other.at_), closing_(std::move(other.closing_))
{
   // Only one of the two may write the closing, so the source gives up its stream.
   other.os_ = nullptr;
}

Block::~Block()
{
   if (os_)
      line(*os_, at_, closing_);
}

Block empty_line_at_end(std::ostream &os) { return Block(os, {}, std::string()); }

Block include_guard(std::ostream &os, const std::string &file_name)
{
   const std::string guard(guard_macro(file_name));
   line(os, "#ifndef ", guard);
   line(os, "#define ", guard);
   line(os);
   // The Block owns this text, since guard ends with the function.
   return Block(os, {}, "#endif // " + guard);
}

Block engine_namespace(std::ostream &os)
{
   line(os, fixed_text(cs_start_namespace));
   return Block(os, {}, fixed_text(cs_end_namespace));
}

Block named_namespace(std::ostream &os, const std::string &name)
{
   line(os, "namespace ", name, " {");
   return Block(os, {}, "} // namespace " + name);
}

Block anonymous_namespace(std::ostream &os)
{
   line(os, fixed_text(cs_start_anon_namespace));
   return Block(os, {}, fixed_text(cs_end_anon_namespace));
}

Block class_body(std::ostream &os, std::string_view at)
{
   line(os, at, '{');
   // at is kept as a view and read again at the close.
   return Block(os, at, "};");
}

Block brace_block(std::ostream &os, std::string_view at)
{
   line(os, at, '{');
   return Block(os, at, "}");
}

} // namespace ZELK
