// Part of the engine's include list that generated code does not use itself.
#ifndef ZK_TEST_ENGINE_THREAD_HPP_
#define ZK_TEST_ENGINE_THREAD_HPP_

#include "zktypes.hpp"

#endif
