#pragma once

#include "JSValueJson.hpp"
#include "LinkedAddOnTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"

#include <string>
#include <vector>

namespace TavroTest {

// A page command run on a project opened from its text, with the add-on started.
class CommandTest : public LinkedAddOnTest {
protected:
    static void OpenProject(const std::string& text) {
        std::string error;
        ASSERT_TRUE(HostDriver::OpenProjectText(text, "", &error)) << error << "\n" << text;
    }
    static std::string Json(const GS::Ref<JS::Base>& value) { return HostDriver::JSValueToJson(value); }
    // The report lines written under the tag ("[LEVEL] tag: ...").
    static std::vector<std::string> LinesOf(const std::string& tag) {
        std::vector<std::string> lines;
        for (const std::string& text : ReportTexts())
            if (text.find("] " + tag + ": ") != std::string::npos)
                lines.push_back(text);
        return lines;
    }
};

} // namespace TavroTest
