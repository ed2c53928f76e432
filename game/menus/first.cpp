/*
 * Runs the title scene in two stages, both steered by DemGiay. The repeating timer counts its
 * calls and swaps captions until the sixth, which reveals the picture and sets the counter to 35;
 * that value opens the second stage in fixedStep, where the logo and the prompt's outline are
 * worked. Once ClickVao is set, fixedStep flashes the prompt instead and reuses C_O_CHAY as its
 * counter. LaRoi_OK carries the reveal from the timer to the animators, which frame() feeds. setUp
 * has to come first, since the other callbacks use the parts it finds.
 */
#include "game/menus/first.h"

#include <algorithm>

#include "game/menus/screen_fit.h"
#include "game/state/settings_keys.h"
#include "game/state/stored_settings.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"
#include "platform/view/screen.h"

namespace quorest::game {

namespace {

// Animator parameters, looked up once.
const AnimParamId kOKParam = animParamId("OK");
const AnimParamId kOKeParam = animParamId("OKe");

constexpr float kLogoRest = 35.69f;  // the logo's resting scale
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

// Clamps before narrowing, so a step past either end stays at that end: 3 - 5 gives 0, where a
// bare cast of -2 would wrap to 254.
std::uint8_t channel(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

void First::setUp() {
    SettingsStore& st = store();
    Vol_1 = storedVolume(st, keys::kMusicVolume);
    screen().setNeverSleep();

    MainCame = &findPart<Camera>("Main Camera");
    Start_GameCV = &findPart<CanvasScaler>("CV_Camera");
    BG = &ownPart<Image>();
    BG->sprite = nullptr;
    BG->color = kBlack;
    LaRoi_OK = false;
    LaRoi = &findPart<Animator>("LaRoiXuong");
    NhanVat = &findPart<Animator>("NV");

    FMusic = &ownPart<AudioSource>();
    FMusic->loop = true;
    FMusic->volume = Vol_1;
    FMusic->clip = FirstMusic;
    FMusic->play();

    Logo = &find("Logo");
    Logo->localScale = {0, 0, 0};
    Logo->localPosition = {0, -42, 0};
    Logo2 = &find("Logo2");
    Logo2->localScale = {0, 0, 0};
    Logo2->localPosition = {-221, 60.2f, 0};

    Text_1 = &findPart<Label>("DanDau_text");
    Text_1->fontSize = 50;
    Text_1->text.clear();
    Text_Dau.clear();
    TextBatDau = &findPart<Label>("PressEnter");
    TextBatDau->text.clear();
    TextBatDau->outline = {0, 255, 255, 255};

    fitScreen(screen(), *MainCame, *Start_GameCV, unitsPerPixel, desiredHalfHeight);

    // Started last, when the labels and logos that TimeReal writes to have been found. The calls
    // fall at 1.0, 1.4, 1.8, 2.2, 2.6 and 3.0 s, so the title appears about 3 s after set-up.
    repeat(1.0, 0.4, [this] { TimeReal(); });
}

void First::screenChanged() { fitScreen(screen(), *MainCame, *Start_GameCV, unitsPerPixel, desiredHalfHeight); }

void First::TimeReal() {
    // Counting stops from 30 on, so the 35 set by the sixth call stays, and later calls reach the
    // default case and merely write the same caption again.
    if (DemGiay < 30) DemGiay += 1;
    switch (DemGiay) {
        case 1:
            Text_Dau = "TORVALIX \n PRESENT";
            break;
        case 2:
            Text_Dau.clear();
            break;
        case 3:
            Text_Dau.clear();
            Logo->localScale = {0, 0, 0};
            break;
        case 4:
            Text_Dau = "WELCOME TO QUOREST WORLD";
            break;
        case 5:
            Text_Dau = "ZORVIC\nPELLAM";
            break;
        case 6:
            Text_Dau.clear();
            Logo2->localScale = {43, 43, 0};
            BG->sprite = FSCr;
            BG->color = kWhite;
            LaRoi_OK = true;
            TextBatDau->text = "TOUCH SCREEN TO BEGIN";
            DemGiay = 35;  // past 27: the screen takes the touch
            break;
        default:
            break;
    }
    Text_1->text = Text_Dau;
}

void First::frame() {
    LaRoi->setBool(kOKParam, LaRoi_OK);
    NhanVat->setBool(kOKeParam, LaRoi_OK);
}

void First::fixedStep() {
    const bool open = DemGiay > 27 && !ClickVao;
    float sx = Logo2->localScale.x, sy = Logo2->localScale.y;
    int g = TextBatDau->outline.g;

    // Logo pulse: grow, hold, shrink.
    if (open && GDChay == 0) {
        if (sx < kLogoRest) {
            Logo2->localScale = {sx + 3, sy + 3, 0};
        } else {
            Logo2->localScale = {kLogoRest, kLogoRest, 0};
            GDChay = 1;
            sx = sy = kLogoRest;
        }
    }
    // The hold does not depend on open, so it runs on after a touch. Twenty-five steps of 20 bring
    // the counter to 500 and the next step ends the hold.
    if (GDChay == 1) {
        if (ThoiGianNghi < 500) {
            ThoiGianNghi += 20;
        } else {
            ThoiGianNghi = 0;
            GDChay = 2;
        }
    }
    if (open && GDChay == 2) {
        if (sx > kLogoRest) {
            Logo2->localScale = {sx - 2.5f, sy - 2.5f, 0};
        } else {
            Logo2->localScale = {kLogoRest, kLogoRest, 0};
            GDChay = 0;
        }
    }

    // The prompt's outline swings between cyan and blue, 5 a step.
    if (open && C_O_CHAY == 0) {
        if (g != 0) {
            TextBatDau->outline = {0, channel(g - 5), 255, 255};
        } else {
            // From 255, green reaches 0 after 51 steps. The 52nd turns the direction, and the
            // block below then raises green to 5 within that same step.
            TextBatDau->outline = {0, 0, 255, 255};
            C_O_CHAY = 1;
            g = 0;
        }
    }
    if (open && C_O_CHAY == 1) {
        if (g < 255) {
            TextBatDau->outline = {0, channel(g + 5), 255, 255};
        } else {
            TextBatDau->outline = {0, 255, 255, 255};
            C_O_CHAY = 0;
        }
    }

    // After the touch the prompt flashes: white 6 steps after it and every 11
    // steps after that, black 5 steps after each white.
    if (ClickVao) {
        TextBatDau->outline = {255, 255, 255, 255};
        if (au == 0) {
            if (C_O_CHAY < 100) {
                C_O_CHAY += 20;
            } else {
                // At the touch C_O_CHAY may still be 1, the outline's direction, and then counts
                // 21, 41, 61, 81, 101. Setting it to 100 makes the way down end at exactly 0 and
                // keeps the flash even.
                C_O_CHAY = 100;
                TextBatDau->color = kWhite;
                au = 1;
            }
        }
        if (au == 1) {
            if (C_O_CHAY > 0) {
                C_O_CHAY -= 20;
            } else {
                C_O_CHAY = 0;
                TextBatDau->color = kBlack;
                au = 0;
            }
        }
    }
}

}  // namespace quorest::game
