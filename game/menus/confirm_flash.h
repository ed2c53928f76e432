#pragma once
// The confirm blink shared by the title word (ClickZo) and the start button
// (BatDauChoi). One call per fixed step: in colour 0 the counter climbs 20 a
// step and at 100 the colour changes to 1 (purple); in the same step, in
// colour 1, it climbs again and at 100 changes back to 0 (white). The first
// change comes 6 steps after the start, purple lasts 5 steps and white 6; the
// twentieth change (back to white) comes on the 110th step.
namespace quorest::game {

constexpr int kFlashChanges = 20;

template <class ToPurple, class ToWhite>
void confirmFlashStep(int& Delay, int& gdoan, int& SoLan, ToPurple toPurple, ToWhite toWhite) {
    if (gdoan == 0) {
        if (Delay < 100) {
            Delay += 20;
        } else {
            SoLan += 1;
            Delay = 0;
            gdoan = 1;
            toPurple();
        }
    }
    if (gdoan == 1) {
        if (Delay < 100) {
            Delay += 20;
        } else {
            SoLan += 1;
            Delay = 0;
            gdoan = 0;
            toWhite();
        }
    }
}

}  // namespace quorest::game
