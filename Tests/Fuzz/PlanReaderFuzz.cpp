// Plan templates, and the parse rules every page text goes through: the plan reader must come back
// without throwing; parsing in place must give what parsing into a document gives; and a text that
// RapidJSON reads by itself must read the same through the rules, unless a rule (the root, the
// nesting cap, the whole length) rejects it.

#include "Data/PlanTemplateParser.hpp"

#include "ReaderFuzzSupport.hpp"

#include <cstring>

namespace {

// Equal kinds, values, and members in the same order (RapidJSON's own == looks members up by
// name, which mismatches when a name repeats).
bool SameJson(const rapidjson::Value& a, const rapidjson::Value& b) {
    if (a.GetType() != b.GetType())
        return false;
    if (a.IsObject()) {
        if (a.MemberCount() != b.MemberCount())
            return false;
        for (auto x = a.MemberBegin(), y = b.MemberBegin(); x != a.MemberEnd(); ++x, ++y)
            if (!(x->name == y->name) || !SameJson(x->value, y->value))
                return false;
        return true;
    }
    if (a.IsArray()) {
        if (a.Size() != b.Size())
            return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
            if (!SameJson(a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

void CheckParseRules(const std::uint8_t* data, std::size_t size, const GS::UniString& text) {
    rapidjson::Document doc;
    JsonParseError error;
    const bool read = JsonText::Parse(text, doc, error);
    JsonTextDocument inPlace;
    JsonParseError inPlaceError;
    ReaderFuzz::Check(inPlace.Parse(text, inPlaceError) == read);
    ReaderFuzz::Check(inPlaceError.message == error.message && inPlaceError.offset == error.offset);
    if (!read)
        return;
    ReaderFuzz::Check(doc.IsObject() || doc.IsArray());
    ReaderFuzz::Check(SameJson(inPlace.Root(), doc));

    // Valid UTF-8 without NUL characters reaches RapidJSON unchanged.
    const auto utf8 = text.ToCStr(0, MaxUSize, CC_UTF8);
    if (utf8.GetLength() != size || std::memcmp(utf8.Get(), data, size) != 0)
        return;
    rapidjson::Document bare;
    bare.Parse(utf8.Get(), utf8.GetLength());
    ReaderFuzz::Check(!bare.HasParseError() && SameJson(bare, doc));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReaderFuzz::ResetHost();
    const GS::UniString text = ReaderFuzz::Text(data, size);
    CheckParseRules(data, size, text);
    PlanTemplate plan;
    GS::UniString error;
    const bool read = PlanTemplateParser::ParsePlanTemplate(text, plan, error);
    ReaderFuzz::Check(read == error.IsEmpty());
    return 0;
}
