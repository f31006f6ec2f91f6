/*
 * Implements a string of UTF-16 units with conversion, search, editing, case folding and
 * printf-style formatting. Constructors decode UTF-8 or Windows-1252 into units, and ToCStr
 * encodes them again. Positions and lengths count units, so a character outside the basic plane
 * counts as two. Conversion does not reject bad input: what has no counterpart becomes a question
 * mark or U+FFFD. Searches report a miss as MaxUIndex.
 */
#include "UniString.hpp"

#include "Memory/MemoryLedger.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <vector>

namespace GS {

namespace {

// Windows-1252 positions 0x80..0x9F; 0 marks an unassigned position.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Below 0x80 and from 0xA0 to 0xFF the code page agrees with Unicode. Other units are searched for
// in the table, where the position gives the byte: U+20AC at index 0 becomes 0x80.
char EncodeDefaultChar(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (int i = 0; i < 32; ++i) {
        // The zeros in the table cannot match, since a unit of 0 has already returned above.
        if (kCp1252High[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// ASCII is folded by arithmetic and so does not depend on the locale; for other characters the
// result follows the C locale in force.
UniChar FoldCase(UniChar ch, bool upper) {
    if (ch < 0x80) {
        if (upper && ch >= 'a' && ch <= 'z')
            return static_cast<UniChar>(ch - 'a' + 'A');
        if (!upper && ch >= 'A' && ch <= 'Z')
            return static_cast<UniChar>(ch - 'A' + 'a');
        return ch;
    }
    // Half of a surrogate pair is no character by itself, and changing it would break the pair.
    if (ch >= 0xD800 && ch <= 0xDFFF)
        return ch;
    // One unit gives one unit, so folding never changes the length of a text.
    return static_cast<UniChar>(upper ? std::towupper(static_cast<wint_t>(ch)) : std::towlower(static_cast<wint_t>(ch)));
}

} // namespace

std::string EncodeDefault(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            ++i; // one character outside the code page, one "?"
        // For a pair, unit still holds the high half, which is not in the table and comes out as a
        // question mark; a lone surrogate ends the same way.
        out.push_back(EncodeDefaultChar(unit));
    }
    return out;
}

// Each byte gives exactly one unit. An unassigned byte such as 0x81 becomes a question mark.
std::u16string DecodeDefault(const char* bytes, std::size_t count) {
    std::u16string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Without the unsigned type, bytes from 0x80 up would be negative where char is signed and
        // miss the range test.
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b < 0xA0) {
            char16_t mapped = kCp1252High[b - 0x80];
            out.push_back(mapped != 0 ? mapped : u'?');
        } else {
            out.push_back(static_cast<char16_t>(b));
        }
    }
    return out;
}

namespace {

// Position i must lie below count; only i + 1 is checked here.
bool IsPairAt(const char16_t* units, std::size_t count, std::size_t i) {
    return units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
}

// Writes two to four bytes, six bits in each one after the first: U+20AC becomes E2 82 AC. Callers
// must handle ASCII themselves, because a value below 0x80 would come out in an invalid two-byte
// form.
void AppendUTF8(char32_t cp, std::string& out) {
    if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUTF8Range(const char16_t* units, std::size_t count) {
    // An all-ASCII text, the common case, is found and narrowed in two loops that vectorise.
    char16_t any = 0;
    for (std::size_t i = 0; i < count; ++i)
        any |= units[i];
    // The combined bits stay below 0x80 only if every unit does. An empty range passes too and
    // gives an empty string.
    if (any < 0x80) {
        std::string out(count, '\0');
        char* o = out.data();
        for (std::size_t i = 0; i < count; ++i)
            o[i] = static_cast<char>(units[i]);
        return out;
    }
    std::string out;
    out.reserve(count + count / 2);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t cp = units[i];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (IsPairAt(units, count, i)) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // lone surrogate
        }
        AppendUTF8(cp, out);
    }
    return out;
}

} // namespace

std::string EncodeUTF8(const std::u16string& units) { return EncodeUTF8Range(units.data(), units.size()); }

// Decodes exactly count bytes, so a zero byte inside the text is an ordinary character. A broken
// sequence yields one U+FFFD and decoding goes on behind the bytes it used up.
std::u16string DecodeUTF8(const char* bytes, std::size_t count) {
    auto s = reinterpret_cast<const unsigned char*>(bytes);
    unsigned char any = 0;
    for (std::size_t i = 0; i < count; ++i)
        any |= s[i];
    if (any < 0x80) { // all ASCII, the common case
        std::u16string out(count, u'\0');
        char16_t* o = out.data();
        for (std::size_t i = 0; i < count; ++i)
            o[i] = static_cast<char16_t>(s[i]);
        return out;
    }
    std::u16string out;
    // Enough in all cases: no sequence yields more units than it has bytes, as four bytes give two
    // units.
    out.reserve(count);
    std::size_t i = 0;
    while (i < count) {
        unsigned char b = s[i];
        // Stays in place for a byte that cannot start a sequence, such as a stray 0x80; that byte
        // is then consumed alone.
        char32_t cp = 0xFFFD;
        std::size_t extra = 0;
        // The smallest code point that needs this many bytes. It rejects overlong forms: C0 80
        // decodes to 0, which is below 0x80.
        char32_t minimum = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, extra = 1, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, extra = 2, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, extra = 3, minimum = 0x10000;
        } else {
            extra = 0;
        }
        std::size_t consumed = 1;
        if (extra > 0) {
            std::size_t seen = 0; // continuation bytes present
            // Stops at the first byte that does not continue the sequence, so that byte is read
            // next as a start of its own: E2 41 gives U+FFFD and then A.
            while (seen < extra && i + 1 + seen < count && (s[i + 1 + seen] & 0xC0) == 0x80) {
                cp = (cp << 6) | (s[i + 1 + seen] & 0x3F);
                ++seen;
            }
            // Refuses sequences that are cut short or overlong, values above U+10FFFF and encoded
            // surrogates.
            if (seen == extra && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                consumed = extra + 1;
            } else {
                cp = 0xFFFD; // one replacement for the broken sequence
                consumed = 1 + seen;
            }
        }
        if (cp >= 0x10000) {
            // The remaining 20 bits are split in two: U+1F600 leaves 0xF600, which gives D83D and
            // DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += consumed;
    }
    return out;
}

UniString::UniString(const char* text, GSCharCode charCode) {
    if (text == nullptr)
        return;
    std::size_t n = std::strlen(text);
    // Any code other than CC_UTF8 is read as Windows-1252.
    units = charCode == CC_UTF8 ? DecodeUTF8(text, n) : DecodeDefault(text, n);
}

UniString::UniString(const char* text, USize byteCount, GSCharCode charCode) {
    if (text == nullptr)
        return;
    // The count is taken as it is, so the text needs no terminator and may contain zero bytes.
    units = charCode == CC_UTF8 ? DecodeUTF8(text, byteCount) : DecodeDefault(text, byteCount);
}

UniString::UniString(const UniChar* text) {
    if (text != nullptr)
        units = text;
}

UniString::UniString(const UniChar* text, USize length) {
    if (text != nullptr)
        units.assign(text, length);
}

UniString::UniString(UniChar ch) : units(1, ch) {}

void UniString::TakeBack() noexcept {
    // Removes this string from the table of handed-out texts; the handedOut flag is not changed
    // here.
    HostMemory::TakeBackText(this);
}

UniString& UniString::Append(const UniString& text) {
    units += text.units;
    return *this;
}

UniString& UniString::Append(UniChar ch) {
    units.push_back(ch);
    return *this;
}

void UniString::Insert(UIndex index, const UniString& text) {
    // An index past the end means appending; without the limit, insert would throw.
    units.insert(std::min<std::size_t>(index, units.size()), text.units);
}

void UniString::Delete(UIndex index, USize count) {
    // An index past the end does nothing, where erase could throw. A count that reaches too far
    // removes the rest.
    if (index < units.size())
        units.erase(index, count);
}

bool UniString::IsEqualIgnoreCase(const UniString& other) const { return ToLowerCase() == other.ToLowerCase(); }

int UniString::Compare(const UniString& other) const {
    // Orders by unit value and not by the rules of a language, so Z comes before a.
    int c = units.compare(other.units);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool UniString::BeginsWith(const UniString& prefix) const {
    return units.size() >= prefix.units.size() && units.compare(0, prefix.units.size(), prefix.units) == 0;
}

bool UniString::EndsWith(const UniString& suffix) const {
    // The length test must come first: with a longer suffix the subtraction below would wrap
    // around. An empty suffix matches.
    return units.size() >= suffix.units.size() &&
           units.compare(units.size() - suffix.units.size(), suffix.units.size(), suffix.units) == 0;
}

UIndex UniString::FindFirst(const UniString& text, UIndex from) const {
    // An empty text is found at from itself, as long as from is not past the end.
    auto pos = units.find(text.units, from);
    return pos == std::u16string::npos ? MaxUIndex : static_cast<UIndex>(pos);
}

UIndex UniString::FindFirst(UniChar ch, UIndex from) const {
    auto pos = units.find(ch, from);
    return pos == std::u16string::npos ? MaxUIndex : static_cast<UIndex>(pos);
}

UIndex UniString::FindLast(const UniString& text) const {
    auto pos = units.rfind(text.units);
    return pos == std::u16string::npos ? MaxUIndex : static_cast<UIndex>(pos);
}

UIndex UniString::FindLast(UniChar ch) const {
    auto pos = units.rfind(ch);
    return pos == std::u16string::npos ? MaxUIndex : static_cast<UIndex>(pos);
}

UniString UniString::GetSubstring(UIndex from, USize length) const {
    // Past the end substr would throw; here the result is empty. A length that reaches too far is
    // cut to what is left.
    if (from >= units.size())
        return UniString();
    return UniString(units.substr(from, length));
}

UniString UniString::GetSuffix(USize length) const {
    // Returning early also keeps the subtraction below from wrapping around.
    if (length >= units.size())
        return *this;
    return UniString(units.substr(units.size() - length));
}

// Searches the old text and builds the new one apart from it, so inserted text is not searched
// again: replacing a by aa in aba gives aabaa and returns 2.
USize UniString::ReplaceAll(const UniString& from, const UniString& to) {
    // An empty text matches everywhere without moving pos forward, so the loop would never end.
    if (from.IsEmpty())
        return 0;
    USize count = 0;
    std::u16string result;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = units.find(from.units, pos);
        if (hit == std::u16string::npos)
            break;
        result.append(units, pos, hit - pos);
        result += to.units;
        // Continues behind the whole match, so matches do not overlap: aa is found once in aaa.
        pos = hit + from.units.size();
        ++count;
    }
    // Adds what follows the last match, or the whole text when there was none.
    result.append(units, pos, std::u16string::npos);
    units = std::move(result);
    return count;
}

void UniString::Trim() {
    // These four characters are the whole set; other Unicode spaces, such as the no-break space,
    // stay.
    auto isBlank = [](UniChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    std::size_t begin = 0, end = units.size();
    while (begin < end && isBlank(units[begin]))
        ++begin;
    // Stopping at begin makes a text of nothing but blanks come out empty.
    while (end > begin && isBlank(units[end - 1]))
        --end;
    units = units.substr(begin, end - begin);
}

UniString UniString::ToLowerCase() const {
    std::u16string out(units);
    for (auto& c : out)
        c = FoldCase(c, false);
    return UniString(std::move(out));
}

UniString UniString::ToUpperCase() const {
    std::u16string out(units);
    for (auto& c : out)
        c = FoldCase(c, true);
    return UniString(std::move(out));
}

UniString::CStr UniString::ToCStr(UIndex from, USize range, GSCharCode charCode) const {
    if (charCode == CC_UTF8) {
        // The subtraction runs only for a start inside the text, so it cannot wrap around; a range
        // that is too long is cut to the end.
        const std::size_t count = from < units.size() ? std::min<std::size_t>(range, units.size() - from) : 0;
        // With nothing to encode the pointer is not moved, since from may lie past the end.
        return CStr(EncodeUTF8Range(units.data() + (count > 0 ? from : 0), count));
    }
    std::u16string part = from < units.size() ? units.substr(from, range) : std::u16string();
    return CStr(EncodeDefault(part));
}

UniString UniString::Printf(const UniString& format, ...) {
    std::va_list args;
    va_start(args, format);
    UniString result = VPrintf(format, args);
    va_end(args);
    return result;
}

// Walks the format once and splits each directive into spec, length and conversion. Numbers and
// pointers go to snprintf with the directive put together again, while characters and strings are
// padded here, because they have to end up as UTF-16. Arguments must match their directives in
// number and type, as va_arg cannot check them.
UniString UniString::VPrintf(const UniString& format, std::va_list args) {
    const std::u16string& f = format.units;
    std::u16string out;
    std::size_t i = 0;
    // Fills up with spaces to the width, counted in units. Longer text is not cut, and a width of
    // -1 means none was given.
    auto pad = [&out](const std::u16string& text, int width, bool left) {
        std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
        if (!left && text.size() < w)
            out.append(w - text.size(), u' ');
        out += text;
        if (left && text.size() < w)
            out.append(w - text.size(), u' ');
    };
    while (i < f.size()) {
        char16_t c = f[i++];
        // A percent sign at the very end of the format is written as it stands.
        if (c != u'%' || i >= f.size()) {
            out.push_back(c);
            continue;
        }
        // %[flags][width][.precision][length]conversion
        std::string spec = "%";
        bool left = false;
        // The test against 0x80 keeps out units whose low byte merely looks like a flag: U+012D
        // would be cut down to a minus sign.
        while (i < f.size() && std::strchr("-+ #0", static_cast<char>(f[i])) != nullptr && f[i] < 0x80) {
            left = left || f[i] == u'-';
            spec.push_back(static_cast<char>(f[i++]));
        }
        int width = -1;
        if (i < f.size() && f[i] == u'*') {
            // The number is written into spec in place of the star, so snprintf later gets the
            // value alone. A negative width means left alignment: -8 becomes a minus flag and
            // width 8.
            width = va_arg(args, int);
            if (width < 0) {
                left = true;
                width = -width;
                spec.push_back('-');
            }
            spec += std::to_string(width);
            ++i;
        } else {
            while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
                // The first digit replaces the -1 that marks a missing width: for 12 the value
                // goes from -1 to 1 to 12.
                width = (width < 0 ? 0 : width) * 10 + (f[i] - u'0');
                spec.push_back(static_cast<char>(f[i++]));
            }
        }
        int precision = -1;
        if (i < f.size() && f[i] == u'.') {
            spec.push_back('.');
            ++i;
            // A dot without digits means precision 0, which differs from the -1 for no precision
            // at all.
            precision = 0;
            if (i < f.size() && f[i] == u'*') {
                precision = va_arg(args, int);
                spec += std::to_string(precision);
                ++i;
            } else {
                while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
                    precision = precision * 10 + (f[i] - u'0');
                    spec.push_back(static_cast<char>(f[i++]));
                }
            }
        }
        // Kept apart from spec because it also decides which type is read from the arguments.
        std::string length;
        while (i < f.size() && (f[i] == u'h' || f[i] == u'l' || f[i] == u'L' || f[i] == u'z' || f[i] == u'j' || f[i] == u't'))
            length.push_back(static_cast<char>(f[i++]));
        // A format that ends inside a directive drops that directive and keeps the output so far.
        if (i >= f.size())
            break;
        char16_t conv = f[i++];
        char buffer[512];
        // The value keeps the exact type read by va_arg, which has to agree with the length
        // letters in the directive passed to snprintf.
        auto formatted = [&](auto value) {
            std::string full = spec + length + static_cast<char>(conv);
            int n = std::snprintf(buffer, sizeof buffer, full.c_str(), value);
            if (n < 0)
                return;
            // The returned length leaves out the terminator, so up to 511 characters fit. Longer
            // results are printed again into a buffer of exactly the size needed.
            if (static_cast<std::size_t>(n) < sizeof buffer) {
                out += DecodeDefault(buffer, static_cast<std::size_t>(n));
            } else {
                std::vector<char> big(static_cast<std::size_t>(n) + 1);
                std::snprintf(big.data(), big.size(), full.c_str(), value);
                out += DecodeDefault(big.data(), static_cast<std::size_t>(n));
            }
        };
        switch (conv) {
        case u'%':
            out.push_back(u'%');
            break;
        case u'd':
        case u'i':
            // The type read must be the one the caller passed, or later arguments would be misread
            // as well. Lengths h and hh read an int, because smaller integers are promoted in a
            // variable argument list.
            if (length == "ll" || length == "j")
                formatted(va_arg(args, long long));
            else if (length == "l")
                formatted(va_arg(args, long));
            else if (length == "z" || length == "t")
                formatted(va_arg(args, std::ptrdiff_t));
            else
                formatted(va_arg(args, int));
            break;
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            if (length == "ll" || length == "j")
                formatted(va_arg(args, unsigned long long));
            else if (length == "l")
                formatted(va_arg(args, unsigned long));
            else if (length == "z" || length == "t")
                formatted(va_arg(args, std::size_t));
            else
                formatted(va_arg(args, unsigned int));
            break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            // A float arrives as a double, so only long double needs a branch of its own.
            if (length == "L")
                formatted(va_arg(args, long double));
            else
                formatted(va_arg(args, double));
            break;
        case u'c':
            // The int is taken as one UTF-16 unit and not decoded from the code page.
            pad(std::u16string(1, static_cast<char16_t>(va_arg(args, int))), width, left);
            break;
        case u'p':
            formatted(va_arg(args, void*));
            break;
        case u's': {
            const char* s = va_arg(args, const char*);
            if (s == nullptr)
                s = "(null)";
            // The text must end in a zero byte even when a precision is given, because its full
            // length is measured first. The precision then counts bytes.
            std::size_t n = std::strlen(s);
            if (precision >= 0)
                n = std::min<std::size_t>(n, static_cast<std::size_t>(precision));
            // Narrow text is read as Windows-1252, so UTF-8 beyond ASCII would come out as several
            // characters.
            pad(DecodeDefault(s, n), width, left);
            break;
        }
        case u'T': {
            // Takes zero-terminated UTF-16 text, which needs no decoding; here the precision
            // counts units.
            const UniChar* s = va_arg(args, const UniChar*);
            std::u16string text = s != nullptr ? std::u16string(s) : std::u16string(u"(null)");
            if (precision >= 0 && text.size() > static_cast<std::size_t>(precision))
                text.resize(static_cast<std::size_t>(precision));
            pad(text, width, left);
            break;
        }
        default: // unknown directive: written as it stands
            // The percent sign is written here and skipped in spec: %5y comes out as %5y, and no
            // argument is read for the conversion.
            out.push_back(u'%');
            for (char ch : spec.substr(1) + length)
                out.push_back(static_cast<char16_t>(ch));
            out.push_back(conv);
            break;
        }
    }
    return UniString(std::move(out));
}

} // namespace GS
