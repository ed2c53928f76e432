// Camera direction: the level's opening pan, or descent and pan, and turn
// following, in moves of 1/360 s of game time; the level's breathing zoom per
// fixed step.
#include <algorithm>

#include "game/state/battle_tables.h"
#include "game/battle/control_light.h"
#include "platform/time/game_time.h"
#include "platform/view/parts.h"

namespace quorest::game {

void ControlLight::placeCamera(float x, float y) { MainCamTF->localPosition = {x, y, -10}; }

// On the defeat screen the camera turns to the player as in any player's
// turn, but a narrow screen (4:3) would leave the fallen, grown figure
// mostly past the right edge: the camera then stops further right, just far
// enough to show it whole at the zoom's end.
float ControlLight::defeatCameraX() const {
    constexpr float kDefeatHalfHeight = 3.5f, kDefeatScale = 0.64f, kMargin = 0.1f;
    if (!PlayerTF || !Player_Sprite || !Player_Sprite->sprite || !MainCam) return camera.Cam_2.x;
    const float parentScale = PlayerTF->parent() ? PlayerTF->parent()->worldScale().x : 1.0f;
    const float halfWidth = Player_Sprite->sprite->width * kDefeatScale * parentScale * 0.5f;
    const float right = PlayerTF->worldPosition().x + halfWidth + kMargin;
    return std::max(camera.Cam_2.x, right - kDefeatHalfHeight * MainCam->aspect);
}

void ControlLight::cameraFrame() {
    // The camera's moves are those of one frame at the 360 frames a second
    // the set-up asks for, made once per 1/360 s of game time: at any frame
    // rate the camera travels as fast, and it rests while the game is paused.
    camera.moveTime += time().frameTaken();
    while (camera.moveTime + 1e-7 >= CameraMoves::kMoveTick) {
        camera.moveTime -= CameraMoves::kMoveTick;
        cameraMove();
    }
}

void ControlLight::cameraMove() {
    using Intro = LevelFacts::Intro;
    const LevelFacts* lv = levelFacts();
    // 1. Opening pan.
    if (lv && lv->intro == Intro::Pan && clock.Luot_Di == 0) {
        if (camera.From_CamX < camera.To_CamX) {
            camera.From_CamX += 0.2f;
            placeCamera(camera.From_CamX, camera.From_CamY);
        } else {
            camera.From_CamX = camera.To_CamX;
            placeCamera(camera.To_CamX, camera.To_CamY);
            if (lv->introTurn != 0) clock.Luot_Di = lv->introTurn;
        }
    }
    // 2. The camera x seen this frame.
    camera.Cam0.x = MainCamTF->localPosition.x;
    // 3. Descent, then pan; its end hands over to the intro's turn at once.
    if (clock.BatDauGame && lv && lv->intro == Intro::Descent && clock.Luot_Di == 0) {
        if (camera.From_CamY > camera.To_CamY) {
            camera.From_CamY -= 0.05f;
            placeCamera(camera.From_CamX, camera.From_CamY);
        } else {
            camera.From_CamY = camera.To_CamY;
            placeCamera(camera.From_CamX, camera.To_CamY);
            Background_topTF->localScale = {1, 1, 0};
        }
        if (camera.From_CamY <= camera.To_CamY) {
            if (camera.From_CamX > lv->introPanX) {
                camera.From_CamX -= 0.05f;
                placeCamera(camera.From_CamX, camera.From_CamY);
            } else {
                camera.From_CamX = lv->introPanX;
                placeCamera(lv->introPanX, camera.From_CamY);
                clock.Luot_Di = lv->introTurn;  // followed from this frame on
            }
        }
    }
    // 4. Turn following, 0.5 units per move, from the camera x of step 2.
    float x = camera.Cam0.x;
    switch (clock.Luot_Di) {
        case 1:
            x = x > camera.Cam_1.x ? x - 0.5f : camera.Cam_1.x;
            break;
        case 2: {
            const float to = defeat.VS_Chet_1 ? defeatCameraX() : camera.Cam_2.x;
            x = x < to ? x + 0.5f : to;
            break;
        }
        case 3:
            x = x < battle::kCentreX ? x + 0.5f : battle::kCentreX;
            break;
        case 4:
            x = x > battle::kCentreX ? x - 0.5f : battle::kCentreX;
            break;
        default:
            return;
    }
    camera.Cam0.x = x;
    placeCamera(x, MainCamTF->localPosition.y);
}

// Breath phases 1 (hold, Cam_Size counting time) and 2 (narrow back to rest),
// shared by both breaths.
void ControlLight::breathHoldAndNarrow() {
    const float h = camera.desiredHalfHeight;
    if (camera.Cam_SizeTT == 1) {
        if (camera.Cam_Size < 0.5f) {
            camera.Cam_Size += 0.02f;
        } else {
            camera.Cam_Size = h + 0.02f;
            camera.Cam_SizeTT = 2;
        }
    }
    if (camera.Cam_SizeTT == 2 && !defeat.VS_Chet_1) {
        if (camera.Cam_Size > h) {
            camera.Cam_Size -= 0.01f;
            MainCam->halfHeight = camera.Cam_Size;
        } else {
            camera.Cam_Size = h;
            MainCam->halfHeight = h;
            camera.Cam_SizeTT = 0;
        }
    }
}

void ControlLight::softBreath() {
    const LevelFacts* lv = levelFacts();
    if (!lv || lv->breath != LevelFacts::Breath::Soft || !clock.MiniMap_Scale ||
        !lv->breathesAt(clock.Phut, clock.Giay))
        return;
    const float h = camera.desiredHalfHeight;
    if (camera.Cam_SizeTT == 0 && !defeat.VS_Chet_1) {
        if (camera.Cam_Size < h + 0.02f) {
            camera.Cam_Size += 0.01f;
            MainCam->halfHeight = camera.Cam_Size;
        } else {
            MainCam->halfHeight = h + 0.02f;
            camera.Cam_Size = 0;
            camera.Cam_SizeTT = 1;
        }
    }
    breathHoldAndNarrow();
}

void ControlLight::smokeBreath() {
    const LevelFacts* lv = levelFacts();
    if (!lv || lv->breath != LevelFacts::Breath::Smoke || !clock.MiniMap_Scale ||
        !lv->breathesAt(clock.Phut, clock.Giay))
        return;
    const float h = camera.desiredHalfHeight;
    if (camera.Cam_SizeTT == 0 && !defeat.VS_Chet_1) {
        if (camera.Cam_Size < h + 0.05f) {
            camera.Cam_Size += 0.02f;
            MainCam->halfHeight = camera.Cam_Size;
            camera.Status_Smoke = 1;
        } else {
            MainCam->halfHeight = h + 0.02f;
            camera.Cam_Size = 0;
            camera.Cam_SizeTT = 1;
        }
    }
    breathHoldAndNarrow();
}

}  // namespace quorest::game
