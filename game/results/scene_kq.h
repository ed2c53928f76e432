#pragma once
// The results screen, on "KQ_BG": shows the result the battle left in the
// settings store (level, song, score counting up with a tick, misses,
// accuracy, difficulty, star rating, the one high score) and keeps the high
// score. The next-song and back-to-menu buttons read its fields.
#include <string>

#include "game/state/level_table.h"
#include "platform/scene/behaviour.h"

namespace quorest {
struct Sprite;
struct AudioClip;
struct Image;
struct Label;
struct Camera;
struct CanvasScaler;
struct SpriteRenderer;
struct AudioSource;
struct Animator;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class MainMenu;

class SceneKQ : public Behaviour {
public:
    Camera* MainCame = nullptr;            // the scene camera "Main CameraKQ"
    MainMenu* MMM = nullptr;               // transitions, on "MainMenuController"
    SceneObject* NutNext = nullptr;        // the next-song button "KQ_2"
    SceneObject* CVstar = nullptr;         // the star display "Star"
    Image* Nut = nullptr;                  // the next-song button's image: white when it acts, dark grey when not
    CanvasScaler* Start_GameCV = nullptr;  // the screen canvas "CV_Scene"
    Label* Text_1 = nullptr;               // level, song, score, misses, accuracy
    Label* Text_2 = nullptr;               // difficulty
    Label* Text_3 = nullptr;               // heading of the star rating
    Label* Text_4 = nullptr;               // high score
    Label* Text_Timing = nullptr;          // the song's timing with strict presses, under the rest (optional)
    Animator* Star_Ani = nullptr;          // on "Star"; integer "Status" = SoSaoLV
    const Sprite* SAO1 = nullptr;          // one-, two-, three-star pictures (scene data)
    const Sprite* SAO2 = nullptr;
    const Sprite* SAO3 = nullptr;
    SpriteRenderer* STARR = nullptr;        // on "Star"
    const AudioClip* StarAudio = nullptr;   // played once when the screen opens (scene data)
    const AudioClip* audio_Diem = nullptr;  // tick of every count-up step (scene data)
    AudioSource* Star_Audio = nullptr;      // on "KQ_1"
    AudioSource* Diem_Audio = nullptr;      // on "KQ_2"
    bool HS = false;                        // a high score was stored before the screen opened
    float unitsPerPixel = 0;                // world units per screen pixel
    float desiredHalfHeight = 0;            // camera half-height, world units
    float Vol_2 = 0;                        // effects volume 0..1
    int SoDiem = 0;                         // this song's score, displayed points
    int SoDiemPhu = 0;                      // the score shown so far by the count-up
    int SoMiss = 0;
    int SoCXac = 0;    // accuracy, percent
    int SoSaoLV = 0;   // stars 0..3, or 4 for a song at "Spectator Mode"
    int DoKho = 0;     // difficulty 1..6
    int Level = 0;     // the level just played
    int diemcao = 0;   // high score stored when leaving the screen
    int diemcaoS = 0;  // high score shown
    std::string Song_Name;
    std::string Kho_Name;

    void created() override;
    void setUp() override;
    // The results' timing line: the last song's mean error and spread with
    // strict presses, "" without them or without hits.
    static std::string timingLine(const SettingsStore& s);
    // What stands under the results' texts: the timing line, and a word when
    // the song was played at more than one difficulty (`stars`: the song's).
    static std::string noteLines(const SettingsStore& s, int stars);
    void screenChanged() override { fitScreen(); }
    void fixedStep() override;
    void frame() override;

    // The level table, read at creation.
    const LevelTable& levels() const { return levels_; }
    // There is a level after the shown one (the next-song button leads there).
    bool hasNextLevel() const { return Level < levels_.count(); }

    // A star value "has stars" when it is neither 0 nor 4 (4: spectator mode).
    static bool hasStars(int stars) { return stars != 0 && stars != 4; }

private:
    void bindObjects();
    // The result the battle stored.
    void readResult();
    void fitScreen();
    void writeScoreLine();

    LevelTable levels_;
};

void registerSceneKQ(ComponentRegistry& registry);

}  // namespace quorest::game
