// The "geolocation" section: where the project lies on the earth and its survey point.

#include "Sections.hpp"

namespace ProjectFile {

namespace {

// The file's members by name, over the record's three parts.
struct NumberMember {
    const char* name;
    double& (*field)(API_GeoLocation&);
};
const NumberMember kNumbers[] = {
    {"longitude", [](API_GeoLocation& g) -> double& { return g.placeInfo.longitude; }},
    {"latitude", [](API_GeoLocation& g) -> double& { return g.placeInfo.latitude; }},
    {"altitude", [](API_GeoLocation& g) -> double& { return g.placeInfo.altitude; }},
    {"northAngle", [](API_GeoLocation& g) -> double& { return g.placeInfo.north; }},
    {"eastings", [](API_GeoLocation& g) -> double& { return g.geoReferenceData.eastings; }},
    {"northings", [](API_GeoLocation& g) -> double& { return g.geoReferenceData.northings; }},
    {"orthogonalHeight", [](API_GeoLocation& g) -> double& { return g.geoReferenceData.orthogonalHeight; }},
    {"scale", [](API_GeoLocation& g) -> double& { return g.geoReferenceData.scale; }},
};

struct TextMember {
    const char* name;
    GS::UniString API_GeoReferenceData::*field;
};
const TextMember kTexts[] = {
    {"crsName", &API_GeoReferenceData::name},
    {"crsDescription", &API_GeoReferenceData::description},
    {"geodeticDatum", &API_GeoReferenceData::geodeticDatum},
    {"verticalDatum", &API_GeoReferenceData::verticalDatum},
    {"mapProjection", &API_GeoReferenceData::mapProjection},
    {"mapZone", &API_GeoReferenceData::mapZone},
};

bool IsDefault(const API_GeoLocation& given) {
    API_GeoLocation geo = given;
    for (const auto& member : kNumbers)
        if (member.field(geo) != 0.0)
            return false;
    for (const auto& member : kTexts)
        if (!(geo.geoReferenceData.*member.field).IsEmpty())
            return false;
    return geo.geoReferenceData.xAxisAbscissa == 0.0 && geo.geoReferenceData.xAxisOrdinate == 0.0 &&
           geo.surveyPointPosition.x == 0.0 && geo.surveyPointPosition.y == 0.0 &&
           geo.surveyPointPosition.z == 0.0;
}

// {"longitude": 19.04, "latitude": 47.5, "surveyPoint": [10, 20, 0], "xAxis": [1, 0], "crsName": "..."}
void ReadGeoLocation(const Node& value, ReadContext& context) {
    ObjectReader members(value);
    API_GeoLocation geo;
    for (const auto& member : kNumbers)
        if (auto node = members.Optional(member.name))
            member.field(geo) = node->Number();
    if (auto xAxis = members.Optional("xAxis")) {
        API_Coord axis = xAxis->Point();
        geo.geoReferenceData.xAxisAbscissa = axis.x;
        geo.geoReferenceData.xAxisOrdinate = axis.y;
    }
    if (auto surveyPoint = members.Optional("surveyPoint"))
        geo.surveyPointPosition = surveyPoint->Point3D();
    for (const auto& member : kTexts)
        if (auto node = members.Optional(member.name))
            geo.geoReferenceData.*member.field = node->UniText();
    members.Finish();
    context.project.geoLocation = geo;
}

void WriteGeoLocation(Writer& writer, const Model::Project& project) {
    API_GeoLocation geo = project.geoLocation;
    if (IsDefault(geo))
        return;
    Key(writer, "geolocation");
    writer.StartObject();
    for (const auto& member : kNumbers) {
        Key(writer, member.name);
        Number(writer, member.field(geo));
    }
    Key(writer, "xAxis");
    Point(writer, API_Coord{geo.geoReferenceData.xAxisAbscissa, geo.geoReferenceData.xAxisOrdinate});
    Key(writer, "surveyPoint");
    Point3D(writer, geo.surveyPointPosition.x, geo.surveyPointPosition.y, geo.surveyPointPosition.z);
    for (const auto& member : kTexts) {
        Key(writer, member.name);
        Text(writer, geo.geoReferenceData.*member.field);
    }
    writer.EndObject();
}

const bool registered =
    RegisterSection({"geolocation", Rank::GeoLocation, ReadGeoLocation, WriteGeoLocation});

} // namespace

} // namespace ProjectFile
