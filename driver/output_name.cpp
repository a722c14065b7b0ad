/*
 * Decides whether a file name has the form of an output's name, and splits it into prefix and
 * commit ending. The forms come from the output tables and are gathered once, by
 * output_name_forms. parse_output_name cuts off a commit ending and looks for a prefix that leaves
 * a known form, while names_output_of is given the prefix and compares the whole name. Both rest
 * on fits_form, which handles the '*'.
 */
#include "driver/output_name.hpp"

#include "common/attributes.hpp"
#include "common/generation_context.hpp"

namespace ZELK {

const char *const temp_suffix = ".p2";
const char *const backup_suffix = ".old";
const char *const aside_suffix = ".older";

namespace {

bool ends_with(const std::string &text, const std::string &end)
{
   return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool is_prefix(const std::string &text) { return text.empty() || has_identifier_spelling(text); }

/// True when name, from at on, is the form (a suffix and an extension ending, the suffix
/// holding at most one '*', which stands for an identifier).
bool fits_form(const std::string &name, std::size_t at, const std::string &form)
{
   // Needs at to be no greater than name.size(): compare throws beyond it, and the subtraction
   // below would wrap around.
   const std::size_t star = form.find('*');
   if (star == std::string::npos)
      return name.compare(at, std::string::npos, form) == 0;
   const std::size_t before = star, after = form.size() - star - 1;
   // The strict comparison leaves at least one character for the '*' and keeps the two fixed parts
   // from overlapping. With the form "_*.hpp", before is 1 and after 4: "Ab_Order.hpp" from 2 on
   // has 10 characters, more than 5, and the 5 in the middle, "Order", must be an identifier.
   return name.size() - at > before + after && name.compare(at, before, form, 0, before) == 0 &&
          name.compare(name.size() - after, after, form, star + 1, after) == 0 &&
          has_identifier_spelling(name.substr(at + before, name.size() - at - before - after));
}

/// The prefix of stem when stem is a prefix followed by the form.
std::optional<std::string> prefix_before(const std::string &stem, const std::string &form)
{
   // Starts with the empty prefix and grows it, so the shortest prefix that fits is the one
   // returned.
   for (std::size_t at = 0; at <= stem.size(); ++at)
      if (fits_form(stem, at, form) && is_prefix(stem.substr(0, at)))
         return stem.substr(0, at);
   return std::nullopt;
}

OutputNameForms table_forms()
{
   OutputNameForms forms;
   for (int i = 0; i < GenerationContext::count; ++i)
      forms.suffixes.push_back(output_suffixes[i]);
   for (const std::string &suffix : layout_suffixes())
      forms.suffixes.push_back(suffix);
   // The record's name is complete without an extension ending, so it must not be combined with
   // the extensions.
   forms.plain.push_back(set_record_suffix);
   for (const char *ending : extension_endings)
      forms.extensions.push_back(ending);
   return forms;
}

/// True when stem is prefix followed by the form.
bool is_of_form(const std::string &stem, const std::string &prefix, const std::string &form)
{
   // The first comparison fails for a stem shorter than the prefix, which keeps the position given
   // to fits_form within the stem.
   return stem.compare(0, prefix.size(), prefix) == 0 && fits_form(stem, prefix.size(), form);
}

} // namespace

bool names_output_of(const std::string &name, const std::string &prefix, const OutputNameForms &forms)
{
   if (name.find('/') != std::string::npos || !is_prefix(prefix))
      return false;
   for (const std::string &suffix : forms.suffixes)
      for (const std::string &extension : forms.extensions)
         if (is_of_form(name, prefix, suffix + extension))
            return true;
   for (const std::string &suffix : forms.plain)
      if (is_of_form(name, prefix, suffix))
         return true;
   return false;
}

const OutputNameForms &output_name_forms()
{
   // Built on the first call and shared by all later ones, so the reference stays good for callers
   // to keep.
   static const OutputNameForms forms(table_forms());
   return forms;
}

std::optional<OutputName> parse_output_name(const std::string &name, const OutputNameForms &forms)
{
   if (name.find('/') != std::string::npos)
      return std::nullopt;
   std::string stem(name), ending;
   // ".older" before ".old", which ends it too
   for (const char *commit_ending : {temp_suffix, aside_suffix, backup_suffix})
      if (ends_with(name, commit_ending))
      {
         ending = commit_ending;
         // "Dorir_types.hpp.old" goes from 19 characters to 15, leaving "Dorir_types.hpp" to be
         // matched; one ending at most is cut.
         stem.resize(name.size() - ending.size());
         break;
      }
   // The first form that fits decides, so for a name that two prefixes could give, the order of
   // the tables settles which is returned.
   for (const std::string &suffix : forms.suffixes)
      for (const std::string &extension : forms.extensions)
         if (const std::optional<std::string> prefix = prefix_before(stem, suffix + extension))
            return OutputName{*prefix, ending};
   for (const std::string &suffix : forms.plain)
      if (const std::optional<std::string> prefix = prefix_before(stem, suffix))
         return OutputName{*prefix, ending};
   return std::nullopt;
}

} // namespace ZELK
