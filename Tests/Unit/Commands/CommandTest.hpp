#pragma once

#include "JSValueJson.hpp"
#include "LinkedAddOnTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"

#include <string>
#include <vector>

namespace TavroTest {

// A host call that fails with APIERR_GENERAL: every call about the element of a short id, or
// (without one) the nth next call.
struct Fault {
    const char* call;
    const char* element;
    int nth = 0;
};

// The answer text of a named group of drawn items, black, as the page takes it (members by name).
inline std::string GroupText(const std::string& name, const std::string& items) {
    return R"({"color":"#000000","items":[)" + items + R"(],"name":")" + name + R"(","type":"group"})";
}

// The text of a polyline of points ("[x,y,z],[x,y,z]...").
inline std::string PolylineText(const std::string& points) {
    return R"({"points":[)" + points + R"(],"type":"polyline"})";
}

// A page command run on a project opened from its text, with the add-on started.
class CommandTest : public LinkedAddOnTest {
protected:
    static void Inject(const std::vector<Fault>& faults) {
        for (const Fault& fault : faults) {
            if (fault.element != nullptr)
                HostDriver::FailCallsFor(fault.call, fault.element, APIERR_GENERAL);
            else
                HostDriver::FailNthCall(fault.call, fault.nth, APIERR_GENERAL);
        }
    }
    static void OpenProject(const std::string& text) { OpenTextOrFail(text); }
    static std::string Json(const GS::Ref<JS::Base>& value) { return HostDriver::JSValueToJson(value); }
    // The report lines written under the tag ("[LEVEL] tag: ...").
    static std::vector<std::string> LinesOf(const std::string& tag) { return LinesWith("] " + tag + ": "); }
};

} // namespace TavroTest
