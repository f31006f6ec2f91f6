/*
 * Registers callbacks that turn scenario steps into host calls through HostDriver. A menu command
 * that returns an error and an event without a handler are only printed, so the scenario goes on;
 * a missing field or an unregistered palette throws StepError, which ends it.
 */
#include "CoreSteps.hpp"

#include "HostDriver.hpp"
#include "PaletteWindows.hpp"

#include <cstdio>

namespace {

// The add-on's palettes as the host knows them: by the identifier each registered.
Int32 PaletteReference(const std::string& window) {
    // The palette's name gives its identifier, and the identifier gives the reference number that
    // SendPaletteMessage takes.
    API_Guid wanted = GSGuid2APIGuid(PaletteGuid(window));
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
        // For the visibility question, param carries the address of visible, and the answer is
        // read from there after the call; other messages get 0.
        GS::IntPtr param = message == APIPalMsg_IsPaletteVisible ? reinterpret_cast<GS::IntPtr>(&visible) : 0;
        HostDriver::SendPaletteMessage(reference, static_cast<API_PaletteMessageID>(message), param);
        if (message == APIPalMsg_IsPaletteVisible)
            std::printf("palette visible: %s\n", visible ? "true" : "false");
    });
}
