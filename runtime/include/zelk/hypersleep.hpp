// One of the headers that generated sources include, in the order they
// include them; the runtime has nothing here that generated code uses.
#ifndef ZKC_RUNTIME_HYPERSLEEP_HPP_
#define ZKC_RUNTIME_HYPERSLEEP_HPP_

#include "zktypes.hpp"

#endif
