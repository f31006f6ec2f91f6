#include "Commands/LineCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Builders/StorySettings.hpp"
#include "Commands/SelectedElements.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

namespace JSCommands {

namespace {

const GS::UniString kTag("LineCommands");

// The level of the story with that index (metres); 0 when the stories cannot be read or none has it.
double StoryLevel(short storyIndex) {
    // The settings are read anew on each call, so a changed story level takes effect with the next
    // element.
    Tavro::Builders::StorySettings settings;
    double level = 0.0;
    if (settings.Read() != NoError || !settings.Level(storyIndex, level))
        return 0.0;
    return level;
}

} // namespace

GS::Array<API_Guid> LineCommands::GetSelectedLineElements() {
    GS::Array<API_Guid> lines;
    for (const API_Element& element : SelectedElements(kTag, [](const API_Element& e) {
             return e.header.type.typeID == API_LineID || e.header.type.typeID == API_PolyLineID;
         }))
        lines.Push(element.header.guid);
    return lines;
}

void LineCommands::ExtractLineGeometry(const API_Guid& guid, Polylines& lines, GS::UniString& error) {
    lines.Clear();
    error = GS::UniString();
    auto element = ClearedRecord<API_Element>();
    element.header.guid = guid;
    if (GSErrCode err = ACAPI_Element_Get(&element)) {
        error = GS::UniString::Printf(GS::UniString("Failed to get element: error code %d"), err);
        return;
    }
    const API_Coord shift = GeoLocationShift();
    const double z = StoryLevel(element.header.floorInd);

    switch (element.header.type.typeID) {
    case API_LineID: {
        GS::Array<API_Coord3D> line;
        line.Push({element.line.begC.x + shift.x, element.line.begC.y + shift.y, z});
        line.Push({element.line.endC.x + shift.x, element.line.endC.y + shift.y, z});
        lines.Push(line);
        return;
    }
    case API_PolyLineID: {
        ElementMemoGuard memo;
        if (GSErrCode err = ACAPI_Element_GetMemo(guid, &memo.memo, APIMemoMask_All)) {
            error = GS::UniString::Printf(GS::UniString("Failed to get element memo: error code %d"), err);
            return;
        }
        if (memo.memo.coords == nullptr) {
            error = GS::UniString("Polyline has no coordinates");
            return;
        }
        // Entry 0 is the memo's placeholder; the polyline's points follow it.
        const USize count = HandleItemCount(memo.memo.coords);
        if (count < 3) {
            error = GS::UniString("Polyline has insufficient coordinates");
            return;
        }
        GS::Array<API_Coord3D> polyline;
        for (USize i = 1; i < count; ++i) {
            const API_Coord& c = (*memo.memo.coords)[i];
            polyline.Push({c.x + shift.x, c.y + shift.y, z});
        }
        lines.Push(polyline);
        return;
    }
    default:
        error = GS::UniString::Printf(GS::UniString("Unsupported element type: %d"),
                                      static_cast<int>(element.header.type.typeID));
        return;
    }
}

GS::Ref<JS::Base> LineCommands::GetCenterlines(GS::Ref<JS::Base>) {
    const GS::Array<API_Guid> elements = GetSelectedLineElements();
    if (elements.IsEmpty())
        return JSCommandWrapper::CreateErrorObject(
            GS::UniString("No line elements selected. Please select at least one line or polyline."));

    Polylines all;
    for (const API_Guid& guid : elements) {
        Polylines lines;
        GS::UniString error;
        ExtractLineGeometry(guid, lines, error);
        // The list decides and not the error text, so geometry that was obtained is used.
        if (!lines.IsEmpty()) {
            for (const auto& line : lines)
                all.Push(line);
        } else if (!error.IsEmpty()) {
            Logger::Warning(kTag, GS::UniString("Failed to extract line geometry: ") + error);
        }
    }
    all = PolylineGroup::FiniteOnly(all, kTag);
    // Reached with an empty list when each element failed or when the filter dropped what was
    // left.
    if (all.IsEmpty())
        return JSCommandWrapper::CreateErrorObject(
            GS::UniString("Failed to extract geometry from any line elements"));

    GS::Ref<JS::Base> group = PolylineGroup::Create("centerline", all);
    Logger::Info(kTag, GS::UniString::Printf(GS::UniString("Retrieved %d line segment(s) from %d line(s)"),
                                             static_cast<int>(all.GetSize()),
                                             static_cast<int>(elements.GetSize())));
    return group;
}

} // namespace JSCommands
