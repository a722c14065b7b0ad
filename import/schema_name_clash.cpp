#include "import/schema_name_clash.hpp"

namespace ZELK {

std::string field_name_beside_message(const std::string &name) { return name + "Field"; }

bool clashes_with_message(const std::string &field_name, const std::set<std::string> &message_names)
{
   return message_names.count(field_name) > 0;
}

bool rename_is_free(const std::string &field_name, const std::set<std::string> &field_names,
                    const std::set<std::string> &message_names)
{
   const std::string renamed(field_name_beside_message(field_name));
   return !field_names.count(renamed) && !message_names.count(renamed);
}

} // namespace ZELK
