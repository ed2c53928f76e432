// Effects: each a few lines of synthesis on top of the band and the singer.
#include "tools/songgen/effects.h"

#include <cmath>
#include <functional>

#include "tools/songgen/instruments.h"
#include "tools/songgen/voice.h"

namespace songgen {

namespace {

// The wet copy is made from the dry sound before anything changes, then mixed in on top, so the
// dry level stays as it was. The buffer takes the length of the wet signal, which is why effects
// that need a fixed length call cutAt after this and not before.
void addReverb(Buffer& b, double amount, double size = 0.5, double tail = 1.0) {
    Buffer wet = reverbed(b, size, 0.4, tail);
    b.resize(wet.size(), 0.0f);
    for (size_t i = 0; i < wet.size(); ++i) b[i] += wet[i] * static_cast<float>(amount);
}

// The given length is a limit: a longer buffer is shortened, a shorter one is not padded. The fade
// covers the last part of whatever remains and shrinks to the whole buffer if that is shorter. An
// empty buffer gives a fade of 0 samples, so the loop and its division by f never run.
void cutAt(Buffer& b, double seconds, double fade) {
    const size_t n = static_cast<size_t>(toSample(seconds));
    if (b.size() > n) b.resize(n);
    const size_t f = std::min(b.size(), static_cast<size_t>(toSample(fade)));
    // Counts backwards from the end: the last sample gets gain 0, the one before it 1/f, and the
    // earliest faded one (f - 1)/f, so the ramp joins the untouched part without a step.
    for (size_t i = 0; i < f; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / f;
}

Buffer countdown(const std::vector<std::string>& phones, double vowel, double m0, double m1, std::uint64_t seed) {
    VoiceProfile v = voiceByName("announcer");
    Buffer out;
    // consonants run ahead of the vowel; the clip starts with the first one
    double lead = 0;
    // Adds up the consonants before the first vowel to find where the vowel has to start. For th,
    // r, i that is 0.075 + 0.06 = 0.135 s; for w, uh, n the loop stops at uh, so the closing n
    // adds nothing and the lead is 0.06 s.
    for (const auto& p : phones) {
        // A vowel symbol used in a countdown word must be in this list. One that is absent would
        // count as a 0.06 s consonant and push the word later.
        if (p == "a" || p == "e" || p == "i" || p == "o" || p == "u" || p == "uh" || p == "ou") break;
        lead += (p == "th" ? 0.075 : p == "t" ? 0.06 : p == "g" ? 0.055 : p == "w" ? 0.06 : p == "r" ? 0.06 : 0.06);
    }
    speakWord(out, v, phones, lead, vowel, m0, m1, seed, 1.0);
    addReverb(out, 0.35, 0.4, 0.6);
    return out;
}

Buffer missVoice() {
    // The profile is a local object, so the settings below bend the voice for this effect alone.
    VoiceProfile v = voiceByName("vs");
    v.drive = 0.5;
    v.jitter = 0.35;
    v.breath = 0.15;
    v.vibratoDepth = 0;
    v.pulseWidth = 0.1;
    Buffer out;
    speakWord(out, v, {"uh", "h"}, 0.005, 0.2, 60, 50, seedOf("MissVoice"), 1.0);
    return out;
}

Buffer starSound() {
    Buffer out;
    // Climbs C, E, G, C, E (MIDI 84 to 100) with 45 ms between notes, so the last starts at 0.18 s
    // and the bells overlap into one shimmer. The last note is the highest and is played softer,
    // at 0.7.
    const double notes[5] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) renderPluck(out, Tone{0.045 * i, 1.0, notes[i], i == 4 ? 0.7 : 1.0}, "bell");
    // Ping i starts at 0.2 + 0.07 * i seconds plus a small random offset, so the row does not
    // sound mechanical. The pitch cycles through 103, 105 and 107 by i % 3.
    Rng rng(seedOf("StarSound"));
    // a sparkle of tiny high pings
    for (int i = 0; i < 8; ++i)
        renderPluck(out, Tone{0.2 + 0.07 * i + 0.02 * rng.uni(), 0.4, 103.0 + (i % 3) * 2, 0.25}, "glass");
    addReverb(out, 0.5, 0.6, 1.2);
    // Cutting after the reverb bounds the finished clip at 1.6 s however long the reverb made the
    // buffer. The fade starts at 1.1 s when the clip is that long.
    cutAt(out, 1.6, 0.5);
    return out;
}

Buffer sadTrombone() {
    VoiceProfile v = voiceByName("dorrak");
    v.name = "trombone";
    v.formantScale = 0.85;
    v.breath = 0.0;
    v.drive = 0.35;
    v.tilt = 2600;
    v.scoop = 0.3;
    v.jitter = 0.02;
    Buffer out;
    // Four notes, each a semitone below the one before. They start 0.42 s apart, at 0.08, 0.5,
    // 0.92 and 1.34 s; the first three last 0.34 s, which leaves a gap of 80 ms between them, and
    // the last is held for 1.2 s.
    const double pitch[4] = {55, 54, 53, 52};
    for (int i = 0; i < 4; ++i) {
        SungNote n;
        n.syllable = "wa";
        n.onset = 0.08 + 0.42 * i;
        n.length = i < 3 ? 0.34 : 1.2;
        n.midi = pitch[i];
        // The commas make all three assignments one statement under the if, so the stronger
        // vibrato belongs to the held last note. The profile is shared by the loop, so this has to
        // happen after the first three notes are sung.
        if (i == 3) v.vibratoDepth = 0.7, v.vibratoRate = 6.0, v.vibratoDelay = 0.25;
        singNote(out, v, n, seedOf("Thua_Sound", i));
    }
    // The tom falls together with the last note: 0.08 + 0.42 * 3 = 1.34 s. If the note spacing
    // changes, this time has to change with it.
    renderDrum(out, Drum::TomLow, 1.34, 0.5, "soft", seedOf("Thua_Sound_tom"));
    addReverb(out, 0.25, 0.5, 0.8);
    cutAt(out, 2.9, 0.3);
    return out;
}

Buffer fallingBells() {
    Buffer out;
    const double notes[5] = {76, 74, 72, 71, 69};
    for (int i = 0; i < 5; ++i) renderPluck(out, Tone{0.22 * i, i == 4 ? 1.6 : 0.8, notes[i], 0.9}, "glass");
    // Each pad note mixes its MIDI number into the seed, so the four voices start their
    // oscillators from different random phases and do not move in step.
    for (double m : {45.0, 52.0, 57.0, 60.0})
        renderPad(out, Tone{0.0, 1.6, m, 0.35}, "dark", seedOf("Thua_pad", int(m)));
    // The bass enters with the fifth bell, at 4 * 0.22 = 0.88 s, on the A three octaves below it
    // (MIDI 33 against 69).
    renderBass(out, Tone{0.88, 1.0, 33, 0.6}, "round");
    addReverb(out, 0.45, 0.7, 1.2);
    cutAt(out, 2.8, 0.6);
    return out;
}

// A short sting for the moment of defeat: a low hit and a falling minor
// chord, done in a second, so the defeat jingle or silence can follow.
Buffer defeatSting() {
    Buffer out;
    // Kick and tom both start at 0 and add up in the buffer, so they are heard as one hit. Each
    // has its own seed and therefore its own noise.
    renderDrum(out, Drum::Kick, 0.0, 1.0, "heavy", seedOf("defeat_sting_kick"));
    renderDrum(out, Drum::TomLow, 0.0, 0.7, "heavy", seedOf("defeat_sting_tom"));
    const double chord[3] = {62, 65, 69};  // D minor, bent down a semitone as it fades
    for (int i = 0; i < 3; ++i)
        renderLead(out, Tone{0.02 * i, 0.75, chord[i], 0.6}, "brass", seedOf("defeat_sting", i));
    // Pad and bass hold the root D in three octaves (MIDI 50, 38 and 26) under the brass chord,
    // whose notes enter 20 ms apart.
    for (double m : {38.0, 50.0}) renderPad(out, Tone{0.0, 0.9, m, 0.5}, "dark", seedOf("defeat_sting_pad", int(m)));
    renderBass(out, Tone{0.0, 0.8, 26, 0.8}, "reese");
    addReverb(out, 0.3, 0.5, 0.9);
    cutAt(out, 1.3, 0.35);
    return out;
}

Buffer skarnothSpeak() {
    VoiceProfile v = voiceByName("skarnoth");
    v.pulseWidth = 0.6;
    v.ringHz = 90;
    v.ringMix = 0.5;
    v.scoop = 0;
    Buffer out;
    // A single vowel with no consonant needs no lead, so it starts at 0. It lasts 35 ms, and the
    // cut below keeps the whole clip within 60 ms.
    speakWord(out, v, {"o"}, 0.0, 0.035, 55, 60, seedOf("Skarnoth_Speak"), 1.0);
    cutAt(out, 0.06, 0.015);
    return out;
}

Buffer titleStart() {
    // The rising noise fills exactly the first 0.8 s, and the chord, bell and drums all enter
    // where it ends. The same 0.8 appears in the sweep, in the swell and in every event time, so
    // these must change together. The later events lengthen the buffer themselves.
    Buffer out(static_cast<size_t>(toSample(0.8)), 0.0f);
    Rng rng(seedOf("title_start"));
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // The cutoff rises by equal ratios: 300 Hz at the start, about 1340 Hz at 0.4 s and 6000
        // Hz at 0.8 s. It is refreshed every 16 samples to save work, and the test also holds at i
        // = 0, so the filter is set before its first sample.
        if (i % 16 == 0) f.set(300 * std::pow(20.0, t / 0.8), 2.0);
        f.process(rng.bip());
        // The band-pass output is read from the filter's state after process has run. The squared
        // ramp keeps the swell low for long: at the halfway point its gain is 0.25 * 0.8 = 0.2.
        out[i] = static_cast<float>(f.band * std::pow(t / 0.8, 2.0) * 0.8);
    }
    for (double m : {60.0, 64.0, 67.0, 72.0}) renderKeys(out, Tone{0.8, 0.6, m, 0.5}, "stab");
    renderPluck(out, Tone{0.8, 1.0, 84, 0.8}, "bell");
    renderDrum(out, Drum::Crash, 0.8, 0.6, "funk", seedOf("title_start_crash"));
    renderDrum(out, Drum::Kick, 0.8, 0.9, "funk", seedOf("title_start_kick"));
    addReverb(out, 0.3, 0.6, 1.0);
    cutAt(out, 2.2, 0.4);
    return out;
}

Buffer confirmSound() {
    Buffer out;
    renderPluck(out, Tone{0.0, 0.2, 88, 0.9}, "bell");
    renderPluck(out, Tone{0.07, 0.25, 95, 1.0}, "bell");
    cutAt(out, 0.4, 0.15);
    return out;
}

Buffer sweep(double f0, double f1, double len) {
    Buffer out(static_cast<size_t>(toSample(len)), 0.0f);
    double ph = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, u = t / len;
        // The pitch glides by equal ratios, so halfway from 700 to 1400 Hz it is about 990 Hz.
        // Phase is summed sample by sample because multiplying a changing frequency by t would
        // give the wrong pitch. Both frequencies must be above zero and len must not be zero.
        ph += f0 * std::pow(f1 / f0, u) / kRate;
        const double env = std::min(1.0, t / 0.003) * expNeg(t / (len * 0.4));
        out[i] = static_cast<float>((sinCycles(ph) + 0.2 * sinCycles(2 * ph)) * env);
    }
    // The buffer is already len long, so only the 10 ms fade has an effect here: it takes what the
    // decay leaves down to zero.
    cutAt(out, len, 0.01);
    return out;
}

Buffer tick(double hz, double len, std::uint64_t seed) {
    Buffer out(static_cast<size_t>(toSample(len)), 0.0f);
    Rng rng(seed);
    Biquad bp;
    bp.bandpass(hz * 1.2, 3);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // The frequency is constant, so the phase can be taken straight from t. A noise click with
        // a 2 ms decay lies over the tone, filtered around 1.2 times its pitch: 2160 Hz for an
        // 1800 Hz tick.
        out[i] = static_cast<float>(sinCycles(hz * t) * expNeg(t / (len * 0.22)) +
                                    bp.process(rng.bip()) * expNeg(t / 0.002));
    }
    cutAt(out, len, len * 0.3);
    return out;
}

Buffer resultsOpen() {
    Buffer out;
    // A rising C major figure with steps of 0.11 s. The fourth note starts at 0.33 s, which is
    // also the time written out for the pad, crash and kick, so all of them land together.
    const double notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        renderLead(out, Tone{0.11 * i, i < 3 ? 0.1 : 0.9, notes[i], 0.9}, "brass", seedOf("res", i));
    for (double m : {60.0, 64.0, 67.0}) renderPad(out, Tone{0.33, 0.9, m, 0.4}, "strings", seedOf("res_pad", int(m)));
    renderDrum(out, Drum::Crash, 0.33, 0.7, "funk", seedOf("res_crash"));
    renderDrum(out, Drum::Kick, 0.33, 0.8, "funk", seedOf("res_kick"));
    addReverb(out, 0.35, 0.6, 1.0);
    cutAt(out, 2.0, 0.4);
    return out;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. generateAll compares these names exactly with the sounds it has written, and those
// come from the scores as well as from renderEffects.
const std::vector<std::string>& expectedSounds() {
    static const std::vector<std::string> names = {"Audio_3",
                                                   "Audio_2",
                                                   "Audio_1",
                                                   "Audio_GO",
                                                   "HUONGDAN",
                                                   "vs_voice_1",
                                                   "Pendulo",
                                                   "Pendulo_Vocal",
                                                   "Level3_Music",
                                                   "Level3_MusicVocal_1",
                                                   "Level3_MusicVocal_2",
                                                   "Lirabel_Vocal_L",
                                                   "Lirabel_Vocal_R",
                                                   "Lirabel_Vocal_U",
                                                   "Lirabel_Vocal_D",
                                                   "MissVoice",
                                                   "StarSound",
                                                   "Thua_Sound",
                                                   "Thua_Sound_1",
                                                   "Skarnoth_Speak",
                                                   "title_music",
                                                   "title_start",
                                                   "menu_music",
                                                   "menu_list_music",
                                                   "confirm",
                                                   "blip_up",
                                                   "blip_down",
                                                   "difficulty_tick",
                                                   "results_open",
                                                   "score_tick",
                                                   "results_music",
                                                   "defeat_sting",
                                                   "battle_wait_music",
                                                   "battle_wait_music_2",
                                                   "battle_wait_music_3"};
    return names;
}

std::vector<SoundOut> renderEffects() {
    // The maker takes no arguments so that all effects fit one table. Effects with parameters of
    // their own are wrapped in a lambda that fills them in.
    struct Job {
        const char* name;
        double peak;
        std::function<Buffer()> make;
    };
    const std::vector<Job> jobs = {
        {"Audio_3", -2.0,
         [] {
             return countdown({"th", "r", "i"}, 0.3, 57, 55, seedOf("Audio_3"));
         }},
        {"Audio_2", -2.0,
         [] {
             return countdown({"t", "u"}, 0.3, 57, 55, seedOf("Audio_2"));
         }},
        {"Audio_1", -2.0,
         [] {
             return countdown({"w", "uh", "n"}, 0.26, 57, 55, seedOf("Audio_1"));
         }},
        {"Audio_GO", -1.5,
         [] {
             return countdown({"g", "ou"}, 0.5, 62, 62, seedOf("Audio_GO"));
         }},
        {"MissVoice", -3.0, missVoice},
        {"StarSound", -3.0, starSound},
        {"Thua_Sound", -2.0, sadTrombone},
        {"Thua_Sound_1", -2.0, fallingBells},
        {"defeat_sting", -2.0, defeatSting},
        {"Skarnoth_Speak", -4.0, skarnothSpeak},
        {"title_start", -2.0, titleStart},
        {"confirm", -4.0, confirmSound},
        {"blip_up", -6.0, [] { return sweep(700, 1400, 0.07); }},
        {"blip_down", -6.0, [] { return sweep(1400, 700, 0.07); }},
        {"difficulty_tick", -6.0, [] { return tick(1800, 0.04, seedOf("difficulty_tick")); }},
        {"results_open", -2.0, resultsOpen},
        {"score_tick", -8.0, [] { return tick(2400, 0.03, seedOf("score_tick")); }},
    };
    std::vector<SoundOut> out;
    for (const auto& j : jobs) {
        SoundOut s;
        s.name = j.name;
        // The peak level only travels along with the sound; the samples are not scaled to it here.
        s.peakDb = j.peak;
        s.audio = j.make();
        // The constant offset goes first, so that the tail is trimmed by its real level and not by
        // an offset that would still be there in silence.
        blockDc(s.audio);
        trimTail(s.audio);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace songgen
