/*
 * Shows a song's result on the results screen and keeps the one high score. created() loads the
 * level table that setUp() needs for the song title; setUp() then binds the scene objects, copies
 * the stored result into fields, settles the high score and fills the labels. Its order matters,
 * as later stages read pointers and fields that earlier ones filled. After that fixedStep() raises
 * SoDiemPhu towards SoDiem and rewrites the score label, while frame() passes the star value to
 * the animator.
 */
#include "game/results/scene_kq.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/state/main_menu.h"
#include "game/state/settings_keys.h"
#include "game/state/stored_settings.h"
#include "game/state/timing_settings.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/assets/assets.h"
#include "platform/loader/registry.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/time/game_time.h"
#include "platform/view/parts.h"
#include "platform/view/screen.h"

namespace quorest::game {

namespace {

// Animator parameters, looked up once.
const AnimParamId kStatusParam = animParamId("Status");

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDarkGrey{0.2f, 0.2f, 0.2f, 1};
constexpr Vec3 kNextShown{53, 53, 0};
// The next button is hidden by scale and not removed: its object also carries the audio source of
// the count-up tick.
constexpr Vec3 kHidden{0, 0, 0};
constexpr int kSpectatorStars = 4;  // the stars a song at "Spectator Mode" records

// Stored values are not range-checked; keep the arithmetic on them defined.
int clampToInt(std::int64_t v) {
    // Callers widen to 64 bits before adding or subtracting, so the lowest int minus 1 arrives
    // here as -2147483649 and comes back as -2147483648 instead of overflowing.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int intOr(const SettingsStore& s, const char* key, int absent) { return s.hasKey(key) ? s.getInt(key) : absent; }

const char* difficultyName(int d) {
    switch (d) {
        case 1:
            return "Extreme Easy";
        case 2:
            return "Easy";
        case 3:
            return "Normal";
        case 4:
            return "Hard";
        case 5:
            return "Extreme Hard";
        case 6:
            return "Spectator Mode";
        default:
            return "";
    }
}

}  // namespace

void SceneKQ::created() { levels_ = LevelTable::load(assets()); }

void SceneKQ::setUp() {
    // The results may open straight from a paused battle (a give-up on the
    // paused defeat screen): the count-up and the stars need game time to run.
    time().setTimeScale(1);
    // Read before bindObjects(), which copies Vol_2 into both audio sources; the other way round
    // they would get the value from before the store was read.
    Vol_2 = storedVolume(store(), keys::kEffectsVolume);
    screen().setNeverSleep();

    bindObjects();

    NutNext->localPosition = {204.7f, -230, 0};
    NutNext->localScale = kNextShown;
    CVstar->localPosition = {0.21f, -4, 0};

    fitScreen();

    readResult();

    // A song the game played itself (stars 4), or one played at more than one
    // difficulty, is no high score: neither compares with a song played whole.
    const bool counts = SoSaoLV != kSpectatorStars && store().getInt(keys::kDifficultyChanged) != 1;
    // A result that does not count enters as 0, so it cannot beat a high score of 0 or more: with
    // 1200 stored, a song of 3000 at "Spectator Mode" leaves 1200.
    const int played = counts ? SoDiem : 0;
    if (store().hasKey(keys::kHighScore)) {
        diemcao = store().getInt(keys::kHighScore);
        HS = true;
    } else {
        // First result ever: this song's score is the high score, stored only
        // when a button leaves the screen.
        diemcao = diemcaoS = played;
        HS = false;
    }

    Nut->color = hasStars(SoSaoLV) ? kWhite : kDarkGrey;

    if (HS) {
        if (played > diemcao) diemcao = played;  // the stored high score never goes down
        diemcaoS = diemcao;
        store().setInt(keys::kHighScore, diemcao);
        store().save();
    }

    switch (SoSaoLV) {
        case 0:
        case 4:
            STARR->sprite = nullptr;
            break;
        case 1:
            STARR->sprite = SAO1;
            break;
        case 2:
            STARR->sprite = SAO2;
            break;
        case 3:
            STARR->sprite = SAO3;
            break;
        default:
            break;  // any other value keeps the scene's picture
    }

    // find() gives nullptr for a Level outside the table, and Song_Name and the button's scale
    // then stay as they are. In a table of three, Level 2 shows the button (2 < 3) and Level 3
    // hides it.
    if (const LevelFacts* lv = levels_.find(Level)) {
        Song_Name = lv->title;
        NutNext->localScale = hasNextLevel() ? kNextShown : kHidden;
    }
    Kho_Name = difficultyName(DoKho);

    writeScoreLine();
    Text_2->text = "<size=100%><color=#FFFF00>DIFFICULTY:</color> \n\n<size=80%>" + Kho_Name;
    Text_3->text = "<color=#FFFF00>RATE:</color>";
    Star_Audio->clip = StarAudio;
    Star_Audio->play();
    Text_4->text = "<size=100%><color=#FFFF00>HIGH SCORE:</color><size=80%>" + std::to_string(diemcaoS);
    if (Text_Timing) Text_Timing->text = noteLines(store(), SoSaoLV);
}

// Joins two optional parts: the newline is added only when a timing line stands before the notice,
// so the notice alone does not begin with an empty line.
std::string SceneKQ::noteLines(const SettingsStore& s, int stars) {
    std::string lines = timingLine(s);
    // A song switched between difficulties records the easiest of them and
    // is no high score: said under the rest, so the score above is not taken
    // for one that was refused. (A song the game played itself shows no stars.)
    if (s.getInt(keys::kDifficultyChanged) == 1 && stars != kSpectatorStars)
        lines += (lines.empty() ? "" : "\n") + std::string("<size=80%>Difficulty changed:\n<size=80%>no high score");
    return lines;
}

std::string SceneKQ::timingLine(const SettingsStore& s) {
    // Only a song played with strict presses measured its hits.
    const int hits = s.getInt(keys::kTimingHits);
    if (!strictPresses(s) || hits <= 0) return "";
    const int mean = s.getInt(keys::kTimingMeanMs);
    // The sign becomes a word: -12 gives "12 ms early", 12 gives "12 ms late" and 0 gives "on
    // time".
    const std::string when = mean < 0   ? std::to_string(-mean) + " ms early"
                             : mean > 0 ? std::to_string(mean) + " ms late"
                                        : "on time";
    return "<size=100%><color=#FFFF00>TIMING:</color>\n<size=80%>" + when + "\n<size=80%>spread " +
           std::to_string(s.getInt(keys::kTimingSpreadMs)) + " ms";
}

void SceneKQ::bindObjects() {
    MainCame = &findPart<Camera>("Main CameraKQ");
    MMM = &findComponent<MainMenu>("MainMenuController");
    NutNext = &find("KQ_2");
    CVstar = &find("Star");
    Nut = &findPart<Image>("KQ_2");
    Start_GameCV = &findPart<CanvasScaler>("CV_Scene");
    Text_1 = &findPart<Label>("Text_1");
    Text_2 = &findPart<Label>("Text_2");
    Text_3 = &findPart<Label>("Text_3");
    Text_4 = &findPart<Label>("Text_4");
    // Looked up through the scene, where a missing object gives a null to test; Text_Timing then
    // stays null and setUp() skips the note.
    if (SceneObject* t = object().scene().find("Text_Timing")) Text_Timing = t->part<Label>();
    Star_Ani = &findPart<Animator>("Star");
    STARR = &findPart<SpriteRenderer>("Star");
    Star_Audio = &findPart<AudioSource>("KQ_1");
    Diem_Audio = &findPart<AudioSource>("KQ_2");
    Star_Audio->volume = Vol_2;
    Diem_Audio->volume = Vol_2;
}

void SceneKQ::readResult() {
    // The battle stores the played level plus one.
    const SettingsStore& s = store();
    // A stored 3 means level 2 was played; a missing key means level 1.
    Level = s.hasKey(keys::kLevel) ? clampToInt(std::int64_t{s.getInt(keys::kLevel)} - 1) : 1;
    // The stored score stands 500 above the displayed one: 1700 gives 1200. A missing key gives 0,
    // not -500.
    SoDiem = s.hasKey(keys::kScore) ? clampToInt(std::int64_t{s.getInt(keys::kScore)} - 500) : 0;
    SoMiss = intOr(s, keys::kMisses, 0);
    SoCXac = intOr(s, keys::kAccuracy, 0);
    SoSaoLV = intOr(s, keys::kStars, 0);
    DoKho = intOr(s, keys::kDifficulty, 1);
}

void SceneKQ::fitScreen() {
    // The width is fixed at 14.3162 world units and the height follows: at 1280 x 720 the
    // half-height is 14.3162 / 1280 * 0.5 * 720, about 4.03.
    unitsPerPixel = 14.3162f / static_cast<float>(screen().width());
    desiredHalfHeight = unitsPerPixel * 0.5f * static_cast<float>(screen().height());
    MainCame->halfHeight = desiredHalfHeight;

    const float aspect = MainCame->aspect;
    // Casting an infinity or NaN to int is undefined, so such an aspect keeps the current
    // resolution and canvas settings.
    if (!std::isfinite(aspect)) return;
    // Truncation sorts the screens: 4:3 (1.33) and 16:9 (1.78) give 1, 2:1 gives 2. A portrait
    // screen gives 0 and, like 3 and above, changes only the camera.
    const int aspectClass = static_cast<int>(aspect);
    if (aspectClass == 1) {
        screen().requestResolution(1280, 720, true);
        Start_GameCV->referenceResolution = {800, 600};
        Start_GameCV->match = 0.61f;
    } else if (aspectClass == 2) {
        screen().requestResolution(1280, 640, true);
        Start_GameCV->referenceResolution = {800, 600};
        Start_GameCV->match = 0.72f;
    }
}

void SceneKQ::writeScoreLine() {
    Text_1->text = "<size=100%><color=#FFFF00>LEVEL" + std::to_string(Level) +
                   ":</color> \n\n <size=100%>Song: \n<size=80%>" + Song_Name + "\n<size=100%> Score: \n<size=80%>" +
                   std::to_string(SoDiemPhu) + "\n<size=100%> Misses: \n<size=80%>" + std::to_string(SoMiss) +
                   "\n<size=100%> Accuracy: \n<size=80%>" + std::to_string(SoCXac) + "%";
}

// Works in three states. Below SoDiem it adds a step with a tick; above it, after an overshoot or
// for a negative score, it sets SoDiem at once without a tick; at SoDiem it returns without
// rebuilding the label. A score of 1000 gives steps of 6: 167 steps reach 1002, and the next one
// sets 1000.
void SceneKQ::fixedStep() {
    if (SoDiemPhu < SoDiem) {
        // A 150th of the score per step. A stored score under 150 would give a
        // step of 0 and tick for ever without moving: it counts by 1 instead.
        const int step = SoDiem / 150 > 0 ? SoDiem / 150 : 1;
        // Near the top of int the sum could overflow; widened and clamped, it stops at the largest
        // int, which is never below SoDiem.
        SoDiemPhu = clampToInt(std::int64_t{SoDiemPhu} + step);
        Diem_Audio->clip = audio_Diem;
        Diem_Audio->play();
    } else if (SoDiemPhu > SoDiem) {
        SoDiemPhu = SoDiem;
    } else {
        return;
    }
    writeScoreLine();
}

// Sent every frame, so a later change of SoSaoLV, which is registered as a field, reaches the
// animator too.
void SceneKQ::frame() { Star_Ani->setInteger(kStatusParam, SoSaoLV); }

}  // namespace quorest::game

namespace quorest::game {

// Describes SceneKQ to the registry. Pointers that setUp() binds are read-only, and those
// dereferenced here are tested first, because they are null until then; the pictures, sounds and
// plain values are fields. looksUp() repeats the names bindObjects() fetches by reference, so a
// name changed there must change here too. The optional Text_Timing is not among them.
void registerSceneKQ(ComponentRegistry& registry) {
    using T = SceneKQ;
    registry.add<T>("SceneKQ")
        .readOnly("MainCame",
                  [](const T& t) { return detail::readObject(t.MainCame ? &t.MainCame->object() : nullptr); })
        .readOnly("MMM", [](const T& t) { return detail::readObject(t.MMM ? &t.MMM->object() : nullptr); })
        .readOnly("NutNext", [](const T& t) { return detail::readObject(t.NutNext); })
        .readOnly("CVstar", [](const T& t) { return detail::readObject(t.CVstar); })
        .readOnly(
            "Nut",
            [](const T& t) { return t.Nut ? nlohmann::ordered_json(t.Nut->color) : nlohmann::ordered_json(nullptr); })
        .readOnly("Start_GameCV",
                  [](const T& t) { return detail::readObject(t.Start_GameCV ? &t.Start_GameCV->object() : nullptr); })
        .readOnly("Text_1", [](const T& t) { return t.Text_1 ? nlohmann::ordered_json(t.Text_1->text) : nullptr; })
        .readOnly("Text_2", [](const T& t) { return t.Text_2 ? nlohmann::ordered_json(t.Text_2->text) : nullptr; })
        .readOnly("Text_3", [](const T& t) { return t.Text_3 ? nlohmann::ordered_json(t.Text_3->text) : nullptr; })
        .readOnly("Text_4", [](const T& t) { return t.Text_4 ? nlohmann::ordered_json(t.Text_4->text) : nullptr; })
        .readOnly("Star_Ani",
                  [](const T& t) { return detail::readController(t.Star_Ani ? t.Star_Ani->controller() : nullptr); })
        .field("SAO1", &T::SAO1)
        .field("SAO2", &T::SAO2)
        .field("SAO3", &T::SAO3)
        .readOnly("STARR", [](const T& t) { return detail::readSprite(t.STARR ? t.STARR->sprite : nullptr); })
        .field("StarAudio", &T::StarAudio)
        .field("audio_Diem", &T::audio_Diem)
        .readOnly("Star_Audio",
                  [](const T& t) { return detail::readObject(t.Star_Audio ? &t.Star_Audio->object() : nullptr); })
        .readOnly("Diem_Audio",
                  [](const T& t) { return detail::readObject(t.Diem_Audio ? &t.Diem_Audio->object() : nullptr); })
        .field("HS", &T::HS)
        .field("unitsPerPixel", &T::unitsPerPixel)
        .field("desiredHalfHeight", &T::desiredHalfHeight)
        .field("Vol_2", &T::Vol_2)
        .field("SoDiem", &T::SoDiem)
        .field("SoDiemPhu", &T::SoDiemPhu)
        .field("SoMiss", &T::SoMiss)
        .field("SoCXac", &T::SoCXac)
        .field("SoSaoLV", &T::SoSaoLV)
        .field("DoKho", &T::DoKho)
        .field("Level", &T::Level)
        .field("diemcao", &T::diemcao)
        .field("diemcaoS", &T::diemcaoS)
        .field("Song_Name", &T::Song_Name)
        .field("Kho_Name", &T::Kho_Name)
        .looksUp({"Main CameraKQ", "MainMenuController", "KQ_2", "Star", "CV_Scene", "Text_1", "Text_2", "Text_3",
                  "Text_4", "KQ_1"});
}

}  // namespace quorest::game
