// The value classes that generated field types are made of: one name for each
// kind of FIX value, naming the C++ type that holds it. Typed access reads and
// writes values of these types (values.hpp); a field's text is checked by the
// FIX type its traits give, not by these.
#ifndef ZKC_RUNTIME_ZKTYPES_HPP_
#define ZKC_RUNTIME_ZKTYPES_HPP_

#include <string>

namespace ZELK {

using zkString = std::string;
using fp_type = double;

// whole numbers (int itself is used as it is)
using Length = unsigned;
using TagNum = unsigned;
using SeqNum = unsigned;
using NumInGroup = unsigned;
using DayOfMonth = int;

// one character (char itself is used as it is); a Boolean is 'Y' or 'N', as its value constants are
using Boolean = char;

// decimal numbers
using Qty = double;
using price = double;
using PriceOffset = double;
using Amt = double;
using Percentage = double;

// texts: the text as the message carries it (tickval.hpp writes UTC timestamps)
using MultipleCharValue = std::string;
using MultipleStringValue = std::string;
using country = std::string;
using currency = std::string;
using Exchange = std::string;
using MonthYear = std::string;
using UTCTimestamp = std::string;
using UTCTimeOnly = std::string;
using UTCDateOnly = std::string;
using LocalMktDate = std::string;
using TZTimeOnly = std::string;
using TZTimestamp = std::string;
using data = std::string;
using XMLData = std::string;
using pattern = std::string;
using Tenor = std::string;
using Language = std::string;

} // namespace ZELK

#endif
