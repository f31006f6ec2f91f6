#pragma once

// The add-on's built-in web addresses (reserved example domains).
namespace WebAddresses {

// The maker's web site, named in the outdated-version alert.
constexpr const char* MakerWebSite = "www.tavro.example";

} // namespace WebAddresses
