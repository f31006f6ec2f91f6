/*
 * Produces tokens on demand: each call of Next skips blanks, comments and line markers, picks a
 * reader from the next one or two characters, and returns a token with the file and line where it
 * began. The position, line, file and line-start flag are shared by the methods; Advance counts
 * newlines, and ReadLineMarker is the one place that moves the position without it. The readers
 * take their location before consuming anything, so an unfinished token is reported where it
 * starts.
 */
#include "GrcLexer.hpp"

#include <cctype>
#include <cstdio>

namespace ResourceCompiler {

namespace {

bool IsIdentifierStart(char c) {
    // The cast is needed because the <cctype> functions are undefined for negative values other
    // than EOF, and a plain char may be negative for bytes above 0x7F.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A byte that isprint rejects is shown as hex, so that a message never carries a raw control
// character: byte 1 becomes 0x01.
std::string Printable(char c) {
    if (std::isprint(static_cast<unsigned char>(c)))
        return std::string("'") + c + "'";
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned char>(c));
    return buffer;
}

} // namespace

// The text is held as a view, so its characters must outlive the lexer; the name is owned.
GrcLexer::GrcLexer(std::string_view text, std::string inputName) : text(text), file(std::move(inputName)) {}

char GrcLexer::Peek(std::size_t ahead) const {
    // '\0' marks the end, but the text can hold a real NUL too, which is why the loops also
    // compare pos with the size.
    return pos + ahead < text.size() ? text[pos + ahead] : '\0';
}

void GrcLexer::Advance() {
    if (pos >= text.size())
        return;
    if (text[pos] == '\n') {
        ++line;
        atLineStart = true;
    }
    ++pos;
}

Token GrcLexer::Next() {
    SkipSpaceAndComments();
    // Cleared only after the skipping, which needs the flag: a '#' starts a line marker when just
    // blanks or comments precede it on its line, and is an unexpected character after a token.
    atLineStart = false;
    if (pos >= text.size())
        return {TokenKind::End, "", Here()};
    const char c = Peek();
    if (c == '\'')
        return ReadResourceKind();
    if (c == '"')
        return ReadString();
    // A '-' without a digit behind it is no number and ends up as an unexpected character below.
    if (IsDigit(c) || (c == '-' && IsDigit(Peek(1))))
        return ReadNumber();
    if (IsIdentifierStart(c))
        return ReadIdentifier();
    const SourceLocation where = Here();
    Advance();
    switch (c) {
    case '{':
        return {TokenKind::OpenBrace, "{", where};
    case '}':
        return {TokenKind::CloseBrace, "}", where};
    case '|':
        return {TokenKind::Bar, "|", where};
    default:
        throw GrcError(where, "unexpected character " + Printable(c));
    }
}

void GrcLexer::SkipSpaceAndComments() {
    while (pos < text.size()) {
        const char c = Peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            Advance();
        } else if (c == '/' && Peek(1) == '*') {
            const SourceLocation start = Here();
            Advance();
            Advance();
            while (pos < text.size() && !(Peek() == '*' && Peek(1) == '/'))
                Advance();
            if (pos >= text.size())
                throw GrcError(start, "unterminated comment");
            Advance();
            Advance();
        } else if (c == '/' && Peek(1) == '/') {
            // The newline stays unread; the blank branch then consumes it through Advance, which
            // counts it.
            while (pos < text.size() && Peek() != '\n')
                Advance();
        } else if (c == '#' && atLineStart) {
            ReadLineMarker();
        } else {
            return;
        }
    }
}

// "# 12 \"file\" flags..." or "#line 12 \"file\"": the next line is line 12 of that file.
void GrcLexer::ReadLineMarker() {
    const SourceLocation where = Here();
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
        end = text.size();
    std::string_view directive = text.substr(pos + 1, end - pos - 1);

    auto skipBlanks = [&directive] {
        while (!directive.empty() && (directive.front() == ' ' || directive.front() == '\t'))
            directive.remove_prefix(1);
    };
    skipBlanks();
    if (directive.substr(0, 4) == "line") {
        directive.remove_prefix(4);
        skipBlanks();
    }
    std::size_t digits = 0;
    while (digits < directive.size() && IsDigit(directive[digits]))
        ++digits;
    // Directives such as #include or #define have no digits here and are refused. Nine digits give
    // at most 999999999, which fits a 32-bit int, so stoi cannot overflow.
    if (digits == 0 || digits > 9)
        throw GrcError(where, "unexpected preprocessor directive (the input must be run through the C "
                              "preprocessor first)");
    const int nextLine = std::stoi(std::string(directive.substr(0, digits)));
    directive.remove_prefix(digits);
    skipBlanks();

    std::string markerFile;
    const bool hasFile = !directive.empty() && directive.front() == '"';
    if (hasFile) {
        std::size_t i = 1;
        for (; i < directive.size() && directive[i] != '"'; ++i) {
            // A backslash is dropped and the character after it kept, even a quote, so "C:\\dir"
            // in the marker gives C:\dir.
            if (directive[i] == '\\' && i + 1 < directive.size())
                ++i;
            markerFile += directive[i];
        }
        if (i >= directive.size())
            throw GrcError(where, "unterminated file name in line marker");
    }

    pos = end;
    if (hasFile)
        file = std::move(markerFile);
    line = nextLine - 1; // the newline that ends the marker counts one up
    // With "# 12" the line is set to 11 and the newline makes it 12; at the end of the text no
    // newline follows, so 12 is set directly.
    if (pos >= text.size())
        line = nextLine;
}

Token GrcLexer::ReadResourceKind() {
    const SourceLocation where = Here();
    Advance();
    std::string kind;
    while (pos < text.size() && Peek() != '\'' && Peek() != '\n') {
        kind += Peek();
        Advance();
    }
    // One test covers both ways the loop can fail, a newline and the end of the text, where Peek
    // gives '\0'.
    if (Peek() != '\'')
        throw GrcError(where, "unterminated resource kind");
    Advance();
    // The size counts bytes, so a character encoded in several bytes uses up several of the four.
    if (kind.size() != 4)
        throw GrcError(where, "a resource kind has four characters, not '" + kind + "'");
    return {TokenKind::ResourceKind, kind, where};
}

Token GrcLexer::ReadNumber() {
    const SourceLocation where = Here();
    std::string number;
    if (Peek() == '-') {
        number += '-';
        Advance();
    }
    // Letters are taken as well, so that "0x1F" stays whole and "12ab" becomes one bad number for
    // the parser to reject, not a number and a name.
    while (pos < text.size() && IsIdentifierChar(Peek())) {
        number += Peek();
        Advance();
    }
    return {TokenKind::Number, number, where};
}

Token GrcLexer::ReadString() {
    const SourceLocation where = Here();
    Advance();
    std::string value;
    while (true) {
        if (pos >= text.size() || Peek() == '\n')
            throw GrcError(where, "unterminated string");
        const char c = Peek();
        Advance();
        if (c == '"')
            break;
        if (c != '\\') {
            value += c;
            continue;
        }
        const char escaped = Peek();
        switch (escaped) {
        case '"':
            value += '"';
            break;
        case '\\':
            value += '\\';
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        default:
            // The backslash was the last character of its line or of the text, so the string is
            // unfinished, not wrongly escaped.
            if (pos >= text.size() || escaped == '\n')
                throw GrcError(where, "unterminated string");
            throw GrcError(Here(), std::string("unknown escape sequence '\\") + escaped + "'");
        }
        Advance();
    }
    return {TokenKind::String, value, where};
}

Token GrcLexer::ReadIdentifier() {
    const SourceLocation where = Here();
    std::string name;
    while (pos < text.size() && IsIdentifierChar(Peek())) {
        name += Peek();
        Advance();
    }
    return {TokenKind::Identifier, name, where};
}

} // namespace ResourceCompiler
