// Furniture templates of the page made into library parts and placed, in one undoable command:
// no scratch part, host object, memory block, bad free or rule breach is left behind; every part
// is saved inside the embedded library's "Tavro Furniture" folder, no two template ids share one,
// and every line of a part's 2D script is a LINE2 or HOTLINE2 of four finite numbers.

#include "Builders/FurnitureBuilder.hpp"
#include "Builders/FurnitureLibraryManager.hpp"
#include "Builders/LayerManager.hpp"
#include "Data/PlanTemplateParser.hpp"

#include "LibraryDriver.hpp"
#include "ModelDriver.hpp"
#include "ReaderFuzzSupport.hpp"

#include "HashTable.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Tavro::Builders::FurnitureBuilder;
using Tavro::Builders::FurnitureLibraryManager;

// The add-on's folder in the build tree, with "gsm/Tavro Furniture.gsm" beside its file.
const fs::path& AddOnFolder() {
    static const fs::path folder = [] {
        const fs::path made(TAVRO_FUZZ_ADDON_FOLDER);
        fs::create_directories(made / "gsm");
        fs::copy_file(TAVRO_FURNITURE_PART, made / "gsm" / "Tavro Furniture.gsm",
                      fs::copy_options::overwrite_existing);
        return made;
    }();
    return folder;
}

void ResetHost() {
    ReaderFuzz::ResetHost();
    HostDriver::SetOwnLocation((AddOnFolder() / "Tavro.apx").string());
    Tavro::Builders::LayerManager::InvalidateCache();
    FurnitureLibraryManager::InvalidateCache();
}

// "LINE2 x1, y1, x2, y2" or the same with HOTLINE2, each number finite.
bool IsScriptEdge(const std::string& line) {
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    if (space == std::string::npos || (command != "LINE2" && command != "HOTLINE2"))
        return false;
    const char* at = line.c_str() + space + 1;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at[0] != ',' || at[1] != ' ')
                return false;
            at += 2;
        }
        if (*at == ' ')
            return false;
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        if (end == at || !std::isfinite(value))
            return false;
        at = end;
    }
    return *at == '\0';
}

void CheckScript(const std::string& script) {
    ReaderFuzz::Check(script.empty() || script.back() == '\n');
    std::size_t start = 0;
    while (start < script.size()) {
        const std::size_t end = script.find('\n', start);
        ReaderFuzz::Check(IsScriptEdge(script.substr(start, end - start)));
        start = end + 1;
    }
}

void CheckPart(Int32 index, const fs::path& furnitureFolder) {
    const auto part = HostDriver::CataloguePartAt(index);
    ReaderFuzz::Check(part.has_value());
    const fs::path file(part->file);
    ReaderFuzz::Check(file == file.lexically_normal() && file.parent_path() == furnitureFolder);
    ReaderFuzz::Check(file.filename() != "." && file.filename() != ".." && fs::is_regular_file(file));
    for (const HostDriver::CataloguePart::Section& section : part->sections)
        if (section.code == API_Sect2DSC)
            CheckScript(section.text);
}

GSErrCode MakeParts(const GS::Array<FurnitureTemplate>& templates, GS::Array<API_Guid>& placed) {
    for (const FurnitureTemplate& furnitureTemplate : templates) {
        FurnitureObject object;
        object.planObjectTemplateId = furnitureTemplate.id;
        object.objectType = "furniture";
        object.location = TavroPoint3D{1000, 2000, 0};
        object.direction = TavroPoint3D{0, 1, 0};
        API_Guid guid = APINULLGuid;
        FurnitureBuilder::CreateFurniture(object, templates, 0, guid);
        placed.Push(guid);
    }
    // Templates without shapes are not placed; their parts are made all the same.
    for (const FurnitureTemplate& furnitureTemplate : templates)
        FurnitureLibraryManager::GetLibraryIndexForTemplate(furnitureTemplate);
    return NoError;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetHost();
    GS::Array<FurnitureTemplate> templates;
    GS::UniString error;
    if (!PlanTemplateParser::ParseFurnitureTemplates(ReaderFuzz::Text(data, size), templates, error) ||
        templates.IsEmpty())
        return 0;

    const std::size_t blocks = HostDriver::LiveMemoryBlocks();
    GS::Array<API_Guid> placed;
    ACAPI_CallUndoableCommand("Place Furniture", [&] { return MakeParts(templates, placed); });
    ReaderFuzz::Check(!HostDriver::ScratchPartOpen());
    ReaderFuzz::Check(HostDriver::HeldHostObjects() == 0 && HostDriver::BadFrees() == 0);
    ReaderFuzz::Check(HostDriver::Violations().empty());
    ReaderFuzz::Check(HostDriver::LiveMemoryBlocks() == blocks);

    const fs::path furnitureFolder = fs::path(HostDriver::EmbeddedLibraryFolder()) / "Tavro Furniture";
    GS::HashTable<Int32, GS::UniString> idOfPart;
    for (UIndex i = 0; i < templates.GetSize(); ++i) {
        const Int32 index = FurnitureLibraryManager::GetLibraryIndexForTemplate(templates[i]);
        if (index <= 0)
            continue;
        ReaderFuzz::Check(idOfPart.Add(index, templates[i].id));
        CheckPart(index, furnitureFolder);
        if (placed[i] != APINULLGuid) {
            API_Element element = {};
            element.header.guid = placed[i];
            ReaderFuzz::Check(ACAPI_Element_Get(&element) == NoError && element.object.libInd == index);
        }
    }
    return 0;
}
