#pragma once
// What the tests that run zkc read and write on disk.

#include "scratch.hpp"

namespace zkctest {

// without a session role every output but the session header is committed
inline const char *const committed_names[] = {"Dorir_types.cpp",   "Dorir_types.hpp",   "Dorir_traits.cpp",
                                              "Dorir_classes.cpp", "Dorir_classes.hpp", "Dorir_router.hpp"};

} // namespace zkctest
