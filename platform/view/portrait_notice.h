#pragma once
// The notice a screen held upright shows over the game: the game is played
// sideways. It covers the window (presses do not reach the game) until the
// window is wider than tall again.
#include <vector>

#include "platform/view/draw_list.h"
#include "platform/view/parts.h"

namespace quorest {

class PortraitNotice {
public:
    static constexpr const char* kText = "turn your device sideways";

    // Appends the notice's overlay items for a window of w x h pixels, when it is upright.
    void overlay(int w, int h, std::vector<DrawItem>& out) const;

private:
    mutable Label label_;  // sized for the window drawn
};

}  // namespace quorest
