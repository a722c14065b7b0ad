#pragma once
// The shared layer under every pass: the run (its settings and diagnostics), the
// located diagnostics, the attribute readers, the component index, and the
// generation context that the passes fill and write through.

#include "common/attributes.hpp"
#include "common/component_index.hpp"
#include "common/diagnostics.hpp"
#include "common/generation_context.hpp"
#include "common/interruption.hpp"
#include "common/run.hpp"
#include "common/settings.hpp"
#include "common/write_all.hpp"
