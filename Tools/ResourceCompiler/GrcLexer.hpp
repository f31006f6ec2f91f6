#pragma once

// Splits preprocessed .grc text into tokens. Comments are skipped; the C preprocessor's line markers
// ("# 12 \"file.grc\"") set the file and line that later tokens report.

#include "ResourceModel.hpp"

#include <string>
#include <string_view>

namespace ResourceCompiler {

enum class TokenKind {
    ResourceKind, // 'STR#': text holds the four characters
    Number,       // text holds the number as written
    String,       // text holds the value, escapes resolved
    Identifier,
    OpenBrace,
    CloseBrace,
    Bar,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    SourceLocation where;
};

class GrcLexer {
public:
    GrcLexer(std::string_view text, std::string inputName);

    // The next token; TokenKind::End at the end of the text. Throws GrcError.
    Token Next();

private:
    void SkipSpaceAndComments();
    void ReadLineMarker();
    Token ReadResourceKind();
    Token ReadNumber();
    Token ReadString();
    Token ReadIdentifier();

    char Peek(std::size_t ahead = 0) const;
    void Advance();
    SourceLocation Here() const { return {file, line}; }

    std::string_view text;
    std::size_t pos = 0;
    std::string file;
    int line = 1;
    bool atLineStart = true;
};

} // namespace ResourceCompiler
