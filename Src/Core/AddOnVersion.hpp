#pragma once

// The add-on's version.
namespace AddOnVersion {

constexpr int Major = 1;
constexpr int Minor = 0;
constexpr int Patch = 10;
constexpr const char* Text = "1.0.10";

} // namespace AddOnVersion
