#pragma once

#include "ACAPinc.h"

#include <cstring>
#include <type_traits>

// The host's records (elements, memos, headers, search parameters, attributes, 3D components)
// are plain types the caller clears where it declares them: the host reads members the caller
// did not set, and releases a memo's handles whatever they hold. Every record of the add-on is
// declared through ClearedRecord, every byte zero (padding and the unused rest of a union too):
//     auto element = ClearedRecord<API_Element>();
// Plain values (API_Coord, API_Guid) are value-initialised where declared (`API_Coord c {};`).
// Records with a destructor on the host (hotlink nodes, project information) are not plain and
// are not cleared bytewise.
template <typename Record> Record ClearedRecord() {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record>,
                  "only plain host records are cleared bytewise");
    Record record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    return record;
}

// An element memo, cleared, that is released on every way out of its scope.
class ElementMemoGuard {
public:
    ElementMemoGuard() = default;
    ElementMemoGuard(const ElementMemoGuard&) = delete;
    ElementMemoGuard& operator=(const ElementMemoGuard&) = delete;
    ~ElementMemoGuard() { ACAPI_DisposeElemMemoHdls(&memo); }

    API_ElementMemo memo = ClearedRecord<API_ElementMemo>();
};

// The number of items of a memo handle (0 for none).
template <typename T> USize HandleItemCount(T** handle) {
    if (handle == nullptr)
        return 0;
    Int32 bytes = BMGetHandleSize(reinterpret_cast<GSHandle>(handle));
    return bytes > 0 ? static_cast<USize>(bytes) / sizeof(T) : 0;
}
