#include "common/component_index.hpp"
#include "model/model.hpp"
#include "precompiler/expansion.hpp"
