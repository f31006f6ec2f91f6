// Making a library part: Create opens the scratch part, sections are written one at a time, Save
// writes the part's file, puts it into the catalogue and closes the scratch part.

#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Project.hpp"
#include "ProjectFile/LibraryParts.hpp"
#include "RecordText.hpp"

#include <cstring>
#include <filesystem>

namespace {

// Each name serves both to enter a call and to journal its refusals, so the two stay the same.
constexpr const char* kCreate = "ACAPI_LibraryPart_Create";
constexpr const char* kNewSection = "ACAPI_LibraryPart_NewSection";
constexpr const char* kWriteSection = "ACAPI_LibraryPart_WriteSection";
constexpr const char* kEndSection = "ACAPI_LibraryPart_EndSection";
constexpr const char* kAddSection = "ACAPI_LibraryPart_AddSection";
constexpr const char* kSave = "ACAPI_LibraryPart_Save";

// A name that stays a file name inside its folder: no separator, no "..", no control character.
bool IsSafeFileName(const GS::UniString& name) {
    // The two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    if (name.IsEmpty() || name.Contains(GS::UniString("..")))
        return false;
    for (UIndex i = 0; i < name.GetLength(); ++i) {
        GS::UniChar c = name[i];
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// Four printable characters, so that the section reads back from the part's file.
GSErrCode CheckSectionCode(const char* call, API_LibPartSectionType code) {
    // Bytes above 0x7E are refused whether char is signed or not: as signed values they are
    // negative and fail the first test, otherwise they fail the second.
    for (char c : Model::SectionCodeText(code))
        if (c < 0x20 || c > 0x7E)
            return Model::Journal::Refuse(call, APIERR_BADPARS, "not a section code of four characters");
    return NoError;
}

// The project's slot keeps ownership. The pointer is null when no part is being made, and it must
// not be kept across Save, which destroys the part.
Model::ScratchPart* OpenPart() {
    return Model::TheProject().scratchPart.Get();
}

std::string OpenPartName() {
    Model::ScratchPart* scratch = OpenPart();
    return scratch != nullptr ? Model::Utf8Text(scratch->part.name) : std::string();
}

std::string StillOpen(const Model::LibraryPartSection& section) {
    return "the section " + Model::SectionCodeText(section.code) + " is still open";
}

// The name, or with overwriting off and the name taken, the name followed by " (N)", the smallest
// N from 2 that no part has.
GS::UniString UniqueName(const Model::Library& library, const GS::UniString& name) {
    if (library.IndexOf(name) == 0)
        return name;
    for (int n = 2;; ++n) {
        GS::UniString candidate = name + GS::UniString::Printf(" (%d)", n);
        if (library.IndexOf(candidate) == 0)
            return candidate;
    }
}

// The state a section call needs: a scratch part, and a section open or not.
GSErrCode RequireSectionState(const char* call, bool sectionOpen) {
    Model::ScratchPart* scratch = OpenPart();
    if (scratch == nullptr)
        return Model::Journal::Refuse(call, APIERR_GENERAL, "no library part is being made");
    if (sectionOpen && !scratch->openSection)
        return Model::Journal::Refuse(call, APIERR_GENERAL, "no section is open");
    if (!sectionOpen && scratch->openSection)
        return Model::Journal::Refuse(call, APIERR_REFUSEDCMD, StillOpen(*scratch->openSection));
    return NoError;
}

// Copies the records out of the handle, which stays with the caller. The indices are rewritten to
// 1, 2, 3 and so on by position, whatever the handle held. The division drops an incomplete record
// at the end; AddSection rules that out beforehand with IsParameterHandle.
std::vector<API_AddParType> ParametersOf(GSHandle handle) {
    Int32 size = BMGetHandleSize(handle);
    std::vector<API_AddParType> parameters(static_cast<std::size_t>(size) / sizeof(API_AddParType));
    if (!parameters.empty())
        std::memcpy(static_cast<void*>(parameters.data()), *handle,
                    parameters.size() * sizeof(API_AddParType));
    for (std::size_t i = 0; i < parameters.size(); ++i)
        parameters[i].index = static_cast<short>(i + 1);
    return parameters;
}

// The size must be a whole number of records and at least one: an empty handle or one of two and a
// half records is refused. The null tests come first because the size is asked of the handle
// itself.
bool IsParameterHandle(GSHandle handle) {
    return handle != nullptr && *handle != nullptr && BMGetHandleSize(handle) > 0 &&
           BMGetHandleSize(handle) % static_cast<Int32>(sizeof(API_AddParType)) == 0;
}

} // namespace

GSErrCode ACAPI_LibraryPart_Create(const API_LibPart* libPart) {
    if (libPart == nullptr)
        return APIERR_BADPARS;
    GS::UniString name = Model::RecordText(libPart->docu_UName, API_UniLongNameLen);
    if (GSErrCode err = HostCalls::Enter(kCreate, Model::Utf8Text(name)))
        return err;
    Model::Project& project = Model::TheProject();
    if (project.scratchPart.Get() != nullptr)
        return Model::Journal::Refuse(kCreate, APIERR_NESTING,
                                      "the part \"" + OpenPartName() + "\" is being made already");
    if (!IsSafeFileName(name))
        return Model::Journal::Refuse(kCreate, APIERR_BADPARS,
                                      "the name \"" + Model::Utf8Text(name) +
                                          "\" is not a file name in its folder");
    std::string folder =
        libPart->location != nullptr ? Model::Utf8Text(libPart->location->ToDisplayText()) : "";
    if (!project.embeddedLibrary.Holds(folder))
        return Model::Journal::Refuse(kCreate, APIERR_BADPARS, "not a folder of a loaded library: " + folder);
    std::string parent = Model::RecordText(libPart->parentUnID, API_UnIDLen);
    std::string own = Model::RecordText(libPart->ownUnID, API_UnIDLen);
    if ((!parent.empty() && !ProjectFile::CanonicalUnId(parent, &parent)) ||
        (!own.empty() && !ProjectFile::CanonicalUnId(own, &own)))
        return Model::Journal::Refuse(kCreate, APIERR_BADPARS,
                                      "not a unique identifier (\"{main}-{revision}\")");
    auto scratch = std::make_unique<Model::ScratchPart>();
    scratch->part.name = project.overwriteLibParts ? name : UniqueName(project.library, name);
    scratch->part.type = libPart->typeID;
    scratch->part.placeable = libPart->isPlaceable;
    scratch->part.isTemplate = libPart->isTemplate;
    scratch->part.unId = own;
    scratch->part.parentUnId = parent;
    scratch->folder = folder;
    scratch->replaces = project.overwriteLibParts;
    project.scratchPart.Open(std::move(scratch));
    return NoError;
}

// Opens a section with empty text, which WriteSection fills and EndSection moves to the part. Only
// one can be open at a time, so a second call before EndSection is refused.
GSErrCode ACAPI_LibraryPart_NewSection(const API_LibPartSection* section) {
    if (section == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kNewSection, Model::SectionCodeText(section->sectType)))
        return err;
    if (GSErrCode err = RequireSectionState(kNewSection, false))
        return err;
    if (GSErrCode err = CheckSectionCode(kNewSection, section->sectType))
        return err;
    // Parameters are kept as records in the part and not as section text, so they cannot be
    // written piece by piece.
    if (section->sectType == API_SectPARD)
        return Model::Journal::Refuse(kNewSection, APIERR_BADPARS,
                                      "the parameters are added whole (AddSection)");
    OpenPart()->openSection = Model::LibraryPartSection{section->sectType, section->subIdent, std::string()};
    return NoError;
}

GSErrCode ACAPI_LibraryPart_WriteSection(Int32 nByte, GSConstPtr data) {
    // This runs before the state is checked, so the part or its section may be missing; the key is
    // then empty. The pointer is used for writing only after RequireSectionState has accepted the
    // call.
    Model::ScratchPart* scratch = OpenPart();
    std::string key =
        scratch != nullptr && scratch->openSection ? Model::SectionCodeText(scratch->openSection->code) : "";
    if (GSErrCode err = HostCalls::Enter(kWriteSection, key))
        return err;
    if (nByte < 0 || (nByte > 0 && data == nullptr))
        return APIERR_BADPARS;
    if (GSErrCode err = RequireSectionState(kWriteSection, true))
        return err;
    // Each call adds to what is there: "ab" and then "cd" leave "abcd". The length comes from
    // nByte, so zero bytes in the data are kept.
    scratch->openSection->text.append(static_cast<const char*>(data), static_cast<std::size_t>(nByte));
    return NoError;
}

GSErrCode ACAPI_LibraryPart_EndSection() {
    if (GSErrCode err = HostCalls::Enter(kEndSection))
        return err;
    if (GSErrCode err = RequireSectionState(kEndSection, true))
        return err;
    Model::ScratchPart* scratch = OpenPart();
    // The section is copied into the part before it is closed, as the reset destroys its text.
    // Until this call its text is not among the part's sections, and Save refuses a part whose
    // section is still open.
    scratch->part.sections.push_back(*scratch->openSection);
    scratch->openSection.reset();
    return NoError;
}

// Builds the parameter section that AddSection accepts: A and B first, then the add-on's own
// parameters. It works without a scratch part and changes nothing in the project.
GSErrCode ACAPI_LibraryPart_GetSect_ParamDef(const API_LibPart* libPart, API_AddParType** addPars, double* a,
                                             double* b, GSHandle, GSHandle* sectionHdl, GS::UniString*) {
    if (libPart == nullptr || a == nullptr || b == nullptr || sectionHdl == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_LibraryPart_GetSect_ParamDef"))
        return err;
    std::vector<API_AddParType> parameters = {Model::LengthParameter("A", *a),
                                              Model::LengthParameter("B", *b)};
    if (addPars != nullptr && *addPars != nullptr) {
        // These are numbered from 1 on their own, without regard to A and B in front of them.
        // AddSection numbers the whole list again: three added parameters end up as 3, 4 and 5.
        std::vector<API_AddParType> more = ParametersOf(reinterpret_cast<GSHandle>(addPars));
        parameters.insert(parameters.end(), more.begin(), more.end());
    }
    // The new handle passes to the caller through sectionHdl, which is set only once the records
    // are copied; on a failed allocation it keeps its old value.
    GSHandle handle = BMAllocateHandle(static_cast<Int32>(parameters.size() * sizeof(API_AddParType)), 0, 0);
    if (handle == nullptr)
        return APIERR_MEMFULL;
    std::memcpy(*handle, static_cast<const void*>(parameters.data()),
                parameters.size() * sizeof(API_AddParType));
    *sectionHdl = handle;
    return NoError;
}

// The stand-in checks the arguments and keeps no details.
GSErrCode ACAPI_LibraryPart_SetDetails_ParamDef(const API_LibPart* libPart, GSHandle paramHdl,
                                                const API_LibPartDetails* details) {
    if (libPart == nullptr || details == nullptr || !IsParameterHandle(paramHdl))
        return APIERR_BADPARS;
    return HostCalls::Enter("ACAPI_LibraryPart_SetDetails_ParamDef");
}

// Adds a complete section in one call, without NewSection and EndSection, and is refused while a
// section is open.
GSErrCode ACAPI_LibraryPart_AddSection(const API_LibPartSection* section, GSHandle sectionHdl,
                                       GS::UniString* sectionStr) {
    if (section == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kAddSection, Model::SectionCodeText(section->sectType)))
        return err;
    if (GSErrCode err = RequireSectionState(kAddSection, false))
        return err;
    if (GSErrCode err = CheckSectionCode(kAddSection, section->sectType))
        return err;
    Model::ScratchPart* scratch = OpenPart();
    if (section->sectType == API_SectPARD) {
        if (!IsParameterHandle(sectionHdl))
            return Model::Journal::Refuse(kAddSection, APIERR_BADPARS, "not a parameter section");
        // A later parameter section replaces the earlier one, whereas other sections are appended
        // even when their code is already there.
        scratch->part.parameters = ParametersOf(sectionHdl);
        return NoError;
    }
    // Both sources may be given, and the handle's bytes come first: "ab" in the handle and "cd" in
    // the string make "abcd". With neither, the section is added empty.
    Model::LibraryPartSection added{section->sectType, section->subIdent, std::string()};
    if (sectionHdl != nullptr && *sectionHdl != nullptr)
        added.text.assign(*sectionHdl, static_cast<std::size_t>(BMGetHandleSize(sectionHdl)));
    if (sectionStr != nullptr)
        added.text += Model::Utf8Text(*sectionStr);
    scratch->part.sections.push_back(added);
    return NoError;
}

GSErrCode ACAPI_LibraryPart_Save(API_LibPart* libPart) {
    Model::Project& project = Model::TheProject();
    // Saving closes the scratch part, whatever the outcome.
    std::unique_ptr<Model::ScratchPart> scratch = project.scratchPart.Take();
    if (GSErrCode err =
            HostCalls::Enter(kSave, scratch ? Model::Utf8Text(scratch->part.name) : std::string()))
        return err;
    if (libPart == nullptr)
        return APIERR_BADPARS;
    if (!scratch)
        return Model::Journal::Refuse(kSave, APIERR_GENERAL, "no library part is being made");
    if (scratch->openSection)
        return Model::Journal::Refuse(kSave, APIERR_REFUSEDCMD, StillOpen(*scratch->openSection));
    Model::LibraryPart& part = scratch->part;
    if (!scratch->replaces)
        part.name = UniqueName(project.library, part.name); // a part of that name came meanwhile
    part.unId = project.library.UnIdOnPut(part);
    part.file = (std::filesystem::path(scratch->folder) / (Model::Utf8Text(part.name) + ".gsm")).string();
    if (!ProjectFile::WriteLibraryPartFile(part.file, part))
        return Model::Journal::Refuse(kSave, APIERR_GENERAL, "cannot write " + part.file);
    libPart->index = project.library.Put(std::move(part));
    return NoError;
}
