// The space reader with the input as its spaces, project and units texts in turn: it must come
// back without throwing, with an error text exactly when it fails, and every space it keeps has a
// story level of 0 or more and a finite label position.

#include "Data/PlanTemplateParser.hpp"

#include "ReaderFuzzSupport.hpp"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReaderFuzz::ResetHost();
    const GS::UniString text = ReaderFuzz::Text(data, size);
    const GS::UniString none;
    const GS::UniString* slots[3][3] = {{&text, &none, &none}, {&none, &text, &none}, {&none, &none, &text}};
    for (const auto& slot : slots) {
        TavroSpaceData spaces;
        GS::UniString error;
        const bool read = PlanTemplateParser::ParseSpacesData(*slot[0], *slot[1], *slot[2], spaces, error);
        ReaderFuzz::Check(read == error.IsEmpty());
        for (const TavroSpace& space : spaces.spaces) {
            ReaderFuzz::Check(space.storyLevel >= 0);
            ReaderFuzz::Check(std::isfinite(space.labelPosition.x) && std::isfinite(space.labelPosition.y) &&
                              std::isfinite(space.labelPosition.z));
        }
    }
    return 0;
}
