#pragma once

// The add-on's compiled resources, in the form the resource compiler (Tools/ResourceCompiler) writes
// them. The add-on defines one table object; the development kit hands its address to the host when
// the add-on is loaded. Texts are UTF-8. Each array comes with its count; an empty array is a null
// pointer with count 0.

#include <cstddef>
#include <cstdint>

// 'STR#': a numbered list of texts. Item 1 is items[0].
struct TavroStringListResource {
    std::int32_t id;
    const char* name;
    const char* const* items;
    std::size_t itemCount;
};

// One item of a 'GDLG' dialog, in the host's dialog coordinates.
struct TavroDialogItem {
    const char* kind; // "Button", "LeftText", "Browser", ...
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
    const char* font; // "" when the item names none
    const char* text; // "" when the item has none
};

// 'GDLG': a dialog or palette. Item 1 is items[0].
struct TavroDialogResource {
    std::int32_t id;
    const char* type;         // "Palette", "Modal", "Modeless"
    const char* const* flags; // "topCaption", "close", "grow", ...
    std::size_t flagCount;
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
    const char* title;
    const TavroDialogItem* items;
    std::size_t itemCount;
};

// One line of a 'DLGH' dialog help resource.
struct TavroDialogHelpItem {
    std::int32_t item;
    const char* tooltip;
    const char* anchor;
};

// 'DLGH': tooltips and help anchors of the dialog with the same id.
struct TavroDialogHelpResource {
    std::int32_t id;
    const char* name;
    const TavroDialogHelpItem* items;
    std::size_t itemCount;
};

// 'MDID': the add-on's identifier.
struct TavroAddOnIdResource {
    std::int32_t id;
    const char* name;
    std::uint32_t developerId;
    std::uint32_t localId;
};

// 'GICN': an icon, the bytes of its image file.
struct TavroIconResource {
    std::int32_t id;
    const char* name;
    const char* fileName; // as written in the resource file
    const unsigned char* bytes;
    std::size_t size;
};

struct TavroResourceTable {
    const TavroStringListResource* stringLists;
    std::size_t stringListCount;
    const TavroDialogResource* dialogs;
    std::size_t dialogCount;
    const TavroDialogHelpResource* dialogHelps;
    std::size_t dialogHelpCount;
    const TavroAddOnIdResource* addOnIds;
    std::size_t addOnIdCount;
    const TavroIconResource* icons;
    std::size_t iconCount;
};

// Defined by the add-on's generated resource source.
extern "C" const TavroResourceTable TavroAddOnResourceTable;
