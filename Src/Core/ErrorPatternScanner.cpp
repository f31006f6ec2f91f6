#include "Core/ErrorPatternScanner.hpp"

namespace ErrorPatternScanner {

namespace {

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsGuidChar(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '-';
}

// A quote, at least one other character, the same quote.
std::string ReplaceQuoted(const std::string& text, char quote) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == quote) {
            const std::size_t close = text.find(quote, i + 1);
            if (close == std::string::npos) {
                out.append(text, i, std::string::npos);
                break;
            }
            if (close > i + 1) {
                out += "<name>";
                i = close + 1;
                continue;
            }
            // An empty pair: its second quote may open the next match.
        }
        out += text[i++];
    }
    return out;
}

// "{", at least one hexadecimal digit or hyphen, "}".
std::string ReplaceBracedGuids(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            std::size_t end = i + 1;
            while (end < text.size() && IsGuidChar(text[end]))
                ++end;
            if (end > i + 1 && end < text.size() && text[end] == '}') {
                out += "<guid>";
                i = end + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// A maximal digit run is replaced when neither neighbour is a word character; a run touching
// a word character has no word boundary inside it, so no part of it matches either.
std::string ReplaceNumbers(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        const bool boundaryBefore = i == 0 || !IsWordChar(text[i - 1]);
        const bool boundaryAfter = end == text.size() || !IsWordChar(text[end]);
        if (boundaryBefore && boundaryAfter)
            out += "<N>";
        else
            out.append(text, i, end - i);
        i = end;
    }
    return out;
}

} // namespace

std::string Normalize(const std::string& message) {
    return ReplaceNumbers(ReplaceBracedGuids(ReplaceQuoted(ReplaceQuoted(message, '\''), '"')));
}

} // namespace ErrorPatternScanner
