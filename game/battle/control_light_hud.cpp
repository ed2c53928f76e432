// Heads-up display: health bar, stars and their chimes, icon faces and
// pulse, score / miss / accuracy / health labels, and the frame rate.
#include <charconv>
#include <cmath>

#include "game/battle/control_light.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/time/game_time.h"
#include "platform/store/float_chars.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

// The shortest decimal text of a float, in plain (not exponent) notation.
std::string floatText(float v) {
    char buf[64];
    auto r = float_chars::writeFixed(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

int accuracyPercent(const LevelFacts* level, int miss, bool& ok) {
    ok = level != nullptr;
    if (!ok) return 0;
    const auto n = static_cast<float>(level->accuracyDivisor);
    // In 32-bit floats and in this order: 27 misses on level 1 give 45, not 46.
    const float share = static_cast<float>(miss) / -n;
    const float percent = share * 100.0f;
    const float accuracy = percent + 100.0f;
    return static_cast<int>(accuracy);
}

float ControlLight::healthValue() const { return ThanhMau->value(); }

// Step 5: each star lights at its threshold and chimes once per rise to it.
void ControlLight::stars() {
    const float v = healthValue();
    struct Star {
        float threshold;
        bool& ok;
        bool& armed;
        AudioSource* chime;
    };
    Star list[] = {{20, StarOK1, StarOK1S, AudioStar1}, {60, StarOK2, StarOK2S, AudioStar2}, {90, StarOK3, StarOK3S, AudioStar3}};
    for (auto& s : list) {
        if (v < s.threshold) {
            s.ok = false;
            s.armed = true;
        } else {
            s.ok = true;
            if (s.armed) {
                s.chime->clip = StarSound;
                s.chime->play();
                s.armed = false;
            }
        }
    }
    SoStar = v < 20 ? 0 : v < 60 ? 1 : v < 90 ? 2 : 3;
}

void ControlLight::scaleIcons() {
    MiniMap_1tf->localScale = {MNM_1X, MNM_1Y, 0};
    MiniMap_2tf->localScale = {MNM_2X, MNM_2Y, 0};
}

// Step 13: the icons grow, shrink and rest, faster while the level breathes.
void ControlLight::iconPulse() {
    if (!MiniMap_Scale) return;
    const LevelFacts* lv = levelFacts();
    const bool fast = lv && lv->breathesAt(Phut, Giay);
    const float s = fast ? 0.08f : 0.02f;
    const int p = fast ? 250 : 500;
    if (MNM_Count == 0) {
        if (MNM_1X < 1.2f && MNM_1Y < 1.2f) {
            MNM_1X += s; MNM_1Y += s; MNM_2X += s; MNM_2Y += s;
            scaleIcons();
        } else {
            MNM_1X = 1.2f; MNM_1Y = 1.2f; MNM_2X = 1.2f; MNM_2Y = 1.4f;
            scaleIcons();
            MNM_Count = 1;
        }
    }
    if (MNM_Count == 1) {
        if (MNM_1X > 1 && MNM_1Y > 1) {
            MNM_1X -= s; MNM_1Y -= s; MNM_2X -= s; MNM_2Y -= s;
            scaleIcons();
        } else {
            MNM_1X = 1; MNM_1Y = 1; MNM_2X = 1; MNM_2Y = 1.2f;
            scaleIcons();
            MNM_Count = 3;
        }
    }
    if (MNM_Count == 3) {
        if (MNM_Countb < p) {
            MNM_Countb += 20;
        } else {
            MNM_Count = 0;
            MNM_Countb = 0;
        }
    }
}

// Step 14. The health label reads the bar before step 16 moves it.
void ControlLight::labels() {
    Diem_All = Diem_Enemy + Diem_Player;
    Score_1->text = "Score: " + floatText(Diem_Enemy - 500);
    Score_2->text = "Score: " + floatText(Diem_Player - 500);
    Miss_text->text = "Misses: " + std::to_string(Miss);
    if (Miss == 0) {
        DoChinhXac_text->text = MiniMap_Scale ? std::string("Accuracy: 100 %")
                                              : "Accuracy: " + std::to_string(Miss) + " %";
    } else {
        bool ok = false;
        const int a = accuracyPercent(levelFacts(), Miss, ok);
        if (ok) {
            CXac = a;
            DoChinhXac_text->text = "Accuracy: " + std::to_string(CXac) + " %";
        }
    }
    Mau_text->text = "Health: " + std::to_string(static_cast<int>(healthValue())) + " %";
}

// Step 16: the player's share of all points, in percent.
void ControlLight::healthBar() {
    ThanhMau->setMin(0);
    ThanhMau->setMax(100);
    if (Diem_Player != 0 || Diem_Enemy != 0) ThanhMau->setValue(Diem_Player / Diem_All * 100);
    else ThanhMau->setValue(50);
}

// Step 17: the faces follow the share.
void ControlLight::icons() {
    const float v = healthValue();
    if (PlayerSTR == "VS") MiniMap_Right->sprite = v > 20 ? MiniMap_1 : MiniMap_1b;
    const bool winning = !(v < 80);
    if (EnemySTR == "Lirabel") MiniMap_Left->sprite = winning ? MiniMap_3b : MiniMap_3;
    else if (EnemySTR == "Dorrak") MiniMap_Left->sprite = winning ? MiniMap_2b : MiniMap_2;
    else if (EnemySTR == "Skarnoth") MiniMap_Left->sprite = winning ? MiniMap_4b : MiniMap_4;
}

void ControlLight::frameRate() {
    // The smoothed frame time follows game time, so it rests while paused.
    if (time().timeScale() != 0) deltaTimee += (time().deltaTime() - deltaTimee) * 0.1f;
    // The rate is the count of frames drawn in the last second of real time
    // (a smoothed 1 / frame time reads 61 at a steady 60). A microsecond's
    // slack keeps the frame exactly one second back out of the count.
    realClock_ += time().unscaledDeltaTime();
    drawnAt_.push_back(realClock_);
    while (!drawnAt_.empty() && drawnAt_.front() <= realClock_ - 1.0 + 1e-6) drawnAt_.pop_front();
    fps = static_cast<float>(drawnAt_.size());
}

void ControlLight::frameRateLabel() { Textfps->text = "FPS: " + floatText(std::ceil(fps)); }

}  // namespace quorest::game
