#pragma once
// The level-3 pre-song dialogue on the battle scene's dialogue control.
// Three seconds into the battle the speech panel "Talker_Skarnoth" opens with
// Skarnoth's first line; each line is typed out one character per `delay`
// seconds of game time (its closing space never shows), with the dialogue beep
// on Skarnoth's lines. A pointer going down on the control once a line is
// complete goes to the next line; after the sixth the panel closes and the
// conductor's BatDauGame starts the song. On levels 1 and 2 it stays idle.
#include <string>

#include "platform/scene/behaviour.h"

namespace quorest {
struct Sprite;
struct Label;
struct Image;
struct AudioSource;
class ComponentRegistry;
}  // namespace quorest

namespace quorest::game {

class Conductor;

class Show_Text : public Behaviour {
public:
    SceneObject* Talker_Skarnoth = nullptr;  // the speech panel; hidden (0,0,0), shown (1,1,0)
    SceneObject* Text_NameTF = nullptr;      // the speaker-name label "Text_Nameh" (position)
    Label* Text_Skarnoth = nullptr;          // the line label "Text_Talk_Ene"
    Label* Text_Name = nullptr;              // the speaker-name label "Text_Nameh"
    Conductor* CTL = nullptr;                // the conductor on "Light"
    Image* TK_Skarnoth = nullptr;            // the portrait, the image on "Talker_Skarnoth"
    AudioSource* SkarnothS = nullptr;        // the voice source on "Talker_Skarnoth"
    const Sprite* O_Skarnoth = nullptr;      // Skarnoth's portrait (scene data)
    const Sprite* O_Player = nullptr;        // the player's portrait (scene data)
    int Page = 0;                            // line shown: 0 before the first, 7 after the last
    int Giay = 0;                            // seconds counted before the first line
    float delay = 0.04f;                     // seconds of game time per revealed character
    float Vol_3 = 0;                         // voice volume 0..1, from "AmLuongGiong"
    std::string fullText;                    // the whole current line
    std::string Texting;                     // the part of the line revealed so far

    // The set-up runs at creation, before any first-frame set-up.
    void created() override;
    void pointerDown(const PointerEvent& e) override;

    // The one-second counter, run by a repeating timer from creation on.
    void TimeReal();
    // The reveal of fullText, one character per `delay`.
    Sequence ShowText_Skarnoth();

    // The line of a page 1..6 (each ends in one space); "" for any other page.
    static const char* lineOf(int page);

private:
    bool hasDialogue() const;  // the played level waits for this dialogue
    void showOpponent();
    void showPlayer();
    void beginLine();
    // Bumped whenever a new line starts: an older reveal that is still waiting
    // for its last tick ends instead of typing into the new line.
    int revealRun_ = 0;
};

void registerShowText(ComponentRegistry& registry);

}  // namespace quorest::game
