#pragma once

#include <cmath>

namespace Tavro::Builders {

// The elevation key nearest to an elevation, closer than a tolerance (mm), among the keys offered
// one by one. A key replaces the best only when strictly nearer, or as near and lower, so the
// result does not depend on the order of the offers; a key or an elevation that is not a number
// is never nearest.
class NearestElevation {
public:
    NearestElevation(double elevationMm, double toleranceMm)
        : elevation(elevationMm), distance(toleranceMm) {}

    void Offer(double key) {
        const double d = std::fabs(key - elevation);
        if (d < distance || (found && d == distance && key < nearest)) {
            found = true;
            distance = d;
            nearest = key;
        }
    }

    bool Found() const { return found; }
    double Key() const { return nearest; }
    double Distance() const { return distance; }

private:
    double elevation;
    double distance;
    double nearest = 0.0;
    bool found = false;
};

} // namespace Tavro::Builders
