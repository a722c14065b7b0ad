#pragma once
// The pieces of the first pass, shared by its files and its tests; no other layer
// includes this header. They append to a text buffer that the writers hand to the
// stream in large pieces.

#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/component_index.hpp"
#include "common/diagnostics.hpp"
#include "engine/xml_element.hpp"
#include "engine/xml_tree_builder.hpp"

namespace ZELK {

/// Keeps the first element of each `name` (a missing name counts as empty).
void dedupe_fields_by_name(XmlElement::XmlSet &fields);

/// Components used several times at each of many levels expand exponentially. Once the
/// expanded text passes the activation size, it may not grow beyond a fixed multiple of
/// the input's size: the first pass then stops with an error naming the component it
/// was expanding. The published schemas expand to about 25 times their size.
struct ExpansionBound
{
   static constexpr std::uint64_t activation_size = std::uint64_t(64) << 20;
   static constexpr std::uint64_t input_multiple = 100;

   explicit ExpansionBound(std::uint64_t input_size);

   std::uint64_t limit;                        // the larger of the activation size and the multiple of the input
   std::uint64_t written = 0;                  // bytes of expanded text handed to the stream
   bool exceeded = false;                      // reported; the writers stop
   const XmlElement *last_reference = nullptr; // the component reference expanded last
   const std::string *last_name = nullptr;     // and the name it found
};

/// Appends count blanks.
void write_blanks(std::string &out, unsigned count);

/// Appends text as an attribute value enclosed in quote (' or "), escaped so that the
/// reader gives back the same bytes: & < > the quote, tab, LF and CR as references.
void write_attribute_value(std::string &out, const std::string &text, char quote);

/// Appends " name='value'" for each attribute in name order; when keep_required is
/// false, a `required` of exactly "Y" is written as "N". Then " line='n'" with the
/// element's own line when it is not 0; an input `line` attribute then gives way to it.
/// With origin_follows, an input `component` attribute is left out: the caller writes
/// the component origin in its place.
void write_attributes(const XmlElement &el, std::string &out, bool keep_required, bool origin_follows = false);

/// The attributes that write_attributes writes (followed by the component origin when
/// not empty), as the reader gives them back: by name, each value unescaped.
XmlElement::XmlAttrs flattened_attributes(const XmlElement &el, bool keep_required,
                                          const std::string &origin = std::string());

/// Children of one element still to be written. Expansion keeps these on its own
/// stack, so that a long chain of components cannot exhaust the call stack.
struct PendingChildren
{
   XmlElement::XmlChildren::const_iterator next, end;
   unsigned depth;
   bool keep_required;
   const std::string *origin;             // the component origin, an empty text when none
   const XmlElement *group = nullptr;     // closed with "</group>" one level up when done
   const XmlElement *component = nullptr; // component definition, no longer open when done
   const XmlElement *reference = nullptr; // the reference that opened the component
};

/// The state of writing the header, trailer and messages of one schema.
struct Expansion
{
   /// file: the schema's name in messages (the run's schema unless given).
   Expansion(const ComponentsByName &by_name, std::ostream &stream, ExpansionBound &expansion_bound,
             Diagnostics &run_diagnostics, XmlTreeBuilder *builder = nullptr, const std::string *file_name = nullptr)
      : components(by_name), os(stream), bound(expansion_bound), diagnostics(run_diagnostics), tree(builder),
        file(file_name ? *file_name : run_diagnostics.schema)
   {
   }
   ~Expansion() { flush(); }
   Expansion(const Expansion &) = delete;
   Expansion &operator=(const Expansion &) = delete;

   /// Hands the text written so far to the stream.
   void flush()
   {
      os.write(out.data(), static_cast<std::streamsize>(out.size()));
      bound.written += out.size();
      out.clear();
   }

   /// One element's attributes as written: the text (as write_attributes writes it,
   /// then the component origin when there is one) and, when a tree is built, the tag
   /// and attributes shared by every element written from it.
   struct Written
   {
      std::string text;
      XmlElement::SharedShape shape;
   };
   /// Made once for each element, its origin and keep_required: a component's
   /// contents are written again wherever it is used. The tag is the one written.
   const Written &attributes_of(const XmlElement &el, const std::string &tag, bool keep_required,
                                const std::string &origin);

   const ComponentsByName &components;
   std::ostream &os;
   ExpansionBound &bound;
   Diagnostics &diagnostics; // where a missing or recursive component is reported
   XmlTreeBuilder *tree;     // null: the text alone
   const std::string &file;  // the schema's name in messages
   std::string out;
   std::vector<PendingChildren> pending;
   // component definitions by whether they are being expanded; an entry is kept once made,
   // so that a component expanded again and again costs no allocation
   std::unordered_map<const XmlElement *, bool> open;
   struct Resolved
   {
      const ComponentsByName::value_type *component; // null: no such component
      bool required;
   };
   std::unordered_map<const XmlElement *, Resolved> resolved; // by component reference
   std::unordered_map<const XmlElement *, Written> written[4];
};

/// Where the user finds an element of the schema being expanded.
inline SourcePlace place_of_input(const Expansion &x, const XmlElement &el)
{
   return place_in(x.diagnostics, el, x.file);
}

/// After a flush: when the text written has passed the bound, reports it at the innermost
/// component being expanded (else the last one expanded), drops the pending children and
/// returns true. Nothing more is expanded once the bound is exceeded.
bool stop_at_bound(Expansion &x);

/// Writes the children of parent at depth, components expanded, groups recursively.
void write_children(const XmlElement &parent, Expansion &x, unsigned depth, bool keep_required);
/// One child by its tag: field, group or component reference; any other tag is dropped.
void write_child(const XmlElement &child, Expansion &x, unsigned depth, const std::string &origin, bool keep_required);
void write_field_ref(const XmlElement &field, Expansion &x, unsigned depth, const std::string &origin,
                     bool keep_required);
/// The group's start tag; its children follow with an empty origin, then "</group>".
void write_group(const XmlElement &group, Expansion &x, unsigned depth, const std::string &origin, bool keep_required);
/// Replaces a component reference by the definition's children, at the reference's depth.
void expand_component(const XmlElement &reference, Expansion &x, unsigned depth, bool keep_required);

/// A header, trailer or message as tag at level (two blanks each), its children one level
/// deeper, expanded with the components and written to the stream of x.
void write_message_element(const XmlElement &el, Expansion &x, const std::string &tag, unsigned level,
                           bool keep_required);
/// Which file each part of the flattened text comes from, noted in the diagnostics as the
/// text is built (the first pass with a transport schema): the schemas' roots and names.
struct TextOrigins
{
   Diagnostics &diagnostics;
   const XmlTreeBuilder *tree; // null: nothing is noted
   std::vector<std::pair<const XmlElement *, const std::string *>> schemas;

   /// The lines that follow come from the file named name.
   void from(const std::string &name);
   /// The lines that follow come from the schema that holds el.
   void from_schema_of(const XmlElement &el);
};

/// "<fields>" at level with every field definition and its value children; with origins,
/// each field's is noted.
void write_fields_section(const XmlElement::XmlSet &fields, unsigned level, std::ostream &os, bool keep_required,
                          XmlTreeBuilder *tree = nullptr, TextOrigins *origins = nullptr);
/// "<components>" with each name and its rank; nothing for an empty map.
void write_components_section(const ComponentsByName &components, std::ostream &os, XmlTreeBuilder *tree = nullptr);

} // namespace ZELK
