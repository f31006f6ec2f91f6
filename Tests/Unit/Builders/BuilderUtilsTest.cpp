#include "BuilderTest.hpp"

#include "Builders/BuilderUtils.hpp"

#include <cmath>

namespace {

using namespace BuilderTests;
using Tavro::Builders::ConvertTavroPolygonToApiPolygon;
using ::testing::HasSubstr;
using BuilderUtils = BuilderTest;

// The outcome of one conversion, detached from host memory: it holds no handles, so it can be kept
// after the memo is disposed of.
struct Converted {
    GSErrCode code = NoError;
    API_Polygon polygon{};
    std::vector<std::pair<double, double>> coords; // from index 1, metres
    // Entry 0 is 0, and entry n is the one-based index of the last point of ring n.
    std::vector<Int32> pends;
    bool hasArcs = false;
    bool handlesNull = false;
};

Converted Convert(const TavroPolygon& polygon, bool withArcs = false, bool closeRings = true,
                  const Tavro::Builders::PointTransform& transform = {}) {
    Converted result;
    API_ElementMemo memo {};
    result.code = ConvertTavroPolygonToApiPolygon(polygon, result.polygon, memo, "Test", withArcs, transform,
                                                  closeRings);
    result.handlesNull = memo.coords == nullptr && memo.pends == nullptr && memo.parcs == nullptr;
    if (memo.coords != nullptr) {
        const Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / 16;
        EXPECT_EQ((*memo.coords)[0].x, 0.0);
        for (Int32 i = 1; i < count; ++i)
            result.coords.emplace_back((*memo.coords)[i].x, (*memo.coords)[i].y);
    }
    if (memo.pends != nullptr) {
        const Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) / 4;
        result.pends.assign(*memo.pends, *memo.pends + count);
    }
    result.hasArcs = memo.parcs != nullptr;
    ACAPI_DisposeElemMemoHdls(&memo);
    return result;
}

using Coords = std::vector<std::pair<double, double>>;

TEST_F(BuilderUtils, ConvertsRingsToTheOneBasedMemoLayout) {
    struct Case {
        const char* name;
        TavroPolygon polygon;
        bool closeRings;
        Coords coords;
        std::vector<Int32> pends;
    };
    // Input is in millimetres and the result in metres. In the second case the last point is
    // 0.0005 mm from the first, which counts as closed, so no sixth point is added. In the last
    // case the outline has 3 points and its closing one, ending at index 4, and the hole's 4 end
    // at index 8.
    const Case cases[] = {
        {"open square gets its closing point",
         Polygon({{{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}}),
         true,
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
         {0, 5}},
        {"closed ring keeps its points",
         Polygon({{{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}, {0, 0.0005}}}),
         true,
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0.0000005}},
         {0, 5}},
        {"two-point ring is closed too",
         Polygon({{{0, 0}, {1000, 0}}}),
         true,
         {{0, 0}, {1, 0}, {0, 0}},
         {0, 3}},
        {"no closing asked",
         Polygon({{{0, 0}, {1000, 0}, {1000, 1000}}}),
         false,
         {{0, 0}, {1, 0}, {1, 1}},
         {0, 3}},
        {"a hole follows its outline",
         Polygon({{{0, 0}, {4000, 0}, {4000, 4000}}, {{1000, 1000}, {2000, 1000}, {2000, 2000}}}),
         true,
         {{0, 0}, {4, 0}, {4, 4}, {0, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 1}},
         {0, 4, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Converted result = Convert(c.polygon, false, c.closeRings);
        ASSERT_EQ(result.code, NoError);
        // Stops the test on a wrong size, as the loop below indexes both vectors by the expected
        // count.
        ASSERT_EQ(result.coords.size(), c.coords.size());
        for (std::size_t i = 0; i < c.coords.size(); ++i) {
            EXPECT_DOUBLE_EQ(result.coords[i].first, c.coords[i].first) << i;
            EXPECT_DOUBLE_EQ(result.coords[i].second, c.coords[i].second) << i;
        }
        EXPECT_EQ(result.pends, c.pends);
        // The count leaves out the unused slot 0 but includes the closing points that were added.
        EXPECT_EQ(result.polygon.nCoords, static_cast<Int32>(c.coords.size()));
        EXPECT_EQ(result.polygon.nSubPolys, static_cast<Int32>(c.polygon.polylines.GetSize()));
        EXPECT_EQ(result.polygon.nArcs, 0);
        EXPECT_FALSE(result.hasArcs);
    }
}

TEST_F(BuilderUtils, ArcsOnRequestAndTheTransformBeforeStoring) {
    const auto shift = [](const TavroPoint3D& p) { return TavroPoint3D{p.x + 1000, p.y + 2000, p.z}; };
    // The shift works in millimetres, before the scaling: (0, 0) becomes (1000, 2000) and is
    // stored as (1, 2). The closing point is shifted like the first, so the ring still ends where
    // it starts.
    const Converted result = Convert(Polygon({{{0, 0}, {1000, 0}, {1000, 1000}}}), true, true, shift);
    ASSERT_EQ(result.code, NoError);
    EXPECT_TRUE(result.hasArcs);
    EXPECT_EQ(result.coords, (Coords{{1, 2}, {2, 2}, {2, 3}, {1, 2}}));
}

TEST_F(BuilderUtils, RefusesOutlinesItCannotConvertWithTheirReason) {
    struct Case {
        const char* name;
        TavroPolygon polygon;
        Tavro::Builders::PointTransform transform;
        GSErrCode code;
        const char* line;
    };
    const Case cases[] = {
        {"no polylines", TavroPolygon(), {}, APIERR_BADPARS, "[ERROR] Test: Polygon has no polylines"},
        {"one point",
         Polygon({{{0, 0}, {4000, 0}, {0, 4000}}, {{1000, 2000}}}),
         {},
         APIERR_BADPARS,
         "Polyline 1 has insufficient points: 1 (minimum 2 required). This may indicate malformed source "
         "data or "
         "transformation issues. First point: (1000.00, 2000.00, 0.00), Last point: (1000.00, 2000.00, "
         "0.00)"},
        {"no points",
         Polygon({{}}),
         {},
         APIERR_BADPARS,
         "Polyline 0 has insufficient points: 0 (minimum 2 required). This may indicate malformed source "
         "data or "
         "transformation issues. First point: (none), Last point: (none)"},
        {"a coordinate not finite",
         Polygon({{{0, 0}, {kNaN, 0}, {0, 4000}}}),
         {},
         APIERR_BADPARS,
         "[ERROR] Test: Polyline 0 point 1 is not a finite number"},
        {"a transform giving infinity", Polygon({{{0, 0}, {1000, 0}, {0, 4000}}}),
         [](const TavroPoint3D& p) {
             return TavroPoint3D{p.x / 0.0, p.y, p.z};
         },
         APIERR_BADPARS, "Polyline 0 point 0 is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        const Converted result = Convert(c.polygon, true, true, c.transform);
        EXPECT_EQ(result.code, c.code);
        EXPECT_TRUE(result.handlesNull);
        EXPECT_THAT(ReportTexts(), ::testing::Contains(HasSubstr(c.line)));
        ExpectCleanCase();
    }
}

TEST_F(BuilderUtils, AFailedAllocationReleasesWhatWasAllocated) {
    const char* const lines[] = {"Failed to allocate memory for polygon coordinates",
                                 "Failed to allocate memory for polygon pends",
                                 "Failed to allocate memory for polygon parcs"};
    // The handles are allocated in the order coords, pends, parcs, so nth also picks the message.
    // Arcs are requested because the third allocation is made for them.
    for (int nth = 1; nth <= 3; ++nth) {
        SCOPED_TRACE(nth);
        HostDriver::ResetHost();
        HostDriver::FailNthAllocation(nth);
        const Converted result = Convert(kSquare, true);
        EXPECT_EQ(result.code, APIERR_MEMFULL);
        EXPECT_TRUE(result.handlesNull);
        EXPECT_THAT(ReportTexts(), ::testing::Contains(HasSubstr(lines[nth - 1])));
        ExpectCleanCase();
    }
}

TEST_F(BuilderUtils, LengthsAndTexts) {
    const API_Coord coord = Tavro::Builders::ToApiCoord(TavroPoint3D{1500, -250, 7});
    EXPECT_DOUBLE_EQ(coord.x, 1.5);
    EXPECT_DOUBLE_EQ(coord.y, -0.25);
    // The explicit length of 6 keeps the embedded null and the b in the source string; the
    // conversion stops at that null.
    EXPECT_EQ(Tavro::Builders::ToWString(GS::UniString(std::u16string(u"C:\\a\0b", 6))), L"C:\\a");
}

TEST_F(BuilderUtils, TextsAreCutAtACharacterBoundaryWithATerminator) {
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string kept;
    };
    const Case uniCases[] = {
        {"fits", u"Hall", u"Hall"},
        {"cut to the field", u"Bedrooms", u"Bedr"},
        {"a pair that would be split is left out", u"Bed\U0001F6CF", u"Bed"},
        {"a pair that fits stays", u"Be\U0001F6CF", u"Be\U0001F6CF"},
    };
    for (const Case& c : uniCases) {
        SCOPED_TRACE(c.name);
        GS::UniChar field[6];
        // The filler shows whether the terminator was really written, and whether anything went
        // past the given size.
        std::fill(std::begin(field), std::end(field), GS::UniChar(u'#'));
        // A size of 5 leaves room for 4 units and the terminator. "Bed" and a surrogate pair need
        // 5 units, so the whole pair goes; "Be" and the pair need exactly 4.
        Tavro::Builders::CopyToUniField(field, 5, GS::UniString(c.text));
        EXPECT_EQ(std::u16string(field), c.kept);
        EXPECT_EQ(field[5], u'#');
    }

    char utf8[6];
    Tavro::Builders::CopyToCharField(utf8, 5, GS::UniString(u"ab\u00e9\u00e9"), CC_UTF8);
    EXPECT_STREQ(utf8, "ab\xc3\xa9"); // the second two-byte letter does not fit whole
    // In this encoding the accented letter takes one byte, so two of them fit after "ab" and the
    // third is cut.
    char narrow[6];
    Tavro::Builders::CopyToCharField(narrow, 5, GS::UniString(u"ab\u00e9\u00e9\u00e9"), CC_Default);
    EXPECT_STREQ(narrow, "ab\xe9\xe9");
}

} // namespace
