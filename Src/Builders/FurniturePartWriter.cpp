#include "Builders/FurniturePartWriter.hpp"

#include "Builders/Furniture2DScript.hpp"
#include "Core/Logger.hpp"

#include <string>
#include <vector>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("FurnitureLibraryManager");

API_LibPartSection Header(API_LibPartSectionType type) {
    API_LibPartSection section = {};
    section.sectType = type;
    return section;
}

GS::UniString Code(GSErrCode err) {
    return GS::UniString::Printf("0x%08X", static_cast<unsigned>(err));
}

// Opens the section, writes the texts and closes it; the host's first refusal. Nothing is written
// when the section cannot be opened (opened false).
GSErrCode WriteSection(API_LibPartSectionType type, const std::vector<std::string>& texts, bool& opened) {
    const API_LibPartSection header = Header(type);
    GSErrCode err = ACAPI_LibraryPart_NewSection(&header);
    opened = err == NoError;
    if (!opened)
        return err;
    for (const std::string& text : texts) {
        err = ACAPI_LibraryPart_WriteSection(static_cast<Int32>(text.size()), text.data());
        if (err != NoError)
            break;
    }
    const GSErrCode endErr = ACAPI_LibraryPart_EndSection();
    return err != NoError ? err : endErr;
}

void WriteEmptySection(API_LibPartSectionType type, const char* what) {
    bool opened = false;
    const GSErrCode err = WriteSection(type, {std::string()}, opened);
    if (err != NoError)
        Logger::Warning(kTag, GS::UniString::Printf("Writing the %s failed: ", what) + Code(err));
}

int Write2DScript(const FurnitureTemplate& furnitureTemplate) {
    const Furniture2DScript script = MakeFurniture2DScript(furnitureTemplate.shape2d);
    if (script.edges == 0)
        Logger::Warning(kTag,
                        "No LINE2/HOTLINE2 commands generated - furniture will have no 2D representation");
    bool opened = false;
    const GSErrCode err = WriteSection(API_Sect2DSC, script.lines, opened);
    if (err != NoError) {
        Logger::Warning(kTag,
                        (opened ? "Writing the 2D script failed: " : "NewSection for 2D script failed: ") +
                            Code(err));
        return 0;
    }
    Logger::Debug(kTag,
                  GS::UniString::Printf("  2D script: %d edges written (LINE2 + HOTLINE2)", script.edges));
    return script.edges;
}

void WriteComment(const FurnitureTemplate& furnitureTemplate) {
    const GS::UniString comment = "Tavro furniture: " + furnitureTemplate.name;
    bool opened = false;
    const GSErrCode err =
        WriteSection(API_SectCTXT, {std::string(comment.ToCStr(0, MaxUSize, CC_UTF8).Get())}, opened);
    if (err != NoError)
        Logger::Warning(kTag, "Writing the comment section failed: " + Code(err));
}

void WriteParameters(const API_LibPart& libPart, double a, double b) {
    GSHandle section = nullptr;
    GSErrCode err = ACAPI_LibraryPart_GetSect_ParamDef(&libPart, nullptr, &a, &b, nullptr, &section, nullptr);
    if (err != NoError || section == nullptr) {
        if (section != nullptr)
            BMKillHandle(&section);
        Logger::Warning(kTag, "GetSect_ParamDef failed: " + Code(err != NoError ? err : APIERR_GENERAL));
        return;
    }
    const API_LibPartDetails details = {};
    err = ACAPI_LibraryPart_SetDetails_ParamDef(&libPart, section, &details);
    if (err == NoError) {
        const API_LibPartSection header = Header(API_SectPARD);
        err = ACAPI_LibraryPart_AddSection(&header, section, nullptr);
    }
    BMKillHandle(&section);
    if (err != NoError)
        Logger::Warning(kTag, "Adding the parameter section failed: " + Code(err));
}

} // namespace

int WriteFurnitureSections(const API_LibPart& libPart, const FurnitureTemplate& furnitureTemplate, double a,
                           double b) {
    WriteEmptySection(API_Sect1DSC, "master script");
    WriteEmptySection(API_Sect3DSC, "3D script");
    const int edges = Write2DScript(furnitureTemplate);
    WriteComment(furnitureTemplate);
    WriteParameters(libPart, a, b);
    return edges;
}

} // namespace Tavro::Builders
