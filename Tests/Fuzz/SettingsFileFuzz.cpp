// The settings file beside the add-on: any content gives one of the reader's answers, and an
// address only when the file names one. Oracle: a plain RapidJSON reading of the same bytes finds
// the address the reader answers (its member's text, byte for byte), and the reader finds every
// address that reading finds in a file within 64 KiB that JsonText's rules take (no NUL byte
// after the root, nesting below 256 levels), or refuses it as malformed.

#include "Core/ReportingSettings.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One folder for the process, removed when it exits.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavro_fuzz_settings_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern + "/";
    }();
    static const int removal = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    (void)removal;
    return folder;
}

// The deepest nesting of the document, counted without recursion.
unsigned Depth(const rapidjson::Value& root) {
    unsigned deepest = 0;
    std::vector<std::pair<const rapidjson::Value*, unsigned>> open{{&root, 1}};
    while (!open.empty()) {
        auto [value, depth] = open.back();
        open.pop_back();
        if (!value->IsArray() && !value->IsObject())
            continue;
        deepest = std::max(deepest, depth);
        if (value->IsArray())
            for (const auto& item : value->GetArray())
                open.push_back({&item, depth + 1});
        else
            for (const auto& member : value->GetObject())
                open.push_back({&member.value, depth + 1});
    }
    return deepest;
}

// The address a plain reading of the bytes finds: the first "errorReportingDsn" member's
// non-empty text of a root object. Empty when there is none.
std::string PlainAddress(const rapidjson::Document& doc) {
    if (doc.HasParseError() || !doc.IsObject())
        return {};
    auto member = doc.FindMember(ReportingSettings::DsnMember);
    if (member == doc.MemberEnd() || !member->value.IsString())
        return {};
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(Folder() + ReportingSettings::FileName, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file)
            std::abort();
    }
    const ReportingSettings::Result result = ReportingSettings::ReadDsn(Folder());
    const bool found = result.status == ReportingSettings::Status::Found;
    if (found == result.dsn.empty())
        std::abort();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rapidjson::Document doc;
    // From a zero-terminated text: the sized form would skip a leading 0xEF byte as half a BOM.
    doc.Parse<rapidjson::kParseIterativeFlag>(bytes.c_str());
    const std::string address = PlainAddress(doc);
    if (found && address != result.dsn)
        std::abort();
    const bool taken = size <= 64 * 1024 && bytes.find('\0') == std::string::npos && Depth(doc) < 256;
    // An address the reader cannot parse is refused as malformed, never found and never lost.
    const bool malformed = result.status == ReportingSettings::Status::Malformed;
    if (malformed && (address.empty() || !taken))
        std::abort();
    if (!found && !malformed && !address.empty() && taken)
        std::abort();
    return 0;
}
