#pragma once
// What an input file is, told by its root element: a dictionary in zkc's format
// (root fix) or a FIX Orchestra repository (root repository in the Orchestra
// namespace, whatever its prefix). Anything else is refused with a named error.

#include <string>

namespace ZELK {

class XmlElement;
struct Report;

enum class InputKind
{
   dictionary,
   orchestra,
   refused
};

/// The kind of the file whose root is given (path as named on the command line,
/// name its base name); a refused one is reported as an error at the root's line.
InputKind input_kind(const XmlElement &root, const std::string &path, const std::string &name, Report &report);

} // namespace ZELK
