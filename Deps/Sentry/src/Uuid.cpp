/*
 * Generates, prints and parses 16-byte ids and offers C functions for the nil id and the text
 * form. Bytes are kept in the order in which their hex digits are written, so ParseUuid reads back
 * what UuidText prints. The C functions that take an id treat a null pointer as nil.
 */
#include "Uuid.hpp"

#include <cstring>
#include <random>

namespace TavroSentry {

sentry_uuid_t NewUuid() {
    // Each thread seeds an engine of its own from two random_device readings, so no lock is
    // needed.
    thread_local std::mt19937_64 engine{(static_cast<uint64_t>(std::random_device{}()) << 32) ^
                                        std::random_device{}()};
    sentry_uuid_t uuid;
    for (int i = 0; i < 16; i += 8) {
        uint64_t bits = engine();
        std::memcpy(uuid.bytes + i, &bits, 8);
    }
    // The version goes into the high half of byte 6 and the variant into the top two bits of byte
    // 8: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    uuid.bytes[6] = static_cast<char>((uuid.bytes[6] & 0x0F) | 0x40);
    uuid.bytes[8] = static_cast<char>((uuid.bytes[8] & 0x3F) | 0x80);
    return uuid;
}

std::string UuidText(const sentry_uuid_t& uuid) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        const auto byte = static_cast<unsigned char>(uuid.bytes[i]);
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

// Skips hyphens wherever they stand and leaves out untouched unless exactly 32 hex digits were
// read.
bool ParseUuid(const char* text, sentry_uuid_t& out) {
    if (text == nullptr)
        return false;
    int nibbles = 0;
    sentry_uuid_t uuid{};
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '-')
            continue;
        int v;
        if (*p >= '0' && *p <= '9')
            v = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            v = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            v = *p - 'A' + 10;
        else
            return false;
        if (nibbles == 32)
            return false;
        // The first digit of a pair fills the high half: "a7" stores 0xA0, then adds 7 to give
        // 0xA7.
        uuid.bytes[nibbles / 2] =
            static_cast<char>(uuid.bytes[nibbles / 2] | (nibbles % 2 == 0 ? v << 4 : v));
        ++nibbles;
    }
    if (nibbles != 32)
        return false;
    out = uuid;
    return true;
}

} // namespace TavroSentry

extern "C" {

sentry_uuid_t sentry_uuid_nil(void) {
    return sentry_uuid_t{};
}

int sentry_uuid_is_nil(const sentry_uuid_t* uuid) {
    static const sentry_uuid_t nil{};
    return uuid == nullptr || std::memcmp(uuid->bytes, nil.bytes, sizeof nil.bytes) == 0;
}

void sentry_uuid_as_string(const sentry_uuid_t* uuid, char str[37]) {
    const std::string text = TavroSentry::UuidText(uuid != nullptr ? *uuid : sentry_uuid_t{});
    // Copies 36 characters and the terminator.
    std::memcpy(str, text.c_str(), 37);
}

} // extern "C"
