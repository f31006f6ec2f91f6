#include "RecordCheck.hpp"

#include "Journal.hpp"

#include <cstdint>
#include <cstring>

namespace Model {

namespace {

bool HoldsUnclearedWord(const void* record, std::size_t size) {
    constexpr std::uint64_t kPattern = 0xFEFEFEFEFEFEFEFEull;
    const auto* bytes = static_cast<const unsigned char*>(record);
    std::size_t first = (8 - reinterpret_cast<std::uintptr_t>(bytes) % 8) % 8;
    for (std::size_t at = first; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        if (word == kPattern)
            return true;
    }
    return false;
}

} // namespace

GSErrCode RequireCleared(const char* call, const void* record, std::size_t size) {
    if (record == nullptr || !HoldsUnclearedWord(record, size))
        return NoError;
    Journal::RecordViolation(call, "a record that was not cleared");
    return Journal::Refuse(call, APIERR_BADPARS, "the record was not cleared where it was declared");
}

} // namespace Model
