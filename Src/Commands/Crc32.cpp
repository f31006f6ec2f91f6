/*
 * Computes the reflected CRC-32 known from ZIP and PNG, one byte at a time through a 256-entry
 * table filled on first use.
 */
#include "Commands/ContextCommands.hpp"

#include <mutex>

namespace JSCommands {

namespace {

const UInt32* Crc32Table() {
    static UInt32 table[256];
    static std::once_flag filled;
    std::call_once(filled, [] {
        for (UInt32 n = 0; n < 256; ++n) {
            UInt32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    });
    return table;
}

} // namespace

UInt32 ContextCommands::Crc32(const unsigned char* data, UInt32 length) {
    // Matches the general result, as the two inversions cancel out, and leaves data untouched.
    if (length == 0)
        return 0;
    const UInt32* table = Crc32Table();
    UInt32 crc = 0xFFFFFFFFu;
    for (UInt32 i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace JSCommands
