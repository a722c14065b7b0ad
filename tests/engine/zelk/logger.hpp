// Session logging, as far as generated session classes name it.
#ifndef ZK_TEST_ENGINE_LOGGER_HPP_
#define ZK_TEST_ENGINE_LOGGER_HPP_

#include "zktypes.hpp"

namespace ZELK {

class Logger
{
public:
   virtual ~Logger() = default;
};

} // namespace ZELK

#endif
