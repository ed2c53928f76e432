#pragma once
// The options panel's four button-layout choices. BoCuc_N stands for layout N
// and lives on its tick "Option_Na"; its row face is "BoCuc_N". Set-up shows
// its own tick when the stored layout is N (so the four together show exactly
// the stored one). A click chooses layout N in TuyChon (stored only by the
// exit button), plays the up arrow's NutLen on the "ChonBaiUp" source and
// moves the tick to this row. The tick sprite ChonNao is BoCuc_1's; the other
// three use it through bc1.
#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioSource;
struct Image;
struct Sprite;
}  // namespace quorest

namespace quorest::game {

class TuyChon;
class NutUpChonBai;

// What the four choices share; not a component of its own.
class BoCucChoice : public Behaviour {
public:
    Image* OBam = nullptr;   // the row face "BoCuc_N", tinted while pressed
    Image* OChon = nullptr;  // the ticks "Option_1a" .. "Option_4a"
    Image* OChon2 = nullptr;
    Image* OChon3 = nullptr;
    Image* OChon4 = nullptr;
    TuyChon* tc = nullptr;       // the options values on "TextCaiDat"
    int DangBanPhim = 0;         // the stored layout read at set-up, 1..4
    NutUpChonBai* CZ = nullptr;  // the up arrow on "ChonBaiUp" (its NutLen clip)
    AudioSource* AT = nullptr;   // the audio source on "ChonBaiUp"

    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

protected:
    void setUpChoice(int layout, const Sprite* tick);
    void choose(int layout, const Sprite* tick);

private:
    Image* tickOf(int layout) const;
};

class BoCuc_1 : public BoCucChoice {
public:
    const Sprite* ChonNao = nullptr;  // the tick sprite (scene data)

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

class BoCuc_2 : public BoCucChoice {
public:
    BoCuc_1* bc1 = nullptr;  // on "Option_1a", holder of the tick sprite

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

class BoCuc_3 : public BoCucChoice {
public:
    BoCuc_1* bc1 = nullptr;

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

class BoCuc_4 : public BoCucChoice {
public:
    BoCuc_1* bc1 = nullptr;

    void setUp() override;
    void pointerClick(const PointerEvent& e) override;
};

}  // namespace quorest::game
