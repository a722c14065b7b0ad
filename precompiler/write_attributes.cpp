/*
 * Turns an element's attributes into escaped text and into the matching list for the tree. The two
 * forms come from separate functions that apply the same rules for skipped attributes and for
 * required; a change to one must be made in the other, or the tree would differ from the text. For
 * fields and groups both results are cached, since a component's contents are written again at
 * each use.
 */
#include <string>

#include "precompiler/expansion.hpp"

namespace ZELK {

void write_blanks(std::string &out, unsigned count) { out.append(count, ' '); }

namespace {

// Null means that the character is copied as it is. Only the enclosing quote needs a reference:
// between single quotes, a double quote stays plain.
const char *reference_for(char c, char quote)
{
   switch (c)
   {
   case '&': return "&amp;";
   case '<': return "&lt;";
   case '>': return "&gt;";
   // An XML reader turns a plain tab or line break in an attribute value into a blank, so these
   // three must be written as character references.
   case '\t': return "&#9;";
   case '\n': return "&#10;";
   case '\r': return "&#13;";
   case '\'': return quote == '\'' ? "&apos;" : nullptr;
   case '"': return quote == '"' ? "&quot;" : nullptr;
   default: return nullptr;
   }
}

} // namespace

void write_attribute_value(std::string &out, const std::string &text, char quote)
{
   out += quote;
   // Start of the stretch not yet copied. For a<b the loop appends "a" and "&lt;" and moves the
   // start to "b", which the append after the loop writes. An empty text gives just the two
   // quotes.
   const char *run(text.data());
   const char *const end(text.data() + text.size());
   for (const char *p(run); p != end; ++p)
   {
      const char *ref(reference_for(*p, quote));
      if (!ref)
         continue;
      out.append(run, p - run);
      out += ref;
      run = p + 1;
   }
   out.append(run, end - run);
   out += quote;
}

void write_attributes(const XmlElement &el, std::string &out, bool keep_required, bool origin_follows)
{
   static const std::string line_name("line"), component_name("component"), required_name("required");
   const int own_line(el.GetLineNumber());
   for (const auto &[name, value] : *el.GetAttributes())
   {
      // the element's own line replaces a line kept from an earlier pass, and the
      // caller's component origin replaces an input component attribute
      if ((own_line != 0 && name == line_name) || (origin_follows && name == component_name))
         continue;
      out += ' ';
      out += name;
      out += '=';
      if (!keep_required && name == required_name && value == "Y")
         out += "'N'";
      else
         write_attribute_value(out, value, '\'');
   }
   if (own_line != 0)
   {
      out += " line='";
      out += std::to_string(own_line);
      out += '\'';
   }
}

XmlElement::XmlAttrs flattened_attributes(const XmlElement &el, bool keep_required, const std::string &origin)
{
   static const std::string line_name("line"), component_name("component"), required_name("required"), no("N");
   const int own_line(el.GetLineNumber());
   const bool origin_follows(!origin.empty());
   const XmlElement::XmlAttrs &input(*el.GetAttributes());
   XmlElement::XmlAttrs attrs;
   // Room for the line and the component origin, which may be added below.
   attrs.reserve(input.size() + 2);
   for (const auto &[name, value] : input)
   {
      if ((own_line != 0 && name == line_name) || (origin_follows && name == component_name))
         continue;
      attrs.emplace_back(name, !keep_required && name == required_name && value == "Y" ? no : value);
   }
   if (own_line != 0)
      attrs.emplace_back(line_name, std::to_string(own_line));
   if (origin_follows)
      attrs.emplace_back(component_name, origin);
   return attrs;
}

const Expansion::Written &Expansion::attributes_of(const XmlElement &el, const std::string &tag, bool keep_required,
                                                   const std::string &origin)
{
   // Both conditions change the text, so each pair has its own cache: required kept with an origin
   // is 3, required weakened without one is 0. The tag is not part of the key, so an element must
   // be passed with the same tag each time.
   auto &made(written[(keep_required ? 2 : 0) + (origin.empty() ? 0 : 1)]);
   auto found(made.find(&el));
   if (found == made.end())
   {
      Written attrs;
      write_attributes(el, attrs.text, keep_required, !origin.empty());
      // an element's origin is the one name of the component definition holding it
      if (!origin.empty())
      {
         attrs.text += " component=";
         write_attribute_value(attrs.text, origin, '\'');
      }
      // Without a tree the shape stays empty; callers read it only when there is one.
      if (tree)
         attrs.shape = XmlTreeBuilder::make_shape(tag, flattened_attributes(el, keep_required, origin));
      found = made.emplace(&el, std::move(attrs)).first;
   }
   // References into an unordered_map survive later insertions, so the caller may hold this one
   // while more elements are added.
   return found->second;
}

} // namespace ZELK
