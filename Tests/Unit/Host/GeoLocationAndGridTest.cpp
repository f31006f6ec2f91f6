#include "HostTest.hpp"
#include "Model/Project.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"

namespace {

using GeoLocationAndGridTest = TavroTest::HostTest;
using ::testing::HasSubstr;

// A basement below story 0, a geolocation, and a grid element with a coordinate list.
const char* const kProject = R"({
  "geolocation": {"longitude": 19.04, "latitude": 47.5, "altitude": 110, "northAngle": 0.1,
                  "eastings": 650000, "northings": 240000, "orthogonalHeight": 105, "xAxis": [1, 0], "scale": 1,
                  "surveyPoint": [12.5, -4, 0.5], "crsName": "EOV", "crsDescription": "Unified national",
                  "geodeticDatum": "HD72", "verticalDatum": "EOMA", "mapProjection": "Oblique Mercator", "mapZone": "1"},
  "stories": {"first": -1, "list": [{"level": -3, "name": "Cellar"}, {"level": 0.5}, {"level": 3.5}]},
  "elements": [
    {"type": "object", "id": "G1", "story": 1, "position": [1, 2], "angle": 0.5, "elevation": 0.25, "part": "Door",
     "variation": "GREL", "parameters": {"AC_Length": {"type": "length", "value": 12}},
     "coordinates": [[0, 0], [4, 0], [4, 0]]},
    {"type": "line", "id": "L1", "story": -1, "begin": [0, 0], "end": [1, 0]}
  ]
})";

using TavroTest::OpenText;

TEST_F(GeoLocationAndGridTest, TheGeolocationIsReadByNameAndSurvivesTheDump) {
    ASSERT_TRUE(OpenText(kProject));
    std::string dump = HostDriver::DumpProject();
    std::string error;
    ASSERT_TRUE(OpenText(dump, &error)) << error;
    EXPECT_EQ(HostDriver::DumpProject(), dump);

    API_GeoLocation geo;
    ASSERT_EQ(ACAPI_GeoLocation_GetGeoLocation(&geo), NoError);
    EXPECT_EQ(geo.surveyPointPosition.x, 12.5);
    EXPECT_EQ(geo.surveyPointPosition.y, -4.0);
    EXPECT_EQ(geo.surveyPointPosition.z, 0.5);
    EXPECT_EQ(geo.placeInfo.longitude, 19.04);
    EXPECT_EQ(geo.placeInfo.latitude, 47.5);
    EXPECT_EQ(geo.placeInfo.altitude, 110.0);
    EXPECT_EQ(geo.placeInfo.north, 0.1);
    EXPECT_EQ(geo.geoReferenceData.name, GS::UniString("EOV"));
    EXPECT_EQ(geo.geoReferenceData.description, GS::UniString("Unified national"));
    EXPECT_EQ(geo.geoReferenceData.northings, 240000.0);
    EXPECT_EQ(geo.geoReferenceData.orthogonalHeight, 105.0);
    EXPECT_EQ(geo.geoReferenceData.scale, 1.0);
    EXPECT_EQ(geo.geoReferenceData.eastings, 650000.0);
    EXPECT_EQ(geo.geoReferenceData.xAxisAbscissa, 1.0);
    EXPECT_EQ(geo.geoReferenceData.mapProjection, GS::UniString("Oblique Mercator"));
    EXPECT_EQ(geo.geoReferenceData.mapZone, GS::UniString("1"));

    // A project without one has the zero geolocation and dumps no section for it.
    HostDriver::NewProject();
    ASSERT_EQ(ACAPI_GeoLocation_GetGeoLocation(&geo), NoError);
    EXPECT_EQ(geo.surveyPointPosition.x, 0.0);
    EXPECT_TRUE(geo.geoReferenceData.name.IsEmpty());
    EXPECT_THAT(HostDriver::DumpProject(), Not(HasSubstr("geolocation")));
}

TEST_F(GeoLocationAndGridTest, AGridElementKeepsItsVariationElevationParametersAndCoordinates) {
    ASSERT_TRUE(OpenText(kProject));
    API_Element element {};
    element.header.guid = HostDriver::ElementId("G1");
    ASSERT_EQ(ACAPI_Element_Get(&element), NoError);
    EXPECT_EQ(element.header.type.variationID, 0x4752454Cu);
    EXPECT_EQ(element.object.level, 0.25);

    API_ElementMemo memo {};
    ASSERT_EQ(ACAPI_Element_GetMemo(element.header.guid, &memo, APIMemoMask_All), NoError);
    ASSERT_NE(memo.params, nullptr);
    EXPECT_STREQ((*memo.params)[0].name, "AC_Length");
    EXPECT_EQ((*memo.params)[0].typeID, APIParT_Length);
    EXPECT_EQ((*memo.params)[0].value.real, 12.0);
    // The memo's layout: a placeholder, then the points as given (a repeated point is kept).
    ASSERT_NE(memo.coords, nullptr);
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)), 4 * 16);
    EXPECT_EQ((*memo.coords)[2].x, 4.0);
    EXPECT_EQ((*memo.coords)[3].x, 4.0);
    ACAPI_DisposeElemMemoHdls(&memo);

    // Its reference point, in the first out: the position at its elevation; only an element's own
    // neig has one. The document-window point is left as it is.
    API_Neig neig {};
    neig.guid = element.header.guid;
    API_Coord3D point = {};
    API_Coord3D documentPoint = {7.0, 7.0, 7.0};
    ASSERT_EQ(ACAPI_Element_NeigToCoord(&neig, &point, &documentPoint), NoError);
    EXPECT_EQ(point.x, 1.0);
    EXPECT_EQ(point.y, 2.0);
    EXPECT_EQ(point.z, 0.25);
    EXPECT_EQ(documentPoint.x, 7.0);
    point = {};
    ASSERT_EQ(ACAPI_Element_NeigToCoord(&neig, &point), NoError);
    EXPECT_EQ(point.x, 1.0);
    EXPECT_EQ(ACAPI_Element_NeigToCoord(nullptr, &point), APIERR_BADPARS);
    EXPECT_EQ(ACAPI_Element_NeigToCoord(&neig, nullptr), APIERR_BADPARS);
    neig.neigID = static_cast<API_NeigID>(1);
    EXPECT_EQ(ACAPI_Element_NeigToCoord(&neig, &point), APIERR_BADPARS);
    neig = API_Neig();
    neig.guid = HostDriver::ElementId("L1");
    EXPECT_EQ(ACAPI_Element_NeigToCoord(&neig, &point), APIERR_BADPARS);
    neig.guid = APIGuidFromString("{00000000-0000-0000-0000-0000000000FF}");
    EXPECT_EQ(ACAPI_Element_NeigToCoord(&neig, &point), APIERR_BADID);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), 0u);
}

// The stories are listed from the cellar up, with the index of the first one given separately.
TEST_F(GeoLocationAndGridTest, StoriesBelowTheGroundFloorAreListedFromTheFirstIndex) {
    ASSERT_TRUE(OpenText(kProject));
    API_StoryInfo info = {};
    ASSERT_EQ(ACAPI_ProjectSetting_GetStorySettings(&info), NoError);
    EXPECT_EQ(info.firstStory, -1);
    // The last index is the first plus the count less one: -1 + 3 - 1 = 1.
    EXPECT_EQ(info.lastStory, 1);
    EXPECT_EQ(info.actStory, 0);
    // The handle must hold exactly three records, one for each story.
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(info.data)),
              static_cast<Int32>(3 * sizeof(API_StoryType)));
    // A story's place in the list is its index minus firstStory, so story 0 is found at place 1
    // with level 0.5.
    EXPECT_EQ((*info.data)[0].index, -1);
    EXPECT_EQ((*info.data)[1].index, 0);
    EXPECT_EQ((*info.data)[1].level, 0.5);
    // The story list is a handle the caller has to release.
    BMKillHandle(reinterpret_cast<GSHandle*>(&info.data));
}

TEST_F(GeoLocationAndGridTest, ErrorsNameTheMemberAtFault) {
    // Each text has a single fault, so there is one message to expect. For the stories, a first
    // index of 1 with one story covers only 1, and -2 with two stories covers -2 and -1; both miss
    // 0. "GRE" is one character short of a code.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"geolocation":{"latitude":"47"}})", "geolocation.latitude: must be a number"},
        {R"({"geolocation":{"surveyPoint":[1,2]}})", "geolocation.surveyPoint: must be a point [x, y, z]"},
        {R"({"geolocation":{"xAxis":[1]}})", "geolocation.xAxis: must be a point [x, y]"},
        {R"({"geolocation":{"crsName":3}})", "geolocation.crsName: must be a text"},
        {R"({"geolocation":{"zone":"1"}})", "geolocation: unknown member \"zone\""},
        {R"({"stories":{"first":1,"list":[{"level":0}]}})",
         "stories.first: the stories must include the index 0"},
        {R"({"stories":{"first":-2,"list":[{"level":0},{"level":3}]}})",
         "stories.first: the stories must include the index 0"},
        {R"({"elements":[{"type":"object","position":[0,0],"part":"Door","variation":"GRE"}]})",
         "elements[0].variation: must be a whole number from 0 or a code of four characters"},
        {R"({"elements":[{"type":"object","position":[0,0],"part":"Door","coordinates":[]}]})",
         "elements[0].coordinates: a coordinate list has one point at least"},
        {R"({"elements":[{"type":"object","position":[0,0],"part":"Door","coordinates":[[0,0,0]]}]})",
         "elements[0].coordinates[0]: must be a point [x, y]"},
        {R"({"elements":[{"type":"object","position":[0,0],"part":"Door","elevation":"1"}]})",
         "elements[0].elevation: must be a number"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(OpenText(text, &error)) << text;
        // The whole message is compared, path and reason, so rewording a message in the reader
        // means changing it here too.
        EXPECT_EQ(error, message) << text;
    }
}

} // namespace
