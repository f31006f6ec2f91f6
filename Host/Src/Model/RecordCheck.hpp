#pragma once

#include "Definitions.hpp"

#include <cstddef>
#include <cstring>

namespace Model {

// Refuses a record the add-on did not clear where it declared it: one that holds an aligned
// word of eight 0xFE bytes, what the add-on's build (-ftrivial-auto-var-init=pattern) leaves in
// a local it did not clear. Recorded as a violation; answers APIERR_BADPARS. A null record passes.
GSErrCode RequireCleared(const char* call, const void* record, std::size_t size);

template <typename Record> GSErrCode RequireCleared(const char* call, const Record* record) {
    return RequireCleared(call, record, sizeof(Record));
}

// A record with every byte zero, also the rest of a union beyond its first member (which `{}`
// need not clear).
template <typename Record> Record ZeroedRecord() {
    Record record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    return record;
}

} // namespace Model
