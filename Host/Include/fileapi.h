/*
 * Declares the file attribute query; compare its result with INVALID_FILE_ATTRIBUTES before
 * testing single bits, as that value has them all set.
 */
#pragma once

#include "minwindef.h"

constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

DWORD GetFileAttributesA(LPCSTR lpFileName);
