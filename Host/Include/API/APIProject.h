#pragma once

#include "API/APIElementHeader.h"
#include "API/APITypes.h"
#include "Array.hpp"
#include "Location.hpp"

// Where the open project is stored. The caller owns `location` (allocated by the host when the
// project has a file; the caller deletes it).
struct API_ProjectInfo {
    bool untitled;
    bool teamwork;
    short reserved1;
    Int32 reserved2;
    IO::Location* location;
    Int32 reserved3[8];
};

// Fills the record with the open project's information.
GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo* projectInfo);
// Writes the listed elements and the project's stories into a module file at `file`. Refused inside
// an undoable command.
GSErrCode ACAPI_ProjectOperation_SaveAsModuleFile(const IO::Location* file,
                                                  const GS::Array<API_Elem_Head>& elements);

// Where the project lies on the earth and how its plan relates to the survey's map. Lengths in
// metres, angles in radians.
struct API_GeoLocation {
    // The project origin's longitude and latitude (degrees) and altitude, and the direction of
    // north, counter-clockwise from the plan's y axis.
    double longitude = 0.0;
    double latitude = 0.0;
    double altitude = 0.0;
    double northAngle = 0.0;
    // The survey point's map coordinates: eastings, northings and orthogonal height.
    double eastings = 0.0;
    double northings = 0.0;
    double orthogonalHeight = 0.0;
    // The direction of the map's x axis in the plan (abscissa, ordinate) and the map's scale.
    double xAxisAbscissa = 0.0;
    double xAxisOrdinate = 0.0;
    double scale = 0.0;
    // The survey point's position in the plan: plan coordinates less it are taken from the survey
    // point.
    API_Coord3D surveyPointPosition;
    // The map's coordinate reference system.
    GS::UniString crsName;
    GS::UniString crsDescription;
    GS::UniString geodeticDatum;
    GS::UniString verticalDatum;
    GS::UniString mapProjection;
    GS::UniString mapZone;
};

// Fills the record with the project's geolocation.
GSErrCode ACAPI_GeoLocation_GetGeoLocation(API_GeoLocation* geoLocation);
