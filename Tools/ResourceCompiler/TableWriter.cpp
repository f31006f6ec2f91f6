#include "TableWriter.hpp"

#include <cstdio>
#include <sstream>

namespace ResourceCompiler {

namespace {

// "name, count" for a non-empty array, "nullptr, 0" otherwise (C++ has no empty arrays).
std::string ArrayRef(const std::string& name, std::size_t count) {
    return count == 0 ? "nullptr, 0" : name + ", " + std::to_string(count);
}

std::string Indexed(const char* prefix, std::size_t index, const char* suffix) {
    return prefix + std::to_string(index) + suffix;
}

void WriteStringArray(std::ostream& out, const std::string& name, const std::vector<std::string>& texts) {
    if (texts.empty())
        return;
    out << "const char* const " << name << "[] = {\n";
    for (const std::string& text : texts)
        out << "    " << CppStringLiteral(text) << ",\n";
    out << "};\n";
}

void WriteStringLists(std::ostream& out, const std::vector<StringListResource>& lists) {
    for (std::size_t i = 0; i < lists.size(); ++i)
        WriteStringArray(out, Indexed("kStringList", i, "Items"), lists[i].items);
    if (lists.empty())
        return;
    out << "const TavroStringListResource kStringLists[] = {\n";
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const StringListResource& list = lists[i];
        out << "    {" << list.id << ", " << CppStringLiteral(list.name) << ", "
            << ArrayRef(Indexed("kStringList", i, "Items"), list.items.size()) << "},\n";
    }
    out << "};\n\n";
}

void WriteDialogs(std::ostream& out, const std::vector<DialogResource>& dialogs) {
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        const DialogResource& dialog = dialogs[i];
        WriteStringArray(out, Indexed("kDialog", i, "Flags"), dialog.flags);
        if (dialog.items.empty())
            continue;
        out << "const TavroDialogItem " << Indexed("kDialog", i, "Items") << "[] = {\n";
        for (const DialogItem& item : dialog.items) {
            out << "    {" << CppStringLiteral(item.kind) << ", " << item.rect.left << ", " << item.rect.top
                << ", " << item.rect.width << ", " << item.rect.height << ", " << CppStringLiteral(item.font)
                << ", " << CppStringLiteral(item.text) << "},\n";
        }
        out << "};\n";
    }
    if (dialogs.empty())
        return;
    out << "const TavroDialogResource kDialogs[] = {\n";
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        const DialogResource& dialog = dialogs[i];
        out << "    {" << dialog.id << ", " << CppStringLiteral(dialog.type) << ", "
            << ArrayRef(Indexed("kDialog", i, "Flags"), dialog.flags.size()) << ", " << dialog.rect.left
            << ", " << dialog.rect.top << ", " << dialog.rect.width << ", " << dialog.rect.height << ", "
            << CppStringLiteral(dialog.title) << ", "
            << ArrayRef(Indexed("kDialog", i, "Items"), dialog.items.size()) << "},\n";
    }
    out << "};\n\n";
}

void WriteDialogHelps(std::ostream& out, const std::vector<DialogHelpResource>& helps) {
    for (std::size_t i = 0; i < helps.size(); ++i) {
        if (helps[i].items.empty())
            continue;
        out << "const TavroDialogHelpItem " << Indexed("kDialogHelp", i, "Items") << "[] = {\n";
        for (const DialogHelpItem& item : helps[i].items)
            out << "    {" << item.item << ", " << CppStringLiteral(item.tooltip) << ", "
                << CppStringLiteral(item.anchor) << "},\n";
        out << "};\n";
    }
    if (helps.empty())
        return;
    out << "const TavroDialogHelpResource kDialogHelps[] = {\n";
    for (std::size_t i = 0; i < helps.size(); ++i) {
        out << "    {" << helps[i].id << ", " << CppStringLiteral(helps[i].name) << ", "
            << ArrayRef(Indexed("kDialogHelp", i, "Items"), helps[i].items.size()) << "},\n";
    }
    out << "};\n\n";
}

void WriteAddOnIds(std::ostream& out, const std::vector<AddOnIdResource>& ids) {
    if (ids.empty())
        return;
    out << "const TavroAddOnIdResource kAddOnIds[] = {\n";
    for (const AddOnIdResource& id : ids)
        out << "    {" << id.id << ", " << CppStringLiteral(id.name) << ", " << id.developerId << "u, "
            << id.localId << "u},\n";
    out << "};\n\n";
}

void WriteIcons(std::ostream& out, const std::vector<IconResource>& icons) {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const std::vector<unsigned char>& bytes = icons[i].bytes;
        if (bytes.empty())
            continue;
        out << "const unsigned char " << Indexed("kIcon", i, "Bytes") << "[] = {";
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X,", bytes[b]);
            out << (b % 16 == 0 ? "\n    " : " ") << hex;
        }
        out << "\n};\n";
    }
    if (icons.empty())
        return;
    out << "const TavroIconResource kIcons[] = {\n";
    for (std::size_t i = 0; i < icons.size(); ++i) {
        out << "    {" << icons[i].id << ", " << CppStringLiteral(icons[i].name) << ", "
            << CppStringLiteral(icons[i].fileName) << ", "
            << ArrayRef(Indexed("kIcon", i, "Bytes"), icons[i].bytes.size()) << "},\n";
    }
    out << "};\n\n";
}

} // namespace

std::string CppStringLiteral(std::string_view text) {
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            literal += c;
        } else {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            literal += octal;
        }
    }
    return literal + "\"";
}

std::string WriteResourceTable(const ResourceSet& set) {
    std::ostringstream out;
    out << "// Generated by tavro-rescomp from the add-on's .grc files. Do not edit.\n"
           "#include \"ResourceTable.h\"\n\n"
           "namespace {\n\n";
    WriteStringLists(out, set.stringLists);
    WriteDialogs(out, set.dialogs);
    WriteDialogHelps(out, set.dialogHelps);
    WriteAddOnIds(out, set.addOnIds);
    WriteIcons(out, set.icons);
    out << "} // namespace\n\n"
           "extern \"C\" const TavroResourceTable TavroAddOnResourceTable = {\n"
        << "    " << ArrayRef("kStringLists", set.stringLists.size()) << ",\n"
        << "    " << ArrayRef("kDialogs", set.dialogs.size()) << ",\n"
        << "    " << ArrayRef("kDialogHelps", set.dialogHelps.size()) << ",\n"
        << "    " << ArrayRef("kAddOnIds", set.addOnIds.size()) << ",\n"
        << "    " << ArrayRef("kIcons", set.icons.size()) << ",\n"
        << "};\n";
    return out.str();
}

} // namespace ResourceCompiler
