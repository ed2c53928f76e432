/*
 * Holds the battle's difficulty number and carries it to the panel's badge, the conductor and the
 * store. Set-up takes the stored number, hides the panel and ends in ChinhMucDo(), which derives
 * the badge, miss range and caption from the number and saves it. The panel opens and closes by
 * its scale alone: the button's click gives it a size, and Exit_DoKho stores the number held by
 * ChinhDoKho and takes the size away.
 */
#include "game/menus/chinh_do_kho.h"

#include "game/conductor/conductor.h"
#include "game/state/settings_keys.h"
#include "platform/loader/registry.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

constexpr Vec3 kPanelShown{50, 50, 0};
constexpr Vec3 kPanelHidden{0, 0, 0};
constexpr Vec3 kPanelPlace{0, 40, 0};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPressed{0, 0.5f, 1, 1};

void hidePanel(SceneObject& panel) {
    panel.localScale = kPanelHidden;
    panel.localPosition = kPanelPlace;
}

}  // namespace

const char* difficultyName(int d) {
    static const char* const kNames[] = {"Extreme Easy", "Easy", "Normal", "Hard", "Extreme Hard", "Spectator Mode"};
    return d >= 1 && d <= 6 ? kNames[d - 1] : "";
}

// Falls by 20 a step, from 80 at difficulty 1 to 0 at 5. A result of 0 can therefore mean
// difficulty 5, difficulty 6 or a number out of range.
int conductorMissRange(int d) {
    static const int kRange[] = {80, 60, 40, 20, 0, 0};
    return d >= 1 && d <= 6 ? kRange[d - 1] : 0;
}

std::string captionText(const LevelFacts* level, int d) {
    if (!level || d < 1 || d > 6) return "";
    return "Song: " + level->title + " \n Difficulty: " + difficultyName(d);
}

void ChinhDoKho::setUp() {
    // With nothing stored yet the battle starts at 5, the same number the level selection opens
    // with.
    DoHard = store().hasKey(keys::kDifficulty) ? store().getInt(keys::kDifficulty) : 5;
    CV_DoKho = &find("CV_ChinhDoKho");
    // The place is fixed here once; the opening click changes only the scale.
    hidePanel(*CV_DoKho);
    Nut = &findPart<Image>("Menu_2");
    Nut->color = kWhite;
    Text_DoKho = &findPart<SpriteRenderer>("DoKho_Text");
    CT_L = &findComponent<Conductor>("Light");
    ChinhMucDo();
}

void ChinhDoKho::ChinhMucDo() {
    // Guards the index: DoHard 1 reads badges[0] and 6 reads badges[5]. Any other number leaves
    // the badge and the miss range as they were.
    if (DoHard >= 1 && DoHard <= 6) {
        const Sprite* badges[] = {CucDe, De, BinhThuong, Kho, CucKho, KhanGia};
        Text_DoKho->sprite = badges[DoHard - 1];
        CT_L->setMissRange(conductorMissRange(DoHard));
    }
    // Without level facts the caption is left alone, as there is no title to put in it.
    if (const LevelFacts* level = CT_L->levelFacts()) {
        // The caption label is bound by the conductor's set-up; before it the text waits there.
        if (DoHard >= 1 && DoHard <= 6) CT_L->setCaption(captionText(level, DoHard));
        else CT_L->showCaption();
    }
    store().setInt(keys::kDifficulty, DoHard);
    store().save();
}

void ChinhDoKho::pointerDown(const PointerEvent&) { Nut->color = kPressed; }
void ChinhDoKho::pointerUp(const PointerEvent&) { Nut->color = kWhite; }
void ChinhDoKho::pointerClick(const PointerEvent&) { CV_DoKho->localScale = kPanelShown; }

void Exit_DoKho::setUp() {
    CV_DoKho = &find("CV_ChinhDoKho");
    CDK = &findComponent<ChinhDoKho>("Menu_2");
    hidePanel(*CV_DoKho);
}

void Exit_DoKho::pointerClick(const PointerEvent&) {
    store().setInt(keys::kDifficulty, CDK->DoHard);
    store().save();
    CV_DoKho->localScale = kPanelHidden;
}

void registerChinhDoKho(ComponentRegistry& registry) {
    // The names given to looksUp() are those setUp() searches for, so keep the two in step.
    registry.add<ChinhDoKho>("ChinhDoKho")
        .rank(ChinhDoKho::kSetUpRank)
        .field("DoHard", &ChinhDoKho::DoHard)
        .field("CucDe", &ChinhDoKho::CucDe)
        .field("De", &ChinhDoKho::De)
        .field("BinhThuong", &ChinhDoKho::BinhThuong)
        .field("Kho", &ChinhDoKho::Kho)
        .field("CucKho", &ChinhDoKho::CucKho)
        .field("KhanGia", &ChinhDoKho::KhanGia)
        .looksUp({"CV_ChinhDoKho", "Menu_2", "DoKho_Text", "Light"})
        .operation("ChinhMucDo", &ChinhDoKho::ChinhMucDo);
    registry.add<Exit_DoKho>("Exit_DoKho").looksUp({"CV_ChinhDoKho", "Menu_2"});
}

}  // namespace quorest::game
