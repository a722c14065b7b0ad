#include "precompiler/expansion.hpp"
#include "precompiler/precompiler.hpp"
