/*
 * Checks that the production URL has its scheme and closing slash and that a base and a page name
 * join correctly, in plain tests without a host fixture.
 */
#include "Core/ConfigManager.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ConfigManager, TheProductionAddressIsHttpsAndEndsWithASlash) {
    GS::UniString url = ConfigManager::GetProductionUrl();
    EXPECT_TRUE(url.BeginsWith(GS::UniString("https://")));
    EXPECT_TRUE(url.EndsWith(GS::UniString("/")));
}

TEST(ConfigManager, JoiningPutsExactlyOneSlashBeforeThePage) {
    // The base comes with and without its closing slash, and once with a path of its own that the
    // join must keep.
    const std::pair<const char*, const char*> cases[] = {
        {"https://app.tavro.example/", "https://app.tavro.example/generate-plan"},
        {"https://app.tavro.example", "https://app.tavro.example/generate-plan"},
        {"https://app.tavro.example/base/", "https://app.tavro.example/base/generate-plan"},
    };
    for (auto [base, expected] : cases)
        EXPECT_EQ(ConfigManager::JoinUrl(GS::UniString(base), GS::UniString("generate-plan")),
                  GS::UniString(expected))
            << base;
}

} // namespace
