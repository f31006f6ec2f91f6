#pragma once

#include "API/APIElementHeader.h"
#include "API/APITypes.h"
#include "Array.hpp"
#include "Location.hpp"

// Where the open project is stored. The host allocates `location`, `location_team`,
// `projectPath` and `projectName`; the record's destructor frees them (the caller must not).
// A plain record otherwise: the caller clears it (`API_ProjectInfo info = {};`); it cannot be copied.
struct API_ProjectInfo {
    bool untitled;
    bool teamwork;
    short userId;
    Int32 workGroupMode;
    IO::Location* location;
    IO::Location* location_team;
    UInt64 modiStamp;
    GS::UniString* projectPath;
    GS::UniString* projectName;

    API_ProjectInfo() = default;
    ~API_ProjectInfo();
    API_ProjectInfo(const API_ProjectInfo&) = delete;
    API_ProjectInfo& operator=(const API_ProjectInfo&) = delete;
};

// Fills the record with the open project's information.
GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo* projectInfo);
// Writes the listed elements (the selection when `elemHead` is null) and the project's stories
// into a module file at `location`. APIERR_BADINDEX, and no file, when no listed element is valid.
// A non-undoable change: allowed outside a command.
GSErrCode ACAPI_ProjectOperation_SaveAsModuleFile(const IO::Location* location,
                                                  GS::Array<API_Elem_Head>* elemHead = nullptr);

// Where the project lies on the earth: longitude and latitude (degrees), altitude (metres) and
// the direction of north (radians, counter-clockwise from the plan's y axis).
struct API_PlaceInfo {
    double longitude = 0.0;
    double latitude = 0.0;
    double altitude = 0.0;
    double north = 0.0;
};

// The map the survey point is placed on: its coordinate reference system, the survey point's map
// coordinates (eastings, northings, orthogonal height), the direction of the map's x axis in the
// plan (abscissa, ordinate) and the map's scale.
struct API_GeoReferenceData {
    GS::UniString name;
    GS::UniString description;
    GS::UniString geodeticDatum;
    GS::UniString verticalDatum;
    GS::UniString mapProjection;
    GS::UniString mapZone;
    double eastings = 0.0;
    double northings = 0.0;
    double orthogonalHeight = 0.0;
    double xAxisAbscissa = 0.0;
    double xAxisOrdinate = 0.0;
    double scale = 0.0;
};

// The project's geolocation. `surveyPointPosition`: the survey point's position in the plan
// (metres); plan coordinates less it are taken from the survey point.
struct API_GeoLocation {
    API_PlaceInfo placeInfo;
    API_Coord3D surveyPointPosition = {};
    API_GeoReferenceData geoReferenceData;
};

// Fills the record with the project's geolocation.
GSErrCode ACAPI_GeoLocation_GetGeoLocation(API_GeoLocation* geoLocation);
