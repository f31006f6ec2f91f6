// Arbitrary rings for the triangulator: it must come back, with whole triangles whose indices name
// input points, and on integer coordinates (where its arithmetic is exact) every triangle must wind
// counter-clockwise.

#include <mapbox/earcut.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Read(void* out, std::size_t n) {
        if (size_ - pos_ < n) {
            return false;
        }
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    template <typename T> bool Read(T& out) { return Read(&out, sizeof out); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

enum class Coordinates { Byte, Short, Double };

bool ReadCoordinate(Reader& in, Coordinates kind, double& out) {
    switch (kind) {
    case Coordinates::Byte: {
        std::int8_t v;
        return in.Read(v) && ((out = v), true);
    }
    case Coordinates::Short: {
        std::int16_t v;
        return in.Read(v) && ((out = v), true);
    }
    case Coordinates::Double:
        return in.Read(out);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    std::uint8_t header = 0;
    if (!in.Read(header)) {
        return 0;
    }
    const auto kind = static_cast<Coordinates>(header % 3);
    const int rings = 1 + (header / 3) % 8;

    std::vector<std::vector<std::array<double, 2>>> polygon;
    std::vector<std::array<double, 2>> points;
    for (int r = 0; r < rings; ++r) {
        std::uint8_t count = 0;
        if (!in.Read(count)) {
            break;
        }
        auto& ring = polygon.emplace_back();
        for (int k = 0; k < count; ++k) {
            double x, y;
            if (!ReadCoordinate(in, kind, x) || !ReadCoordinate(in, kind, y)) {
                break;
            }
            ring.push_back({x, y});
            points.push_back({x, y});
        }
    }

    const std::vector<std::uint32_t> indices = mapbox::earcut<std::uint32_t>(polygon);
    if (indices.size() % 3 != 0) {
        std::abort();
    }
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        for (std::size_t k = t; k < t + 3; ++k) {
            if (indices[k] >= points.size()) {
                std::abort();
            }
        }
        if (kind != Coordinates::Double) {
            const auto& a = points[indices[t]];
            const auto& b = points[indices[t + 1]];
            const auto& c = points[indices[t + 2]];
            if ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 0) {
                std::abort();
            }
        }
    }
    return 0;
}
