#pragma once
// The shared layer under every pass: the run's settings and the two counters,
// located diagnostics, the attribute readers, the component index, and the
// generation context that the passes fill and write through.

#include "common/attributes.hpp"
#include "common/component_index.hpp"
#include "common/diagnostics.hpp"
#include "common/generation_context.hpp"
#include "common/settings.hpp"
