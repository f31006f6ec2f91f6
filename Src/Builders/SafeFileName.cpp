#include "Builders/SafeFileName.hpp"

namespace Tavro::Builders::SafeFileName {

namespace {

bool IsHighSurrogate(GS::UniChar unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

GS::UniChar Upper(GS::UniChar unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<GS::UniChar>(unit - 0x20) : unit;
}

// True when the units up to the first dot (trailing blanks aside) name a device.
bool IsDeviceName(const std::u16string& units) {
    std::u16string stem = units.substr(0, units.find(u'.'));
    while (!stem.empty() && stem.back() == u' ')
        stem.pop_back();
    for (GS::UniChar& unit : stem)
        unit = Upper(unit);
    if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, u"COM") == 0 || stem.compare(0, 3, u"LPT") == 0) &&
           stem[3] >= u'1' && stem[3] <= u'9';
}

} // namespace

bool IsReserved(GS::UniChar unit) {
    static const std::u16string reserved = u"/\\:*?\"<>|";
    return unit < 0x20 || unit == 0x7F || reserved.find(unit) != std::u16string::npos;
}

void CutTo(std::u16string& units, USize length) {
    if (units.size() <= length)
        return;
    units.resize(length);
    if (!units.empty() && IsHighSurrogate(units.back()))
        units.pop_back();
}

void TrimTrailingDotsAndBlanks(std::u16string& units) {
    while (!units.empty() && (units.back() == u'.' || units.back() == u' '))
        units.pop_back();
}

GS::UniString Make(const GS::UniString& name, USize maxLength) {
    std::u16string units = name.Units();
    for (GS::UniChar& unit : units)
        if (IsReserved(unit))
            unit = u'_';
    CutTo(units, maxLength);
    TrimTrailingDotsAndBlanks(units);
    if (IsDeviceName(units)) {
        const std::size_t stemEnd = std::min(units.find(u'.'), units.size());
        units.insert(stemEnd, u"_");
        CutTo(units, maxLength);
    }
    return GS::UniString(units);
}

} // namespace Tavro::Builders::SafeFileName
