#include "Builders/FurniturePartName.hpp"

#include "Builders/SafeFileName.hpp"

#include <cstdio>

namespace Tavro::Builders {

namespace {

const GS::UniString kPrefix("Tavro - ");

// A name ending in ".gsm" (letter case aside) gets "_gsm": the lookup of "<name>.gsm" after the
// save would otherwise find this part for the template whose name is the one without it.
void KeepOffPartExtension(std::u16string& units) {
    static const std::u16string extension = u".gsm";
    if (units.size() < extension.size())
        return;
    const std::size_t at = units.size() - extension.size();
    for (std::size_t i = 1; i < extension.size(); ++i)
        if ((units[at + i] | 0x20) != extension[i])
            return;
    if (units[at] == u'.')
        units[at] = u'_';
}

// A short text that stays the same for the same id: FNV-1a over its UTF-16 units.
GS::UniString IdSuffix(const GS::UniString& templateId, int attempt) {
    UInt32 hash = 2166136261u;
    for (GS::UniChar unit : templateId.Units()) {
        hash ^= static_cast<UInt32>(unit);
        hash *= 16777619u;
    }
    char text[32];
    if (attempt == 0)
        std::snprintf(text, sizeof text, " (%08x)", hash);
    else
        std::snprintf(text, sizeof text, " (%08x-%d)", hash, attempt + 1);
    return GS::UniString(text);
}

GS::UniString WithSuffix(const GS::UniString& safeName, const GS::UniString& suffix) {
    std::u16string units = safeName.Units();
    SafeFileName::CutTo(units, FurniturePartNames::MaxLength - suffix.GetLength());
    SafeFileName::TrimTrailingDotsAndBlanks(units);
    return GS::UniString(units) + suffix;
}

} // namespace

GS::UniString FurniturePartNames::SafeName(const GS::UniString& templateName) {
    std::u16string units = (kPrefix + templateName).Units();
    for (std::size_t at = units.find(u".."); at != std::u16string::npos; at = units.find(u".."))
        units.replace(at, 2, u"_");
    units = SafeFileName::Make(GS::UniString(units), MaxLength).Units();
    KeepOffPartExtension(units);
    return GS::UniString(units);
}

GS::UniString FurniturePartNames::NameFor(const GS::UniString& templateId,
                                          const GS::UniString& templateName) {
    GS::UniString name;
    if (nameOfId.Get(templateId, &name))
        return name;
    const GS::UniString safeName = SafeName(templateName);
    name = safeName;
    for (int attempt = 0;; ++attempt) {
        GS::UniString holder;
        if (!idOfName.Get(name.ToLowerCase(), &holder))
            break;
        name = WithSuffix(safeName, IdSuffix(templateId, attempt));
    }
    idOfName.Put(name.ToLowerCase(), templateId);
    nameOfId.Put(templateId, name);
    return name;
}

void FurniturePartNames::Clear() {
    idOfName.Clear();
    nameOfId.Clear();
}

} // namespace Tavro::Builders
