#pragma once
// The parts of Orchestra files, as read and before they become a schema record:
// codeSets, fields, components, groups and messages, each where it is defined.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZELK {

class XmlElement;
struct Report;

/// Where a part is defined: the file's base name and the line.
struct Place
{
   std::string file;
   int line = 0;
};

/// A fieldRef, componentRef or groupRef, with its presence and what qualifies it.
struct OrchestraRef
{
   enum Kind
   {
      field,
      component,
      group
   };
   Kind kind = field;
   unsigned id = 0;
   std::string scenario;           // of the part it names: base unless the ref says
   std::string presence;           // as written; empty: optional
   std::string constant;           // the value of a constant presence
   std::vector<std::string> rules; // the conditions of its rules (their when, else their name)
   Place place;
};

struct OrchestraCode
{
   std::string value, name;
   Place place;
};

struct OrchestraCodeSet
{
   std::string name, type;
   std::vector<OrchestraCode> codes; // in document order
   Place place;
};

struct OrchestraField
{
   unsigned id = 0;
   std::string name, type; // type: a datatype's name or a codeSet's
   unsigned length_id = 0; // 0: none
   Place place;
};

/// A component or a repeating group (whose count field is its numInGroup).
struct OrchestraBlock
{
   unsigned id = 0;
   std::string name, scenario;
   unsigned count_field = 0; // groups only
   std::string count_presence;
   std::vector<OrchestraRef> refs;
   Place place;
};

struct OrchestraMessage
{
   std::string name, msgtype, category, scenario;
   std::vector<OrchestraRef> refs;
   Place place;
};

/// A category of messages, and the section it is in.
struct OrchestraCategory
{
   std::string section;
   Place place;
};

using BlockKey = std::pair<unsigned, std::string>; // id and scenario

struct OrchestraParts
{
   std::string version; // the root's
   Place root;
   std::map<std::string, OrchestraCodeSet> codesets; // by name
   std::map<unsigned, OrchestraField> fields;        // by id
   std::map<BlockKey, OrchestraBlock> components, groups;
   std::vector<OrchestraMessage> messages;              // in document order
   std::map<std::string, OrchestraCategory> categories; // by name
   unsigned other_scenarios = 0; // field and codeSet definitions of a scenario other than base, left out
   std::string session_file;     // the file whose session layer is merged in; empty: none
};

/// The scenario every part is of unless it names another.
extern const char *const base_scenario;

/// Reads the parts of an Orchestra repository element; false, with the errors
/// reported, when a part is malformed.
[[nodiscard]] bool read_orchestra_parts(const XmlElement &root, const std::string &file, OrchestraParts &parts,
                                        Report &report);

/// The session file's parts merged into the input's: a part that both define
/// alike is kept once; one they define differently is noted, naming both, and
/// the session file's kept, except that a codeSet keeps the codes of both.
/// Categories are merged alike.
void merge_session_parts(const OrchestraParts &session, OrchestraParts &parts, Report &report);

} // namespace ZELK
