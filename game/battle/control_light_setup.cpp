// The conductor's set-up, in 23 named steps: store, difficulty, level
// configuration, lookups, reset, notes in their columns, the battle clock
// and the screen fitting.
#include <algorithm>
#include <string>

#include "game/state/battle_tables.h"
#include "game/battle/control_light.h"
#include "game/lanes/opponent_lanes.h"
#include "game/lanes/player_lanes.h"
#include "game/lanes/timing_mark.h"
#include "game/menus/chinh_do_kho.h"
#include "game/state/main_menu.h"
#include "game/state/settings_keys.h"
#include "game/state/stored_settings.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/time/game_time.h"
#include "platform/view/parts.h"
#include "platform/view/screen.h"

namespace quorest::game {

namespace {

constexpr Vec3 kZero{0, 0, 0};
// Canvas units kept between an outer lane target and the screen edge.
constexpr float kLaneMargin = 6;
constexpr float kCaptionSlack = 1;  // canvas units the caption's lines may reach over the targets

// "Khen", "Khen (1)" ... "Khen (10)" for slots 1..11.
std::string slotName(const char* base, int slotIndex) {
    if (slotIndex == 0) return base;
    return std::string(base) + " (" + std::to_string(slotIndex) + ")";
}

}  // namespace

void ControlLight::created() {
    camera.Cam_Size = 4;
    opening.TB_TextA = 1;
    opening.A_Start_Game = 1;
    // Read here, before any set-up: the difficulty panel's set-up already
    // asks for the level's caption.
    levels_ = LevelTable::load(assets());
    for (const auto& lv : levels_.all())
        for (const std::string* clip : {&lv.musicClip, &lv.bodyClip, &lv.djtableClip})
            if (!clip->empty() && !isSongClipName(*clip))
                throw ContentError("levels.json: level " + std::to_string(lv.number) + ": \"" + *clip +
                                   "\" is neither a song clip of the conductor nor a sound path");
}

void ControlLight::setUp() {
    bindPartners();             // 1. Partners.
    readVolumes();              // 2. Volumes.
    settleDifficulty();         // 3. Difficulty.
    readLevel();                // 4. Level.
    keepAwake();                // 5. Never sleep during the battle.
    bindBackdrops();            // 6. Backdrops.
    applyLevelConfig();         // 7. Level configuration.
    paceFrames();               // 8. Frame pacing.
    resetBattle();              // 9. Reset.
    bindPopupSlots();           // 10. Pop-up slots: rating word and four digits each.
    hideTargets();              // 11. Targets, hidden until the reveal.
    bindCover();                // 12. The opening cover, its scaler, the smoke and the accuracy label.
    placeNotes();               // 13. Every note into its lane column.
    bindCamera();               // 14. Camera and the two side groups.
    bindObjects();              // 15. Everything else the battle drives.
    bindFiguresAndHealthBar();  // 16. Player's drawing order, figures, health-bar icons and bar.
    applyLevelLook();           // 17. Caption and the level's look.
    bindDefeatControls();       // 18. Defeat-screen control hidden; back-to-menu control shown.
    applyFigures();             // 19. Opponent figure and ghosts.
    showHealthBarFaces();       // 20. Health-bar faces.
    startClock();               // 21. The battle clock.
    applyVolumes();             // 22. Volumes.
    fitScreen();                // 23. Camera and canvases to the screen.
}

// Set-up step 1: partners.
void ControlLight::bindPartners() {
    MMM = &findComponent<MainMenu>("MainMenuController");
    match.PlayerSTR = "VS";
    CDK = &findComponent<ChinhDoKho>("Menu_2");
    // The strict presses' early/late mark, which also keeps the song's errors (optional).
    if (SceneObject* mark = object().scene().find("TimingMark")) timingMark_ = mark->behaviour<TimingMark>();
}

// Set-up step 2: volumes.
void ControlLight::readVolumes() {
    sound.Vol_1 = storedVolume(store(), keys::kMusicVolume);
    sound.Vol_2 = storedVolume(store(), keys::kEffectsVolume);
    sound.Vol_3 = storedVolume(store(), keys::kVoiceVolume);
}

// Set-up step 3: difficulty, checked against the level this component was
// created with (the stored level is read only in step 4).
void ControlLight::settleDifficulty() {
    if (store().hasKey(keys::kDifficulty)) {
        CDK->DoHard = store().getInt(keys::kDifficulty);
        const LevelFacts* lv = levelFacts();
        const bool tutorial = lv && lv->tutorialDifficulties;
        if (tutorial && CDK->DoHard != 5 && CDK->DoHard != 6) {
            CDK->DoHard = 5;
            CDK->ChinhMucDo();
        } else if (!tutorial && CDK->DoHard == 0) {
            CDK->DoHard = 5;
            CDK->ChinhMucDo();
        }
    } else {
        CDK->DoHard = 5;
        CDK->ChinhMucDo();
    }
    CDK->ChinhMucDo();
}

// Set-up step 4: level.
void ControlLight::readLevel() { match.Level = store().hasKey(keys::kLevel) ? store().getInt(keys::kLevel) : 1; }

// Set-up step 5: never sleep during the battle.
void ControlLight::keepAwake() { screen().setNeverSleep(); }

// Set-up step 6: backdrops.
void ControlLight::bindBackdrops() {
    Background_M = &findPart<SpriteRenderer>("Background_M");
    Background_MTF = &find("Background_M");
    Background_top = &findPart<SpriteRenderer>("Background_top");
    Background_topTF = &find("Background_top");
}

// Set-up step 8: frame pacing.
void ControlLight::paceFrames() {
    time().setVsync(false);
    time().setTargetFrameRate(360);
}

// Set-up step 9: reset.
void ControlLight::resetBattle() {
    clock.Luot_Di = 0;
    score.reset();
    camera.Status_Smoke = 0;
    popups.Chay[0] = popups.Chay[1] = popups.Chay[2] = false;
    time().setTimeScale(1);
}

// Set-up step 10: pop-up slots: rating word and four digits each.
void ControlLight::bindPopupSlots() {
    for (int i = 0; i < kSlots; ++i) {
        const std::string khen = slotName("Khen", i);
        Khen_s[i] = &findPart<SpriteRenderer>(khen);
        Khen[i] = &findPart<Animator>(khen);
        Nghin_C_s[i] = &findPart<SpriteRenderer>(slotName("Number_Ngan", i));
        Nghin_C[i] = &findPart<Animator>(slotName("Number_Ngan", i));
        Tram_C_s[i] = &findPart<SpriteRenderer>(slotName("Number_Tram", i));
        Tram_C[i] = &findPart<Animator>(slotName("Number_Tram", i));
        Chuc_C_s[i] = &findPart<SpriteRenderer>(slotName("Number_Chuc", i));
        Chuc_C[i] = &findPart<Animator>(slotName("Number_Chuc", i));
        DV_C_s[i] = &findPart<SpriteRenderer>(slotName("Number_DV", i));
        DV_C[i] = &findPart<Animator>(slotName("Number_DV", i));
        Khen_s[i]->sprite = i < 6 ? LoiKhen_Hay : LoiKhen_Dinh;
    }
}

// Set-up step 11: targets, hidden until the reveal.
void ControlLight::hideTargets() {
    MuiTenL_1 = &find("Arrow_L");
    MuiTenL_2 = &find("Arrow_D");
    MuiTenL_3 = &find("Arrow_U");
    MuiTenL_4 = &find("Arrow_R");
    MuiTenR_1 = &find("Arrow_Lr");
    MuiTenR_2 = &find("Arrow_Dr");
    MuiTenR_3 = &find("Arrow_Ur");
    MuiTenR_4 = &find("Arrow_Rr");
    for (SceneObject* t : {MuiTenL_1, MuiTenL_2, MuiTenL_3, MuiTenL_4, MuiTenR_1, MuiTenR_2, MuiTenR_3, MuiTenR_4})
        t->localScale = kZero;
}

// Set-up step 12: the opening cover, its scaler, the smoke and the accuracy label.
void ControlLight::bindCover() {
    Start_Game = &findPart<Image>("Canvas_Camera");
    Start_Game->color = {0, 0, 0, 1};
    Start_GameCV = &findPart<CanvasScaler>("Canvas_Camera");
    Smoke = &findPart<Animator>("Smoke");
    DoChinhXac_text = &findPart<Label>("DoChinhXac_text");
}

// Set-up step 14: camera and the two side groups.
void ControlLight::bindCamera() {
    MainCamTF = &find("Main Camera");
    MainCam = &findPart<Camera>("Main Camera");
    MainCamTF->localPosition = {camera.From_CamX, -2.94f, -10};
    Cv_arL = &find("Canvas_ArrowLeft");
    Cv_arR = &find("Canvas_ArrowRight");
    opening.DemSoBatDau = 4;
}

// Set-up step 16: player's drawing order, figures, health-bar icons and bar.
void ControlLight::bindFiguresAndHealthBar() {
    Player_Sprite->order = 9;
    Canvas_Speaker = &find("Canvas_Speaker");
    EnemyTF = &find("Enemy");
    PlayerTF = &find("Player");
    clock.MiniMap_Scale = false;
    MiniMap_2tf = &find("Handle");
    MiniMap_Right = &findPart<Image>("Handle");
    MiniMap_2tf->localScale = {1, 1.21f, 0};
    MiniMap_1tf = &find("Handle _Enemy");
    MiniMap_Left = &findPart<Image>("Handle _Enemy");
    MiniMap_1tf->localScale = {1, 1, 0};
    ThanhMau = &findPart<Slider>("Slider");
}

// Set-up step 18: defeat-screen control hidden; back-to-menu control shown.
void ControlLight::bindDefeatControls() {
    NutChoiLai = &find("NutChoiLai");
    NutChoiLai->localPosition = {-525.43f, -300.18f, 0};
    NutChoiLai->localScale = kZero;
    Menu_4 = &find("Menu_4");
    HUD = &find("HUD");
    Menu_4->localScale = {1.5f, 1.5f, 0};
    defeat.VS_Chet_1 = false;
    defeat.VS_Chet_2 = false;
}

// Set-up step 20: health-bar faces.
void ControlLight::showHealthBarFaces() {
    if (match.PlayerSTR == "VS") MiniMap_Right->sprite = MiniMap_1;
    if (match.EnemySTR == "Lirabel") MiniMap_Left->sprite = MiniMap_3;
    else if (match.EnemySTR == "Dorrak") MiniMap_Left->sprite = MiniMap_2;
    else if (match.EnemySTR == "Skarnoth") MiniMap_Left->sprite = MiniMap_4;
}

// Set-up step 21: the battle clock.
void ControlLight::startClock() {
    repeat(battle::kTickFirst, battle::kTickPeriod, [this] { TimeReal(); });
}

// Set-up step 22: volumes.
void ControlLight::applyVolumes() {
    sound.AudioStar1->volume = sound.AudioStar2->volume = sound.AudioStar3->volume = sound.Vol_2;
    sound.Audio_Miss_Player->volume = sound.Vol_2;
    sound.AudioHeThongVoice->volume = sound.Vol_2;
    if (const auto* cfg = levelFacts()) {
        sound.Audio_Lirabel_1->volume = sound.Vol_3;
        if (cfg->usesDJtable()) sound.Audio_Lirabel_2->volume = sound.Vol_3;
        sound.AudioMusic->volume = sound.Vol_1;
    }
}

void ControlLight::applyLevelConfig() {
    const auto* cfg = levelFacts();
    if (!cfg) return;
    clock.BatDauGame = cfg->clockFromSetUp;
    camera.From_CamX = cfg->fromCamX;
    camera.From_CamY = cfg->fromCamY;
    camera.To_CamX = cfg->toCamX;
    camera.To_CamY = cfg->toCamY;
    camera.Cam_1 = cfg->cam1;
    camera.Cam_2 = cfg->cam2;
    match.EnemySTR = cfg->opponent;
}

void ControlLight::placeNotes() {
    struct Column {
        const char* tag;
        float x;
    };
    static constexpr Column kColumns[] = {
        {"Arrow_Left_1", battle::kColumnLeft},   {"Arrow_Left_2", battle::kColumnLeft},
        {"Arrow_Right_1", battle::kColumnRight}, {"Arrow_Right_2", battle::kColumnRight},
        {"Arrow_Up_1", battle::kColumnUp},       {"Arrow_Up_2", battle::kColumnUp},
        {"Arrow_Down_1", battle::kColumnDown},   {"Arrow_Down_2", battle::kColumnDown},
    };
    for (const auto& c : kColumns)
        for (SceneObject* note : findByTag(c.tag)) {
            note->localPosition.x = c.x;
            note->localPosition.z = 0;
        }
}

void ControlLight::bindObjects() {
    ThongBao_Text = &findPart<SpriteRenderer>("ThongBao_Text");
    sound.AudioHeThongVoice = &ownPart<AudioSource>();
    sound.AudioMusic = &findPart<AudioSource>("Music_All");
    LightAll3_1 = &findPart<SpriteRenderer>("LightAll3");
    LightAll3_2 = &findPart<SpriteRenderer>("LightAll3 (3)");
    LightAll3_3 = &findPart<SpriteRenderer>("LightAll3 (5)");
    ARR_D_1 = &findComponent<Arrow_DOWN_1>("Arrow_D");
    ARR_D_2 = &findComponent<Arrow_DOWN_2>("Arrow_Dr");
    Textfps = &findPart<Label>("Textfps");
    Score_1 = &findPart<Label>("Score_1");
    Score_2 = &findPart<Label>("Score_2");
    Miss_text = &findPart<Label>("Miss_text");
    Mau_text = &findPart<Label>("Mau_text");
    Score_1->text = "Score: 0";
    Score_2->text = "Score: 0";
    Miss_text->text = "Miss: 0";
    Mau_text->text = "Health: 50 %";
    caption.Inform_Text = &findPart<Label>("Inform_Text");
    sound.Audio_Lirabel_1 = &findPart<AudioSource>("Body");
    sound.Audio_Lirabel_2 = &findPart<AudioSource>("DJtable");
    Player_Anim = &findPart<Animator>("Player");
    Player_Sprite = &findPart<SpriteRenderer>("Player");
    sound.Audio_Miss_Player = &findPart<AudioSource>("Player");
    Minion_Anim = &findPart<Animator>("Minion");
    Minion2_Anim = &findPart<Animator>("Minion2");
    Body_Anim = &findPart<Animator>("Body");
    Enemy_Anim = &findPart<Animator>("Enemy");
    Star_1 = &findPart<Animator>("1star");
    Star_2 = &findPart<Animator>("2star");
    Star_3 = &findPart<Animator>("3star");
    sound.AudioStar1 = &findPart<AudioSource>("1star");
    sound.AudioStar2 = &findPart<AudioSource>("2star");
    sound.AudioStar3 = &findPart<AudioSource>("3star");
    Canvas_ArrowLeft_Fall = &find("Canvas_ArrowLeft_Fall");
    Canvas_ArrowRight_Fall = &find("Canvas_ArrowRight_Fall");
    Canvas_ArrowLeft_Fall_2 = &find("Canvas_ArrowLeft_Fall_2");
    Canvas_ArrowRight_Fall_2 = &find("Canvas_ArrowRight_Fall_2");
    Canvas_ArrowLeft_Fall_3 = &find("Canvas_ArrowLeft_Fall_3");
    Canvas_ArrowRight_Fall_3 = &find("Canvas_ArrowRight_Fall_3");
    // The carriers this level's notes ride, named in the level table.
    if (const auto* cfg = levelFacts()) {
        opponentCarrier_ = &find(cfg->opponentCarrier);
        playerCarrier_ = &find(cfg->playerCarrier);
    }
    DoChinhXac_text->text = "Accuracy: 0 %";
}

void ControlLight::applyLevelLook() {
    const auto* cfg = levelFacts();
    if (!cfg) return;
    const std::string text = captionText(cfg, CDK->DoHard);
    if (!text.empty()) caption.set(text);
    caption.show();
    LightAll3_1->color = LightAll3_2->color = LightAll3_3->color = cfg->lightColor;
    Background_M->sprite = Map_1;
    Background_top->sprite = cfg->topIsMap2 ? Map_2top : Map_1top;
    Background_topTF->localPosition = cfg->topPosition;
    Background_topTF->localScale = cfg->topScale;
    Canvas_Speaker->localPosition = cfg->speakerPosition;
    for (SceneObject* seated : Canvas_Speaker->children())
        seated->localPosition = seated->localPosition + cfg->speakerSeat;
    Background_MTF->localPosition = cfg->backPosition;
    Background_MTF->localScale = cfg->backScale;
    Player_Anim->speed = cfg->speedPlayer;
    Body_Anim->speed = cfg->speedBody;
    Enemy_Anim->speed = cfg->speedEnemy;
}

void ControlLight::applyFigures() {
    MinionTF = &find("Minion");
    Minion2TF = &find("Minion2");
    Minion_Sprite = &findPart<SpriteRenderer>("Minion");
    Minion2_Sprite = &findPart<SpriteRenderer>("Minion2");
    PlayerStandTF = &find("PlayerStand");
    EnemyStandTF = &find("EnemyStand");
    PopupsTF = &find("Popups");
    const auto* cfg = levelFacts();
    if (!cfg) return;
    // The singers where this level's camera rests show both whole; the
    // pop-ups keep their place above the player's head.
    const Vec3 moved = cfg->playerStand - PlayerStandTF->localPosition;
    PopupsTF->localPosition = PopupsTF->localPosition + Vec3{moved.x, moved.y, 0};
    PlayerStandTF->localPosition = cfg->playerStand;
    EnemyStandTF->localPosition = cfg->enemyStand;
    EnemyTF->localScale = cfg->enemyScale;
    Minion_Sprite->color = Minion2_Sprite->color = cfg->ghostColor;
    MinionTF->localPosition = cfg->minionPosition;
    Minion2TF->localPosition = cfg->minion2Position;
    MinionTF->localScale = Minion2TF->localScale = cfg->ghostScale;
}

void ControlLight::fitScreen() {
    MainCam->halfHeight = 4;
    MainCamTF->localPosition = {camera.From_CamX, camera.From_CamY, -10};
    fitToView();
}

// A new view in the middle of the battle: the rest half-height follows it, and
// so does a breath under way (by the same amount); the defeat's zoom-in keeps
// its own half-height.
void ControlLight::screenChanged() {
    const float before = camera.desiredHalfHeight;
    const float halfHeight = MainCam->halfHeight;
    fitToView();
    const float shift = camera.desiredHalfHeight - before;
    if (defeat.VS_Chet_1) {
        MainCam->halfHeight = halfHeight;
        hideForDefeat();
    } else if (const LevelFacts* lv = levelFacts();
               clock.MiniMap_Scale && lv && lv->breath != LevelFacts::Breath::None) {  // a level that breathes
        MainCam->halfHeight = halfHeight + shift;
        if (camera.Cam_SizeTT != 1) camera.Cam_Size += shift;
    }
}

void ControlLight::fitToView() {
    camera.unitsPerPixel = battle::kViewWidth / static_cast<float>(screen().width());
    camera.desiredHalfHeight = battle::restHalfHeight(screen().width(), screen().height());
    MainCam->halfHeight = camera.desiredHalfHeight;
    const int aspectClass = static_cast<int>(MainCam->aspect);
    if (aspectClass == 1) {
        screen().requestResolution(1280, 720, true);
        Start_GameCV->referenceResolution = {800, 600};
        Start_GameCV->match = 0.5f;
        Cv_arL->localPosition = {-250, 183, 0};
        Cv_arL->localScale = {64, 56.26186f, 0};
        Cv_arR->localPosition = {244.8f, 183, 0};
        Cv_arR->localScale = {64, 56.26186f, 0};
    } else if (aspectClass == 2) {
        screen().requestResolution(1280, 640, true);
        Start_GameCV->referenceResolution = {800, 600};
        Start_GameCV->match = 0.65f;
        Cv_arL->localPosition = {-282.5f, 183, 0};
        Cv_arL->localScale = {71, 56.26186f, 0};
        Cv_arR->localPosition = {273.1f, 183, 0};
        Cv_arR->localScale = {71, 56.26186f, 0};
    }
    if (aspectClass == 1 || aspectClass == 2) {
        const float factor =
            Start_GameCV->scaleFactor(static_cast<float>(screen().width()), static_cast<float>(screen().height()));
        if (factor > 0) {
            fitLanesToView(factor);
            keepLanesUnderCaption(factor);
        }
    }
}

// The caption (song and difficulty) stands at the top of the view, between
// the two side groups and wider than the gap between their inner targets. On
// a short view (a very wide screen, or the banner's band) the top comes down
// to the targets and the caption would lie on them, so both groups come down
// until their targets' tops meet the caption's bottom. Notes ride with their
// group, so nothing changes in when they reach their targets. Within
// kCaptionSlack (the space under the letters) they stay where they are.
void ControlLight::keepLanesUnderCaption(float factor) {
    if (!caption.Inform_Text) return;
    const SceneObject& label = caption.Inform_Text->object();
    const float halfHeight = static_cast<float>(screen().height()) * 0.5f / factor;
    const float captionBottom = label.anchor.y * halfHeight + label.localPosition.y - label.size.y * 0.5f;
    // A target is one unit tall, centred on its group's height.
    const float targetTop = Cv_arL->localPosition.y + 0.5f * Cv_arL->localScale.y;
    const float over = targetTop - captionBottom;
    if (over <= kCaptionSlack) return;
    Cv_arL->localPosition.y -= over;
    Cv_arR->localPosition.y -= over;
}

// The two side groups keep their outer targets whole on narrow screens (4:3
// shows only 800 canvas units across): when an outer target would reach past
// the visible canvas, both groups shrink about the screen centre, positions
// and scales alike, so the sides keep their proportions.
void ControlLight::fitLanesToView(float factor) {
    const float halfWidth = static_cast<float>(screen().width()) * 0.5f / factor - kLaneMargin;
    // A target is one unit wide, centred on its column.
    const float left = -Cv_arL->localPosition.x - (battle::kColumnLeft - 0.5f) * Cv_arL->localScale.x;
    const float right = Cv_arR->localPosition.x + (battle::kColumnRight + 0.5f) * Cv_arR->localScale.x;
    const float reach = std::max(left, right);
    if (reach <= halfWidth) return;
    const float k = halfWidth / reach;
    for (SceneObject* side : {Cv_arL, Cv_arR}) {
        side->localPosition.x *= k;
        side->localScale.x *= k;
        side->localScale.y *= k;
    }
}

}  // namespace quorest::game
