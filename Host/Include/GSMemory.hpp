/*
 * Declares allocation, resizing, size queries and release for handles and pointers, with short
 * inline forms that pass zero flags.
 */
#pragma once

#include "Definitions.hpp"

// The host's memory manager: handles (relocatable blocks) and pointers.
GSHandle BMAllocateHandle(Int32 size, Int32 flags, Int32 reserved);
GSHandle BMhAllClear(Int32 size);
GSErrCode BMReallocHandle(GSHandle handle, Int32 newSize, Int32 flags, Int32 reserved);
Int32 BMGetHandleSize(GSHandle handle);
void BMKillHandle(GSHandle* handle);
GSPtr BMAllocatePtr(Int32 size, Int32 flags, Int32 reserved);
GSPtr BMpAllClear(Int32 size);
Int32 BMGetPtrSize(GSPtr ptr);
void BMKillPtr(GSPtr* ptr);
inline GSHandle BMhAll(Int32 size) { return BMAllocateHandle(size, 0, 0); }
// The handle arrives by value, so the caller's variable keeps its old value and must not be used
// again.
inline void BMhFree(GSHandle handle) { BMKillHandle(&handle); }
inline GSPtr BMpAll(Int32 size) { return BMAllocatePtr(size, 0, 0); }
inline void BMpFree(GSPtr ptr) { BMKillPtr(&ptr); }

constexpr Int32 ALLOCATE_CLEAR = 1;
