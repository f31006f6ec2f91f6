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

INSTANTIATE_TEST_SUITE_P(
    Files, ReportingSettingsTest,
    ::testing::Values(
        SettingsCase{"NoFile", std::nullopt, Status::NoFile, ""},
        SettingsCase{"Address", std::string("{\"errorReportingDsn\": \"https://k@reports.example/3\"}"),
                     Status::Found, "https://k@reports.example/3"},
        SettingsCase{"AddressWithPathPortAndSecret",
                     std::string("{\"errorReportingDsn\": \"http://k:s@127.0.0.1:9000/base/42/\"}"), Status::Found,
                     "http://k:s@127.0.0.1:9000/base/42/"},
        SettingsCase{"AddressOnIpv6", std::string("{\"errorReportingDsn\": \"https://k@[::1]:9/3\"}"), Status::Found,
                     "https://k@[::1]:9/3"},
        // Addresses the reporting library cannot send to: they never reach it.
        SettingsCase{"NotAnAddress", std::string("{\"errorReportingDsn\": \"not a dsn\"}"), Status::Malformed, ""},
        SettingsCase{"OtherScheme", std::string("{\"errorReportingDsn\": \"ftp://k@reports.example/3\"}"),
                     Status::Malformed, ""},
        SettingsCase{"NoKey", std::string("{\"errorReportingDsn\": \"https://reports.example/3\"}"), Status::Malformed,
                     ""},
        SettingsCase{"EmptyKey", std::string("{\"errorReportingDsn\": \"https://:s@reports.example/3\"}"),
                     Status::Malformed, ""},
        SettingsCase{"NoHost", std::string("{\"errorReportingDsn\": \"https://k@/3\"}"), Status::Malformed, ""},
        SettingsCase{"PortNotANumber", std::string("{\"errorReportingDsn\": \"https://k@reports.example:x/3\"}"),
                     Status::Malformed, ""},
        SettingsCase{"NoProjectId", std::string("{\"errorReportingDsn\": \"https://k@reports.example/\"}"),
                     Status::Malformed, ""},
        SettingsCase{"NoPath", std::string("{\"errorReportingDsn\": \"https://k@reports.example\"}"),
                     Status::Malformed, ""},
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
