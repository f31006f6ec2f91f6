/*
 * Checks how ReportingSettings::ReadDsn turns the settings file in a folder into a status and an
 * address. The tests write the file into a temporary folder and pass that folder with a trailing
 * slash, as AddOnFolder::Get returns it. An address comes back only with Found; the other statuses
 * tell a missing file from one that is too large, is not a JSON object or names no address.
 */
#include "Core/ReportingSettings.hpp"
#include "SmallStackThread.hpp"
#include "TempFolder.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using ReportingSettings::Status;

struct SettingsCase {
    const char* name;
    std::optional<std::string> file; // none: no settings file
    Status status;
    // Empty for every status but Found.
    std::string dsn;
};

void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class ReportingSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ReportingSettingsTest, ReadsTheAddressBesideTheAddOn) {
    TavroTest::TempFolder folder;
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before it is read.
    if (GetParam().file)
        std::ofstream(folder.Path() / ReportingSettings::FileName) << *GetParam().file;

    const auto result = ReportingSettings::ReadDsn(folder.Path().string() + "/");
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.dsn, GetParam().dsn);
}

// The NUL case has a valid object in front, so parsing must not stop at the NUL and report Found.
// The too large file is valid JSON padded with 70000 spaces, so its size alone makes it
// Unreadable.
INSTANTIATE_TEST_SUITE_P(
    Files, ReportingSettingsTest,
    ::testing::Values(
        SettingsCase{"NoFile", std::nullopt, Status::NoFile, ""},
        SettingsCase{"Address", std::string("{\"errorReportingDsn\": \"https://k@reports.example/3\"}"),
                     Status::Found, "https://k@reports.example/3"},
        SettingsCase{"EmptyAddress", std::string("{\"errorReportingDsn\": \"\"}"), Status::NoAddress, ""},
        SettingsCase{"NoMember", std::string("{\"other\": 1}"), Status::NoAddress, ""},
        SettingsCase{"AddressNotText", std::string("{\"errorReportingDsn\": 7}"), Status::NoAddress, ""},
        SettingsCase{"NotJson", std::string("errorReportingDsn=x"), Status::NotJson, ""},
        SettingsCase{"NotAnObject", std::string("[\"https://k@reports.example/3\"]"), Status::NotJson, ""},
        SettingsCase{"TextAtTheRoot", std::string(" \"https://k@reports.example/3\""), Status::NotJson, ""},
        SettingsCase{"NulThenJunk", std::string("{\"errorReportingDsn\": \"https://k@reports.example/3\"}") + '\0' + "x",
                     Status::NotJson, ""},
        SettingsCase{"TooDeep", "{\"errorReportingDsn\": \"x\", \"n\": " + std::string(300, '[') + "}",
                     Status::NotJson, ""},
        SettingsCase{"TooLarge", "{\"errorReportingDsn\": \"x\"}" + std::string(70000, ' '),
                     Status::Unreadable, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The add-on reads the file on the host's UI thread, whose stack is small.
TEST(ReportingSettingsFile, ADeeplyNestedFileIsNotJsonOnAHostSizedStack) {
    TavroTest::TempFolder folder;
    // A parser that recursed for each of the 20000 brackets could overflow the small stack and end
    // the whole test program instead of failing one check.
    std::ofstream(folder.Path() / ReportingSettings::FileName) << std::string(20000, '[');
    ReportingSettings::Result result;
    // The lambda writes to result by reference, so the thread must have finished before the status
    // is read below.
    TavroTest::RunOnThreadWithStack(TavroTest::HostThreadStackBytes, [&] {
        result = ReportingSettings::ReadDsn(folder.Path().string() + "/");
    });
    EXPECT_EQ(result.status, Status::NotJson);
}

} // namespace
