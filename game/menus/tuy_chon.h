#pragma once
// The options button "TextCaiDat" and the owner of the options panel's values.
// Set-up reads the three volumes and the button layout from the store, sets
// the sliders to them and hides the panel "CV_TuyChon". On every fixed step
// the music slider drives the menu music's volume and the effects slider the
// button sounds' volume, so the player hears a change at once. A click shows
// the panel when it is hidden. Nothing is stored here: the exit button does it.
#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioSource;
struct Slider;
}  // namespace quorest

namespace quorest::game {

class TuyChon : public Behaviour {
public:
    SceneObject* CV_TC = nullptr;  // the panel "CV_TuyChon"; hidden at scale zero
    AudioSource* aduo = nullptr;   // menu music on "Bg_image"
    AudioSource* aduo2 = nullptr;  // button sounds on "ChonBaiUp"
    AudioSource* aduo3 = nullptr;  // difficulty-arrow sound on "DoKho_Arrow_L"
    float Vol_1 = 0;               // music volume 0..1, as last read from its slider
    float Vol_2 = 0;               // effects volume 0..1
    float Vol_3 = 0;               // voice volume 0..1
    int DangBanPhim = 0;           // the chosen button layout, 1..4
    Slider* Volume_1 = nullptr;    // "Slider_vol_1" .. "Slider_vol_3"
    Slider* Volume_2 = nullptr;
    Slider* Volume_3 = nullptr;
    SceneObject* OPT = nullptr;  // "BackMenu", the panel's backing

    void setUp() override;
    void fixedStep() override;
    void pointerClick(const PointerEvent& e) override;
};

}  // namespace quorest::game
