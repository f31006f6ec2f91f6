#pragma once

#include <cstddef>
#include <string>

// Wide texts of the Windows names: one UTF-16 code unit per wide character.
namespace WideText {

constexpr std::size_t ZeroTerminated = static_cast<std::size_t>(-1);

std::string ToUtf8(const wchar_t* text, std::size_t length = ZeroTerminated);
// For ASCII texts (digits, header values the stand-in writes).
std::wstring FromAscii(const std::string& text);

} // namespace WideText
