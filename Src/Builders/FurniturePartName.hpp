#pragma once

#include "HashTable.hpp"
#include "UniString.hpp"

namespace Tavro::Builders {

// Names of the furniture templates' library parts: "Tavro - " and the template's name, made safe
// as a file name, and distinct per template id within a project.
class FurniturePartNames {
public:
    // The longest name; its file name (the name and ".gsm") stays within 255 characters.
    static constexpr USize MaxLength = 251;

    // "Tavro - " and the name made safe by the shared file-name rule (SafeFileName), with no "..",
    // cut to MaxLength; a final ".gsm" becomes "_gsm".
    static GS::UniString SafeName(const GS::UniString& templateName);

    // The template's name: its safe name, or when another template id holds that name (letter
    // case aside), the safe name with a short suffix made from the id. The same id always gets
    // the name it got first.
    GS::UniString NameFor(const GS::UniString& templateId, const GS::UniString& templateName);
    void Clear();

private:
    GS::HashTable<GS::UniString, GS::UniString> idOfName; // lower-case name -> template id
    GS::HashTable<GS::UniString, GS::UniString> nameOfId;
};

} // namespace Tavro::Builders
