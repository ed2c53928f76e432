/*
 * Prepares the menu page and then moves its background in the fixed step. Set-up and screen
 * changes both go through fit, which records the long-screen flag that the level selection reads
 * to place its groups.
 */
#include "game/menus/menu_page.h"

#include "game/menus/screen_fit.h"
#include "platform/audio/audio_source.h"
#include "platform/time/game_time.h"
#include "platform/view/parts.h"
#include "platform/view/screen.h"

namespace quorest::game {

namespace {
constexpr float kBgX = 4.63f;
constexpr float kBgTop = 24.0f, kBgBottom = -24.0f;
}  // namespace

void MenuPage::setUp() {
    time().setTimeScale(1);
    screen().setNeverSleep();
    MainCame = &findPart<Camera>("Main Camera");
    Start_GameCV = &findPart<CanvasScaler>("CV_Camera");
    Ene = &findPart<SpriteRenderer>("EnemyShow");
    Ene->sprite = nullptr;
    BG = &ownPart<Image>();
    BG->color = {1, 1, 1, 1};
    BGtf = &object();
    BGtf->localPosition = {kBgX, kBgTop, 0};
    Text_verT = &find("RerivText");
    Text_ver = &findPart<Label>("RerivText");
    FMusic = &ownPart<AudioSource>();
    FMusic->loop = true;
    FMusic->clip = FirstMusic;
    FMusic->play();

    // Needs the camera, the scaler and the label object, so it comes after they are found.
    fit();
    Text_ver->fontSize = 15;
    Text_ver->text = kBuildLabel;
}

void MenuPage::screenChanged() { fit(); }

// The fit result decides both the flag and the label height, so the two change together.
void MenuPage::fit() {
    switch (fitScreen(screen(), *MainCame, *Start_GameCV, unitsPerPixel, desiredHalfHeight)) {
        case AspectCase::Normal:
            ManHinhDai = false;
            Text_verT->localPosition = {-392.8f, -203, 0};
            break;
        case AspectCase::Long:
            ManHinhDai = true;
            Text_verT->localPosition = {-392.8f, -181.9f, 0};
            break;
        case AspectCase::Other:
            break;  // the flag and the label keep what the scene gave them
    }
}

void MenuPage::fixedStep() {
    const float y = BGtf->localPosition.y;
    // The 48 units take 192 steps. Steps of 0.25 land exactly on -24, after which neither branch
    // writes; the second only catches a height already below it.
    if (y > kBgBottom) BGtf->localPosition = {kBgX, y - 0.25f, 0};
    else if (y < kBgBottom) BGtf->localPosition = {kBgX, kBgBottom, 0};
}

}  // namespace quorest::game
