// Session logging, as far as generated session classes name it: the runtime
// has no session layer, and logs nothing.
#ifndef ZKC_RUNTIME_LOGGER_HPP_
#define ZKC_RUNTIME_LOGGER_HPP_

#include "zktypes.hpp"

namespace ZELK {

class Logger
{
public:
   virtual ~Logger() = default;
};

} // namespace ZELK

#endif
