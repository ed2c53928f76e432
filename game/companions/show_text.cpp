#include "game/companions/show_text.h"

#include "game/conductor/conductor.h"
#include "game/state/settings_keys.h"
#include "game/state/stored_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/loader/registry.h"
#include "platform/store/settings_store.h"
#include "platform/view/parts.h"

namespace quorest::game {

namespace {

constexpr Vec3 kOpponentNamePos{-0.025f, -0.05f, 0};
constexpr Vec3 kPlayerNamePos{0.697f, -0.05f, 0};
constexpr Vec3 kPanelShown{1, 1, 0};
constexpr Vec3 kPanelHidden{0, 0, 0};

// Skarnoth speaks on these pages, with the beeping voice.
bool opponentPage(int page) { return page == 1 || page == 3 || page == 5 || page == 6; }

}  // namespace

const char* Show_Text::lineOf(int page) {
    switch (page) {
        case 1:
            return "Hello stranger kid, you came to my base to perform music? ";
        case 2:
            return "Beep bo beep! ";
        case 3:
            return "What are you talking about? I was invading the whole world and an announcement suddenly called me "
                   "back here... ";
        case 4:
            return "\?\?\?! ";  // escaped: "??!" would read as a trigraph
        case 5:
            return "Didn't you say anything? Then you have to taste my doom music, I warned you that you'll have to "
                   "sing more than me, ahaha... ";
        case 6:
            return "I will steal your girlfriend if you lose, kid! ";
        default:
            return "";
    }
}

void Show_Text::created() {
    Vol_3 = storedVolume(store(), keys::kVoiceVolume);
    Talker_Skarnoth = &find("Talker_Skarnoth");
    Text_NameTF = &find("Text_Nameh");
    Text_Skarnoth = &findPart<Label>("Text_Talk_Ene");
    Text_Name = &findPart<Label>("Text_Nameh");
    TK_Skarnoth = &findPart<Image>("Talker_Skarnoth");
    SkarnothS = &findPart<AudioSource>("Talker_Skarnoth");
    SkarnothS->volume = Vol_3;

    CTL = &findComponent<Conductor>("Light");
    Page = 0;
    Giay = 0;
    delay = 0.04f;

    Text_NameTF->localPosition = kOpponentNamePos;
    Talker_Skarnoth->localPosition = {0, 1, 0};
    Talker_Skarnoth->localScale = kPanelHidden;
    Text_Skarnoth->text = "";
    Text_Name->text = "Skarnoth";
    // The conductor has not read the stored level yet: this is the scene's value.
    if (hasDialogue()) TK_Skarnoth->sprite = O_Skarnoth;

    repeat(1.0, 1.0, [this] { TimeReal(); });
}

bool Show_Text::hasDialogue() const {
    // The level whose clock waits for this dialogue.
    const LevelFacts* lv = CTL->levelFacts();
    return lv && !lv->clockFromSetUp;
}

void Show_Text::TimeReal() {
    if (!hasDialogue()) return;
    if (Page == 0 || Page == 1) ++Giay;
    if (Giay == 3) {
        Talker_Skarnoth->localScale = kPanelShown;
        Page += 1;
        beginLine();
    }
}

void Show_Text::beginLine() {
    Texting = "";
    fullText = lineOf(Page);
    ++revealRun_;
    start(ShowText_Skarnoth());
}

Sequence Show_Text::ShowText_Skarnoth() {
    const int run = revealRun_;
    for (std::size_t i = 0; run == revealRun_ && i < fullText.size(); ++i) {
        Texting = fullText.substr(0, i);
        Text_Skarnoth->text = Texting;
        if (opponentPage(Page)) {
            SkarnothS->clip = CTL->opponentSpeech();
            SkarnothS->play();
        }
        co_await waitSeconds(delay);
    }
}

void Show_Text::showOpponent() {
    Text_Name->text = "Skarnoth";
    Text_NameTF->localPosition = kOpponentNamePos;
    if (hasDialogue()) TK_Skarnoth->sprite = O_Skarnoth;
}

void Show_Text::showPlayer() {
    Text_Name->text = "VS GLOOMTOT";
    Text_NameTF->localPosition = kPlayerNamePos;
    TK_Skarnoth->sprite = O_Player;
}

void Show_Text::pointerDown(const PointerEvent&) {
    if (CTL->running()) return;
    if (Page == 0) return;                              // the first line has not appeared yet
    if (Texting.size() + 1 != fullText.size()) return;  // still typing: a tap never skips
    Page += 1;
    if (Page == 7) {
        Talker_Skarnoth->localScale = kPanelHidden;
        Texting = "";
        Text_Skarnoth->text = "";
        CTL->startBattle();
        return;
    }
    if (Page == 2 || Page == 4) showPlayer();
    else showOpponent();
    Talker_Skarnoth->localScale = kPanelShown;
    beginLine();
}

}  // namespace quorest::game

namespace quorest::game {

void registerShowText(ComponentRegistry& registry) {
    using T = Show_Text;
    registry.add<T>("Show_Text")
        .readOnly("Talker_Skarnoth", [](const T& t) { return detail::readObject(t.Talker_Skarnoth); })
        .readOnly("Text_NameTF", [](const T& t) { return detail::readObject(t.Text_NameTF); })
        .readOnly("Text_Skarnoth",
                  [](const T& t) { return detail::readObject(t.Text_Skarnoth ? &t.Text_Skarnoth->object() : nullptr); })
        .readOnly("Text_Name",
                  [](const T& t) { return detail::readObject(t.Text_Name ? &t.Text_Name->object() : nullptr); })
        .readOnly("CTL", [](const T& t) { return detail::readObject(t.CTL ? &t.CTL->object() : nullptr); })
        .readOnly("TK_Skarnoth",
                  [](const T& t) { return detail::readSprite(t.TK_Skarnoth ? t.TK_Skarnoth->sprite : nullptr); })
        .readOnly("SkarnothS", [](const T& t) { return detail::readClip(t.SkarnothS ? t.SkarnothS->clip : nullptr); })
        .field("O_Skarnoth", &T::O_Skarnoth)
        .field("O_Player", &T::O_Player)
        .field("Page", &T::Page)
        .field("Giay", &T::Giay)
        .field("delay", &T::delay)
        .field("Vol_3", &T::Vol_3)
        .field("fullText", &T::fullText)
        .field("Texting", &T::Texting)
        .operation("TimeReal", &T::TimeReal)
        .looksUp({"Talker_Skarnoth", "Text_Nameh", "Text_Talk_Ene", "Light"});
}

}  // namespace quorest::game
