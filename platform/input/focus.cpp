#include "platform/input/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorest {

namespace {

bool sameRow(const FocusTarget& a, const FocusTarget& b) {
    return std::fabs(a.cy - b.cy) <= 0.5f * std::min(std::fabs(a.h), std::fabs(b.h));
}

const FocusTarget* find(const std::vector<FocusTarget>& targets, const SceneObject* o) {
    if (!o) return nullptr;
    for (const FocusTarget& t : targets)
        if (t.object == o) return &t;
    return nullptr;
}

// The nearest target whose centre lies the given way from `from`: distance
// along the way, plus twice the distance across it, so a control straight
// ahead wins over a nearer one off to the side.
const FocusTarget* nearest(const std::vector<FocusTarget>& targets, const FocusTarget& from, FocusStep how) {
    const FocusTarget* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (const FocusTarget& t : targets) {
        if (t.object == from.object) continue;
        const float dx = t.cx - from.cx, dy = t.cy - from.cy;
        float along = 0, across = 0;
        switch (how) {
            case FocusStep::Up:
                along = -dy, across = dx;
                break;
            case FocusStep::Down:
                along = dy, across = dx;
                break;
            case FocusStep::Left:
                along = -dx, across = dy;
                break;
            case FocusStep::Right:
                along = dx, across = dy;
                break;
            default:
                return nullptr;
        }
        // Up and down leave the row; left and right stay near it.
        if (how == FocusStep::Up || how == FocusStep::Down) {
            if (along <= 0 || sameRow(t, from)) continue;
        } else if (along <= 0) {
            continue;
        }
        const float cost = along + 2 * std::fabs(across);
        if (cost < bestCost) bestCost = cost, best = &t;
    }
    return best;
}

}  // namespace

namespace {
const char* const kStepNames[] = {"next", "previous", "up", "down", "left", "right"};
}

const char* focusStepName(FocusStep s) { return kStepNames[static_cast<int>(s)]; }

bool focusStepFromName(const std::string& name, FocusStep& out) {
    for (int i = 0; i < 6; ++i)
        if (name == kStepNames[i]) {
            out = static_cast<FocusStep>(i);
            return true;
        }
    return false;
}

void orderByPlace(std::vector<FocusTarget>& targets) {
    std::stable_sort(targets.begin(), targets.end(),
                     [](const FocusTarget& a, const FocusTarget& b) { return a.cy < b.cy; });
    // Gather rows from the top, then sort each row from the left.
    std::size_t i = 0;
    while (i < targets.size()) {
        std::size_t j = i + 1;
        while (j < targets.size() && sameRow(targets[j], targets[i])) ++j;
        std::stable_sort(targets.begin() + static_cast<long>(i), targets.begin() + static_cast<long>(j),
                         [](const FocusTarget& a, const FocusTarget& b) { return a.cx < b.cx; });
        i = j;
    }
}

SceneObject* Focus::settle(const std::vector<FocusTarget>& targets, SceneObject* preferred) {
    if (find(targets, focused_)) return focused_;
    if (find(targets, preferred)) focused_ = preferred;
    else focused_ = targets.empty() ? nullptr : targets.front().object;
    return focused_;
}

SceneObject* Focus::step(FocusStep how, const std::vector<FocusTarget>& targets, SceneObject* preferred) {
    const bool wasShown = shown_;
    shown_ = true;
    const FocusTarget* from = find(targets, focused_);
    // The first key press shows where the focus stands; it moves from the next.
    if (!from || !wasShown) return settle(targets, preferred);
    const std::size_t n = targets.size();
    const std::size_t at = static_cast<std::size_t>(from - targets.data());
    switch (how) {
        case FocusStep::Next:
            focused_ = targets[(at + 1) % n].object;
            break;
        case FocusStep::Previous:
            focused_ = targets[(at + n - 1) % n].object;
            break;
        default:
            if (const FocusTarget* t = nearest(targets, *from, how)) focused_ = t->object;
    }
    return focused_;
}

}  // namespace quorest
