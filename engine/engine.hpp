#pragma once
// The engine layer: the XML element tree, the field traits and the utilities
// that the compiler calls.

#include "engine/field_trait.hpp"
#include "engine/utilities.hpp"
#include "engine/xml_element.hpp"
