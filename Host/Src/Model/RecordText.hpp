#pragma once

#include "ACAPinc.h"

#include <cstddef>
#include <string>

namespace Model {

// A name field of a record (zero-terminated UTF-16, `capacity` characters with the end).
GS::UniString RecordText(const GS::UniChar* field, std::size_t capacity);
// A byte field of a record (zero-terminated, `capacity` bytes with the end).
std::string RecordText(const char* field, std::size_t capacity);
// Writes the text, cut to fit, and clears the rest of the field.
void SetRecordText(GS::UniChar* field, std::size_t capacity, const GS::UniString& text);

} // namespace Model
