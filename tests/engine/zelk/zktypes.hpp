// The value classes that generated field types are made of: one class for each
// kind of FIX value. Only their names matter to generated code.
#ifndef ZK_TEST_ENGINE_ZKTYPES_HPP_
#define ZK_TEST_ENGINE_ZKTYPES_HPP_

#include <cstddef>
#include <string>

namespace ZELK {

using zkString = std::string;
using fp_type = double;

// int and char are used as they are.
struct Length
{
};
struct TagNum
{
};
struct SeqNum
{
};
struct NumInGroup
{
};
struct DayOfMonth
{
};
struct Boolean
{
};
struct Qty
{
};
struct price
{
};
struct PriceOffset
{
};
struct Amt
{
};
struct Percentage
{
};
struct MultipleCharValue
{
};
struct MultipleStringValue
{
};
struct country
{
};
struct currency
{
};
struct Exchange
{
};
struct MonthYear
{
};
struct UTCTimestamp
{
};
struct UTCTimeOnly
{
};
struct UTCDateOnly
{
};
struct LocalMktDate
{
};
struct TZTimeOnly
{
};
struct TZTimestamp
{
};
struct data
{
};
struct XMLData
{
};
struct pattern
{
};
struct Tenor
{
};
struct Language
{
};

} // namespace ZELK

#endif
