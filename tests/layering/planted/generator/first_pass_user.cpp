#include "precompiler/precompiler.hpp"
