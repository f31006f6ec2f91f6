#include "CoreSteps.hpp"

#include "HostDriver.hpp"

#include <cstdio>

namespace {

// The add-on's palettes as the host knows them: by the identifier each registered.
Int32 PaletteReference(const std::string& window) {
    const char* guid = nullptr;
    if (window == "native")
        guid = "{B3C7E5F1-9A2D-4E6F-8B4C-1D7F6E3A9C2B}";
    else if (window == "browser")
        guid = "{FEE27B6B-3873-4834-98B5-F0081AA4CD45}";
    else
        throw Scenario::StepError("\"window\" must be \"native\" or \"browser\"");
    API_Guid wanted = APIGuidFromString(guid);
    for (const auto& w : HostDriver::ModelessWindows())
        if (w.guid == wanted)
            return w.referenceID;
    throw Scenario::StepError("the " + window + " palette is not registered with the host");
}

} // namespace

void RegisterCoreSteps(Scenario::Runner& runner) {
    runner.Register("menu", [](const rapidjson::Value& step) {
        int menu = Scenario::IntField(step, "menu");
        int item = Scenario::IntField(step, "item");
        GSErrCode err = HostDriver::RunMenuCommand(static_cast<short>(menu), item);
        if (err != NoError)
            std::printf("menu %d/%d: error %d\n", menu, item, err);
    });
    runner.Register("event", [](const rapidjson::Value& step) {
        int id = Scenario::IntField(step, "id");
        if (!HostDriver::FireProjectEvent(static_cast<API_NotifyEventID>(id)))
            std::printf("event %d: no handler\n", id);
    });
    runner.Register("palette", [](const rapidjson::Value& step) {
        Int32 reference = PaletteReference(Scenario::StringField(step, "window"));
        int message = Scenario::IntField(step, "message");
        bool visible = false;
        GS::IntPtr param = message == APIPalMsg_IsPaletteVisible ? reinterpret_cast<GS::IntPtr>(&visible) : 0;
        HostDriver::SendPaletteMessage(reference, static_cast<API_PaletteMessageID>(message), param);
        if (message == APIPalMsg_IsPaletteVisible)
            std::printf("palette visible: %s\n", visible ? "true" : "false");
    });
}
