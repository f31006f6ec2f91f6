#pragma once

#include "ACAPinc.h"

#include <cstddef>

namespace Model {

// A name field of a record (zero-terminated UTF-16, `capacity` characters with the end).
GS::UniString RecordText(const GS::UniChar* field, std::size_t capacity);
// Writes the text, cut to fit, and clears the rest of the field.
void SetRecordText(GS::UniChar* field, std::size_t capacity, const GS::UniString& text);

} // namespace Model
