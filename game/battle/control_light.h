#pragma once
// The battle conductor, on "Light": the one controller of the battle scene.
//
// It owns the running battle's state (level, both sides' points, the player's
// misses and combo, the turn, the battle clock, the eleven pop-up slots, the
// defeat flags and the result), one record per concern (conductor_records.h,
// popup_slots.h); the field table (register_battle.cpp) gives each record's
// fields their scene-data names.
//
// Set-up (control_light_setup.cpp) reads the store, configures the level,
// places every note in its lane column, starts the 0.67 s battle clock and
// fits camera and canvases to the screen. From then on:
//   - TimeReal (clock tick): countdown, song start, turn cues, fps label;
//   - fixedStep: zooms, stars, defeat, cover, target reveal, slot timers,
//     rising carriers, end of song, icon pulse, labels, health bar, poses;
//   - frame: animation parameters, camera, pop-up parameters, fps.
// The work is split by concern over the control_light_*.cpp files; it stays
// one class.
#include <array>
#include <string>

#include "game/battle/conductor_records.h"
#include "game/battle/popup_slots.h"
#include "game/conductor/conductor.h"
#include "game/state/level_table.h"
#include "platform/base/math.h"

namespace quorest {
struct Sprite;
struct AudioClip;
struct AudioSource;
struct SpriteRenderer;
struct Image;
struct Label;
struct Slider;
struct Camera;
struct CanvasScaler;
struct Animator;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class MainMenu;
class ChinhDoKho;
class Arrow_DOWN_1;
class Arrow_DOWN_2;
class TimingMark;

class ControlLight : public Conductor {
public:
    // ---- The running state, one record per concern (conductor_records.h) ----
    MatchRecord match;        // level and difficulty
    ScoreRecord score;        // points, misses, combo, accuracy
    BattleClock clock;        // clock, turn, song started
    OpeningRecord opening;    // countdown, cover, target reveal
    CarrierHeights carriers;  // the two note carriers' heights
    PopupSlots popups;        // the eleven rating pop-ups
    DefeatRecord defeat;      // the defeat's flags and fall
    CameraMoves camera;       // intro, turn targets, breathing zoom
    IconPulse icons;          // the health bar's icons
    StarsRecord stars;        // the three stars
    CaptionRecord caption;    // song and difficulty caption
    BattleSound sound;        // volumes and sound sources
    BattleResult result;      // the recorded result
    FrameRate frames;         // frame time and rate

    // ---- Clips and sprites, given by the scene (never assigned by code) ----
    const AudioClip* Audio_3 = nullptr;  // countdown voice
    const AudioClip* Audio_2 = nullptr;
    const AudioClip* Audio_1 = nullptr;
    const AudioClip* Audio_GO = nullptr;
    const Sprite* TB_1 = nullptr;  // countdown notices
    const Sprite* TB_2 = nullptr;
    const Sprite* TB_3 = nullptr;
    const AudioClip* HUONGDAN = nullptr;    // level-1 song
    const AudioClip* vs_voice_1 = nullptr;  // level-1 player vocal track
    const AudioClip* Pendulo = nullptr;     // level-2 song
    const AudioClip* Pendulo_Vocal = nullptr;
    const AudioClip* Level3_Music = nullptr;
    const AudioClip* Level3_MusicVocal_1 = nullptr;
    const AudioClip* Level3_MusicVocal_2 = nullptr;
    const AudioClip* MissVoice = nullptr;
    const AudioClip* Lirabel_Vocal_L = nullptr;
    const AudioClip* Lirabel_Vocal_R = nullptr;
    const AudioClip* Lirabel_Vocal_U = nullptr;
    const AudioClip* Lirabel_Vocal_D = nullptr;
    const AudioClip* Skarnoth_Speak = nullptr;
    const AudioClip* StarSound = nullptr;
    const AudioClip* Thua_Sound = nullptr;
    const AudioClip* Thua_Sound_1 = nullptr;
    const AudioClip* DefeatSting = nullptr;  // a hit at the moment of defeat, on "Light" at Vol_2
    const Sprite* Map_1 = nullptr;
    const Sprite* Map_1top = nullptr;
    const Sprite* Map_2top = nullptr;
    const Sprite* MiniMap_1 = nullptr;  // player icon, normal / losing
    const Sprite* MiniMap_1b = nullptr;
    const Sprite* MiniMap_2 = nullptr;  // "Dorrak", normal / winning
    const Sprite* MiniMap_2b = nullptr;
    const Sprite* MiniMap_3 = nullptr;  // "Lirabel"
    const Sprite* MiniMap_3b = nullptr;
    const Sprite* MiniMap_4 = nullptr;  // "Skarnoth"
    const Sprite* MiniMap_4b = nullptr;
    const Sprite* LoiKhen_Hay = nullptr;  // rating words
    const Sprite* LoiKhen_Dinh = nullptr;
    const Sprite* LoiKhen_Miss = nullptr;
    const Sprite* So_0 = nullptr;  // combo digits
    const Sprite* So_1 = nullptr;
    const Sprite* So_2 = nullptr;
    const Sprite* So_3 = nullptr;
    const Sprite* So_4 = nullptr;
    const Sprite* So_5 = nullptr;
    const Sprite* So_6 = nullptr;
    const Sprite* So_7 = nullptr;
    const Sprite* So_8 = nullptr;
    const Sprite* So_9 = nullptr;

    // ---- Partners and scene objects, bound at set-up ----
    ChinhDoKho* CDK = nullptr;        // difficulty panel on "Menu_2"
    MainMenu* MMM = nullptr;          // scene transitions on "MainMenuController"
    Arrow_DOWN_1* ARR_D_1 = nullptr;  // opponent state on "Arrow_D"
    Arrow_DOWN_2* ARR_D_2 = nullptr;  // player state on "Arrow_Dr"

    static constexpr int kSlots = PopupSlots::kSlots;
    std::array<SpriteRenderer*, kSlots> Khen_s{};     // Khen_0s..Khen_10s: rating word of slot k
    std::array<Animator*, kSlots> Khen{};             // Khen_0..Khen_10
    std::array<SpriteRenderer*, kSlots> Nghin_C_s{};  // thousands digit sprites
    std::array<Animator*, kSlots> Nghin_C{};
    std::array<SpriteRenderer*, kSlots> Tram_C_s{};  // hundreds
    std::array<Animator*, kSlots> Tram_C{};
    std::array<SpriteRenderer*, kSlots> Chuc_C_s{};  // tens
    std::array<Animator*, kSlots> Chuc_C{};
    std::array<SpriteRenderer*, kSlots> DV_C_s{};  // units
    std::array<Animator*, kSlots> DV_C{};

    SceneObject* MuiTenL_1 = nullptr;  // opponent targets "Arrow_L", "Arrow_D", "Arrow_U", "Arrow_R"
    SceneObject* MuiTenL_2 = nullptr;
    SceneObject* MuiTenL_3 = nullptr;
    SceneObject* MuiTenL_4 = nullptr;
    SceneObject* MuiTenR_1 = nullptr;  // player targets "Arrow_Lr", "Arrow_Dr", "Arrow_Ur", "Arrow_Rr"
    SceneObject* MuiTenR_2 = nullptr;
    SceneObject* MuiTenR_3 = nullptr;
    SceneObject* MuiTenR_4 = nullptr;

    Image* Start_Game = nullptr;           // the full-screen cover on "Canvas_Camera"
    CanvasScaler* Start_GameCV = nullptr;  // its canvas scaler
    Animator* Smoke = nullptr;             // smoke effect on "Smoke"
    Label* DoChinhXac_text = nullptr;      // accuracy label
    SpriteRenderer* Background_M = nullptr;
    SceneObject* Background_MTF = nullptr;
    SpriteRenderer* Background_top = nullptr;
    SceneObject* Background_topTF = nullptr;
    SceneObject* MainCamTF = nullptr;  // "Main Camera"
    Camera* MainCam = nullptr;
    SceneObject* Cv_arL = nullptr;            // "Canvas_ArrowLeft"
    SceneObject* Cv_arR = nullptr;            // "Canvas_ArrowRight"
    SpriteRenderer* ThongBao_Text = nullptr;  // countdown notice
    SpriteRenderer* LightAll3_1 = nullptr;    // "LightAll3", "LightAll3 (3)", "LightAll3 (5)"
    SpriteRenderer* LightAll3_2 = nullptr;
    SpriteRenderer* LightAll3_3 = nullptr;
    Label* Textfps = nullptr;
    Label* Score_1 = nullptr;  // opponent's score
    Label* Score_2 = nullptr;  // player's score
    Label* Miss_text = nullptr;
    Label* Mau_text = nullptr;        // health
    Animator* Player_Anim = nullptr;  // on "Player"
    SpriteRenderer* Player_Sprite = nullptr;
    SceneObject* PlayerTF = nullptr;
    Animator* Minion_Anim = nullptr;
    Animator* Minion2_Anim = nullptr;
    SpriteRenderer* Minion_Sprite = nullptr;
    SpriteRenderer* Minion2_Sprite = nullptr;
    SceneObject* MinionTF = nullptr;
    SceneObject* Minion2TF = nullptr;
    SceneObject* PlayerStandTF = nullptr;  // the singers' places ("PlayerStand", "EnemyStand")
    SceneObject* EnemyStandTF = nullptr;
    SceneObject* PopupsTF = nullptr;  // the pop-up slots' group, above the player
    Animator* Body_Anim = nullptr;    // the level-1 singer
    Animator* Enemy_Anim = nullptr;   // the level-2/3 opponent
    SceneObject* EnemyTF = nullptr;
    SceneObject* Canvas_Speaker = nullptr;
    Animator* Star_1 = nullptr;  // "1star", "2star", "3star"
    Animator* Star_2 = nullptr;
    Animator* Star_3 = nullptr;
    SceneObject* Canvas_ArrowLeft_Fall = nullptr;  // level 1 carriers (opponent, player)
    SceneObject* Canvas_ArrowRight_Fall = nullptr;
    SceneObject* Canvas_ArrowLeft_Fall_2 = nullptr;  // level 2
    SceneObject* Canvas_ArrowRight_Fall_2 = nullptr;
    SceneObject* Canvas_ArrowLeft_Fall_3 = nullptr;  // level 3
    SceneObject* Canvas_ArrowRight_Fall_3 = nullptr;
    SceneObject* MiniMap_2tf = nullptr;  // "Handle", the player's icon
    Image* MiniMap_Right = nullptr;
    SceneObject* MiniMap_1tf = nullptr;  // "Handle _Enemy", the opponent's icon
    Image* MiniMap_Left = nullptr;
    Slider* ThanhMau = nullptr;         // health bar "Slider", 0..100
    SceneObject* NutChoiLai = nullptr;  // defeat-screen control
    SceneObject* Menu_4 = nullptr;      // back-to-menu control
    SceneObject* HUD = nullptr;         // the heads-up display, hidden on the defeat screen

    // ---- Platform callbacks ----
    void created() override;
    void setUp() override;
    void screenChanged() override;
    void fixedStep() override;
    void frame() override;

    // ---- Operations ----
    // One tick of the battle clock; called by the repeating timer of set-up.
    void TimeReal();
    // Shows the pop-up named by Chay_Status (after a slot claim).
    void ChayNao();
    // Sets the digit sprites of the slot named by Chay_Status.
    void ChayDi();
    // Records the result now and requests the results scene (give-up).
    void ThuaTran() override;

    // ---- The face the other folders see (control_light_face.cpp) ----
    // The level table is read at creation.
    const LevelTable& levels() const override { return levels_; }
    int level() const override { return match.Level; }
    const LevelFacts* levelFacts() const override { return levels_.find(match.Level); }
    int missRange() const override { return match.DoKho; }
    bool running() const override { return clock.BatDauGame; }
    bool defeated() const override { return defeat.VS_Chet_1; }
    bool notesInPlay() const override { return clock.BatDauGame && clock.MiniMap_Scale && !defeat.VS_Chet_1; }
    int clockTicks() const override { return clock.ticks(); }
    float musicVolume() const override { return sound.Vol_1; }
    const AudioSource& songSource() const override { return *sound.AudioMusic; }
    const AudioClip* opponentSpeech() const override { return Skarnoth_Speak; }
    void playerHits() override;
    void playerMisses() override;
    void playMissVoice(float pitch) override;
    void missCooldownOver() override;
    void opponentSings(int lane) override;
    void opponentMisses(float pitch) override;
    void setMissRange(int range) override { match.DoKho = range; }
    void setCaption(std::string text) override;
    void showCaption() override { caption.show(); }
    void startBattle() override { clock.BatDauGame = true; }
    void pauseSounds() override;
    void resumeSounds() override;

private:
    // set-up (control_light_setup.cpp), its steps in order
    void bindPartners();
    void readVolumes();
    void settleDifficulty();
    void readLevel();
    void keepAwake();
    void bindBackdrops();
    void paceFrames();
    void resetBattle();
    void bindPopupSlots();
    void hideTargets();
    void bindCover();
    void bindCamera();
    void bindFiguresAndHealthBar();
    void bindDefeatControls();
    void showHealthBarFaces();
    void startClock();
    void applyVolumes();
    void bindObjects();
    void applyLevelConfig();
    void applyLevelLook();
    void applyFigures();
    void placeNotes();
    void fitScreen();
    void fitToView();
    // Both take the camera canvas's scale factor (pixels per canvas unit).
    void fitLanesToView(float factor);
    void keepLanesUnderCaption(float factor);
    void hideForDefeat();
    // clock and song (control_light_clock.cpp)
    void countdownTick();
    void songStart();
    void turnCues();
    void openingCover();
    void revealTargets();
    void riseCarriers();
    void endOfSong();
    void countdownNotice();
    void poseHolds();
    void noticeFade();
    void animationParameters();
    SceneObject* opponentCarrier() const { return opponentCarrier_; }
    SceneObject* playerCarrier() const { return playerCarrier_; }
    // A song clip named in the level table: one of the song clip fields, or a content path.
    const AudioClip* songClip(const std::string& name);
    // pop-ups (control_light_popups.cpp)
    void popupParameters();
    const Sprite* digitSprite(char c) const;
    // HUD (control_light_hud.cpp)
    void lightStars();
    void iconPulse();
    void labels();
    void healthBar();
    void iconFaces();
    void frameRate();
    void frameRateLabel();
    void scaleIcons();
    // camera (control_light_camera.cpp)
    void softBreath();
    void smokeBreath();
    void breathHoldAndNarrow();
    void cameraFrame();
    void cameraMove();  // one move of the camera, 1/360 s of game time
    void placeCamera(float x, float y);
    float defeatCameraX() const;
    // defeat and result (control_light_defeat.cpp)
    void defeatZoom();
    void defeatTrigger();
    void defeatSequence();
    void recordResult();

    void setCover(float alpha);
    float healthValue() const;

    bool recorded_ = false;             // this battle's result is recorded
    TimingMark* timingMark_ = nullptr;  // the strict presses' mark, with the song's errors
    // With strict presses, the song's timing (hits, mean error, spread) joins the result.
    void recordTiming(SettingsStore& s) const;
    LevelTable levels_;
    SceneObject* opponentCarrier_ = nullptr;  // the level's carriers, found at set-up
    SceneObject* playerCarrier_ = nullptr;
};

// The accuracy in whole percent for `miss` misses on `level`, against its
// divisor in 32-bit float arithmetic as the HUD computes it; `ok` is false
// without a level.
int accuracyPercent(const LevelFacts* level, int miss, bool& ok);

// The combo as four characters with leading zeros (1234 and more: as is).
std::string comboText(int combo);

// A name the level table may give for a song clip.
bool isSongClipName(const std::string& name);

void registerControlLight(ComponentRegistry& registry);

}  // namespace quorest::game
