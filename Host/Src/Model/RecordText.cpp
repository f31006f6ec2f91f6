/*
 * Moves text between fixed-size record fields and strings: reading stops at the first zero or at
 * the field's capacity, and writing leaves a terminator in a field of at least one character.
 */
#include "RecordText.hpp"

#include <cstring>

namespace Model {

GS::UniString RecordText(const GS::UniChar* field, std::size_t capacity) {
    std::size_t length = 0;
    while (length < capacity && field[length] != 0)
        ++length;
    return GS::UniString(field, static_cast<USize>(length));
}

std::string RecordText(const char* field, std::size_t capacity) {
    return std::string(field, strnlen(field, capacity));
}

void SetRecordText(GS::UniChar* field, std::size_t capacity, const GS::UniString& text) {
    std::size_t i = 0;
    // The i + 1 keeps the last place for the terminator: with capacity 4, "ABCDE" is stored as A,
    // B, C, 0.
    for (; i < text.GetLength() && i + 1 < capacity; ++i)
        field[i] = text[static_cast<UIndex>(i)];
    for (; i < capacity; ++i)
        field[i] = 0;
}

} // namespace Model
