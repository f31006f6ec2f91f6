#include "Builders/FurniturePartWriter.hpp"

#include "Builders/BuilderUtils.hpp"
#include "Builders/Furniture2DScript.hpp"
#include "Core/LoggableText.hpp"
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

GSErrCode OpenSection(API_LibPartSectionType type) {
    const API_LibPartSection header = Header(type);
    return ACAPI_LibraryPart_NewSection(&header);
}

// Writes the texts into the open section and closes it; the host's first refusal.
GSErrCode WriteAndClose(const std::vector<std::string>& texts) {
    GSErrCode err = NoError;
    for (const std::string& text : texts) {
        err = ACAPI_LibraryPart_WriteSection(static_cast<Int32>(text.size()), text.data());
        if (err != NoError)
            break;
    }
    // The section is closed even after a failed write, so that the next section can be opened. A
    // write error takes precedence over the error of closing, because it came first.
    const GSErrCode endErr = ACAPI_LibraryPart_EndSection();
    return err != NoError ? err : endErr;
}

// Opens the section, writes the texts and closes it; the host's first refusal. Nothing is written
// when the section cannot be opened.
GSErrCode WriteSection(API_LibPartSectionType type, const std::vector<std::string>& texts) {
    const GSErrCode err = OpenSection(type);
    return err != NoError ? err : WriteAndClose(texts);
}

// The single empty string leads to one write of zero bytes between opening and closing, so the
// section exists but holds no text.
void WriteEmptySection(API_LibPartSectionType type, const char* what) {
    const GSErrCode err = WriteSection(type, {std::string()});
    if (err != NoError)
        Logger::Warning(kTag, GS::UniString::Printf("Writing the %s failed: ", what) + Code(err));
}

int Write2DScript(const FurnitureTemplate& furnitureTemplate) {
    const Furniture2DScript script = MakeFurniture2DScript(furnitureTemplate.shape2d);
    GSErrCode err = OpenSection(API_Sect2DSC);
    if (err != NoError)
        Logger::Warning(kTag, "NewSection for 2D script failed: " + Code(err));
    if (script.Reduced())
        Logger::Warning(kTag,
                        GS::UniString::Printf("Template '%T': its 2D shapes hold %u points, %u are drawn "
                                              "(at most %u per part)",
                                              LoggableText(furnitureTemplate.name).ToPrintf(),
                                              static_cast<unsigned>(script.givenPoints),
                                              static_cast<unsigned>(script.drawnPoints),
                                              static_cast<unsigned>(Furniture2DScript::MaxPoints)));
    if (script.edges == 0)
        Logger::Warning(kTag,
                        "No LINE2/HOTLINE2 commands generated - furniture will have no 2D representation");
    if (err != NoError)
        return 0;
    err = WriteAndClose(script.lines);
    if (err != NoError) {
        Logger::Warning(kTag, "Writing the 2D script failed: " + Code(err));
        return 0;
    }
    Logger::Debug(kTag,
                  GS::UniString::Printf("  2D script: %d edges written (LINE2 + HOTLINE2)", script.edges));
    return script.edges;
}

void WriteComment(const FurnitureTemplate& furnitureTemplate) {
    const GS::UniString comment =
        "Tavro furniture: " + CutToField(furnitureTemplate.name, API_UniLongNameLen);
    const GSErrCode err =
        WriteSection(API_SectCTXT, {std::string(comment.ToCStr(0, MaxUSize, CC_UTF8).Get())});
    if (err != NoError)
        Logger::Warning(kTag, "Writing the comment section failed: " + Code(err));
}

void WriteParameters(const API_LibPart& libPart, double a, double b) {
    GSHandle section = nullptr;
    GSErrCode err = ACAPI_LibraryPart_GetSect_ParamDef(&libPart, nullptr, &a, &b, nullptr, &section, nullptr);
    // A success code without a handle counts as a failure too and is logged as APIERR_GENERAL,
    // since the code itself would read as no error.
    if (err != NoError || section == nullptr) {
        if (section != nullptr)
            BMKillHandle(&section);
        Logger::Warning(kTag, "GetSect_ParamDef failed: " + Code(err != NoError ? err : APIERR_GENERAL));
        return;
    }
    // Refused detail settings leave the host's; the parameters are added all the same.
    const API_LibPartDetails details = {};
    err = ACAPI_LibraryPart_SetDetails_ParamDef(&libPart, section, &details);
    if (err != NoError)
        Logger::Warning(kTag, "Setting the parameter details failed: " + Code(err));
    const API_LibPartSection header = Header(API_SectPARD);
    err = ACAPI_LibraryPart_AddSection(&header, section, nullptr);
    // The handle still belongs to this function after the section is added, so it is released
    // before the result is looked at, on success and on refusal.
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
