#pragma once

#include <cstddef>
#include <cstdint>

// Basic integer types and sizes of the host platform.
using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using UIndex = UInt32;
using USize = UInt32;
using GSErrCode = Int32;
using GSPtr = void*;
using GSConstPtr = const void*;
using GSHandle = char**;
using GSResID = Int16;
using GSType = UInt32;  // a four-character code
using GSTime = UInt64;

constexpr GSErrCode NoError = 0;
// Doubles as the "not found" result of GS::Array::FindFirst; unsigned 0 - 1 also gives it.
constexpr UIndex MaxUIndex = 0xFFFFFFFFu;
constexpr USize MaxUSize = 0xFFFFFFFFu;
