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

/// The prefix of stem when stem is a prefix followed by the form (a suffix and an extension
/// ending, the suffix holding at most one '*').
std::optional<std::string> prefix_before(const std::string &stem, const std::string &form)
{
   const std::size_t star = form.find('*');
   if (star == std::string::npos)
   {
      if (!ends_with(stem, form))
         return std::nullopt;
      std::string prefix(stem, 0, stem.size() - form.size());
      return is_prefix(prefix) ? std::optional<std::string>(prefix) : std::nullopt;
   }
   const std::string before(form, 0, star), after(form, star + 1);
   if (!ends_with(stem, after))
      return std::nullopt;
   const std::string head(stem, 0, stem.size() - after.size());
   for (std::size_t at = head.find(before); at != std::string::npos; at = head.find(before, at + 1))
      if (is_prefix(head.substr(0, at)) && has_identifier_spelling(head.substr(at + before.size())))
         return head.substr(0, at);
   return std::nullopt;
}

OutputNameForms table_forms()
{
   OutputNameForms forms;
   for (int i = 0; i < GenerationContext::count; ++i)
      forms.suffixes.push_back(output_suffixes[i]);
   for (const std::string &suffix : layout_suffixes())
      forms.suffixes.push_back(suffix);
   forms.plain.push_back(set_record_suffix);
   for (const char *ending : extension_endings)
      forms.extensions.push_back(ending);
   return forms;
}

/// True when stem is prefix followed by the form (a suffix and an extension ending, the
/// suffix holding at most one '*', which stands for an identifier).
bool is_of_form(const std::string &stem, const std::string &prefix, const std::string &form)
{
   if (stem.compare(0, prefix.size(), prefix) != 0)
      return false;
   const std::string rest(stem, prefix.size());
   const std::size_t star = form.find('*');
   if (star == std::string::npos)
      return rest == form;
   const std::string before(form, 0, star), after(form, star + 1);
   return rest.size() > before.size() + after.size() && rest.compare(0, before.size(), before) == 0 &&
          ends_with(rest, after) &&
          has_identifier_spelling(rest.substr(before.size(), rest.size() - before.size() - after.size()));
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
         stem.resize(name.size() - ending.size());
         break;
      }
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
