#pragma once
// The options panel's exit button "ThoatTuyChon": a click stores the three
// volumes and the button layout (in that order), saves, and hides the panel.
#include "platform/scene/behaviour.h"

namespace quorest {
struct Image;
}

namespace quorest::game {

class TuyChon;

class Exit_TuyChon : public Behaviour {
public:
    Image* Nut = nullptr;          // the button's face "ThoatTuyChon"
    SceneObject* CV_TC = nullptr;  // the panel "CV_TuyChon"
    TuyChon* tc = nullptr;         // the options values on "TextCaiDat"

    void setUp() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    void pointerClick(const PointerEvent& e) override;
};

}  // namespace quorest::game
