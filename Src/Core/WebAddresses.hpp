#pragma once

// The add-on's built-in web addresses (reserved example domains).
namespace WebAddresses {

// The maker's web site, named in the outdated-version alert.
constexpr const char* MakerWebSite = "www.tavro.example";

// The production web application: its base address (HTTPS, ending with "/") and its upload page.
constexpr const char* ProductionApp = "https://app.tavro.example/";
constexpr const char* ProductionUploadPage = "https://app.tavro.example/upload";

// The maker's API host, asked by the version check over HTTPS.
constexpr const char* ApiHost = "api.tavro.example";

} // namespace WebAddresses
