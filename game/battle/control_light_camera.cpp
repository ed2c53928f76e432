// Camera direction: the opening pan (levels 1, 2) or descent and pan
// (level 3) per frame, turn following per frame, and the breathing zoom of
// levels 2 and 3 per fixed step.
#include "game/battle/battle_tables.h"
#include "game/battle/control_light.h"
#include "platform/view/parts.h"

namespace quorest::game {

void ControlLight::placeCamera(float x, float y) { MainCamTF->localPosition = {x, y, -10}; }

void ControlLight::cameraFrame() {
    // 1. Opening pan of levels 1 and 2.
    if ((Level == 1 || Level == 2) && Luot_Di == 0) {
        if (From_CamX < To_CamX) {
            From_CamX += 0.2f;
            placeCamera(From_CamX, From_CamY);
        } else {
            From_CamX = To_CamX;
            placeCamera(To_CamX, To_CamY);
            if (Level == 2) Luot_Di = 1;
        }
    }
    // 2. The camera x seen this frame.
    Cam0.x = MainCamTF->localPosition.x;
    // 3. Level 3: descent, then pan left; its end hands over to turn 2 at once.
    bool turnDone = false;
    if (BatDauGame && Level == 3 && Luot_Di == 0) {
        if (From_CamY > To_CamY) {
            From_CamY -= 0.05f;
            placeCamera(From_CamX, From_CamY);
        } else {
            From_CamY = To_CamY;
            placeCamera(From_CamX, To_CamY);
            Background_topTF->localScale = {1, 1, 0};
        }
        if (From_CamY <= To_CamY) {
            if (From_CamX > battle::kLevel3PanEndX) {
                From_CamX -= 0.05f;
                placeCamera(From_CamX, From_CamY);
            } else {
                From_CamX = battle::kLevel3PanEndX;
                placeCamera(battle::kLevel3PanEndX, From_CamY);
                Luot_Di = 2;
                float x = Cam0.x;
                x = x < Cam_2.x ? x + 0.5f : Cam_2.x;
                Cam0.x = x;
                placeCamera(x, MainCamTF->localPosition.y);
                turnDone = true;
            }
        }
    }
    if (turnDone) return;
    // 4. Turn following, 0.5 units per frame.
    float x = Cam0.x;
    switch (Luot_Di) {
        case 1: x = x > Cam_1.x ? x - 0.5f : Cam_1.x; break;
        case 2: x = x < Cam_2.x ? x + 0.5f : Cam_2.x; break;
        case 3: x = x < battle::kCentreX ? x + 0.5f : battle::kCentreX; break;
        case 4: x = x > battle::kCentreX ? x - 0.5f : battle::kCentreX; break;
        default: return;
    }
    Cam0.x = x;
    placeCamera(x, MainCamTF->localPosition.y);
}

// Breath phases 1 (hold, Cam_Size counting time) and 2 (narrow back to rest),
// shared by levels 2 and 3.
void ControlLight::breathHoldAndNarrow() {
    const float h = desiredHalfHeight;
    if (Cam_SizeTT == 1) {
        if (Cam_Size < 0.5f) {
            Cam_Size += 0.02f;
        } else {
            Cam_Size = h + 0.02f;
            Cam_SizeTT = 2;
        }
    }
    if (Cam_SizeTT == 2 && !VS_Chet_1) {
        if (Cam_Size > h) {
            Cam_Size -= 0.01f;
            MainCam->halfHeight = Cam_Size;
        } else {
            Cam_Size = h;
            MainCam->halfHeight = h;
            Cam_SizeTT = 0;
        }
    }
}

void ControlLight::breathingZoomLevel2() {
    if (Level != 2 || !MiniMap_Scale) return;
    const float h = desiredHalfHeight;
    if (Cam_SizeTT == 0 && !VS_Chet_1) {
        if (Cam_Size < h + 0.02f) {
            Cam_Size += 0.01f;
            MainCam->halfHeight = Cam_Size;
        } else {
            MainCam->halfHeight = h + 0.02f;
            Cam_Size = 0;
            Cam_SizeTT = 1;
        }
    }
    breathHoldAndNarrow();
}

void ControlLight::breathingZoomLevel3() {
    if (Level != 3 || !MiniMap_Scale) return;
    if (!(Phut > 1 || (Phut == 1 && Giay > 9))) return;
    const float h = desiredHalfHeight;
    if (Cam_SizeTT == 0 && !VS_Chet_1) {
        if (Cam_Size < h + 0.05f) {
            Cam_Size += 0.02f;
            MainCam->halfHeight = Cam_Size;
            Status_Smoke = 1;
        } else {
            MainCam->halfHeight = h + 0.02f;
            Cam_Size = 0;
            Cam_SizeTT = 1;
        }
    }
    breathHoldAndNarrow();
}

}  // namespace quorest::game
