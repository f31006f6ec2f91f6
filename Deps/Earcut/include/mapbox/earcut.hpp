#pragma once

// Polygon triangulation by ear clipping, with holes bridged into the outline.
//
//   std::vector<N> mapbox::earcut<N>(const Polygon& polygon)
//
// The polygon is a list of rings: ring 0 is the outline, every further ring a hole. A ring is a list
// of points whose coordinates are read with mapbox::util::nth<0, Point>::get(p) (x) and
// nth<1, Point>::get(p) (y); std::array<T, 2> and std::pair<A, B> work as they are, other point types
// specialise nth. The result holds three indices per triangle into the points numbered ring after
// ring. Every triangle is counter-clockwise in a frame whose y axis points up. Degenerate input (no
// area, fewer than three distinct points) and non-finite coordinates give an empty result.

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace mapbox {
namespace util {

template <std::size_t I, typename T> struct nth;

template <std::size_t I, typename T> struct nth<I, std::array<T, 2>> {
    static_assert(I < 2, "a point has two coordinates");
    static T get(const std::array<T, 2>& p) { return p[I]; }
};

template <typename A, typename B> struct nth<0, std::pair<A, B>> {
    static A get(const std::pair<A, B>& p) { return p.first; }
};

template <typename A, typename B> struct nth<1, std::pair<A, B>> {
    static B get(const std::pair<A, B>& p) { return p.second; }
};

} // namespace util

namespace detail {

template <typename N> class Earcut {
public:
    template <typename Polygon> void operator()(const Polygon& polygon);

    std::vector<N> indices;
    // Whether the last run ended in the sweep (for tests).
    bool swept() const { return swept_; }
    // How many points the working memory, kept from run to run, has room for.
    std::size_t pointsHeld() const { return points_.capacity(); }

private:
    struct Point {
        double x, y;
    };

    struct Box {
        double minX, minY, maxX, maxY;
    };
    static Box boundsOf(const std::vector<Point>& points) {
        Box box{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const Point& p : points) {
            box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x),
                   std::max(box.maxY, p.y)};
        }
        return box;
    }

    // What the ear tests' z-order walk reads comes first, so that it mostly lies in one cache line.
    struct Node {
        double x, y;
        std::uint32_t z;
        std::uint32_t i; // index of the input point
        Node* prevZ;     // neighbours in z-order, when hashing
        Node* nextZ;
        Node* prev;
        Node* next;
        bool reflex;   // known not to be a convex corner; cleared when a neighbour changes
        bool deferred; // waits for the next round of ear clipping
        // Points taken out of the ring that lie on the edge to next, in order: entries of onEdge_.
        std::uint32_t onEdgeFirst, onEdgeLast;
    };

    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    struct OnEdge {
        std::uint32_t point; // input index
        std::uint32_t next;  // entry, or kNone
    };

    struct ZEntry {
        std::uint32_t z;
        Node* node;
    };

    struct Job {
        Node* start;
        int pass; // 0: plain, 1: after filtering, 2: after curing local intersections
    };

    // Copies made by splits live in blocks that never move, so pointers stay valid while they are added.
    // Blocks are kept for the next run when they are large enough for it.
    class NodePool {
    public:
        void reset(std::size_t blockSize) {
            blockSize = std::max<std::size_t>(blockSize, 64);
            if (blockSize > blockSize_) {
                blocks_.clear();
                blockSize_ = blockSize;
            }
            current_ = 0;
            used_ = 0;
        }
        Node* make() {
            if (current_ == blocks_.size()) {
                blocks_.emplace_back(new Node[blockSize_]);
            }
            Node* node = &blocks_[current_][used_];
            if (++used_ == blockSize_) {
                ++current_;
                used_ = 0;
            }
            return node;
        }

    private:
        std::vector<std::unique_ptr<Node[]>> blocks_;
        std::size_t blockSize_ = 0;
        std::size_t current_ = 0; // the block in use
        std::size_t used_ = 0;    // of its nodes
    };

    template <typename Polygon> bool readPoints(const Polygon& polygon);
    Node* linkRing(std::size_t begin, std::size_t end, bool counterClockwise);
    double ringArea(std::size_t begin, std::size_t end) const;
    Node* insertNode(std::uint32_t i, Node* last);
    Node* copyNode(const Node* n);
    void removeNode(Node* p);
    Node* split(Node* a, Node* b);

    // Fills rings_ with the outline and the linked holes.
    void linkRings(Node* outer);
    Node* eliminateHoles(std::vector<Node*>& rings);
    Node* eliminateHole(Node* hole, std::uint32_t ring, Node* outer);
    Node* findBridge(const Node* hole) const;

    // A grid over the points for the hole bridges: each cell lists the edges (node to next) that pass it.
    // The outline's and the holes' edges are listed at the start, cell after cell; a hole's count once it
    // is joined. Edges made later go to a list of their cell's own. A node is listed again when its edge
    // changes; entries of nodes taken out or of old edges stay and are passed over.
    class EdgeGrid {
    public:
        struct Entry {
            Node* node;         // the edge's start, whose point never changes
            double x1, y1;      // the edge's end as listed
            std::uint32_t ring; // of the input
            std::uint32_t next; // in a cell's later list
            double x0() const { return node->x; }
            double y0() const { return node->y; }
            bool alive() const { return node->prev->next == node; }
            bool current() const { return alive() && node->next->x == x1 && node->next->y == y1; }
        };

        // The rings' nodes, one of each, at the index of their input ring.
        void build(const std::vector<Point>& points, const std::vector<Node*>& rings);
        void join(std::uint32_t ring) { joined_[ring] = 1; }
        void add(Node* p) {
            forEachCell(p, [&](std::size_t cellIndex) {
                later_.push_back({p, p->next->x, p->next->y, 0, laterHeads_[cellIndex]});
                laterHeads_[cellIndex] = static_cast<std::uint32_t>(later_.size() - 1);
            });
        }
        int column(double x) const { return cell(x, minX_, invWidth_, columns_); }
        int row(double y) const { return cell(y, minY_, invHeight_, rows_); }
        // The least x in the column.
        double left(int c) const { return minX_ + c / invWidth_; }
        // Calls f(entry) for each entry of a joined ring in the given cells, while it returns false; true
        // if it stopped.
        template <typename F> bool visit(int r, int c0, int c1, F f) const {
            for (int c = std::max(c0, 0); c <= std::min(c1, columns_ - 1); ++c) {
                const std::size_t cellIndex = static_cast<std::size_t>(r) * columns_ + c;
                for (std::uint32_t e = starts_[cellIndex]; e < starts_[cellIndex + 1]; ++e) {
                    if (joined_[entries_[e].ring] && f(entries_[e])) {
                        return true;
                    }
                }
                for (std::uint32_t e = laterHeads_[cellIndex]; e != kNone; e = later_[e].next) {
                    if (f(later_[e])) {
                        return true;
                    }
                }
            }
            return false;
        }

    private:
        static int cell(double v, double min, double inv, int count) {
            const double f = (v - min) * inv;
            return f > 0 ? (f < count ? static_cast<int>(f) : count - 1) : 0;
        }
        template <typename F> void forEachCell(const Node* p, F f) const;

        std::vector<std::uint32_t> starts_; // of each cell's entries, and their end
        std::vector<Entry> entries_;
        std::vector<std::uint32_t> laterHeads_;
        std::vector<Entry> later_;
        std::vector<char> joined_;
        int columns_ = 1, rows_ = 1;
        double minX_ = 0, minY_ = 0, invWidth_ = 0, invHeight_ = 0;
    };

    // Z-order keys interleave the 15-bit grid cell coordinates, x in the even bits, y in the odd ones.
    static constexpr std::uint32_t kXBits = 0x55555555u;
    static constexpr std::uint32_t kYBits = 0xAAAAAAAAu;
    bool setUpHashing();
    std::uint32_t zOrder(double x, double y) const;
    void indexCurve(Node* start);
    static void sortByZ(std::vector<ZEntry>& entries);
    static std::uint32_t highestBit(std::uint32_t v) { return v ? 1u << (31 - std::countl_zero(v)) : 0u; }
    // The lower bits of the same coordinate as the one-bit mask.
    static std::uint32_t bitsBelow(std::uint32_t mask) {
        return ((mask & kYBits) ? kYBits : kXBits) & (mask - 1);
    }
    // For a box whose cells take both values of the bit mask: the greatest key of its half with the bit
    // 0 (from the box's upper key) and the least key of its half with the bit 1 (from its lower key).
    static std::uint32_t lowerHalfMax(std::uint32_t hi, std::uint32_t mask) {
        return (hi & ~mask) | bitsBelow(mask);
    }
    static std::uint32_t upperHalfMin(std::uint32_t lo, std::uint32_t mask) {
        return (lo | mask) & ~bitsBelow(mask);
    }

    // Sweep path (earcut_sweep.hpp): the rings are cut into pieces monotone in y by diagonals found in
    // one sweep, then each piece is clipped in linear time. False, with nothing changed, when the rings
    // are not clean (crossing or touching, points repeated, spikes, holes outside the outline).
    struct SweepEdge {
        Node* edge;        // its start: the edge runs from it to its next
        Node* helper;      // of an inside interval's left edge: the lowest point seen in the interval
        bool helperMerges; // the helper is a merge point, which waits for a diagonal down
    };
    bool sweep(const std::vector<Node*>& rings);
    void sortForSweep(const std::vector<Node*>& rings);
    bool findDiagonals();
    std::size_t edgesLeftOf(const Node* v) const;
    bool adjacentCross(std::size_t left) const;
    void cutAlongDiagonals();
    Node* cornerSeeing(Node* a, const Node* b) const;
    void clipMonotone(Node* piece);
    static bool above(const Node* a, const Node* b) { return a->y > b->y || (a->y == b->y && a->x < b->x); }

    void triangulate(Node* start);
    void clipEars(Node* start, int pass);
    // Emits the ear at the corner and takes the corner out; last: the ring's final triangle.
    void clipEar(Node* ear, bool last) {
        Node* prev = ear->prev;
        Node* next = ear->next;
        emitFan(prev->i, ear->i, next->i, prev->onEdgeFirst, ear->onEdgeFirst,
                last ? next->onEdgeFirst : kNone);
        dropOnEdge(prev);
        removeNode(ear);
    }
    // Whether the convex corner ear can be clipped: no point that matters lies in its triangle.
    bool isEar(const Node* ear) const;
    bool isEarHashed(const Node* ear) const;
    static bool blocksEar(const Node* p, const Node* a, const Node* b, const Node* c);
    Node* cureLocalIntersections(Node* start);
    void splitAtDiagonal(Node* start);
    bool isValidDiagonal(const Node* a, const Node* b) const;
    bool intersectsPolygon(const Node* a, const Node* b) const;
    static bool middleInside(const Node* a, const Node* b);
    // Whether the corner at p lies within the corner at m, both at one point.
    static bool sectorWithin(const Node* p, const Node* m) {
        return orient(m->prev, m, p->prev) > 0 && orient(p->next, m, m->next) > 0;
    }

    Node* filterLoop(Node* start) {
        return filterRing(start, [](const Node* p) { return removable(p); });
    }
    Node* filterLocal(Node* p);
    template <typename Removable> Node* filterRing(Node* start, Removable removable);
    static bool removable(const Node* p) { return equals(p, p->next) || orient(p->prev, p, p->next) == 0; }
    // A point on the straight line between its neighbours, which it keeps apart.
    static bool straight(const Node* p) {
        return orient(p->prev, p, p->next) == 0 &&
               (p->x - p->prev->x) * (p->next->x - p->x) + (p->y - p->prev->y) * (p->next->y - p->y) > 0;
    }
    // Removes p from the ring; a straight point is kept on the edge that now passes it.
    void takeOut(Node* p);
    void keepOnEdge(Node* to, std::uint32_t point);
    void moveOnEdge(Node* to, Node* from);
    static void dropOnEdge(Node* p) { p->onEdgeFirst = p->onEdgeLast = kNone; }

    void emit(const Node* a, const Node* b, const Node* c) {
        indices.push_back(static_cast<N>(a->i));
        indices.push_back(static_cast<N>(b->i));
        indices.push_back(static_cast<N>(c->i));
    }
    // The triangle (a, b, c), fanned out to the points kept on its edges a -> b, b -> c and c -> a (lists
    // of onEdge_ entries).
    void emitFan(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t ab, std::uint32_t bc,
                 std::uint32_t ca);
    void emitIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.push_back(static_cast<N>(a));
        indices.push_back(static_cast<N>(b));
        indices.push_back(static_cast<N>(c));
    }

    // > 0 when r lies left of the line p -> q.
    static double orient(double px, double py, double qx, double qy, double rx, double ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    }
    static double orient(const Node* p, const Node* q, const Node* r) {
        return orient(p->x, p->y, q->x, q->y, r->x, r->y);
    }
    static bool equals(const Node* a, const Node* b) { return a->x == b->x && a->y == b->y; }
    static int sign(double v) { return (v > 0) - (v < 0); }
    static bool onSegment(const Node* p, const Node* q, const Node* r);
    static bool intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2);
    static bool locallyInside(const Node* a, double bx, double by);
    static bool locallyInside(const Node* a, const Node* b) { return locallyInside(a, b->x, b->y); }
    static bool strictlyInCorner(const Node* u, const Node* v, const Node* w, double px, double py);
    static int spikeSide(const Node* a);
    // p in the closed counter-clockwise triangle (a, b, c).
    static bool inEarTriangle(const Node* a, const Node* b, const Node* c, const Node* p) {
        return orient(a, b, p) >= 0 && orient(b, c, p) >= 0 && orient(c, a, p) >= 0;
    }
    static bool inTriangleClosed(double ax, double ay, double bx, double by, double cx, double cy, double px,
                                 double py);

    std::vector<Point> points_;
    std::vector<std::size_t> ringEnds_;
    // The outline and the linked holes, one node of each at the index of its input ring (nullptr: left out).
    std::vector<Node*> rings_;
    std::vector<Job> jobs_;
    static constexpr std::size_t kSweepPoints = 64; // rings without holes, from this many points on
    static constexpr double kSweepWork = 1;         // ear test work per n log2 n before the sweep
    std::vector<Node*> round_, later_; // corners to look at in this round of ear clipping and the next
    std::vector<OnEdge> onEdge_;
    EdgeGrid grid_;
    std::vector<Node> nodes_;                                               // one per input point
    std::vector<std::pair<std::uint64_t, Node*>> sweepOrder_, sweepBuffer_; // (key, node), top to bottom
    std::vector<SweepEdge> status_; // edges crossing the sweep line, left to right
    std::vector<std::pair<Node*, Node*>> diagonals_;
    std::vector<Node*> stack_;
    NodePool pool_;
    bool hashing_ = false;
    bool zLinked_ = false;
    mutable std::size_t earWork_ = 0; // points the ear tests looked at
    bool sweepTried_ = false;
    bool swept_ = false;
    double minX_ = 0, minY_ = 0, invSize_ = 0;
};

template <typename N> template <typename Polygon> void Earcut<N>::operator()(const Polygon& polygon) {
    indices.clear();
    jobs_.clear();
    onEdge_.clear();
    hashing_ = zLinked_ = sweepTried_ = swept_ = false;
    earWork_ = 0;
    if (!readPoints(polygon) || ringEnds_.empty()) {
        return;
    }
    nodes_.resize(points_.size());
    pool_.reset(4 * ringEnds_.size());

    Node* outer = linkRing(0, ringEnds_[0], true);
    if (!outer || outer->next == outer->prev) {
        return;
    }
    rings_.clear();
    if (ringEnds_.size() > 1) {
        linkRings(outer);
    }
    std::vector<Node*>& rings = rings_;
    // Holes make ears that span them, whose tests see a large share of the points: a sweep does not,
    // and on few points it costs less than bridging the holes.
    if (!rings.empty()) {
        indices.reserve(3 * (points_.size() + 2 * (ringEnds_.size() - 1)));
        sweepTried_ = true;
        if (sweep(rings)) {
            triangulate(nullptr); // pieces the sweep left to ear clipping, if any
            return;
        }
    }
    hashing_ = points_.size() > 80 && setUpHashing();
    if (!rings.empty()) {
        outer = eliminateHoles(rings);
    }
    if (hashing_) {
        indexCurve(outer);
    }

    indices.reserve(3 * (points_.size() + 2 * (ringEnds_.size() - 1)));
    triangulate(outer);
}

// Copies the coordinates, checks them and brings very large or very small ones into a safe range by a
// power of two per axis, which changes no comparison (each one's sign depends on the axes' ratio alone)
// and keeps a long thin shape from losing its short side.
template <typename N> template <typename Polygon> bool Earcut<N>::readPoints(const Polygon& polygon) {
    points_.clear();
    ringEnds_.clear();
    std::size_t total = 0;
    for (const auto& ring : polygon) {
        total += static_cast<std::size_t>(std::size(ring));
    }
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    points_.reserve(total);
    double maxX = 0, maxY = 0;
    for (const auto& ring : polygon) {
        using P = std::decay_t<decltype(*std::begin(ring))>;
        for (const auto& point : ring) {
            // Written in place: a point built first and copied in can wait for its own stores.
            Point& p = points_.emplace_back();
            p.x = static_cast<double>(util::nth<0, P>::get(point));
            p.y = static_cast<double>(util::nth<1, P>::get(point));
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                return false;
            }
            maxX = std::max(maxX, std::fabs(p.x));
            maxY = std::max(maxY, std::fabs(p.y));
        }
        ringEnds_.push_back(points_.size());
    }
    auto exponent = [](double maxAbs) {
        int e = 0;
        if (maxAbs > 0 && (maxAbs > 0x1p256 || maxAbs < 0x1p-256)) {
            std::frexp(maxAbs, &e);
        }
        return e;
    };
    const int ex = exponent(maxX), ey = exponent(maxY);
    if (ex != 0 || ey != 0) {
        for (Point& p : points_) {
            p.x = std::ldexp(p.x, -ex);
            p.y = std::ldexp(p.y, -ey);
        }
    }
    return true;
}

// Maps the bounding box of all points onto the z-order grid; false when it has no usable size.
template <typename N> bool Earcut<N>::setUpHashing() {
    const Box box = boundsOf(points_);
    minX_ = box.minX;
    minY_ = box.minY;
    const double size = std::max(box.maxX - minX_, box.maxY - minY_);
    invSize_ = size > 0 ? 32767.0 / size : 0.0;
    return std::isfinite(invSize_) && invSize_ > 0;
}

// Twice the signed area, positive for a counter-clockwise ring.
template <typename N> double Earcut<N>::ringArea(std::size_t begin, std::size_t end) const {
    double sum = 0;
    if (end - begin < 3) {
        return 0;
    }
    const Point& o = points_[begin];
    for (std::size_t k = begin + 1; k + 1 < end; ++k) {
        const Point& p = points_[k];
        const Point& q = points_[k + 1];
        sum += (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
    }
    return sum;
}

// Links a ring in the requested orientation, dropping repeated consecutive points. Returns a node of
// the ring, or nullptr when the ring has no area.
template <typename N>
typename Earcut<N>::Node* Earcut<N>::linkRing(std::size_t begin, std::size_t end, bool counterClockwise) {
    const double area = ringArea(begin, end);
    if (area == 0 || !std::isfinite(area)) {
        return nullptr;
    }
    Node* last = nullptr;
    if ((area > 0) == counterClockwise) {
        for (std::size_t k = begin; k < end; ++k) {
            last = insertNode(static_cast<std::uint32_t>(k), last);
        }
    } else {
        for (std::size_t k = end; k-- > begin;) {
            last = insertNode(static_cast<std::uint32_t>(k), last);
        }
    }
    if (last && last != last->next && equals(last, last->next)) {
        Node* next = last->next;
        removeNode(last);
        last = next;
    }
    // Points along straight runs only slow the clipping down; they come back in the triangles' fans.
    // Spikes out of the ring hold no area; left in, they make corners in one place that both reach over
    // the inside, between which hole bridges and ears cannot choose.
    last = filterRing(last, [](const Node* p) { return straight(p); });
    return filterRing(last, [](const Node* p) { return equals(p, p->next) || spikeSide(p) < 0; });
}

template <typename N> typename Earcut<N>::Node* Earcut<N>::insertNode(std::uint32_t i, Node* last) {
    const Point& pt = points_[i];
    if (last && last->x == pt.x && last->y == pt.y) {
        return last;
    }
    Node* p = &nodes_[i];
    *p = Node{pt.x, pt.y, 0, i, nullptr, nullptr, nullptr, nullptr, false, false, kNone, kNone};
    if (!last) {
        p->prev = p->next = p;
    } else {
        p->next = last->next;
        p->prev = last;
        last->next->prev = p;
        last->next = p;
    }
    return p;
}

// A second node for the same point; in the z-order list it goes right after the original.
template <typename N> typename Earcut<N>::Node* Earcut<N>::copyNode(const Node* n) {
    Node* p = pool_.make();
    *p = Node{n->x, n->y, n->z, n->i, nullptr, nullptr, nullptr, nullptr, false, false, kNone, kNone};
    if (zLinked_) {
        Node* orig = const_cast<Node*>(n);
        p->prevZ = orig;
        p->nextZ = orig->nextZ;
        if (orig->nextZ) {
            orig->nextZ->prevZ = p;
        }
        orig->nextZ = p;
    }
    return p;
}

template <typename N> void Earcut<N>::removeNode(Node* p) {
    p->next->prev = p->prev;
    p->prev->next = p->next;
    p->next->reflex = p->prev->reflex = false;
    if (p->prevZ) {
        p->prevZ->nextZ = p->nextZ;
    }
    if (p->nextZ) {
        p->nextZ->prevZ = p->prevZ;
    }
}

// Joins a and b by two opposite edges. Within one ring this cuts it in two (a with b, and the copies);
// across two rings it merges them into one. Returns the copy of b.
template <typename N> typename Earcut<N>::Node* Earcut<N>::split(Node* a, Node* b) {
    Node* a2 = copyNode(a);
    Node* b2 = copyNode(b);
    Node* an = a->next;
    Node* bp = b->prev;
    moveOnEdge(a2, a); // a2 takes over a's edge
    a->reflex = b->reflex = an->reflex = bp->reflex = false;
    a->next = b;
    b->prev = a;
    a2->next = an;
    an->prev = a2;
    b2->next = a2;
    a2->prev = b2;
    bp->next = b2;
    b2->prev = bp;
    return b2;
}

// Holes are taken from left to right, each joined to what lies to its left, so that later holes may
// bridge to earlier ones.
template <typename N> void Earcut<N>::linkRings(Node* outer) {
    rings_.assign(ringEnds_.size(), nullptr);
    rings_[0] = outer;
    for (std::size_t r = 1; r < ringEnds_.size(); ++r) {
        Node* list = linkRing(ringEnds_[r - 1], ringEnds_[r], false);
        rings_[r] = list && list->next != list->prev ? list : nullptr;
    }
}

template <typename N> typename Earcut<N>::Node* Earcut<N>::eliminateHoles(std::vector<Node*>& rings) {
    Node* outer = rings[0];
    std::vector<std::pair<Node*, std::uint32_t>> holes; // leftmost node, ring
    holes.reserve(ringEnds_.size() - 1);
    for (std::size_t r = 1; r < rings.size(); ++r) {
        Node* list = rings[r];
        if (!list) {
            continue;
        }
        Node* leftmost = list;
        Node* p = list->next;
        while (p != list) {
            if (p->x < leftmost->x || (p->x == leftmost->x && p->y < leftmost->y)) {
                leftmost = p;
            }
            p = p->next;
        }
        holes.push_back({leftmost, static_cast<std::uint32_t>(r)});
    }
    grid_.build(points_, rings);
    std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) {
        return a.first->x < b.first->x || (a.first->x == b.first->x && a.first->y < b.first->y);
    });
    for (const auto& [hole, ring] : holes) {
        outer = eliminateHole(hole, ring, outer);
    }
    return outer;
}

template <typename N>
typename Earcut<N>::Node* Earcut<N>::eliminateHole(Node* hole, std::uint32_t ring, Node* outer) {
    Node* bridge = findBridge(hole);
    if (!bridge) {
        return outer; // the hole lies outside; it is left out
    }
    grid_.join(ring);
    Node* back = split(bridge, hole);
    grid_.add(bridge);
    grid_.add(back);
    grid_.add(back->next);
    // Filtering changes the edge of the node it returns, and no other; unchanged edges stay listed.
    auto filtered = [this](Node* p) {
        const Node* next = p->next;
        Node* kept = filterLocal(p);
        if (kept != p || kept->next != next) {
            grid_.add(kept);
        }
        return kept;
    };
    Node* live = filtered(back);
    const bool bridgeLinked = bridge->prev->next == bridge;
    return bridgeLinked ? filtered(bridge) : live;
}

// Finds an outline node that the hole's leftmost point sees: the nearest edge that a ray to the left
// crosses gives a candidate, and any point inside the triangle between the ray and that candidate that
// lies at a smaller angle to the ray is a better one.
template <typename N> typename Earcut<N>::Node* Earcut<N>::findBridge(const Node* hole) const {
    const double hx = hole->x, hy = hole->y;
    double qx = -std::numeric_limits<double>::infinity();
    Node* candidate = nullptr;
    Node* touched = nullptr; // a corner on the hole's point

    // The ray's row of cells, from the hole's point to the left, until a crossing lies in the cells seen.
    const int row = grid_.row(hy);
    for (int c = grid_.column(hx); c >= 0 && !touched; --c) {
        grid_.visit(row, c, c, [&](const typename EdgeGrid::Entry& e) {
            // Edges that run downwards bound the inside on their left, seen from the ray.
            if (hy >= e.y1 && hy <= e.y0() && e.y1 != e.y0()) {
                const double x0 = e.x0(), y0 = e.y0();
                const double x = x0 + (hy - y0) * (e.x1 - x0) / (e.y1 - y0);
                if (x <= hx && x > qx && e.current()) {
                    Node* p = e.node;
                    Node* n = p->next;
                    qx = x;
                    candidate = p->x < n->x ? p : n;
                    if (x == hx) {
                        // The hole touches this edge: at a corner the bridge has no length.
                        touched = hy == p->y ? p : (hy == n->y ? n : nullptr);
                        return touched != nullptr;
                    }
                }
            }
            return false;
        });
        if (candidate && qx >= grid_.left(c)) {
            break;
        }
    }
    if (touched) {
        return touched;
    }
    if (!candidate || qx == hx) {
        return candidate;
    }

    Node* best = candidate;
    const double mx = candidate->x, my = candidate->y;
    const double yMin = std::min(hy, my), yMax = std::max(hy, my);
    double bestTan = std::numeric_limits<double>::infinity();
    const int c0 = grid_.column(mx), c1 = grid_.column(hx);
    for (int r = grid_.row(yMin); r <= grid_.row(yMax); ++r) {
        grid_.visit(r, c0, c1, [&](const typename EdgeGrid::Entry& e) {
            const double px = e.x0(), py = e.y0();
            if (hx >= px && px >= mx && hx != px && py >= yMin && py <= yMax &&
                inTriangleClosed(hx, hy, qx, hy, mx, my, px, py) && e.alive()) {
                Node* p = e.node;
                const double tan = std::fabs(hy - py) / (hx - px);
                // Of points in one place, the one whose corner lies within the other's.
                if ((tan < bestTan ||
                     (tan == bestTan && (px > best->x || (px == best->x && sectorWithin(p, best))))) &&
                    locallyInside(p, hx, hy)) {
                    best = p;
                    bestTan = tan;
                }
            }
            return false;
        });
    }
    return best;
}

// About one cell for every four points, in as many rows as columns: finer cells list more edges twice
// than they save in the bridge searches.
template <typename N>
void Earcut<N>::EdgeGrid::build(const std::vector<Point>& points, const std::vector<Node*>& rings) {
    const Box box = boundsOf(points);
    minX_ = box.minX;
    minY_ = box.minY;
    const double maxX = box.maxX, maxY = box.maxY;
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(points.size()) / 4)), 1, 2048);
    columns_ = rows_ = side;
    invWidth_ = maxX > minX_ ? side / (maxX - minX_) : 0.0;
    invHeight_ = maxY > minY_ ? side / (maxY - minY_) : 0.0;
    if (!std::isfinite(invWidth_) || !std::isfinite(invHeight_)) {
        columns_ = rows_ = 1;
        invWidth_ = invHeight_ = 0;
    }
    const std::size_t cells = static_cast<std::size_t>(columns_) * rows_;
    auto forEachEdge = [&rings](auto f) {
        for (std::uint32_t r = 0; r < rings.size(); ++r) {
            Node* p = rings[r];
            if (p) {
                do {
                    f(p, r);
                    p = p->next;
                } while (p != rings[r]);
            }
        }
    };
    // Counted first, then filled in cell order.
    starts_.assign(cells + 1, 0);
    forEachEdge([&](Node* p, std::uint32_t) { forEachCell(p, [&](std::size_t c) { ++starts_[c + 1]; }); });
    for (std::size_t c = 0; c < cells; ++c) {
        starts_[c + 1] += starts_[c];
    }
    entries_.resize(starts_[cells]);
    std::vector<std::uint32_t> fill(starts_.begin(), starts_.end() - 1);
    forEachEdge([&](Node* p, std::uint32_t r) {
        forEachCell(p, [&](std::size_t c) { entries_[fill[c]++] = {p, p->next->x, p->next->y, r, kNone}; });
    });
    laterHeads_.assign(cells, kNone);
    // Each hole's bridge lists a few edges, long ones in many cells; room made once saves copies.
    later_.clear();
    later_.reserve(entries_.size() + 8 * rings.size());
    joined_.assign(rings.size(), 0);
    joined_[0] = 1;
}

// The cells p's edge passes: in each row, the columns of the edge's part within the row (and a little
// more, so that rounding loses none).
template <typename N> template <typename F> void Earcut<N>::EdgeGrid::forEachCell(const Node* p, F f) const {
    const Node* q = p->next;
    const double yLow = std::min(p->y, q->y), yHigh = std::max(p->y, q->y);
    const int r0 = row(yLow), r1 = row(yHigh);
    for (int r = r0; r <= r1; ++r) {
        double x0 = std::min(p->x, q->x), x1 = std::max(p->x, q->x);
        if (r0 != r1 && invHeight_ > 0) {
            // The edge's x at the row's lower and upper bounds, widened by half a row each way.
            const double y0 = std::max(yLow, minY_ + (r - 0.5) / invHeight_);
            const double y1 = std::min(yHigh, minY_ + (r + 1.5) / invHeight_);
            const double slope = (q->x - p->x) / (q->y - p->y);
            const double xa = p->x + (y0 - p->y) * slope, xb = p->x + (y1 - p->y) * slope;
            x0 = std::max(x0, std::min(xa, xb));
            x1 = std::min(x1, std::max(xa, xb));
        }
        const double margin = (x1 - x0) * 1e-9 + (std::fabs(x0) + std::fabs(x1)) * 1e-15 +
                              (invWidth_ > 0 ? 1e-6 / invWidth_ : 0.0);
        const int c0 = column(x0 - margin), c1 = column(x1 + margin);
        for (int c = c0; c <= c1; ++c) {
            f(static_cast<std::size_t>(r) * columns_ + c);
        }
    }
}

// The bits of a byte spread out to the even bits of 16.
inline constexpr std::array<std::uint16_t, 256> kSpreadBits = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            table[v] = static_cast<std::uint16_t>(table[v] | (((v >> bit) & 1u) << (2 * bit)));
        }
    }
    return table;
}();

// The key of the grid cell holding (x, y).
template <typename N> std::uint32_t Earcut<N>::zOrder(double x, double y) const {
    auto cell = [this](double offset) {
        const double f = offset * invSize_;
        return f > 0 ? (f < 32767.0 ? static_cast<std::uint32_t>(f) : 32767u) : 0u;
    };
    auto spread = [](std::uint32_t v) {
        return static_cast<std::uint32_t>(kSpreadBits[v & 0xFFu]) |
               (static_cast<std::uint32_t>(kSpreadBits[v >> 8]) << 16);
    };
    return spread(cell(x - minX_)) | (spread(cell(y - minY_)) << 1);
}

// Links the nodes of the ring in z-order, so that ear tests look only at nearby points.
template <typename N> void Earcut<N>::indexCurve(Node* start) {
    std::vector<ZEntry> order;
    order.reserve(nodes_.size() + 2 * ringEnds_.size());
    Node* p = start;
    do {
        p->z = zOrder(p->x, p->y);
        order.push_back({p->z, p});
        p = p->next;
    } while (p != start);
    sortByZ(order);
    Node* prev = nullptr;
    for (const ZEntry& entry : order) {
        entry.node->prevZ = prev;
        entry.node->nextZ = nullptr;
        if (prev) {
            prev->nextZ = entry.node;
        }
        prev = entry.node;
    }
    zLinked_ = true;
}

// Least significant digit first radix sort on the 30-bit keys; wider digits pay off on more keys.
template <typename N> void Earcut<N>::sortByZ(std::vector<ZEntry>& entries) {
    const unsigned digitBits = entries.size() < 2048 ? 8 : 10;
    const std::uint32_t digitMask = (1u << digitBits) - 1;
    std::vector<ZEntry> buffer(entries.size());
    std::vector<std::uint32_t> start(digitMask + 2);
    for (unsigned shift = 0; shift < 30; shift += digitBits) {
        std::fill(start.begin(), start.end(), 0u);
        for (const auto& e : entries) {
            ++start[((e.z >> shift) & digitMask) + 1];
        }
        for (std::size_t d = 1; d < start.size(); ++d) {
            start[d] += start[d - 1];
        }
        for (const auto& e : entries) {
            buffer[start[(e.z >> shift) & digitMask]++] = e;
        }
        entries.swap(buffer);
    }
}

// Works through a stack of rings to clip, so that splitting never deepens the call stack.
template <typename N> void Earcut<N>::triangulate(Node* start) {
    if (start) {
        jobs_.push_back({start, 0});
    }
    while (!jobs_.empty()) {
        const Job job = jobs_.back();
        jobs_.pop_back();
        clipEars(job.start, job.pass);
    }
}

// Clips ears in rounds. A round looks at the corners that may have become ears since the last one: those
// whose neighbours were clipped and those that were convex but blocked. Known reflex corners (collinear
// ones among them) wait until a neighbour changes, so long straight runs are not walked again and again.
template <typename N> void Earcut<N>::clipEars(Node* start, int pass) {
    if (!start) {
        return;
    }
    round_.clear();
    later_.clear();
    Node* p = start;
    do {
        round_.push_back(p);
        p = p->next;
    } while (p != start);
    std::size_t size = round_.size();
    later_.reserve(size);
    Node* live = start;
    // Ear tests that look at many points for each corner (combs, stars, thin strips) hand the whole
    // work over to the sweep, which takes O(n log n).
    const std::size_t workBudget =
        pass == 0 && jobs_.empty() && size >= kSweepPoints
            ? earWork_ + static_cast<std::size_t>(kSweepWork * size * std::log2(static_cast<double>(size)))
            : std::numeric_limits<std::size_t>::max();
    auto defer = [this](Node* n) {
        if (!n->deferred) {
            n->deferred = true;
            later_.push_back(n);
        }
    };
    bool clipped = true;
    while (size > 2 && clipped) {
        clipped = false;
        for (Node* ear : round_) {
            if (size <= 2) {
                break;
            }
            if (ear->deferred || ear->prev->next != ear) {
                continue; // waits for the next round, or clipped
            }
            Node* prev = ear->prev;
            Node* next = ear->next;
            if (!ear->reflex && orient(prev, ear, next) <= 0) {
                ear->reflex = true;
            }
            if (ear->reflex) {
                continue;
            }
            const bool isAnEar = hashing_ ? isEarHashed(ear) : isEar(ear);
            if (earWork_ > workBudget && !sweepTried_) {
                sweepTried_ = true;
                if (sweep({live})) {
                    return;
                }
            }
            if (isAnEar) {
                clipEar(ear, size == 3);
                --size;
                clipped = true;
                live = next;
                // The next corner waits for the next round: going on further gives fewer thin triangles.
                defer(prev);
                defer(next);
            } else {
                defer(ear);
            }
        }
        round_.swap(later_);
        later_.clear();
        for (Node* n : round_) {
            n->deferred = false;
        }
    }
    if (size <= 2) {
        return;
    }
    // A whole round without an ear: tidy the ring, then cure it, then cut it in two.
    if (pass == 0) {
        jobs_.push_back({filterLoop(live), 1});
    } else if (pass == 1) {
        jobs_.push_back({cureLocalIntersections(filterLoop(live)), 2});
    } else {
        splitAtDiagonal(live);
    }
}

template <typename N> bool Earcut<N>::isEar(const Node* ear) const {
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    const double x0 = std::min(a->x, std::min(b->x, c->x)), x1 = std::max(a->x, std::max(b->x, c->x));
    const double y0 = std::min(a->y, std::min(b->y, c->y)), y1 = std::max(a->y, std::max(b->y, c->y));
    std::size_t seen = 0;
    for (const Node* p = c->next; p != a; p = p->next, ++seen) {
        if (p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && inEarTriangle(a, b, c, p) &&
            blocksEar(p, a, b, c)) {
            earWork_ += seen;
            return false;
        }
    }
    earWork_ += seen;
    return true;
}

template <typename N> bool Earcut<N>::isEarHashed(const Node* ear) const {
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    const double x0 = std::min(a->x, std::min(b->x, c->x)), x1 = std::max(a->x, std::max(b->x, c->x));
    const double y0 = std::min(a->y, std::min(b->y, c->y)), y1 = std::max(a->y, std::max(b->y, c->y));
    // The keys of the box corners follow from the vertices' keys, as the x and y bits of a key order as
    // x and y do.
    const std::uint32_t minZ = std::min({a->z & kXBits, b->z & kXBits, c->z & kXBits}) |
                               std::min({a->z & kYBits, b->z & kYBits, c->z & kYBits});
    const std::uint32_t maxZ = std::max({a->z & kXBits, b->z & kXBits, c->z & kXBits}) |
                               std::max({a->z & kYBits, b->z & kYBits, c->z & kYBits});
    std::size_t seen = 0;
    auto blocks = [&](const Node* p) {
        ++seen;
        return p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && p != a && p != b && p != c &&
               inEarTriangle(a, b, c, p) && blocksEar(p, a, b, c);
    };
    // All nodes with keys in [lo, hi], walking out from start, which lies in that range.
    auto blocked = [&](const Node* start, std::uint32_t lo, std::uint32_t hi) {
        for (const Node* p = start->prevZ; p && p->z >= lo; p = p->prevZ) {
            if (blocks(p)) {
                return true;
            }
        }
        for (const Node* p = start->nextZ; p && p->z <= hi; p = p->nextZ) {
            if (blocks(p)) {
                return true;
            }
        }
        return false;
    };
    // The keys between the box's corners cover much outside the box where it straddles the halves of
    // the grid at their highest differing bit. There the box is cut in two; the vertices lie on both
    // sides, so each part is walked from one of them.
    const std::uint32_t top = highestBit(minZ ^ maxZ);
    bool clear;
    if (top == 0) {
        clear = !blocked(b, minZ, maxZ);
    } else {
        const Node* lower = (a->z & top) ? ((b->z & top) ? c : b) : a;
        const Node* upper = (a->z & top) ? a : ((b->z & top) ? b : c);
        clear =
            !blocked(lower, minZ, lowerHalfMax(maxZ, top)) && !blocked(upper, upperHalfMin(minZ, top), maxZ);
    }
    earWork_ += seen;
    return clear;
}

// p lies in the closed ear triangle (a, b, c). Other nodes at a or c cannot reach into the triangle
// without crossing one of its polygon edges; one at b only matters when its corner overlaps the ear's;
// any other point blocks the ear unless it is a convex corner.
template <typename N> bool Earcut<N>::blocksEar(const Node* p, const Node* a, const Node* b, const Node* c) {
    if (equals(p, a) || equals(p, c)) {
        return false;
    }
    if (equals(p, b)) {
        auto inEarAngle = [&](const Node* d) { return orient(b, c, d) > 0 && orient(a, b, d) > 0; };
        // A ring that comes back to b along both ear edges, from c and out to a, encloses as much on
        // the ear's side of b as on the other: the ear lies inside only if the whole of b's
        // surroundings does, which cannot be told here (a spike left bare gives exactly this).
        auto onRay = [&](const Node* d, const Node* end) {
            return orient(b, end, d) == 0 &&
                   (d->x - b->x) * (end->x - b->x) + (d->y - b->y) * (end->y - b->y) > 0;
        };
        return inEarAngle(p->next) || inEarAngle(p->prev) || (onRay(p->next, a) && onRay(p->prev, c)) ||
               locallyInside(p, (a->x + c->x) / 2, (a->y + c->y) / 2);
    }
    return orient(p->prev, p, p->next) <= 0;
}

// Clips the small loops where two edges a -> p and p.next -> b cross.
template <typename N> typename Earcut<N>::Node* Earcut<N>::cureLocalIntersections(Node* start) {
    if (!start) {
        return nullptr;
    }
    Node* p = start;
    do {
        if (p->next == p->prev) {
            break;
        }
        Node* a = p->prev;
        Node* b = p->next->next;
        if (!equals(a, b) && intersects(a, p, p->next, b) && locallyInside(a, b) && locallyInside(b, a)) {
            const double o = orient(a, p, b);
            if (o > 0) {
                emit(a, p, b);
            } else if (o < 0) {
                emit(a, b, p);
            }
            dropOnEdge(a); // the points along the crossing edges are given up
            removeNode(p->next);
            removeNode(p);
            p = start = b;
        }
        p = p->next;
    } while (p != start);
    return filterLoop(p);
}

// Cuts the ring along the first valid diagonal and clips both parts.
template <typename N> void Earcut<N>::splitAtDiagonal(Node* start) {
    Node* a = start;
    do {
        for (Node* b = a->next->next; b != a->prev; b = b->next) {
            if (a->i != b->i && isValidDiagonal(a, b)) {
                Node* c = split(a, b);
                jobs_.push_back({filterLocal(a), 0});
                jobs_.push_back({filterLocal(c), 0});
                return;
            }
        }
        a = a->next;
    } while (a != start);
}

template <typename N> bool Earcut<N>::isValidDiagonal(const Node* a, const Node* b) const {
    if (a->next->i == b->i || a->prev->i == b->i) {
        return false;
    }
    if (equals(a, b)) {
        // The ring touches itself here; it can be cut where both corners are reflex.
        return orient(a->prev, a, a->next) < 0 && orient(b->prev, b, b->next) < 0 && !intersectsPolygon(a, b);
    }
    if (!locallyInside(a, b) || !locallyInside(b, a)) {
        return false;
    }
    if (orient(a->prev, a, b->prev) == 0 && orient(a, b->prev, b) == 0) {
        return false; // the cut would run along the ring's own edges
    }
    return !intersectsPolygon(a, b) && middleInside(a, b);
}

template <typename N> bool Earcut<N>::intersectsPolygon(const Node* a, const Node* b) const {
    const Node* p = a;
    do {
        const Node* q = p->next;
        if (p->i != a->i && q->i != a->i && p->i != b->i && q->i != b->i && intersects(p, q, a, b)) {
            return true;
        }
        p = q;
    } while (p != a);
    return false;
}

template <typename N> bool Earcut<N>::middleInside(const Node* a, const Node* b) {
    const double px = (a->x + b->x) / 2, py = (a->y + b->y) / 2;
    bool inside = false;
    const Node* p = a;
    do {
        const Node* q = p->next;
        if ((p->y > py) != (q->y > py) && q->y != p->y &&
            px < (q->x - p->x) * (py - p->y) / (q->y - p->y) + p->x) {
            inside = !inside;
        }
        p = q;
    } while (p != a);
    return inside;
}

// Takes the removable nodes out of the whole ring in linear time: after a removal only the neighbours
// need a new look. Returns a remaining node (the ring may be left with fewer than three).
template <typename N>
template <typename Removable>
typename Earcut<N>::Node* Earcut<N>::filterRing(Node* start, Removable removable) {
    if (!start) {
        return nullptr;
    }
    std::size_t size = 1;
    for (const Node* p = start->next; p != start; p = p->next) {
        ++size;
    }
    Node* p = start;
    std::size_t clean = 0; // consecutive good nodes just before p
    while (size > 2 && clean < size) {
        if (removable(p)) {
            Node* prev = p->prev;
            const bool wrapped = clean + 1 == size;
            takeOut(p);
            --size;
            clean = wrapped ? clean - 2 : (clean > 0 ? clean - 1 : 0);
            p = prev;
        } else {
            ++clean;
            p = p->next;
        }
    }
    return p;
}

template <typename N> void Earcut<N>::takeOut(Node* p) {
    Node* prev = p->prev;
    if (equals(p, p->next) || equals(p, prev)) {
        moveOnEdge(prev, p); // the edge that goes has no length
    } else if (straight(p)) {
        keepOnEdge(prev, p->i);
        moveOnEdge(prev, p);
    } else {
        dropOnEdge(prev); // the ring turns back here: prev's new edge need not pass its points
    }
    removeNode(p);
}

template <typename N> void Earcut<N>::keepOnEdge(Node* to, std::uint32_t point) {
    const auto entry = static_cast<std::uint32_t>(onEdge_.size());
    onEdge_.push_back({point, kNone});
    if (to->onEdgeLast == kNone) {
        to->onEdgeFirst = entry;
    } else {
        onEdge_[to->onEdgeLast].next = entry;
    }
    to->onEdgeLast = entry;
}

template <typename N> void Earcut<N>::moveOnEdge(Node* to, Node* from) {
    if (from->onEdgeFirst == kNone) {
        return;
    }
    if (to->onEdgeLast == kNone) {
        to->onEdgeFirst = from->onEdgeFirst;
    } else {
        onEdge_[to->onEdgeLast].next = from->onEdgeFirst;
    }
    to->onEdgeLast = from->onEdgeLast;
    dropOnEdge(from);
}

// Fans out from c over the points on a -> b; the first part keeps the edge c -> a and the last b -> c,
// and so on for them, from the point next to each.
template <typename N>
void Earcut<N>::emitFan(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t ab, std::uint32_t bc,
                        std::uint32_t ca) {
    if (ab == kNone) {
        if (bc != kNone) {
            emitFan(b, c, a, bc, ca, kNone);
        } else if (ca != kNone) {
            emitFan(c, a, b, ca, kNone, kNone);
        } else {
            emitIndices(a, b, c);
        }
        return;
    }
    std::uint32_t from = a;
    for (std::uint32_t e = ab; e != kNone; e = onEdge_[e].next) {
        const std::uint32_t to = onEdge_[e].point;
        if (from == a) {
            emitFan(c, from, to, ca, kNone, kNone);
        } else {
            emitIndices(from, to, c);
        }
        from = to;
    }
    emitFan(b, c, from, bc, kNone, kNone);
}

// Removes repeated and collinear points around p after a local change.
template <typename N> typename Earcut<N>::Node* Earcut<N>::filterLocal(Node* p) {
    while (p->next != p->prev) {
        if (removable(p)) {
            Node* prev = p->prev;
            takeOut(p);
            p = prev;
        } else if (removable(p->next)) {
            takeOut(p->next);
        } else {
            break;
        }
    }
    return p;
}

template <typename N> bool Earcut<N>::onSegment(const Node* p, const Node* q, const Node* r) {
    return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) && q->y <= std::max(p->y, r->y) &&
           q->y >= std::min(p->y, r->y);
}

template <typename N>
bool Earcut<N>::intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2) {
    const int o1 = sign(orient(p1, q1, p2));
    const int o2 = sign(orient(p1, q1, q2));
    const int o3 = sign(orient(p2, q2, p1));
    const int o4 = sign(orient(p2, q2, q1));
    if (o1 != o2 && o3 != o4) {
        return true;
    }
    return (o1 == 0 && onSegment(p1, p2, q1)) || (o2 == 0 && onSegment(p1, q2, q1)) ||
           (o3 == 0 && onSegment(p2, p1, q2)) || (o4 == 0 && onSegment(p2, q1, q2));
}

// Whether the point b lies in the inside angle of the ring at a.
template <typename N> bool Earcut<N>::locallyInside(const Node* a, double bx, double by) {
    const double leftOfOut = orient(a->x, a->y, a->next->x, a->next->y, bx, by);
    const double leftOfIn = orient(a->prev->x, a->prev->y, a->x, a->y, bx, by);
    const double turn = orient(a->prev, a, a->next);
    if (turn == 0 && spikeSide(a) > 0) {
        // All around the tip of a spike into the ring is inside, but the spike itself.
        return leftOfIn != 0 || (bx - a->x) * (a->prev->x - a->x) + (by - a->y) * (a->prev->y - a->y) <= 0;
    }
    return turn >= 0 ? leftOfOut >= 0 && leftOfIn >= 0 : leftOfOut > 0 || leftOfIn > 0;
}

// Whether the ring turns straight back at a, with points along the way or none, to one base: 1 when it
// left the base into its own inside (the tip of a cut), -1 when out of it (a bare spike), 0 when a is
// no such tip or the base's corner is not known.
template <typename N> int Earcut<N>::spikeSide(const Node* a) {
    const Node* in = a->prev;
    const Node* out = a->next;
    if (equals(in, a) || equals(out, a) || orient(in, a, out) != 0 ||
        (in->x - a->x) * (out->x - a->x) + (in->y - a->y) * (out->y - a->y) <= 0) {
        return 0;
    }
    // Further along the spike: on its line, farther from the tip.
    auto along = [a](const Node* p, const Node* q) {
        return orient(a, p, q) == 0 && (q->x - p->x) * (p->x - a->x) + (q->y - p->y) * (p->y - a->y) >= 0;
    };
    while (in->prev != out && along(in, in->prev)) {
        in = in->prev;
    }
    while (out->next != in && along(out, out->next)) {
        out = out->next;
    }
    if (!equals(in, out)) {
        return 0;
    }
    return strictlyInCorner(in->prev, in, out->next, a->x, a->y)   ? 1
           : strictlyInCorner(out->next, in, in->prev, a->x, a->y) ? -1
                                                                   : 0;
}

// Whether (px, py) lies strictly inside the angle left of the path u -> v -> w; false where u or w
// coincides with v or both leave v the same way, as there the angle is not known.
template <typename N>
bool Earcut<N>::strictlyInCorner(const Node* u, const Node* v, const Node* w, double px, double py) {
    if (equals(u, v) || equals(w, v)) {
        return false;
    }
    const double turn = orient(u, v, w);
    const double leftOfOut = orient(v->x, v->y, w->x, w->y, px, py);
    const double leftOfIn = orient(u->x, u->y, v->x, v->y, px, py);
    if (turn == 0 && (u->x - v->x) * (w->x - v->x) + (u->y - v->y) * (w->y - v->y) > 0) {
        return false;
    }
    return turn >= 0 ? leftOfOut > 0 && leftOfIn > 0 : leftOfOut > 0 || leftOfIn > 0;
}

template <typename N>
bool Earcut<N>::inTriangleClosed(double ax, double ay, double bx, double by, double cx, double cy, double px,
                                 double py) {
    const double d1 = orient(ax, ay, bx, by, px, py);
    const double d2 = orient(bx, by, cx, cy, px, py);
    const double d3 = orient(cx, cy, ax, ay, px, py);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

} // namespace detail

namespace detail {

// One triangulator kept from call to call, so that its working memory is allocated once; a call that
// finds none (another thread has it) makes its own. No thread-local storage: a module holding that
// could not be unloaded.
template <typename N> class SpareEarcut {
public:
    static SpareEarcut& instance() {
        static SpareEarcut spare;
        return spare;
    }
    ~SpareEarcut() { delete kept_.exchange(nullptr); }
    std::unique_ptr<Earcut<N>> take() {
        Earcut<N>* kept = kept_.exchange(nullptr, std::memory_order_acq_rel);
        return std::unique_ptr<Earcut<N>>(kept ? kept : new Earcut<N>());
    }
    // Keeps the triangulator unless a large polygon's memory is in it: beside such a polygon's own time,
    // allocating that memory costs little.
    void give(std::unique_ptr<Earcut<N>> triangulator) {
        constexpr std::size_t kPointsKept = 16384;
        if (triangulator->pointsHeld() <= kPointsKept) {
            delete kept_.exchange(triangulator.release(), std::memory_order_acq_rel);
        }
    }

private:
    SpareEarcut() = default;
    std::atomic<Earcut<N>*> kept_{nullptr};
};

} // namespace detail

template <typename N = std::uint32_t, typename Polygon> std::vector<N> earcut(const Polygon& polygon) {
    static_assert(std::is_integral<N>::value, "indices are integers");
    detail::SpareEarcut<N>& spare = detail::SpareEarcut<N>::instance();
    std::unique_ptr<detail::Earcut<N>> triangulator = spare.take();
    (*triangulator)(polygon);
    std::vector<N> indices = std::move(triangulator->indices);
    spare.give(std::move(triangulator));
    return indices;
}

} // namespace mapbox

#include "earcut_sweep.hpp"
