#pragma once
// The level list's up arrow, on "ChonBaiUp", and the owner of the selection:
// Choose (a level of the table) and the selection marker "ManChon", which
// lands on the chosen level's row in the fixed step after a change. A click
// plays NutLen on this arrow's audio source, advances Choose (after the last
// level: 1) and makes the level selection take it.
#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioClip;
struct AudioSource;
struct Image;
}  // namespace quorest

namespace quorest::game {

class ClickZo;

class NutUpChonBai : public Behaviour {
public:
    SceneObject* ThanhKeo = nullptr;      // the selection marker "ManChon"
    int Choose = 1;                       // the selected level, 1..3
    const AudioClip* NutLen = nullptr;    // up-arrow sound
    const AudioClip* NutXuong = nullptr;  // down-arrow sound (played by the down arrow)
    AudioSource* Nut_audi = nullptr;      // the audio source on "ChonBaiUp"
    ClickZo* CZZ = nullptr;               // the level selection on "TextTitle"
    Image* MuiTen = nullptr;              // this arrow's image
    float time = 0;                       // the marker's move parameter, 0..1

    void setUp() override;
    void fixedStep() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    void pointerClick(const PointerEvent& e) override;
};

}  // namespace quorest::game
