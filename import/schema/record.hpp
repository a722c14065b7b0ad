#pragma once
// A schema as the Repository and Orchestra readers build it, and the schema
// writer writes it: fields with their values, header, trailer, messages and
// components, each a list of items; and the names and the number that every
// input gives the same meaning.

#include <map>
#include <string>
#include <vector>

namespace ZELK {

/// The components that are the schema's header and trailer.
inline const char *const header_name = "StandardHeader";
inline const char *const trailer_name = "StandardTrailer";

/// The number of the MsgType field.
inline const unsigned msgtype_number = 35;

/// True when a message of the section is an admin message: the section is Session.
inline bool is_session_section(const std::string &section) { return section == "Session"; }

/// Where a part of the schema stands in an input file, as diagnostics show the file; the
/// writer gives its element a source record of it, so that zkc reports it there.
struct SchemaSource
{
   std::string file;
   int line = 0; // 0: unknown, no record
};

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
   SchemaSource source;
};

struct SchemaField
{
   unsigned number = 0;
   std::string name, type; // type: one of zkc's names
   std::string file;       // where the field is defined, as diagnostics show it
   int line = 0;
};

struct SchemaValue
{
   std::string value, description;
   SchemaSource source;
};

struct SchemaBlock
{
   std::string name, msgtype; // msgtype: messages only
   bool admin = false;
   std::vector<SchemaItem> items;
   SchemaSource source;
};

struct SchemaRecord
{
   std::string version;      // as the input declares it (FIX.5.0SP2)
   std::string origin;       // what the input is, for the schema's opening comment ("the FIX Repository")
   std::string type = "FIX"; // the root's attributes
   int major = 0, minor = 0, servicepack = 0;
   std::map<unsigned, SchemaField> fields;
   std::map<unsigned, std::vector<SchemaValue>> values; // by field number, in the input's order
   std::vector<SchemaItem> header, trailer;
   std::vector<SchemaBlock> messages, components;
   /// Each input file as diagnostics show it, and its path as given: the source records name it so.
   std::map<std::string, std::string> source_paths;
};

} // namespace ZELK
