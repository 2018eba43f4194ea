// The broadphases: each appends to candidates_ the dense pairs (i, j) of enabled bodies whose
// bounds overlap, every such pair exactly once. Step() then applies the same filters and the
// same exact test to every candidate, so the broadphases cannot differ in the events they give.
//
// [SECTION] Shared
// [SECTION] Grid
// [SECTION] All pairs
#include <algorithm>
#include <cmath>

#include "platform/physics/internal.h"
#include "platform/physics/physics.h"

namespace offramp::physics {

using detail::BoundsOverlap;
using detail::PairKey;

// [SECTION] Shared

namespace {

// How the enabled bodies spread: variance of their centres and mean extent of their bounds
// along each axis.
struct Spread {
    int count = 0;
    double variance[3] = {0, 0, 0};
    double meanExtent[3] = {0, 0, 0};
};

template <class HotList>
Spread MeasureSpread(const HotList& hot) {
    Spread s;
    double sum[3] = {0, 0, 0}, sumSq[3] = {0, 0, 0};
    for (const auto& h : hot) {
        if (!h.enabled) continue;
        ++s.count;
        for (int k = 0; k < 3; ++k) {
            double c = 0.5 * (static_cast<double>(h.lo[k]) + h.hi[k]);
            sum[k] += c;
            sumSq[k] += c * c;
            s.meanExtent[k] += static_cast<double>(h.hi[k]) - h.lo[k];
        }
    }
    for (int k = 0; k < 3 && s.count > 0; ++k) {
        s.variance[k] = sumSq[k] - sum[k] * sum[k] / s.count;
        s.meanExtent[k] /= s.count;
    }
    return s;
}

// [SECTION] Grid

// A body is "small" and goes in the grid when its extent on both grid axes is at most this
// many times the mean extent; larger ones look up the cells under them instead.
constexpr float kSmallFactor = 2.0f;
// The grid has at most this many cells per enabled body (plus a few): a sparse board gets
// larger cells rather than a long walk over empty ones.
constexpr size_t kCellsPerBody = 4;

// The cell holding coordinate x, clamped to [0, count - 1]. Written so that NaN and infinite
// coordinates (a broken transform) land in an edge cell instead of overflowing the cast.
uint32_t CellOf(float x, float origin, float invCell, uint32_t count) {
    float f = (x - origin) * invCell;
    if (!(f > 0)) return 0;
    if (!(f < static_cast<float>(count - 1))) return count - 1;
    return static_cast<uint32_t>(f);
}

}  // namespace

// A uniform grid over the two axes along which the bodies spread most (x and z on a board),
// rebuilt every step by a counting sort: no hashing, and no allocation once the buffers have
// grown. The cell size is the largest extent of the small bodies, so two small bodies whose
// bounds overlap have lower corners in the same or adjacent cells: each body is put in the
// cell of its lower corner only, and each cell is paired with itself and four of its eight
// neighbours (right; and the three above), which meets every adjacent pair of cells once.
void World::FindCandidatesGrid() {
    gridLarge_.clear();
    gridSmall_.clear();
    Spread spread = MeasureSpread(hot_);
    if (spread.count < 2) return;

    int drop = 0;  // the axis of least spread (y on a flat board) is left to the bounds test
    for (int k = 1; k < 3; ++k) {
        if (spread.variance[k] < spread.variance[drop]) drop = k;
    }
    int u = (drop + 1) % 3, v = (drop + 2) % 3;
    float smallLimit =
        kSmallFactor * static_cast<float>(std::max(spread.meanExtent[u], spread.meanExtent[v]));

    // Classify, and find the grid's extent and cell size from the small bodies.
    size_t n = hot_.size();
    float minU = INFINITY, maxU = -INFINITY, minV = INFINITY, maxV = -INFINITY, cell = 0;
    for (size_t k = 0; k < n; ++k) {
        const Hot& h = hot_[k];
        if (!h.enabled) continue;
        float eu = h.hi[u] - h.lo[u], ev = h.hi[v] - h.lo[v];
        float e = eu > ev ? eu : ev;
        if (!(e <= smallLimit)) {  // NaN extents count as large: their bounds overlap nothing
            gridLarge_.push_back(static_cast<uint32_t>(k));
            continue;
        }
        gridSmall_.push_back({static_cast<uint32_t>(k), 0, 0});
        if (e > cell) cell = e;
        float lu = h.lo[u], lv = h.lo[v];
        if (lu < minU) minU = lu;
        if (lu > maxU) maxU = lu;
        if (lv < minV) minV = lv;
        if (lv > maxV) maxV = lv;
    }

    uint32_t small = static_cast<uint32_t>(gridSmall_.size());
    gridEntries_.resize(small);
    if (small > 0) {
        // A little over the largest extent, so that rounding in the cell index never puts two
        // overlapping bodies two cells apart.
        cell *= 1.001f;
        if (!(cell > 0)) cell = 1.0f;  // points only: any size works
        // Cap the cell count near kCellsPerBody per body by growing the cells.
        double spanU = static_cast<double>(maxU) - minU, spanV = static_cast<double>(maxV) - minV;
        double cap = static_cast<double>(kCellsPerBody * small + 16);
        double want = (spanU / cell + 1) * (spanV / cell + 1);
        if (!(want <= cap)) {
            double grow = std::sqrt(want / cap);
            cell = static_cast<float>(cell * (std::isfinite(grow) ? grow : 1e30));
            if (spanU / cell + 1 > cap) cell = static_cast<float>(spanU / (cap - 1));
            if (spanV / cell + 1 > cap) cell = static_cast<float>(spanV / (cap - 1));
        }
        float inv = 1.0f / cell;
        uint32_t capCells = static_cast<uint32_t>(cap);
        uint32_t nu = CellOf(maxU, minU, inv, capCells) + 1;
        uint32_t nv = CellOf(maxV, minV, inv, capCells) + 1;
        size_t cells = static_cast<size_t>(nu) * nv;

        // Counting sort: count per cell, turn counts into run ends, then fill each run from
        // its end so that gridStart_[c] finishes as the start of cell c.
        gridStart_.assign(cells + 1, 0);
        for (SmallBody& b : gridSmall_) {
            const Hot& h = hot_[b.dense];
            b.cu = CellOf(h.lo[u], minU, inv, nu);
            b.cv = CellOf(h.lo[v], minV, inv, nv);
            ++gridStart_[b.cv * nu + b.cu];
        }
        uint32_t running = 0;
        for (size_t c = 0; c < cells; ++c) running = gridStart_[c] += running;
        gridStart_[cells] = running;
        for (uint32_t x = small; x-- > 0;) {
            const SmallBody& b = gridSmall_[x];
            const Hot& h = hot_[b.dense];
            gridEntries_[--gridStart_[b.cv * nu + b.cu]] = {h.lo, h.hi, b.dense, b.cu, b.cv};
        }

        // Each entry against the rest of its cell and its right neighbour (one run), and the
        // three cells above (another run), clamped at the row's ends. Walking the entries
        // rather than the cells skips the empty cells for free.
        const GridEntry* entries = gridEntries_.data();
        const uint32_t* start = gridStart_.data();
        for (uint32_t x = 0; x < small; ++x) {
            const GridEntry& a = entries[x];
            uint32_t c = a.cv * nu + a.cu;
            uint32_t sameEnd = start[a.cu + 1 < nu ? c + 2 : c + 1];
            for (uint32_t y = x + 1; y < sameEnd; ++y) {
                const GridEntry& b = entries[y];
                if (BoundsOverlap(a.lo, a.hi, b.lo, b.hi)) {
                    candidates_.push_back(PairKey(a.dense, b.dense));
                }
            }
            if (a.cv + 1 < nv) {
                uint32_t above = c + nu;
                uint32_t aboveEnd = start[(a.cu + 1 < nu ? above + 1 : above) + 1];
                for (uint32_t y = start[a.cu > 0 ? above - 1 : above]; y < aboveEnd; ++y) {
                    const GridEntry& b = entries[y];
                    if (BoundsOverlap(a.lo, a.hi, b.lo, b.hi)) {
                        candidates_.push_back(PairKey(a.dense, b.dense));
                    }
                }
            }
        }

        // A large body meets the small bodies whose lower corners lie in the cells under its
        // bounds, or one cell below or left of them: one run of entries per row.
        for (uint32_t l : gridLarge_) {
            const Hot& a = hot_[l];
            uint32_t u0 = CellOf(a.lo[u], minU, inv, nu), u1 = CellOf(a.hi[u], minU, inv, nu);
            uint32_t v0 = CellOf(a.lo[v], minV, inv, nv), v1 = CellOf(a.hi[v], minV, inv, nv);
            if (u0 > 0) --u0;
            if (v0 > 0) --v0;
            for (uint32_t row = v0; row <= v1; ++row) {
                uint32_t end = start[row * nu + u1 + 1];
                for (uint32_t y = start[row * nu + u0]; y < end; ++y) {
                    const GridEntry& b = entries[y];
                    if (BoundsOverlap(a.lo, a.hi, b.lo, b.hi)) {
                        candidates_.push_back(PairKey(l, b.dense));
                    }
                }
            }
        }
    }

    // Large bodies against each other.
    for (size_t x = 0; x < gridLarge_.size(); ++x) {
        const Hot& a = hot_[gridLarge_[x]];
        for (size_t y = x + 1; y < gridLarge_.size(); ++y) {
            const Hot& b = hot_[gridLarge_[y]];
            if (BoundsOverlap(a.lo, a.hi, b.lo, b.hi)) {
                candidates_.push_back(PairKey(gridLarge_[x], gridLarge_[y]));
            }
        }
    }
}

// [SECTION] All pairs

void World::FindCandidatesAllPairs() {
    uint32_t n = static_cast<uint32_t>(hot_.size());
    for (uint32_t i = 0; i < n; ++i) {
        const Hot& a = hot_[i];
        if (!a.enabled) continue;
        for (uint32_t j = i + 1; j < n; ++j) {
            const Hot& b = hot_[j];
            if (b.enabled && BoundsOverlap(a.lo, a.hi, b.lo, b.hi)) {
                candidates_.push_back(PairKey(i, j));
            }
        }
    }
}

}  // namespace offramp::physics
