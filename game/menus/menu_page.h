#pragma once
// The menu scene's page, on its "Bg_image": sets the time scale back to 1,
// keeps the screen awake, fits the screen (long-screen flag ManHinhDai),
// starts the page music and writes the build label. The background then
// glides down from 24 to -24 (0.25 a fixed step) and stays.
//
// Set up before the level selection (rank -5), which reads ManHinhDai.
#include "platform/scene/behaviour.h"

namespace quorest {
struct AudioClip;
struct AudioSource;
struct Camera;
struct CanvasScaler;
struct Image;
struct Label;
struct SpriteRenderer;
}  // namespace quorest

namespace quorest::game {

class MenuPage : public Behaviour {
public:
    static constexpr int kSetUpRank = -5;
    // The build label's fixed two lines.
    static constexpr const char* kBuildLabel = "Quorest 0.1\nbuild 0001";

    Camera* MainCame = nullptr;              // "Main Camera"
    CanvasScaler* Start_GameCV = nullptr;    // the scaler of "CV_Camera"
    Label* Text_ver = nullptr;               // the build label "RerivText"
    AudioSource* FMusic = nullptr;           // music source on "Bg_image"
    const AudioClip* FirstMusic = nullptr;   // page music (loops)
    const AudioClip* StartScreen = nullptr;  // level-list music, used by the level selection
    Image* BG = nullptr;                     // background image on "Bg_image"
    SceneObject* BGtf = nullptr;             // "Bg_image" itself (its height glides)
    SceneObject* Text_verT = nullptr;        // "RerivText"
    float unitsPerPixel = 0;                 // world units per screen pixel
    float desiredHalfHeight = 0;             // camera half-height, world units
    bool ManHinhDai = false;                 // long screen (aspect whole part 2)
    SpriteRenderer* Ene = nullptr;           // the opponent preview "EnemyShow"

    void setUp() override;
    void fixedStep() override;
    void screenChanged() override;

private:
    void fit();
};

}  // namespace quorest::game
