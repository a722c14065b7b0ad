# zkc writes a field's type and flags as numbers, which the runtime reads through
# its own FieldTrait: both enums must list the same names in the same order.
# Run with: cmake -DSOURCE_DIR=<project> -P field_types_agree.cmake
function(enum_names file enum out)
  file(READ ${file} text)
  string(REGEX MATCH "enum ${enum}[ \t\r\n]*{[^}]*}" body "${text}")
  if(NOT body)
    message(FATAL_ERROR "no enum ${enum} in ${file}")
  endif()
  string(REGEX REPLACE "//[^\n]*" "" body "${body}")
  string(REGEX REPLACE "^enum ${enum}[ \t\r\n]*{" "" body "${body}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" names "${body}")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(zkc_side ${SOURCE_DIR}/engine/field_trait.hpp)
set(runtime_side ${SOURCE_DIR}/runtime/include/zelk/traits.hpp)
foreach(enum FieldType TraitTypes)
  enum_names(${zkc_side} ${enum} written)
  enum_names(${runtime_side} ${enum} read)
  if(NOT written STREQUAL read)
    message(FATAL_ERROR "FieldTrait::${enum} differs:\n  ${zkc_side}: ${written}\n  ${runtime_side}: ${read}")
  endif()
endforeach()
