#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"

namespace quorest {

namespace {
constexpr long long kReleaseStep = AudioClip::kRate;        // frames handed back at once (a second)
constexpr long long kReleaseBehind = AudioClip::kRate / 4;  // kept behind the place played
}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (mixer_) mixer_->removeSource(this);
}

namespace {

constexpr int kFadeAlone = 240;  // a source in no mixer: as a mixer's default

// One step of the glide: at most a full-scale change per `fade` frames.
float glide(float from, float to, int frames, int fade) {
    const float most = static_cast<float>(frames) / static_cast<float>(fade);
    return from < to ? std::min(to, from + most) : std::max(to, from - most);
}

// The clip's frame at a fractional place, read between two samples. `S`
// indexes the interleaved samples: a pointer, or a SampleStream.
template <class S>
void frameAt(const S& s, const AudioClip& clip, double pos, bool loop, float& l, float& r) {
    const long long len = clip.frames();
    const long long i0 = static_cast<long long>(pos);
    const long long i1 = i0 + 1 < len ? i0 + 1 : (loop ? 0 : i0);
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    if (clip.channels == 1) {
        const float a = static_cast<float>(s[i0]), b = static_cast<float>(s[i1]);
        l = r = a + (b - a) * t;
    } else {
        const float al = static_cast<float>(s[2 * i0]), bl = static_cast<float>(s[2 * i1]);
        const float ar = static_cast<float>(s[2 * i0 + 1]), br = static_cast<float>(s[2 * i1 + 1]);
        l = al + (bl - al) * t;
        r = ar + (br - ar) * t;
    }
}

}  // namespace

int AudioSource::fadeFrames() const { return mixer_ && mixer_->fadeFrames > 0 ? mixer_->fadeFrames : kFadeAlone; }

void AudioSource::fadeOutWhatPlays() {
    const AudioClip* was = playing_clip_ ? playing_clip_ : clip;
    if (!isPlaying() || !was || static_cast<double>(was->frames()) <= pos_ || gain_ <= 0) return;
    // the tail closer to its end gives way when both are busy
    Tail* slot = tails_[0].left <= tails_[1].left ? &tails_[0] : &tails_[1];
    *slot = Tail{was, pos_, pitch > 0 ? pitch : 0, gain_, loop, fadeFrames(), fadeFrames()};
}

double AudioSource::startedAt() const { return mixer_ && startFrame_ >= 0 ? mixer_->gameTimeOf(startFrame_) : -1.0; }

void AudioSource::play() {
    fadeOutWhatPlays();
    pos_ = 0;
    playing_ = clip != nullptr;
    startPending_ = playing_;
    startFrame_ = -1;
    paused_ = false;
    gain_ = 0;
    playing_clip_ = clip;
    // Started for a moment the game is replaying after a hitch: as far in as it has played since.
    if (playing_ && mixer_ && mixer_->startLateness > 0)
        advance(static_cast<int>(std::lround(mixer_->startLateness * AudioClip::kRate)));
}

void AudioSource::pause() {
    fadeOutWhatPlays();
    if (playing_) paused_ = true;
    gain_ = 0;
}

void AudioSource::resume() {
    // Only a paused source goes on (fading in); a stopped one stays silent.
    if (paused_) paused_ = false;
}

void AudioSource::stop() {
    fadeOutWhatPlays();
    gain_ = 0;
    playing_ = false;
    paused_ = false;
    pos_ = 0;
}

void AudioSource::advance(int frames) {
    advanceTails(frames);
    if (!isPlaying() || !clip) return;
    gain_ = glide(gain_, targetGain(), frames, fadeFrames());
    const double len = static_cast<double>(clip->frames());
    pos_ += frames * static_cast<double>(pitch);
    if (pos_ >= len) {
        if (loop && len > 0) pos_ = std::fmod(pos_, len);
        else {
            playing_ = false;
            pos_ = 0;
        }
    }
    releasePlayed();
}

void AudioSource::releasePlayed() {
    if (!clip || !clip->pcm.mapped()) return;
    const auto at = static_cast<long long>(pos_);
    if (at < releasedTo_) releasedTo_ = 0;  // started again, looped or moved back: from the start
    const long long upTo = at - kReleaseBehind;
    if (upTo - releasedTo_ < kReleaseStep) return;
    // All that was played, not only the last second: the system may have
    // mapped a few pages behind the place again along with the ones it read.
    const auto ch = static_cast<std::size_t>(clip->channels);
    clip->pcm.release(0, static_cast<std::size_t>(upTo) * ch);
    releasedTo_ = upTo;
}

void AudioSource::advanceTails(int frames) {
    for (Tail& t : tails_) {
        if (t.left <= 0) continue;
        const int n = std::min(frames, t.left);
        t.left -= n;
        t.pos += n * static_cast<double>(t.pitch);
        const double len = static_cast<double>(t.clip->frames());
        if (t.pos >= len) {
            if (t.loop) t.pos = std::fmod(t.pos, len);
            else t.left = 0;
        }
    }
}

void AudioSource::mixTails(float* out, int frames) {
    for (Tail& t : tails_) {
        if (t.left <= 0) continue;
        if (t.clip->stream) mixTail(t, *t.clip->stream, 1.0f / 32768.0f, out, frames);
        else if (t.clip->pcm.empty()) mixTail(t, t.clip->samples.data(), 1.0f, out, frames);
        else mixTail(t, t.clip->pcm.data(), 1.0f / 32768.0f, out, frames);
    }
}

template <class S>
void AudioSource::mixTail(Tail& t, const S& s, float unit, float* out, int frames) {
    const double len = static_cast<double>(t.clip->frames());
    const float perFrame = t.gain / static_cast<float>(t.length);
    for (int i = 0; i < frames && t.left > 0; ++i) {
        if (t.pos >= len) {
            if (!t.loop) {
                t.left = 0;
                return;
            }
            t.pos = std::fmod(t.pos, len);
        }
        float l, r;
        frameAt(s, *t.clip, t.pos, t.loop, l, r);
        const float g = perFrame * static_cast<float>(t.left) * unit;
        out[2 * i] += l * g;
        out[2 * i + 1] += r * g;
        t.pos += t.pitch;
        --t.left;
    }
}

void AudioSource::mixInto(float* out, int frames) {
    if (isPlaying() && clip != playing_clip_) {
        // another clip set while this one plays: the old one fades out, the new one in
        fadeOutWhatPlays();
        gain_ = 0;
        playing_clip_ = clip;
    }
    mixTails(out, frames);
    if (!isPlaying() || !clip || clip->frames() == 0) return;
    if (clip->stream) mixFrom(*clip->stream, 1.0f / 32768.0f, out, frames);
    else if (clip->pcm.empty()) mixFrom(clip->samples.data(), 1.0f, out, frames);
    else mixFrom(clip->pcm.data(), 1.0f / 32768.0f, out, frames);
    releasePlayed();
}

template <class S>
void AudioSource::mixFrom(const S& s, float unit, float* out, int frames) {
    const long long len = clip->frames();
    const double step = pitch > 0 ? pitch : 0;
    const float target = targetGain();
    const int fade = fadeFrames();
    for (int i = 0; i < frames; ++i) {
        if (pos_ >= static_cast<double>(len)) {
            if (loop) pos_ = std::fmod(pos_, static_cast<double>(len));
            else {
                playing_ = false;
                pos_ = 0;
                return;
            }
        }
        if (gain_ != target) gain_ = glide(gain_, target, 1, fade);
        float l, r;
        frameAt(s, *clip, pos_, loop, l, r);
        const float vol = gain_ * unit;
        out[2 * i] += l * vol;
        out[2 * i + 1] += r * vol;
        pos_ += step;
    }
}

}  // namespace quorest
