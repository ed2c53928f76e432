#pragma once
// A trigger area: a box (size, offset) in its object's local units. Its world
// box follows the transform; a hidden object's box has no size.
#include "platform/base/math.h"
#include "platform/scene/part.h"

namespace quorest {

struct TriggerArea : Part {
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
};

struct Box {
    float minX, minY, maxX, maxY;
    bool overlaps(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
};

// World box of an area, in its space root's units.
Box worldBox(const TriggerArea& area);

}  // namespace quorest
