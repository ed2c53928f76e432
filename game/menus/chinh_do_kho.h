#pragma once
// The battle's difficulty panel. ChinhDoKho lives on the "Menu_2" button of
// the pause panel: it holds the difficulty number DoHard (1..6), applies it to
// the conductor with ChinhMucDo() (panel badge, the conductor's DoKho and
// caption, "DoKho" stored and saved) and opens the panel "CV_ChinhDoKho" on a
// click. Exit_DoKho, on the panel's close button, stores the difficulty and
// hides the panel.
//
// ChinhDoKho sets up at rank -10, before the conductor, whose set-up calls
// ChinhMucDo().
#include <string>

#include "platform/scene/behaviour.h"

namespace quorest {
struct Sprite;
struct Image;
struct SpriteRenderer;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {
struct LevelFacts;
}

namespace quorest::game {

class Conductor;

// Difficulty 6: the game plays the player's side.
inline constexpr int kSpectatorDifficulty = 6;

// Difficulty names and the conductor's miss range per difficulty 1..6.
const char* difficultyName(int d);  // "" outside 1..6
int conductorMissRange(int d);      // 80, 60, 40, 20, 0, 0; 0 outside 1..6
// "Song: <title> \n Difficulty: <name>" for a level of the table and
// difficulty 1..6, "" for no level or another difficulty.
std::string captionText(const LevelFacts* level, int d);

class ChinhDoKho : public Behaviour {
public:
    static constexpr int kSetUpRank = -10;

    Conductor* CT_L = nullptr;             // the conductor on "Light"
    Image* Nut = nullptr;                  // the image of "Menu_2"
    SpriteRenderer* Text_DoKho = nullptr;  // the panel's difficulty display "DoKho_Text"
    SceneObject* CV_DoKho = nullptr;       // the panel "CV_ChinhDoKho"
    int DoHard = 0;                        // the difficulty number, 1..6
    const Sprite* CucDe = nullptr;         // panel badges for difficulties 1..6
    const Sprite* De = nullptr;
    const Sprite* BinhThuong = nullptr;
    const Sprite* Kho = nullptr;
    const Sprite* CucKho = nullptr;
    const Sprite* KhanGia = nullptr;

    void setUp() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    void pointerClick(const PointerEvent& e) override;

    // Applies DoHard: badge, conductor value and caption; stores "DoKho" and saves.
    void ChinhMucDo();
};

class Exit_DoKho : public Behaviour {
public:
    SceneObject* CV_DoKho = nullptr;  // the panel "CV_ChinhDoKho"
    ChinhDoKho* CDK = nullptr;        // on "Menu_2"

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

void registerChinhDoKho(ComponentRegistry& registry);

}  // namespace quorest::game
