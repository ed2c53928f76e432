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
    // Strict presses can miss more often than the song has notes: 0 at the least.
    return accuracy > 0 ? static_cast<int>(accuracy) : 0;
}

float ControlLight::healthValue() const { return ThanhMau->value(); }

// Step 5: each star lights at its threshold and chimes once per rise to it.
void ControlLight::lightStars() {
    const float v = healthValue();
    struct Star {
        bool& ok;
        bool& armed;
        AudioSource* chime;
    };
    Star list[] = {{stars.StarOK1, stars.StarOK1S, sound.AudioStar1},
                   {stars.StarOK2, stars.StarOK2S, sound.AudioStar2},
                   {stars.StarOK3, stars.StarOK3S, sound.AudioStar3}};
    int lit = 0;
    for (int i = 0; i < 3; ++i) {
        Star& s = list[i];
        if (v < StarsRecord::kThresholds[i]) {
            s.ok = false;
            s.armed = true;
        } else {
            s.ok = true;
            ++lit;
            if (s.armed) {
                s.chime->clip = StarSound;
                s.chime->play();
                s.armed = false;
            }
        }
    }
    stars.SoStar = lit;
}

void ControlLight::scaleIcons() {
    MiniMap_1tf->localScale = {icons.MNM_1X, icons.MNM_1Y, 0};
    MiniMap_2tf->localScale = {icons.MNM_2X, icons.MNM_2Y, 0};
}

// Step 13: the icons grow, shrink and rest, faster while the level breathes.
void ControlLight::iconPulse() {
    if (!clock.MiniMap_Scale) return;
    const LevelFacts* lv = levelFacts();
    const bool fast = lv && lv->breathesAt(clock.Phut, clock.Giay);
    const float s = fast ? 0.08f : 0.02f;
    const int p = fast ? 250 : 500;
    if (icons.MNM_Count == 0) {
        if (icons.MNM_1X < 1.2f && icons.MNM_1Y < 1.2f) {
            icons.grow(s);
            scaleIcons();
        } else {
            icons.MNM_1X = 1.2f;
            icons.MNM_1Y = 1.2f;
            icons.MNM_2X = 1.2f;
            icons.MNM_2Y = 1.4f;
            scaleIcons();
            icons.MNM_Count = 1;
        }
    }
    if (icons.MNM_Count == 1) {
        if (icons.MNM_1X > 1 && icons.MNM_1Y > 1) {
            icons.grow(-s);
            scaleIcons();
        } else {
            icons.rest();
            scaleIcons();
            icons.MNM_Count = 3;
        }
    }
    if (icons.MNM_Count == 3) {
        if (icons.MNM_Countb < p) {
            icons.MNM_Countb += 20;
        } else {
            icons.MNM_Count = 0;
            icons.MNM_Countb = 0;
        }
    }
}

// Step 14. The health label reads the bar before step 16 moves it.
void ControlLight::labels() {
    score.sumUp();
    Score_1->text = "Score: " + floatText(score.Diem_Enemy - ScoreRecord::kStartPoints);
    Score_2->text = "Score: " + floatText(score.Diem_Player - ScoreRecord::kStartPoints);
    Miss_text->text = "Misses: " + std::to_string(score.Miss);
    if (score.Miss == 0) {
        DoChinhXac_text->text =
            clock.MiniMap_Scale ? std::string("Accuracy: 100 %") : "Accuracy: " + std::to_string(score.Miss) + " %";
    } else {
        bool ok = false;
        const int a = accuracyPercent(levelFacts(), score.Miss, ok);
        if (ok) {
            score.CXac = a;
            DoChinhXac_text->text = "Accuracy: " + std::to_string(score.CXac) + " %";
        }
    }
    Mau_text->text = "Health: " + std::to_string(static_cast<int>(healthValue())) + " %";
}

// Step 16: the player's share of all points, in percent.
void ControlLight::healthBar() {
    ThanhMau->setMin(0);
    ThanhMau->setMax(100);
    if (score.Diem_Player != 0 || score.Diem_Enemy != 0) ThanhMau->setValue(score.Diem_Player / score.Diem_All * 100);
    else ThanhMau->setValue(50);
}

// Step 17: the faces follow the share.
void ControlLight::iconFaces() {
    const float v = healthValue();
    if (match.PlayerSTR == "VS") MiniMap_Right->sprite = v > 20 ? MiniMap_1 : MiniMap_1b;
    const bool winning = !(v < 80);
    if (match.EnemySTR == "Lirabel") MiniMap_Left->sprite = winning ? MiniMap_3b : MiniMap_3;
    else if (match.EnemySTR == "Dorrak") MiniMap_Left->sprite = winning ? MiniMap_2b : MiniMap_2;
    else if (match.EnemySTR == "Skarnoth") MiniMap_Left->sprite = winning ? MiniMap_4b : MiniMap_4;
}

void ControlLight::frameRate() {
    // The smoothed frame time follows game time, so it rests while paused.
    frames.drawn(time().deltaTime(), time().unscaledDeltaTime(), time().timeScale() == 0);
}

void ControlLight::frameRateLabel() { Textfps->text = "FPS: " + floatText(std::ceil(frames.fps)); }

}  // namespace quorest::game
