/*
 * Declares the lookups over the resource table and the plain structs they return, which own their
 * strings and so do not point back into the table.
 */
#pragma once

// Reads the add-on's compiled resource table (ResourceTable.h). A null table holds nothing.

#include "ResourceTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Filled by position in FindDialog, so a field added or moved here needs the same change there.
struct ResourceDialogItem {
    std::string kind;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string font;
    std::string text;
};

// Flags and items keep the order of the table.
struct ResourceDialog {
    std::int32_t id = 0;
    std::string type;
    std::vector<std::string> flags;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string title;
    std::vector<ResourceDialogItem> items; // item 1 is items[0]
};

struct ResourceAddOnId {
    std::uint32_t developerId = 0;
    std::uint32_t localId = 0;
};

// Holds no state: the caller passes the table to each call, and an empty optional means not found.
class ResourceTableLookup {
public:
    // Item `index` (1-based) of string list `listId`, UTF-8.
    static std::optional<std::string> FindStringListItem(const TavroResourceTable* table, std::int32_t listId,
                                                         std::int32_t index);
    static std::optional<ResourceDialog> FindDialog(const TavroResourceTable* table, std::int32_t dialogId);
    static std::optional<ResourceAddOnId> FindAddOnId(const TavroResourceTable* table, std::int32_t id);
};
