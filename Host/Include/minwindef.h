/*
 * Defines the integer, pointer and handle names that the other Windows headers build on.
 */
#pragma once

#include <cstdint>

// Basic types of the Windows programming interface.
using BOOL = int;
using INT = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LPDWORD = DWORD*;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using LPVOID = void*;
using LPCVOID = const void*;
using CHAR = char;
using LPSTR = CHAR*;
using LPCSTR = const CHAR*;
using WCHAR = wchar_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using HANDLE = void*;
// Left incomplete so that HWND and HINSTANCE are distinct pointer types the compiler will not mix.
struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Counts the terminating zero, leaving 259 characters for the path.
constexpr DWORD MAX_PATH = 260;
