#pragma once

// The sweep path of mapbox::detail::Earcut (included by earcut.hpp): a sweep from top to bottom cuts the
// rings into pieces monotone in y, each then clipped in linear time. Points are ordered by y downwards,
// then by x, which breaks ties as a slight turn of the plane would.

#include "earcut.hpp"

#include <cstring>

namespace mapbox {
namespace detail {

template <typename N> bool Earcut<N>::sweep(const std::vector<Node*>& rings) {
    sortForSweep(rings);
    if (!findDiagonals()) {
        return false;
    }
    // Rings handed over from ear clipping leave the z-order and the rounds.
    for (const auto& entry : sweepOrder_) {
        Node* p = entry.second;
        p->z = 0;
        p->prevZ = p->nextZ = nullptr;
        p->reflex = p->deferred = false;
    }
    hashing_ = zLinked_ = false;
    swept_ = true;
    cutAlongDiagonals();
    // Each piece once, found from its points in sweep order; z marks the nodes of pieces clipped.
    for (const auto& entry : sweepOrder_) {
        for (Node* p = entry.second; p; p = p->nextZ) {
            if (p->z == 0) {
                clipMonotone(p);
            }
        }
    }
    for (const auto& entry : sweepOrder_) {
        for (Node* p = entry.second; p;) {
            Node* copy = p->nextZ;
            p->nextZ = nullptr;
            p = copy;
        }
    }
    return true;
}

// Keys order doubles downwards; a radix sort on them (a comparison sort on few), then x upwards among
// equal y.
template <typename N> void Earcut<N>::sortForSweep(const std::vector<Node*>& rings) {
    sweepOrder_.clear();
    for (Node* start : rings) {
        if (start) {
            Node* p = start;
            do {
                const double y = p->y + 0.0; // no -0
                std::uint64_t bits;
                std::memcpy(&bits, &y, sizeof bits);
                bits = (bits >> 63) ? ~bits : bits | (1ull << 63);
                sweepOrder_.push_back({~bits, p});
                p = p->next;
            } while (p != start);
        }
    }
    if (sweepOrder_.size() < 1024) {
        std::sort(sweepOrder_.begin(), sweepOrder_.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && a.second->x < b.second->x);
        });
        return;
    }
    constexpr unsigned kDigitBits = 11;
    constexpr std::size_t kDigits = (64 + kDigitBits - 1) / kDigitBits;
    constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
    std::vector<std::uint32_t> counts(kDigits * kBuckets, 0);
    for (const auto& e : sweepOrder_) {
        for (std::size_t d = 0; d < kDigits; ++d) {
            ++counts[d * kBuckets + ((e.first >> (d * kDigitBits)) & (kBuckets - 1))];
        }
    }
    sweepBuffer_.resize(sweepOrder_.size());
    for (std::size_t d = 0; d < kDigits; ++d) {
        std::uint32_t* count = &counts[d * kBuckets];
        const unsigned shift = static_cast<unsigned>(d * kDigitBits);
        if (count[(sweepOrder_[0].first >> shift) & (kBuckets - 1)] == sweepOrder_.size()) {
            continue; // one digit for all
        }
        std::uint32_t sum = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            const std::uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (const auto& e : sweepOrder_) {
            sweepBuffer_[count[(e.first >> shift) & (kBuckets - 1)]++] = e;
        }
        sweepOrder_.swap(sweepBuffer_);
    }
    for (std::size_t k = 0; k < sweepOrder_.size();) {
        std::size_t end = k + 1;
        while (end < sweepOrder_.size() && sweepOrder_[end].first == sweepOrder_[k].first) {
            ++end;
        }
        if (end - k > 1) {
            std::sort(sweepOrder_.begin() + k, sweepOrder_.begin() + end,
                      [](const auto& a, const auto& b) { return a.second->x < b.second->x; });
        }
        k = end;
    }
}

// How many edges of the status lie strictly left of v. An edge of the status runs downwards (a left
// edge of an inside interval) at even places and upwards at odd ones.
template <typename N> std::size_t Earcut<N>::edgesLeftOf(const Node* v) const {
    std::size_t lo = 0, hi = status_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const Node* e = status_[mid].edge;
        const bool down = (mid & 1) == 0;
        const Node* upper = down ? e : e->next;
        const Node* lower = down ? e->next : e;
        if (orient(upper, lower, v) > 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// Whether the edges at left and left + 1 of the status meet (other than at a point they share as
// neighbours in a ring).
template <typename N> bool Earcut<N>::adjacentCross(std::size_t left) const {
    if (left + 1 >= status_.size() || left >= status_.size()) {
        return false;
    }
    const Node* a = status_[left].edge;
    const Node* b = status_[left + 1].edge;
    if (a->next == b || b->next == a) {
        return false; // their corner is not a spike: its turn was checked
    }
    return intersects(a, a->next, b, b->next);
}

// The sweep: each point's kind follows from its neighbours and its turn; each interval inside keeps
// a helper, the lowest point seen in it, to which later points below may need a diagonal. Every check
// that the rings are clean is made here, before anything changes.
template <typename N> bool Earcut<N>::findDiagonals() {
    status_.clear();
    diagonals_.clear();
    for (std::size_t k = 1; k < sweepOrder_.size(); ++k) {
        if (equals(sweepOrder_[k - 1].second, sweepOrder_[k].second)) {
            return false; // rings touch
        }
    }
    auto insert = [this](std::size_t at, SweepEdge left, SweepEdge right) {
        status_.insert(status_.begin() + static_cast<std::ptrdiff_t>(at), {left, right});
        return !adjacentCross(at - (at > 0 ? 1 : 0)) && !adjacentCross(at + 1);
    };
    auto erase = [this](std::size_t at) {
        status_.erase(status_.begin() + static_cast<std::ptrdiff_t>(at),
                      status_.begin() + static_cast<std::ptrdiff_t>(at + 2));
        return at == 0 || !adjacentCross(at - 1);
    };
    auto helpMerge = [this](Node* v, SweepEdge& left) {
        if (left.helperMerges) {
            diagonals_.push_back({v, left.helper});
        }
    };
    for (const auto& entry : sweepOrder_) {
        Node* v = entry.second;
        Node* p = v->prev;
        Node* n = v->next;
        const bool prevBelow = above(v, p);
        const bool nextBelow = above(v, n);
        const std::size_t at = edgesLeftOf(v);
        const bool inside = (at & 1) != 0;
        const double turn = orient(p, v, n);
        if (prevBelow == nextBelow && turn == 0) {
            return false; // a spike
        }
        auto endsHere = [&](std::size_t k, const Node* e) {
            return k < status_.size() && status_[k].edge == e;
        };
        if (prevBelow && nextBelow) {
            if (at < status_.size() && orient(status_[at].edge, status_[at].edge->next, v) == 0) {
                return false; // on an edge
            }
            if (turn > 0) { // start: an interval opens
                if (inside || !insert(at, {v, v, false}, {p, nullptr, false})) {
                    return false;
                }
            } else { // split: an interval parts
                if (!inside) {
                    return false;
                }
                SweepEdge& left = status_[at - 1];
                diagonals_.push_back({v, left.helper});
                left.helper = v;
                left.helperMerges = false;
                if (!insert(at, {p, nullptr, false}, {v, v, false})) {
                    return false;
                }
            }
        } else if (!prevBelow && !nextBelow) {
            if (turn > 0) { // end: an interval closes
                if (inside || !endsHere(at, p) || !endsHere(at + 1, v)) {
                    return false;
                }
                helpMerge(v, status_[at]);
                if (!erase(at)) {
                    return false;
                }
            } else { // merge: two intervals join
                if (!inside || !endsHere(at, v) || !endsHere(at + 1, p)) {
                    return false;
                }
                helpMerge(v, status_[at + 1]);
                SweepEdge& left = status_[at - 1];
                helpMerge(v, left);
                left.helper = v;
                left.helperMerges = true;
                if (!erase(at)) {
                    return false;
                }
            }
        } else if (nextBelow) { // on a left edge: the inside lies to the right
            if (inside || !endsHere(at, p)) {
                return false;
            }
            helpMerge(v, status_[at]);
            status_[at] = {v, v, false};
            if ((at > 0 && adjacentCross(at - 1)) || adjacentCross(at)) {
                return false;
            }
        } else { // on a right edge
            if (!inside || !endsHere(at, v)) {
                return false;
            }
            SweepEdge& left = status_[at - 1];
            helpMerge(v, left);
            left.helper = v;
            left.helperMerges = false;
            status_[at].edge = p;
            if (adjacentCross(at - 1) || adjacentCross(at)) {
                return false;
            }
        }
    }
    return status_.empty();
}

// Of the nodes at a's point (a, and its copies chained by nextZ), the one whose corner holds b.
template <typename N> typename Earcut<N>::Node* Earcut<N>::cornerSeeing(Node* a, const Node* b) const {
    for (Node* p = a; p; p = p->nextZ) {
        if (locallyInside(p, b)) {
            return p;
        }
    }
    return a;
}

// The diagonals joined in; copies of a point are chained behind it by nextZ (no z-order here).
template <typename N> void Earcut<N>::cutAlongDiagonals() {
    for (const auto& [a, b] : diagonals_) {
        Node* from = cornerSeeing(a, b);
        Node* to = cornerSeeing(b, a);
        Node* toCopy = split(from, to);
        Node* fromCopy = toCopy->next;
        fromCopy->nextZ = a->nextZ;
        a->nextZ = fromCopy;
        toCopy->nextZ = b->nextZ;
        b->nextZ = toCopy;
    }
}

// Clips a piece monotone in y: its points come down its two chains in order; those seen wait on a
// stack until the corner below can take them. A piece that is not monotone goes to ear clipping.
template <typename N> void Earcut<N>::clipMonotone(Node* piece) {
    Node* top = piece;
    std::size_t size = 0;
    Node* p = piece;
    do {
        p->z = 1;
        if (above(p, top)) {
            top = p;
        }
        ++size;
        p = p->next;
    } while (p != piece);
    // Counter-clockwise, the left chain leaves the top by next, the right one by prev.
    Node* left = top->next;
    Node* right = top->prev;
    while (left != right && above(left, left->next)) {
        left = left->next;
    }
    while (right != left && above(right, right->prev)) {
        right = right->prev;
    }
    if (left != right) {
        jobs_.push_back({top, 0});
        return;
    }
    Node* bottom = left;
    stack_.clear();
    stack_.push_back(top);
    left = top->next;
    right = top->prev;
    bool topOnLeft = true; // of the stack's last point; the top counts as on both chains
    auto next = [&](bool& onLeft) {
        onLeft = left != bottom && (right == bottom || above(left, right));
        Node* u = onLeft ? left : right;
        if (onLeft) {
            left = left->next;
        } else {
            right = right->prev;
        }
        return u;
    };
    stack_.push_back(next(topOnLeft));
    while (size > 3) {
        bool onLeft = false;
        Node* u = next(onLeft);
        if (u == bottom) {
            // The bottom sees all that waits: clipped from the last one up.
            while (size > 3) {
                clipEar(stack_.back(), false);
                stack_.pop_back();
                --size;
            }
            break;
        }
        if (onLeft != topOnLeft) {
            // u sees every point waiting: each one's ear with u and the next, from the first.
            for (std::size_t k = 0; k + 1 < stack_.size(); ++k) {
                clipEar(stack_[k], false);
                --size;
            }
            Node* last = stack_.back();
            stack_.clear();
            stack_.push_back(last);
        } else {
            while (stack_.size() > 1 && orient(stack_.back()->prev, stack_.back(), stack_.back()->next) > 0) {
                clipEar(stack_.back(), false);
                stack_.pop_back();
                --size;
            }
        }
        stack_.push_back(u);
        topOnLeft = onLeft;
    }
    clipEar(bottom, true); // the bottom is never clipped before: it is one of the last three
}

} // namespace detail
} // namespace mapbox
