#pragma once

#include <cmath>
#include <iterator>
#include <set>

namespace Tavro::Builders {

// Elevations (mm) taken one by one, where one lying within 1.0 mm (strictly) of an elevation
// already taken is the same elevation; the first one stays. Each step is logarithmic.
class DistinctElevations {
public:
    static constexpr double kToleranceMm = 1.0;

    // Takes the elevation when it is finite and new; false otherwise.
    bool Take(double elevationMm) {
        if (!std::isfinite(elevationMm))
            return false;
        const auto above = taken.lower_bound(elevationMm);
        if (above != taken.end() && *above - elevationMm < kToleranceMm)
            return false;
        if (above != taken.begin() && elevationMm - *std::prev(above) < kToleranceMm)
            return false;
        taken.insert(elevationMm);
        return true;
    }

private:
    std::set<double> taken;
};

} // namespace Tavro::Builders
