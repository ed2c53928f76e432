#pragma once
// The level list's down arrow, on "ChonBaiDown". A click plays the up arrow's
// NutXuong on the up arrow's source, steps the up arrow's Choose back (before
// level 1: the table's last) and makes the level selection take it.
#include "platform/scene/behaviour.h"

namespace quorest {
struct Image;
}

namespace quorest::game {

class ClickZo;
class NutUpChonBai;

class NutDownChonBai : public Behaviour {
public:
    ClickZo* CZZ = nullptr;       // the level selection on "TextTitle"
    NutUpChonBai* NUC = nullptr;  // the up arrow on "ChonBaiUp"
    Image* MuiTen = nullptr;      // this arrow's image

    void setUp() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    void pointerClick(const PointerEvent& e) override;
};

}  // namespace quorest::game
