/*
 * Gives the add-on interface its failure values as compile-time constants of type GSErrCode. A
 * code is APIERR_BASE plus a small offset, so a caller can compare the whole value or test the
 * upper half to recognise the family.
 */
#pragma once

#include "Definitions.hpp"

// Error codes of the host's add-on interface; all share the upper 16 bits of APIERR_BASE.
constexpr GSErrCode APIERR_BASE = static_cast<GSErrCode>(0x81060000);
// 0x81060001 is above 0x7FFFFFFF, so the literal is unsigned and the cast spells out its
// conversion to GSErrCode.
constexpr GSErrCode APIERR_GENERAL = static_cast<GSErrCode>(0x81060001);
constexpr GSErrCode APIERR_MEMFULL = static_cast<GSErrCode>(0x81060002);
constexpr GSErrCode APIERR_CANCEL = static_cast<GSErrCode>(0x81060003);
constexpr GSErrCode APIERR_DELETED = static_cast<GSErrCode>(0x81060065);
constexpr GSErrCode APIERR_BADINDEX = static_cast<GSErrCode>(0x81060066);
constexpr GSErrCode APIERR_BADPARS = static_cast<GSErrCode>(0x81060067);
constexpr GSErrCode APIERR_NOTFOUND = static_cast<GSErrCode>(0x81060068);
constexpr GSErrCode APIERR_IRREGULARPOLY = static_cast<GSErrCode>(0x81060069);
constexpr GSErrCode APIERR_BADID = static_cast<GSErrCode>(0x810600CA);
constexpr GSErrCode APIERR_NOPLAN = static_cast<GSErrCode>(0x810600CB);
constexpr GSErrCode APIERR_LINKEXIST = static_cast<GSErrCode>(0x810600DE);
constexpr GSErrCode APIERR_REFUSEDCMD = static_cast<GSErrCode>(0x810600D6);
constexpr GSErrCode APIERR_NAMEALREADYUSED = static_cast<GSErrCode>(0x8106012D);
// Offset 0x6A directly follows APIERR_IRREGULARPOLY's 0x69: the list is not sorted by value, so
// check a new code against every entry.
constexpr GSErrCode APIERR_BADELEMENTTYPE = static_cast<GSErrCode>(0x8106006A);
constexpr GSErrCode APIERR_NOTSUPPORTED = static_cast<GSErrCode>(0x810600D8);
// A model change outside an undoable command.
constexpr GSErrCode APIERR_NEEDSUNDOSCOPE = static_cast<GSErrCode>(0x81060120);
