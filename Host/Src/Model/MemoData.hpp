#pragma once

#include "ACAPinc.h"
#include "Model3D/MeshBody.hpp"

#include <optional>
#include <vector>

namespace Model {

// A paragraph of a text label with its runs.
struct Paragraph {
    API_ParagraphType record{};
    std::vector<API_RunType> runs;
};

// What an element has beyond its record, in containers of the model's own (never the add-on's
// handles). The polygon keeps the memo layout: a placeholder coordinate at index 0, pends[0] == 0.
struct MemoData {
    bool hasPolygon = false;
    std::vector<API_Coord> coords;
    std::vector<Int32> pends;
    std::vector<API_PolyArc> parcs;
    std::vector<API_AddParType> params;
    std::optional<GS::UniString> textContent;
    std::vector<Paragraph> paragraphs;
    GS::UniString elemInfoString;
    std::optional<Modeler::MeshBody> morphBody;
    // A mesh's bodies, which the host shows in 3D only (no memo part hands them out).
    std::vector<Modeler::MeshBody> meshBodies;

    bool operator==(const MemoData& other) const;

    // The polygon's contours as point lists without their closing points; contour 0 is the outer.
    std::vector<std::vector<API_Coord>> Contours() const;
    void SetContours(const std::vector<std::vector<API_Coord>>& contours, bool closed);
};

// Copies the memo parts of `mask` out of the add-on's memo (null handles stay empty).
MemoData ReadMemo(const API_ElementMemo& memo, UInt64 mask);
// Replaces the parts of `mask` in `target` with those of the add-on's memo.
void MergeMemo(MemoData& target, const API_ElementMemo& memo, UInt64 mask);
// Fills the add-on's memo with fresh handles of the parts of `mask` that the element has; on an
// allocation failure releases what it made and answers APIERR_MEMFULL.
GSErrCode WriteMemo(const MemoData& data, UInt64 mask, API_ElementMemo* memo);

// Checks a polygon memo against its record's counts: handles present, sizes, pends[0] == 0, ends
// rising to the last coordinate, and (for areas) every contour closed with three corners at least.
// The reason of a refusal is written to `why`.
GSErrCode CheckPolygonMemo(const API_Polygon& poly, const API_ElementMemo* memo, bool closedContours,
                           std::string* why);

// The signed area of a ring given without its closing point; positive when counter-clockwise.
double SignedArea(const std::vector<API_Coord>& ring);

} // namespace Model
