# Writes the main of a schema's validator program (zkc_generate's VALIDATOR):
# the schema's namespace is read from its classes header (with -m, its context header), where zkc declares
# the C-linkage accessor of the schema's context.
#
#   cmake -DCLASSES=<classes header> -DOUTPUT=<main source> -P zkc_validator_main.cmake
if(NOT CLASSES OR NOT OUTPUT)
  message(FATAL_ERROR "zkc_validator_main: CLASSES and OUTPUT are required")
endif()
file(STRINGS "${CLASSES}" accessors REGEX "const ZKMetaCntx& [A-Za-z_][A-Za-z0-9_]*_ctx\\(\\);")
if(NOT accessors MATCHES "const ZKMetaCntx& ([A-Za-z_][A-Za-z0-9_]*)_ctx\\(\\)")
  message(FATAL_ERROR "zkc_validator_main: no context accessor in ${CLASSES}")
endif()
set(ns "${CMAKE_MATCH_1}")
file(WRITE "${OUTPUT}" "// The validator of the schema of namespace ${ns}, written by zkc_generate().
#include <zelk/validator.hpp>

#if defined(__clang__)
#pragma clang diagnostic ignored \"-Wreturn-type-c-linkage\"
#endif
namespace ZELK {
extern \"C\" const ZKMetaCntx &${ns}_ctx();
}

int main(int argc, char *argv[]) { return ZELK::codec::run_validator(ZELK::${ns}_ctx(), argc, argv); }
")
