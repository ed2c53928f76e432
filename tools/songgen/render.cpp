// Song rendering: the band into the music bus, each side's singer into its
// own bus, buses summed into the tracks the score lists; charts from the
// same note times that drive the voices.
#include "tools/songgen/render.h"

#include <cmath>
#include <future>
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "tools/songgen/voice.h"

namespace songgen {

namespace {

// Drums: every kind is synthesised once per kit in a few takes (their noise
// differs), then each hit mixes in one take at its velocity.
Buffer renderDrumPart(const Score& s) {
    constexpr int kTakes = 4;
    std::map<int, std::array<Buffer, kTakes>> takes;
    for (const auto& h : s.drums) takes.emplace(static_cast<int>(h.drum), std::array<Buffer, kTakes>{});
    std::vector<std::future<void>> jobs;
    for (auto& [kind, bufs] : takes)
        for (int k = 0; k < kTakes; ++k)
            jobs.push_back(std::async(std::launch::async, [&s, kind = kind, k, &b = bufs[k]] {
                renderDrum(b, static_cast<Drum>(kind), 0.0, 1.0, s.kit, seedOf(s.title.c_str(), kind * 16 + k));
            }));
    for (auto& j : jobs) j.get();
    Buffer b;
    for (size_t i = 0; i < s.drums.size(); ++i) {
        const auto& h = s.drums[i];
        const int k = static_cast<int>(((i + 1) * 0x9E3779B97F4A7C15ull >> 40) % kTakes);
        mixInto(b, takes[static_cast<int>(h.drum)][k], toSample(s.seconds(h.beat)), static_cast<float>(h.velocity));
    }
    return b;
}

// A tonal part: each distinct note (pitch and length) is synthesised once, on
// worker threads, then every event mixes in a copy at its velocity.
template <class Render>
std::future<Buffer> renderTonalPart(const Score& s, const std::vector<ToneEvent>& events, double minLen,
                                    Render render) {
    return std::async(std::launch::async, [&s, &events, minLen, render] {
        std::map<std::pair<long, long>, size_t> index;
        std::vector<Tone> distinct;
        std::vector<size_t> which;
        for (const auto& e : events) {
            Tone t{0.0, std::max(minLen, s.seconds(e.length) - 0.01), e.midi, 1.0};
            const auto key = std::make_pair(std::lround(e.midi * 100), toSample(t.length));
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, distinct.size()).first;
                distinct.push_back(t);
            }
            which.push_back(it->second);
        }
        std::vector<Buffer> bufs(distinct.size());
        const int workers = 3;
        std::vector<std::future<void>> jobs;
        jobs.reserve(workers);
        for (int w = 0; w < workers; ++w)
            jobs.push_back(std::async(std::launch::async, [&, w] {
                for (size_t i = static_cast<size_t>(w); i < distinct.size(); i += workers)
                    render(bufs[i], distinct[i], i);
            }));
        for (auto& j : jobs) j.get();
        Buffer out;
        for (size_t i = 0; i < events.size(); ++i)
            mixInto(out, bufs[which[i]], toSample(s.seconds(events[i].beat)), static_cast<float>(events[i].velocity));
        return out;
    });
}

struct BandParts {
    Buffer drums, bass, pad, keys, arp, lead;
};

BandParts renderBand(const Score& s) {
    auto drumsF = std::async(std::launch::async, [&s] { return renderDrumPart(s); });
    auto bassF =
        renderTonalPart(s, s.bass, 0.05, [&s](Buffer& b, const Tone& t, size_t) { renderBass(b, t, s.bassSound); });
    auto padF = renderTonalPart(
        s, s.pad, 0.1, [&s](Buffer& b, const Tone& t, size_t i) { renderPad(b, t, s.padSound, seedOf("pad", i)); });
    auto keysF =
        renderTonalPart(s, s.keys, 0.05, [&s](Buffer& b, const Tone& t, size_t) { renderKeys(b, t, s.keysSound); });
    auto arpF =
        renderTonalPart(s, s.arp, 0.05, [&s](Buffer& b, const Tone& t, size_t) { renderPluck(b, t, s.arpSound); });
    auto leadF = renderTonalPart(s, s.lead, 0.05, [&s](Buffer& b, const Tone& t, size_t i) {
        renderLead(b, t, s.leadSound, seedOf("lead", i));
    });
    return BandParts{drumsF.get(), bassF.get(), padF.get(), keysF.get(), arpF.get(), leadF.get()};
}

// Levels the parts so the mix numbers mean the same in every song.
void levelParts(BandParts& p, const Mix& mix) {
    auto norm = [](Buffer& b, double level) {
        const float peak = peakOf(b);
        if (peak > 0)
            for (float& x : b) x *= static_cast<float>(level / peak);
    };
    norm(p.drums, mix.drums);
    norm(p.bass, mix.bass);
    norm(p.pad, mix.pad);
    norm(p.keys, mix.keys);
    norm(p.arp, mix.arp);
    norm(p.lead, mix.lead);
}

// The band on a stage: drums, bass and pad in the middle, keys and lead a
// little left, the arpeggio right, the lead's echo answering from the right.
Stereo stageMix(const Score& s, const BandParts& p) {
    size_t n = 0;
    for (const Buffer* b : {&p.drums, &p.bass, &p.pad, &p.keys, &p.arp, &p.lead}) n = std::max(n, b->size());
    Stereo mix;
    mix.resize(n);
    Buffer send(n, 0.0f);
    auto add = [&](const Buffer& b, double pan, float wet) {
        addPanned(mix, b, pan);
        for (size_t i = 0; i < b.size(); ++i) send[i] += b[i] * wet;
    };
    add(p.drums, 0.0, 0.12f);
    add(p.bass, 0.0, 0.0f);
    // the pad spread: one side a few milliseconds behind the other
    addPanned(mix, p.pad, -0.5, 0.75f);
    addPanned(mix, p.pad, 0.5, 0.75f, static_cast<size_t>(toSample(0.011)));
    for (size_t i = 0; i < p.pad.size(); ++i) send[i] += p.pad[i] * 0.7f;
    add(p.keys, -0.65, 0.5f);
    add(p.arp, 0.7, 0.6f);
    add(p.lead, -0.35, 0.6f);
    addStereoReverb(mix, send, 0.75, 0.35, 2.5, static_cast<float>(s.mix.reverb * 3.0));
    addPanned(mix, echoed(p.lead, s.beatSeconds * 0.75, 0.3, 1.5), 0.8, 0.25f);
    return mix;
}

// Width and air for a phone's two speakers: above 300 Hz the difference of
// the sides is raised (the bass and the kick stay in the middle), and a high
// shelf lifts the cymbals, the leads' harmonics and the room.
void widenAndBrighten(Stereo& mix, double sideGain, double airDb) {
    Buffer side(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) side[i] = 0.5f * (mix.l[i] - mix.r[i]);
    Buffer low = side;
    HighPass2 hp(300.0);
    for (size_t i = 0; i < side.size(); ++i) low[i] = side[i] - static_cast<float>(hp.process(side[i]));
    for (size_t i = 0; i < mix.size(); ++i) {
        const float m = 0.5f * (mix.l[i] + mix.r[i]);
        const float sd = low[i] + (side[i] - low[i]) * static_cast<float>(sideGain);
        mix.l[i] = m + sd;
        mix.r[i] = m - sd;
    }
    highShelf(mix.l, 5000.0, airDb);
    highShelf(mix.r, 5000.0, airDb);
}

Stereo renderMusic(const Score& s) {
    BandParts parts = renderBand(s);
    levelParts(parts, s.mix);
    Stereo mix = stageMix(s, parts);
    widenAndBrighten(mix, s.mix.width, s.mix.air);
    // keep drum peaks from setting the level of the whole song; the DC goes
    // before (the high-pass moves the bass's phase, and with it the peaks)
    // and what the limiter's moving gain leaves on a one-sided swing after,
    // gently (5 Hz, a few degrees at the bass)
    const float p = mix.peak();
    blockDc(mix.l, s.loop);
    blockDc(mix.r, s.loop);
    if (p > 0) limit(mix.l, &mix.r, p * 0.5f);
    blockDc(mix.l, s.loop, 5.0, false);
    blockDc(mix.r, s.loop, 5.0, false);
    return mix;
}

// Where each singer stands: the opponent on the left of the stage, VS on the right.
double voicePan(Side side) { return side == Side::Opponent ? -0.6 : 0.6; }

Stereo renderVoice(const Score& s, Side side) {
    const VoiceProfile v = voiceByName(s.voice[static_cast<int>(side)]);
    Buffer out;
    const VoiceNote* prev = nullptr;
    size_t k = 0;
    for (const auto& n : s.voices) {
        if (n.side != side) continue;
        SungNote sn;
        sn.syllable = n.syllable;
        sn.onset = s.seconds(n.beat);
        const double len = s.seconds(n.length);
        sn.length = std::max(0.08, len - std::min(0.06, 0.2 * len));
        sn.midi = n.midi;
        if (prev && std::fabs(prev->beat + prev->length - n.beat) < 1e-6 && n.syllable.find_first_of("aeiou") == 0)
            sn.fromMidi = prev->midi + v.transpose;
        sn.velocity = n.velocity;
        singNote(out, v, sn, seedOf(v.name.c_str(), ++k));
        prev = &n;
    }
    Stereo st;
    if (out.empty()) return st;
    // a singer's compressor: bursts and glottal peaks stop setting the level
    const float peak = peakOf(out);
    blockDc(out);
    limit(out, peak * 0.4f, 0.05);
    const double pan = voicePan(side);
    addPanned(st, out, pan);
    addStereoReverb(st, out, 0.6, 0.4, 2.0, static_cast<float>(s.mix.voiceReverb * 3.0));
    if (s.mix.voiceEcho > 0)
        addPanned(st, echoed(out, s.beatSeconds * 0.5, 0.35, 2.0), -pan, static_cast<float>(s.mix.voiceEcho));
    return st;
}

// Renders one lane's note by itself, in the opponent's voice and place, with the lead-in as
// silence before it.
Stereo renderLaneClip(const Score& s, int lane) {
    const VoiceProfile v = voiceByName(s.voice[static_cast<int>(Side::Opponent)]);
    SungNote n;
    n.syllable = s.laneClips.syllable[lane];
    n.onset = s.laneClips.leadIn;
    n.length = s.laneClips.length;
    n.midi = s.laneClips.midi[lane];
    Buffer out;
    // A negative value means that the lane holds a single pitch for its full length.
    const int then = s.laneClips.then[lane];
    if (then >= 0) {
        // the note turns to a second pitch halfway, gliding: a lane's note is a
        // little figure of its own, so the singer's line moves between its lanes
        n.length = s.laneClips.length * 0.5;
        // Copied after the length is halved, so both halves last equally long and the turn begins
        // where the first ends. With a lead-in of 0.1 s and a length of 0.4 s, it starts at 0.3 s.
        SungNote turn = n;
        // Drops the consonants at the front, so the second half continues the vowel: "doo" becomes
        // "oo". A syllable without any of these vowels gives an empty string, since std::min turns
        // the not-found value into the size.
        turn.syllable = n.syllable.substr(std::min(n.syllable.find_first_of("aeiou"), n.syllable.size()));
        turn.onset = n.onset + n.length;
        turn.midi = then;
        turn.fromMidi = n.midi;
        turn.velocity = 0.8;
        // Adding 4 keeps these seed numbers apart from those of the first halves, which are lanes
        // 0 to 3.
        singNote(out, v, turn, seedOf(s.laneClips.prefix.c_str(), lane + 4));
    }
    singNote(out, v, n, seedOf(s.laneClips.prefix.c_str(), lane));
    limit(out, peakOf(out) * 0.5f, 0.05);
    Stereo st;
    addPanned(st, out, voicePan(Side::Opponent));
    addStereoReverb(st, out, 0.5, 0.4, 0.4, static_cast<float>(s.mix.voiceReverb * 2.0));
    // a short ring-out after the note, faded, keeps the clip small
    const size_t keep = static_cast<size_t>(toSample(s.laneClips.leadIn + s.laneClips.length + 0.3));
    // Cut first and fade after, or the fade would be lost with the removed tail. Counting back
    // from the end, the factor is 0 at the last sample and rises towards 1.
    if (st.size() > keep) st.resize(keep);
    const size_t fade = std::min(st.size(), static_cast<size_t>(toSample(0.15)));
    for (size_t i = 0; i < fade; ++i) {
        st.l[st.size() - 1 - i] *= static_cast<float>(i) / fade;
        st.r[st.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return st;
}

// The loop's tail (reverb, releases) wraps around to its start; the last
// 5 ms then bend so the end runs on into the first sample (what the limiter
// did to the tail and to the start differs a little).
void foldLoop(Buffer& b, double seconds) {
    const size_t n = static_cast<size_t>(toSample(seconds));
    if (b.size() < n) b.resize(n, 0.0f);
    for (size_t i = n; i < b.size(); ++i) b[i % n] += b[i];
    b.resize(n);
    const size_t bend = std::min<size_t>(n / 4, static_cast<size_t>(toSample(0.005)));
    if (bend < 2) return;
    const float next = 2 * b[n - 1] - b[n - 2];  // where the end was heading
    const float miss = b[0] - next;
    for (size_t k = 0; k < bend; ++k)
        b[n - bend + k] += miss * static_cast<float>(k + 1) / static_cast<float>(bend + 1);
}
void foldLoop(Stereo& b, double seconds) {
    foldLoop(b.l, seconds);
    foldLoop(b.r, seconds);
}

// Writes one side's chart and adds its note count and worst timing error to rep, which both sides
// share.
std::string chartJson(const Score& s, Side side, SongReport& rep) {
    using nlohmann::json;
    const bool player = side == Side::Player;
    const double start = player ? s.chart.playerStart : s.chart.opponentStart;
    const double rise = s.chart.rise;
    const double area = std::round((0.27 * rise / 0.02 - 0.9) * 1e6) / 1e6;
    static const char* tags[2][4] = {{"Arrow_Left_1", "Arrow_Down_1", "Arrow_Up_1", "Arrow_Right_1"},
                                     {"Arrow_Left_2", "Arrow_Down_2", "Arrow_Up_2", "Arrow_Right_2"}};
    json notes = json::array();
    for (const auto& v : s.voices) {
        if (v.side != side) continue;
        const double t = s.seconds(v.beat);
        for (int l = 0; l < 4; ++l) {
            // lanes is a bit mask and each set bit becomes a note: 5 gives lanes 0 and 2, two
            // notes with the same y and t.
            if (!(v.lanes & (1 << l))) continue;
            // Places the note so that climbing by rise every 0.02 s brings it to the target at
            // time t. With target 4, start 1, rise 0.1 and t = 2 s, it climbs 100 steps, or 10
            // units, so y is 4 - 1 - 10 = -7.
            const double y = std::round((s.chart.target - start - rise * t / 0.02) * 1e4) / 1e4;
            const double tr = std::round(t * 1e4) / 1e4;
            // Runs the same sum backwards from the rounded y, so the report shows what rounding to
            // four decimals costs in time.
            const double arrival = (s.chart.target - start - y) / rise * 0.02;
            rep.maxArrivalError = std::max(rep.maxArrivalError, std::fabs(arrival - t));
            notes.push_back(json{{"tag", tags[player ? 1 : 0][l]}, {"y", y}, {"t", tr}});
            rep.notes[player ? 1 : 0]++;
        }
    }
    // one note per line keeps the file small and easy to read and compare
    std::ostringstream o;
    // Numbers go through json's dump(), which keeps enough digits to read back the same double;
    // the stream itself would stop at six.
    o << "{\n \"level\": " << s.level << ", \"side\": \"" << (player ? "player" : "opponent") << "\",\n"
      << " \"start\": " << json(start).dump() << ", \"rise\": " << json(rise).dump()
      << ", \"target\": " << json(s.chart.target).dump() << ",\n"
      << " \"area\": " << json::array({0.8, area}).dump() << ",\n \"notes\": [";
    for (size_t i = 0; i < notes.size(); ++i) o << (i ? ",\n  " : "\n  ") << notes[i].dump();
    o << (notes.empty() ? "]\n}\n" : "\n ]\n}\n");
    return o.str();
}

void busiest(const Score& s, SongReport& rep) {
    std::vector<double> edges{0};
    for (const auto& c : s.cues) edges.push_back(s.beatOfTick(c.tick));
    edges.push_back(rep.musicSeconds / s.beatSeconds);
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const double a = edges[i], b = edges[i + 1];
        if (s.seconds(b - a) < 4 * kBeat) continue;  // a turn of under four ticks is a pickup, not a section
        int count = 0;
        for (const auto& v : s.voices)
            if (v.beat >= a - 1e-9 && v.beat < b - 1e-9)
                for (int l = 0; l < 4; ++l) count += (v.lanes >> l) & 1;
        const double rate = count / s.seconds(b - a);
        if (rate > rep.busiestRate) {
            rep.busiestRate = rate;
            std::ostringstream w;
            w << "ticks " << std::lround(s.tickAt(a)) << "-" << std::lround(s.tickAt(b)) << " (turn " << s.turnAt(a)
              << ")";
            rep.busiestWhere = w.str();
        }
    }
}

// RMS of each section of the arrangement in the first track, at the level it is written.
void sectionLevels(const Score& s, const Stereo& sum, double peakDb, SongReport& rep) {
    const float p = sum.peak();
    if (p <= 0) return;
    // The same gain that toPcm applies, so these levels match the file and not the raw mix.
    const double gain = std::pow(10.0, peakDb / 20.0) / p;
    for (const auto& sec : s.sections) {
        const double from = s.seconds(sec.beat), to = s.seconds(sec.beat + sec.beats);
        // Both ends are clamped to the audio. A section beyond it becomes an empty range and is
        // reported as -120 dB, which also stands in for the logarithm of zero.
        const size_t a = std::min(sum.size(), static_cast<size_t>(toSample(from)));
        const size_t b = std::min(sum.size(), static_cast<size_t>(toSample(to)));
        double e = 0;
        for (size_t i = a; i < b; ++i) e += double(sum.l[i]) * sum.l[i] + double(sum.r[i]) * sum.r[i];
        const double rms = b > a ? std::sqrt(e / (2.0 * double(b - a))) * gain : 0.0;
        rep.sections.push_back({sec.name, from, to, rms > 0 ? 20.0 * std::log10(rms) : -120.0});
    }
}

}  // namespace

namespace {

// Cuts both sides after the last sample above -60 dB of the peak, plus 20 ms faded.
void trimPair(Buffer& l, Buffer* r) {
    // Both sides share one peak and one cut, so they stay equally long; r is null for mono and
    // otherwise must be at least as long as l. Silent audio is returned unchanged, without a level
    // to measure against.
    const float p = r ? std::max(peakOf(l), peakOf(*r)) : peakOf(l);
    if (p <= 0) return;
    const float floor = p * dbToGain(-60);
    size_t end = l.size();
    while (end > 0 && std::fabs(l[end - 1]) < floor && (!r || std::fabs((*r)[end - 1]) < floor)) --end;
    // The cut never reaches past the existing audio, so a sound that is loud to its end gains no
    // padding and its own last 20 ms are faded.
    end = std::min(l.size(), end + static_cast<size_t>(0.02 * kRate));
    const size_t fade = std::min(end, static_cast<size_t>(0.02 * kRate));
    for (Buffer* b : {&l, r}) {
        if (!b) continue;
        b->resize(end, 0.0f);
        for (size_t i = 0; i < fade; ++i) (*b)[end - 1 - i] *= static_cast<float>(i) / fade;
    }
}

}  // namespace

void trimTail(Buffer& b) { trimPair(b, nullptr); }
void trimTail(Stereo& b) { trimPair(b.l, &b.r); }

// Scales the audio so that its peak lands on peakDb, then interleaves left and right. One gain
// from the louder side keeps the stereo balance. At -3 dB the peak sample becomes 23197; silence
// gets a gain of 0.
std::vector<std::int16_t> toPcm(const Buffer& audio, double peakDb, const Buffer* right) {
    const int ch = right ? 2 : 1;
    std::vector<std::int16_t> out(audio.size() * ch);
    const float p = right ? std::max(peakOf(audio), peakOf(*right)) : peakOf(audio);
    const double gain = p > 0 ? std::pow(10.0, peakDb / 20.0) / p : 0.0;
    auto conv = [gain](float x) {
        double v = std::floor(x * gain * 32767.0 + 0.5);
        // The clamp is symmetric, leaving -32768 unused, and catches a peakDb above zero before
        // the cast could overflow.
        return static_cast<std::int16_t>(std::clamp(v, -32767.0, 32767.0));
    };
    for (size_t i = 0; i < audio.size(); ++i) {
        out[i * ch] = conv(audio[i]);
        // The left side sets the length: a shorter right side is filled with zeros and a longer
        // one is cut.
        if (right) out[i * ch + 1] = conv(i < right->size() ? (*right)[i] : 0.0f);
    }
    return out;
}

std::vector<std::int16_t> toPcm(const SoundOut& s) {
    return toPcm(s.audio, s.peakDb, s.channels() == 2 ? &s.right : nullptr);
}

namespace {

// The three buses a song's tracks mix from: music, then each side's voice
// (only where a track asks for it), rendered side by side.
void renderBuses(const Score& s, Stereo (&buses)[3]) {
    bool needs[2] = {false, false};
    for (const auto& t : s.tracks)
        for (const auto& p : t.parts) {
            if (p == "player") needs[1] = true;
            if (p == "opponent") needs[0] = true;
        }
    auto music = std::async(std::launch::async, [&] { return renderMusic(s); });
    std::future<Stereo> voice[2];
    for (int sd = 0; sd < 2; ++sd)
        if (needs[sd]) voice[sd] = std::async(std::launch::async, [&s, sd] { return renderVoice(s, Side(sd)); });
    buses[0] = music.get();
    for (int sd = 0; sd < 2; ++sd)
        if (needs[sd]) buses[1 + sd] = voice[sd].get();
}

// One track: its parts' buses summed, looped or trimmed, checked to fit the
// level and not to be silent.
SoundOut mixTrack(const Score& s, const TrackPlan& t, const Stereo (&buses)[3], SongResult& r) {
    SoundOut o;
    o.name = t.file;
    o.peakDb = t.peakDb;
    Stereo sum;
    for (const auto& p : t.parts) {
        const Stereo& b = buses[p == "music" ? 0 : p == "opponent" ? 1 : 2];
        const float gain = p == "music" ? 1.0f : static_cast<float>(s.mix.voice);
        if (sum.size() < b.size()) sum.resize(b.size());
        for (size_t i = 0; i < b.size(); ++i) {
            sum.l[i] += b.l[i] * gain;
            sum.r[i] += b.r[i] * gain;
        }
    }
    // the buses carry no DC (each is high-passed where it is made)
    if (s.loop) foldLoop(sum, s.seconds(s.musicBeats));
    else trimTail(sum);
    if (s.level > 0 && static_cast<double>(sum.size()) / kRate > s.availableSeconds() + 1e-9) {
        std::ostringstream m;
        m << o.name << " lasts " << double(sum.size()) / kRate << " s, past the end tick (" << s.availableSeconds()
          << " s)";
        throw std::runtime_error(s.path + ": /tracks: " + m.str());
    }
    if (sum.peak() <= 0) throw std::runtime_error(s.path + ": /tracks: " + o.name + " is silent");
    if (r.sounds.empty()) sectionLevels(s, sum, o.peakDb, r.report);
    o.audio = std::move(sum.l);
    o.right = std::move(sum.r);
    return o;
}

// The four lanes' clips, left, down, up, right.
void addLaneClips(const Score& s, SongResult& r) {
    static const char* suffix[4] = {"L", "D", "U", "R"};
    for (int l = 0; l < 4; ++l) {
        SoundOut o;
        o.name = s.laneClips.prefix + suffix[l];
        o.peakDb = -3.0;
        Stereo clip = renderLaneClip(s, l);
        blockDc(clip.l);
        blockDc(clip.r);
        trimTail(clip);
        o.audio = std::move(clip.l);
        o.right = std::move(clip.r);
        r.sounds.push_back(std::move(o));
    }
}

}  // namespace

SongResult renderSong(const Score& s) {
    SongResult r;
    r.report.title = s.title;
    r.report.level = s.level;
    r.report.availableSeconds = s.availableSeconds();
    r.report.beatSeconds = s.beatSeconds;

    // the notes' turns and lanes are checked before any rendering, the music's length after it
    if (s.level > 0) checkNotes(s, s.availableSeconds());
    Stereo buses[3];
    renderBuses(s, buses);

    if (s.loop) {
        foldLoop(buses[0], s.seconds(s.musicBeats));
    } else {
        trimTail(buses[0]);
    }
    r.report.musicSeconds = static_cast<double>(buses[0].size()) / kRate;
    if (s.level > 0) checkNotes(s, r.report.musicSeconds);

    for (const auto& t : s.tracks) {
        SoundOut o = mixTrack(s, t, buses, r);
        r.sounds.push_back(std::move(o));
    }
    if (s.laneClips.enabled) addLaneClips(s, r);
    if (s.chart.enabled) {
        r.charts.push_back({"level" + std::to_string(s.level) + "_opponent", chartJson(s, Side::Opponent, r.report)});
        r.charts.push_back({"level" + std::to_string(s.level) + "_player", chartJson(s, Side::Player, r.report)});
        busiest(s, r.report);
    }
    return r;
}

}  // namespace songgen
