#pragma once

// The add-on's one version text.
namespace AddOnVersion {

constexpr const char* Text = "1.0.10";

} // namespace AddOnVersion
