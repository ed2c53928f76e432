#pragma once
// The title sequence, on the title scene's "Bg_image". A repeating timer
// (first call 1 s after set-up, then every 0.4 s) shows the opening captions;
// its sixth call reveals the title picture, the game's logo, the falling
// leaves and the hero, and the prompt "TOUCH SCREEN TO BEGIN". From then on
// the logo pulses and the prompt's outline swings between cyan and blue until
// the screen is touched (VaoGame); after the touch the prompt flashes white
// and black.
#include <string>

#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioClip;
struct AudioSource;
struct Camera;
struct CanvasScaler;
struct Image;
struct Label;
struct Sprite;
struct Animator;
}  // namespace quorest

namespace quorest::game {

class First : public Behaviour {
public:
    Label* Text_1 = nullptr;                // caption label "DanDau_text"
    Label* TextBatDau = nullptr;            // prompt label "PressEnter"
    Camera* MainCame = nullptr;             // "Main Camera"
    CanvasScaler* Start_GameCV = nullptr;   // the scaler of "CV_Camera"
    float unitsPerPixel = 0;                // world units per screen pixel
    float desiredHalfHeight = 0;            // camera half-height, world units
    float Vol_1 = 0;                        // music volume 0..1, from "AmLuongNhac"
    const AudioClip* VoGame = nullptr;      // start sound played on the touch
    const AudioClip* FirstMusic = nullptr;  // title music (loops)
    AudioSource* FMusic = nullptr;          // music source on "Bg_image"
    Image* BG = nullptr;                    // background image on "Bg_image"
    Animator* LaRoi = nullptr;              // falling leaves "LaRoiXuong", bool "OK"
    Animator* NhanVat = nullptr;            // hero "NV", bool "OKe"
    const Sprite* FSCr = nullptr;           // the title picture
    SceneObject* Logo = nullptr;            // "Logo"
    SceneObject* Logo2 = nullptr;           // "Logo2"
    std::string Text_Dau;                   // the current caption
    int DemGiay = 0;                        // timer calls so far (35 once the title shows)
    int ThoiGianNghi = 0;                   // hold counter of the logo pulse (+20 a fixed step)
    int GDChay = 0;                         // logo pulse phase: 0 grow, 1 hold, 2 shrink
    int C_O_CHAY = 0;                       // before the touch: outline direction (0 fading, 1 returning);
                                            // after it: the flash counter
    int au = 0;                             // prompt flash colour after the touch: 0 to white, 1 to black
    bool ClickVao = false;                  // the screen has been touched
    bool LaRoi_OK = false;                  // the title is shown; drives both animations

    void setUp() override;
    void screenChanged() override;
    void fixedStep() override;
    void frame() override;

    // The repeating timer's callback.
    void TimeReal();
};

}  // namespace quorest::game
