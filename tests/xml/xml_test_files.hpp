#pragma once
// Scratch files for the XML tests.

#include "engine/xml_element.hpp"
#include "engine/xml_reader.hpp"
#include "scratch.hpp"

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace xmltest {

inline std::string scratch_path(const std::string &name) { return zkctest::scratch_path(name); }

/// Writes text into the scratch folder and returns the file's path.
inline std::string write_file(const std::string &name, const std::string &text)
{
   const std::string path = scratch_path(name);
   std::ofstream(path, std::ios::binary) << text;
   return path;
}

using Tree = std::unique_ptr<ZELK::XmlElement>;

inline Tree read_text(const std::string &name, const std::string &text)
{
   return Tree(ZELK::XmlElement::Factory(write_file(name, text)));
}

/// The same with the reader's error lines to errors.
inline Tree read_text(const std::string &name, const std::string &text, std::ostream &errors)
{
   return Tree(ZELK::XmlElement::Factory(write_file(name, text), errors, ZELK::XmlReader::max_input_bytes));
}

} // namespace xmltest
