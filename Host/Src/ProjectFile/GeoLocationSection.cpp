// The "geolocation" section: where the project lies on the earth and its survey point.

#include "Sections.hpp"

namespace ProjectFile {

namespace {

// Pairs a JSON member with a field through a pointer to member. One table row serves the default
// test, the reader and the writer, so a new number needs no other change.
struct NumberMember {
    const char* name;
    double API_GeoLocation::*field;
};
const NumberMember kNumbers[] = {
    {"longitude", &API_GeoLocation::longitude},
    {"latitude", &API_GeoLocation::latitude},
    {"altitude", &API_GeoLocation::altitude},
    {"northAngle", &API_GeoLocation::northAngle},
    {"eastings", &API_GeoLocation::eastings},
    {"northings", &API_GeoLocation::northings},
    {"orthogonalHeight", &API_GeoLocation::orthogonalHeight},
    {"scale", &API_GeoLocation::scale},
};

// The same pairing for text fields, kept apart because the pointer type differs.
struct TextMember {
    const char* name;
    GS::UniString API_GeoLocation::*field;
};
const TextMember kTexts[] = {
    {"crsName", &API_GeoLocation::crsName},
    {"crsDescription", &API_GeoLocation::crsDescription},
    {"geodeticDatum", &API_GeoLocation::geodeticDatum},
    {"verticalDatum", &API_GeoLocation::verticalDatum},
    {"mapProjection", &API_GeoLocation::mapProjection},
    {"mapZone", &API_GeoLocation::mapZone},
};

bool IsDefault(const API_GeoLocation& geo) {
    const API_GeoLocation none {};
    for (const auto& member : kNumbers)
        if (geo.*member.field != none.*member.field)
            return false;
    for (const auto& member : kTexts)
        if (!(geo.*member.field).IsEmpty())
            return false;
    return geo.xAxisAbscissa == 0.0 && geo.xAxisOrdinate == 0.0 && geo.surveyPointPosition.x == 0.0 &&
           geo.surveyPointPosition.y == 0.0 && geo.surveyPointPosition.z == 0.0;
}

// {"longitude": 19.04, "latitude": 47.5, "surveyPoint": [10, 20, 0], "xAxis": [1, 0], "crsName": "..."}
void ReadGeoLocation(const Node& value, ReadContext& context) {
    ObjectReader members(value);
    // Starts from a new location and not the project's current one, so a member left out gets its
    // default.
    API_GeoLocation geo;
    for (const auto& member : kNumbers)
        if (auto node = members.Optional(member.name))
            geo.*member.field = node->Number();
    if (auto xAxis = members.Optional("xAxis")) {
        // The axis is stored as two separate numbers but read as a point: [1, 0] gives abscissa 1
        // and ordinate 0.
        API_Coord axis = xAxis->Point();
        geo.xAxisAbscissa = axis.x;
        geo.xAxisOrdinate = axis.y;
    }
    if (auto surveyPoint = members.Optional("surveyPoint"))
        geo.surveyPointPosition = surveyPoint->Point3D();
    for (const auto& member : kTexts)
        if (auto node = members.Optional(member.name))
            geo.*member.field = node->UniText();
    members.Finish();
    // Assigned last, so an error in any member leaves the project's location as it was.
    context.project.geoLocation = geo;
}

void WriteGeoLocation(Writer& writer, const Model::Project& project) {
    const API_GeoLocation& geo = project.geoLocation;
    // All or nothing: one value that differs from its default brings out the full set of members,
    // the unchanged ones included.
    if (IsDefault(geo))
        return;
    Key(writer, "geolocation");
    writer.StartObject();
    for (const auto& member : kNumbers) {
        Key(writer, member.name);
        Number(writer, geo.*member.field);
    }
    Key(writer, "xAxis");
    // Packs the two axis numbers into a point, the form that the reader expects.
    Point(writer, API_Coord{geo.xAxisAbscissa, geo.xAxisOrdinate});
    Key(writer, "surveyPoint");
    Point3D(writer, geo.surveyPointPosition.x, geo.surveyPointPosition.y, geo.surveyPointPosition.z);
    for (const auto& member : kTexts) {
        Key(writer, member.name);
        Text(writer, geo.*member.field);
    }
    writer.EndObject();
}

// Runs at static initialisation; the constant itself is not used further.
const bool registered =
    RegisterSection({"geolocation", Rank::GeoLocation, ReadGeoLocation, WriteGeoLocation});

} // namespace

} // namespace ProjectFile
