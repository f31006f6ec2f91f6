/*
 * Recursive-descent parser that reads the tokens of one text and appends the resources to a
 * caller's set. It holds a single token of lookahead, `current`, and each Expect call checks that
 * token and moves on. ParseResource reads the kind and id that all forms share, then hands over to
 * the method for that kind, which rejects a duplicate id before reading the rest. A resource joins
 * the set only once its closing brace is consumed, so an error leaves the earlier resources in
 * place but no half-read one. Errors leave as GrcError and end the parse.
 */
#include "GrcParser.hpp"

#include "GrcLexer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

// The resource forms, one per kind:
//   'STR#' id "name" { "text" ... }
//   'GDLG' id Type | flag ... left top width height "title" { Kind left top width height [Font] ["text"] ...
//   } 'DLGH' id Name { item "tooltip" Anchor ... } 'MDID' id "name" { developerId localId } 'GICN' id "name"
//   { "image file" }

namespace ResourceCompiler {

namespace {

// Names are matched exactly, including case, and are stored as text in the resource.
constexpr std::array kDialogTypes = {"Modal", "Modeless", "Palette"};
constexpr std::array kDialogFlags = {"topCaption", "leftCaption", "noCaption", "close",
                                     "grow",       "hGrow",       "vGrow"};
constexpr std::array kItemKinds = {"Button", "LeftText", "CenterText", "RightText", "Browser"};
// No font may share its name with an item kind: ParseDialogItem tells an optional font from the
// start of the next item by these names alone.
constexpr std::array kFonts = {"LargePlain", "SmallPlain", "LargeBold", "SmallBold"};

// The comparison goes through std::string, so it compares characters and not pointers.
template <std::size_t N> bool IsOneOf(const std::array<const char*, N>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&name](const char* known) { return name == known; });
}

std::string Describe(const Token& token) {
    switch (token.kind) {
    case TokenKind::ResourceKind:
        return "'" + token.text + "'";
    case TokenKind::Number:
        return "number " + token.text;
    case TokenKind::String:
        return "string \"" + token.text + "\"";
    case TokenKind::Identifier:
        return "'" + token.text + "'";
    case TokenKind::OpenBrace:
        return "'{'";
    case TokenKind::CloseBrace:
        return "'}'";
    case TokenKind::Bar:
        return "'|'";
    case TokenKind::End:
        return "end of input";
    }
    // Not reached for the listed kinds; it gives the function a result for a value outside the
    // enumeration.
    return "token";
}

// Decimal, or hexadecimal after "0x"; the whole text must be the number and fit its type.
template <typename Integer> bool ParseInteger(const std::string& text, Integer& value) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    int base = 10;
    // At least one character must follow the prefix. A bare "0x" stays decimal, where from_chars
    // stops after the 0 and the end check below refuses it.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits.front() == '-' || digits.front() == '+')
        return false;
    // The magnitude is read unsigned in 64 bits, so that the sign and the target's range can be
    // checked before narrowing.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // The first test catches a missing digit or a value beyond 64 bits, the second trailing
    // characters, as in "12ab".
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    if (negative) {
        // A negative range reaches one further than the positive one: for std::int32_t,
        // "-2147483648" has magnitude 2147483647 + 1 and passes, "-2147483649" fails. Unsigned
        // targets refuse any minus sign, even "-0".
        if (!std::numeric_limits<Integer>::is_signed ||
            magnitude > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max()) + 1)
            return false;
        value = static_cast<Integer>(-static_cast<std::int64_t>(magnitude));
        return true;
    }
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max()))
        return false;
    value = static_cast<Integer>(magnitude);
    return true;
}

class Parser {
public:
    Parser(std::string_view text, const std::string& inputName, ResourceSet& into)
        : lexer(text, inputName), set(into) {
        // Loads the first token, which the parse methods expect to find in `current`; a lexer
        // error can therefore already leave the constructor.
        Advance();
    }

    void ParseAll() {
        while (current.kind != TokenKind::End)
            ParseResource();
    }

private:
    void Advance() { current = lexer.Next(); }

    [[noreturn]] void Unexpected(const std::string& expected) const {
        throw GrcError(current.where, "expected " + expected + ", found " + Describe(current));
    }

    // Returns a copy, because Advance overwrites `current`. The following token is read before the
    // caller can check the returned one, so a lexer error there is reported ahead of a bad value
    // here.
    Token Expect(TokenKind kind, const std::string& expected) {
        if (current.kind != kind)
            Unexpected(expected);
        Token token = current;
        Advance();
        return token;
    }

    // The lexer passes numbers on as written, so range and format are checked here against the
    // type the caller asks for; the error points at the number, not at the token after it.
    template <typename Integer> Integer ExpectNumber(const std::string& what) {
        const Token token = Expect(TokenKind::Number, what);
        Integer value{};
        if (!ParseInteger(token.text, value))
            throw GrcError(token.where, "bad number '" + token.text + "' for " + what);
        return value;
    }

    std::string ExpectString(const std::string& what) { return Expect(TokenKind::String, what).text; }

    // Separate statements fix the reading order as left, top, width, height.
    Rect ExpectRect() {
        Rect rect;
        rect.left = ExpectNumber<std::int32_t>("the left edge");
        rect.top = ExpectNumber<std::int32_t>("the top edge");
        rect.width = ExpectNumber<std::int32_t>("the width");
        rect.height = ExpectNumber<std::int32_t>("the height");
        return rect;
    }

    // Loop condition for the braced lists: it consumes the '}' when it returns true and nothing
    // when false. Running out of input throws, so a missing brace is reported as such and not as a
    // missing item.
    bool AtBlockEnd() {
        if (current.kind == TokenKind::End)
            Unexpected("'}'");
        if (current.kind != TokenKind::CloseBrace)
            return false;
        Advance();
        return true;
    }

    // Ids need to be unique only within a kind, as each kind has its own vector. The set may
    // already hold resources from earlier texts, so duplicates across inputs are found too, and
    // the message names both places.
    template <typename Resource>
    void CheckUnique(const std::vector<Resource>& existing, const std::string& kind, std::int32_t id,
                     const SourceLocation& where) const {
        for (const Resource& other : existing) {
            if (other.id == id)
                throw GrcError(where, "'" + kind + "' " + std::to_string(id) + " is already defined at " +
                                          other.where.file + ":" + std::to_string(other.where.line));
        }
    }

    void ParseResource() {
        const Token kind = Expect(TokenKind::ResourceKind, "a resource kind such as 'STR#'");
        const std::int32_t id = ExpectNumber<std::int32_t>("the resource id");
        // A new kind needs a branch here, a vector in ResourceSet and output in the table writer.
        if (kind.text == "STR#")
            ParseStringList(kind, id);
        else if (kind.text == "GDLG")
            ParseDialog(kind, id);
        else if (kind.text == "DLGH")
            ParseDialogHelp(kind, id);
        else if (kind.text == "MDID")
            ParseAddOnId(kind, id);
        else if (kind.text == "GICN")
            ParseIcon(kind, id);
        else
            throw GrcError(kind.where, "unknown resource kind '" + kind.text + "'");
    }

    void ParseStringList(const Token& kind, std::int32_t id) {
        CheckUnique(set.stringLists, kind.text, id, kind.where);
        // Braced initialisers are evaluated left to right, so the name is read at this point,
        // before the '{' expected below. An empty list is accepted.
        StringListResource list{kind.where, id, ExpectString("the string list's name"), {}};
        Expect(TokenKind::OpenBrace, "'{'");
        while (!AtBlockEnd())
            list.items.push_back(ExpectString("a string or '}'"));
        set.stringLists.push_back(std::move(list));
    }

    void ParseDialog(const Token& kind, std::int32_t id) {
        CheckUnique(set.dialogs, kind.text, id, kind.where);
        DialogResource dialog;
        dialog.where = kind.where;
        dialog.id = id;
        const Token type = Expect(TokenKind::Identifier, "the dialog type");
        if (!IsOneOf(kDialogTypes, type.text))
            throw GrcError(type.where, "unknown dialog type '" + type.text + "'");
        dialog.type = type.text;
        // Flags are optional and keep their written order: "Modal | close | grow" gives the type
        // Modal and the flags close and grow.
        while (current.kind == TokenKind::Bar) {
            Advance();
            const Token flag = Expect(TokenKind::Identifier, "a dialog flag");
            if (!IsOneOf(kDialogFlags, flag.text))
                throw GrcError(flag.where, "unknown dialog flag '" + flag.text + "'");
            dialog.flags.push_back(flag.text);
        }
        dialog.rect = ExpectRect();
        dialog.title = ExpectString("the dialog title");
        Expect(TokenKind::OpenBrace, "'{'");
        while (!AtBlockEnd())
            dialog.items.push_back(ParseDialogItem());
        set.dialogs.push_back(std::move(dialog));
    }

    DialogItem ParseDialogItem() {
        const Token kind = Expect(TokenKind::Identifier, "a dialog item or '}'");
        if (!IsOneOf(kItemKinds, kind.text))
            throw GrcError(kind.where, "unknown dialog item kind '" + kind.text + "'");
        DialogItem item;
        item.kind = kind.text;
        item.rect = ExpectRect();
        // Font and text are both optional, but a font must come first. An identifier that is no
        // font is left in `current`, as it may begin the next item.
        if (current.kind == TokenKind::Identifier && IsOneOf(kFonts, current.text)) {
            item.font = current.text;
            Advance();
        }
        if (current.kind == TokenKind::String) {
            item.text = current.text;
            Advance();
        }
        // Catches a misspelt font at its own position: in "Button 0 0 80 20 Large "OK"" the word
        // Large is neither font nor item kind, so it is named here. Without this test it would be
        // taken for the next item.
        if (current.kind == TokenKind::Identifier && !IsOneOf(kItemKinds, current.text))
            throw GrcError(current.where, "unknown font or dialog item kind '" + current.text + "'");
        return item;
    }

    void ParseDialogHelp(const Token& kind, std::int32_t id) {
        CheckUnique(set.dialogHelps, kind.text, id, kind.where);
        // The name is a bare identifier here, unlike the quoted names of the string list,
        // identifier and icon forms.
        DialogHelpResource help{
            kind.where, id, Expect(TokenKind::Identifier, "the dialog help's name").text, {}};
        Expect(TokenKind::OpenBrace, "'{'");
        while (!AtBlockEnd()) {
            DialogHelpItem item;
            item.item = ExpectNumber<std::int32_t>("the item number");
            item.tooltip = ExpectString("the item's tooltip");
            item.anchor = Expect(TokenKind::Identifier, "the item's help anchor").text;
            help.items.push_back(std::move(item));
        }
        set.dialogHelps.push_back(std::move(help));
    }

    void ParseAddOnId(const Token& kind, std::int32_t id) {
        CheckUnique(set.addOnIds, kind.text, id, kind.where);
        AddOnIdResource addOnId{kind.where, id, ExpectString("the identifier's name"), 0, 0};
        Expect(TokenKind::OpenBrace, "'{'");
        // Both ids are unsigned, so they range from 0 to 4294967295 and a minus sign is an error.
        addOnId.developerId = ExpectNumber<std::uint32_t>("the developer id");
        addOnId.localId = ExpectNumber<std::uint32_t>("the local id");
        Expect(TokenKind::CloseBrace, "'}' after the two numbers of 'MDID'");
        set.addOnIds.push_back(std::move(addOnId));
    }

    void ParseIcon(const Token& kind, std::int32_t id) {
        CheckUnique(set.icons, kind.text, id, kind.where);
        // The bytes stay empty here; LoadIconFiles reads them later through the location and file
        // name stored now.
        IconResource icon{kind.where, id, ExpectString("the icon's name"), {}, {}};
        Expect(TokenKind::OpenBrace, "'{'");
        icon.fileName = ExpectString("the icon's image file");
        Expect(TokenKind::CloseBrace, "'}' after the image file of 'GICN'");
        set.icons.push_back(std::move(icon));
    }

    // The lexer must be constructed before the constructor body calls Advance.
    GrcLexer lexer;
    ResourceSet& set;
    Token current;
};

} // namespace

// The parser lives only for this call, so the text need not outlive it; the results own their
// strings.
void ParseGrc(std::string_view text, const std::string& inputName, ResourceSet& into) {
    Parser(text, inputName, into).ParseAll();
}

} // namespace ResourceCompiler
