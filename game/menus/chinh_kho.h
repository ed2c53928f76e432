#pragma once
// The level selection's two difficulty arrows, beside the difficulty display.
// A click steps ClickZo.DoHard by the shared rule (game/menus/difficulty_step.h)
// at the selected level, plays the arrow sound AmThanh on the left arrow's
// source and refreshes the level selection (which stores "DoKho"). In level 1
// the sound plays on every click, whether or not the difficulty toggles.
#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioClip;
struct AudioSource;
}  // namespace quorest

namespace quorest::game {

class ClickZo;

class ChinhKhoL : public Behaviour {
public:
    ClickZo* CDK = nullptr;              // the level selection on "TextTitle"
    const AudioClip* AmThanh = nullptr;  // the sound of both arrows
    AudioSource* ALphim = nullptr;       // the audio source on "DoKho_Arrow_L"

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

class ChinhKhoR : public Behaviour {
public:
    ClickZo* CDK = nullptr;    // the level selection on "TextTitle"
    ChinhKhoL* CKL = nullptr;  // the left arrow on "DoKho_Arrow_L" (its clip and source)

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

}  // namespace quorest::game
