#pragma once

#include <cstdint>

// Basic types of the Windows programming interface.
using BOOL = int;
using INT = int;
using DWORD = std::uint32_t;
using INT_PTR = std::intptr_t;
using WCHAR = wchar_t;
using LPCWSTR = const WCHAR*;
struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
