// The operations the lanes, buttons, difficulty panel and companions ask of
// the conductor (game/conductor/conductor.h).
#include "game/battle/control_light.h"
#include "game/menus/chinh_do_kho.h"
#include "platform/audio/audio_source.h"

namespace quorest::game {

void ControlLight::playerHits() {
    // A hit of the spectator player's is spectator play, even on a note the
    // defeat stopped in its target.
    if (CDK->DoHard == kSpectatorDifficulty) result.playedAt(kSpectatorDifficulty);
    score.playerHit();
    // The player's vocal track comes back. A number past the table (the
    // recording raises it by one in the song's last step) keeps the last level's.
    if (match.Level >= 1)
        if (const LevelFacts* lv = levels_.nearest(match.Level))
            sound.playerVoice(lv->playerVoiceOnDJtable).volume = sound.Vol_3;
    if (popups.claim(true) != 0) score.comboUp();
    ChayNao();
}

void ControlLight::playerMisses() {
    popups.claim(false);
    score.playerMissed();
    // With every slot up to 11 busy, this shows the previous code's pop-up again.
    ChayNao();
    // The player's vocal track falls silent, unless the level keeps it in the centre turns.
    if (const LevelFacts* lv = levelFacts())
        if (!(lv->voiceKeptInCentre && clock.centreTurn())) sound.playerVoice(lv->playerVoiceOnDJtable).volume = 0;
}

void ControlLight::playMissVoice(float pitch) {
    AudioSource& voice = *sound.Audio_Miss_Player;
    voice.pitch = pitch;
    voice.clip = MissVoice;
    voice.play();
}

void ControlLight::missCooldownOver() {
    const LevelFacts* lv = levelFacts();
    if (lv && lv->playerVoiceOnDJtable) sound.Audio_Lirabel_2->volume = sound.Vol_3;
}

void ControlLight::opponentSings(int lane) {
    // The singer's lane voice, cutting off whatever the source played before.
    const AudioClip* vocals[] = {Lirabel_Vocal_L, Lirabel_Vocal_R, Lirabel_Vocal_U, Lirabel_Vocal_D};
    if (lane < 1 || lane > 4) return;
    sound.Audio_Lirabel_1->clip = vocals[lane - 1];
    sound.Audio_Lirabel_1->play();
}

void ControlLight::opponentMisses(float pitch) {
    score.opponentMissed();
    playMissVoice(pitch);
}

void ControlLight::setCaption(std::string text) {
    caption.set(std::move(text));
    caption.show();
}

void ControlLight::pauseSounds() {
    if (!clock.BatDauGame) return;
    if (levelFacts()) {
        sound.Audio_Lirabel_1->pause();
        sound.Audio_Lirabel_2->pause();
    }
    sound.AudioMusic->pause();
}

void ControlLight::resumeSounds() {
    // After a defeat has begun the music source carries the defeat jingle: it stays paused.
    if (!clock.BatDauGame || defeat.VS_Chet_1) return;
    if (levelFacts()) {
        sound.Audio_Lirabel_1->resume();
        sound.Audio_Lirabel_2->resume();
    }
    sound.AudioMusic->resume();
}

}  // namespace quorest::game
