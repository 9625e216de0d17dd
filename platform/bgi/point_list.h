// How many points the polygon calls accept from a caller's list.
#pragma once

#include <cstdint>

#include "heap/alloc.h"

namespace bgi::detail {

// As many (x, y) pairs as 16-bit coordinates fill in one 64 KB segment.
constexpr int kMostPolygonPoints = 0x10000 / 4;

// True when `count` points can lie behind `points`: no more than one segment holds, and no more
// than the far-heap block they are in (a list from elsewhere is trusted up to the segment).
inline bool point_list_fits(int count, const int* points) {
    if (count > kMostPolygonPoints) return false;
    const long room = heap::bytes_after(points);
    return room < 0 || int64_t{count} * 2 * int64_t{sizeof(int)} <= room;
}

}  // namespace bgi::detail
