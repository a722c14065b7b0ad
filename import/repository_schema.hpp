#pragma once
// One Repository version as the parts of a schema: fields with their values,
// header, trailer, messages and components, each a list of items.

#include <map>
#include <string>
#include <vector>

namespace ZELK {

struct Report;
struct RepositoryFiles;

/// A field, component or repeating group reference; a group holds its members.
struct SchemaItem
{
   enum Kind
   {
      field,
      component,
      group
   };
   Kind kind = field;
   std::string name;
   bool required = false;
   std::vector<SchemaItem> members;
};

struct SchemaField
{
   unsigned number = 0;
   std::string name, type; // type: one of zkc's names
};

struct SchemaValue
{
   std::string value, description;
};

struct SchemaBlock
{
   std::string name, msgtype; // msgtype: messages only
   bool admin = false;
   std::vector<SchemaItem> items;
};

struct RepositorySchema
{
   std::string version;      // as the files declare it (FIX.5.0SP2)
   std::string type = "FIX"; // the root's attributes
   int major = 0, minor = 0, servicepack = 0;
   std::map<unsigned, SchemaField> fields;
   std::map<unsigned, std::vector<SchemaValue>> values; // by field number, in the Repository's order
   std::vector<SchemaItem> header, trailer;
   std::vector<SchemaBlock> messages, components;
};

/// The schema the files describe; false, with the errors reported, when they
/// cannot make one.
bool build_repository_schema(const RepositoryFiles &files, RepositorySchema &schema, Report &report);

} // namespace ZELK
