#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/mixer.h"

namespace quorest {

namespace {
constexpr long long kReleaseStep = AudioClip::kRate;       // frames handed back at once (a second)
constexpr long long kReleaseBehind = AudioClip::kRate / 4;  // kept behind the place played
}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (mixer_) mixer_->removeSource(this);
}

void AudioSource::play() {
    pos_ = 0;
    playing_ = clip != nullptr;
    paused_ = false;
    // Started for a moment the game is replaying after a hitch: as far in as it has played since.
    if (playing_ && mixer_ && mixer_->startLateness > 0)
        advance(static_cast<int>(mixer_->startLateness * AudioClip::kRate + 0.5));
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::resume() {
    // Only a paused source goes on; a stopped one stays silent.
    if (paused_) paused_ = false;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    pos_ = 0;
}

void AudioSource::advance(int frames) {
    if (!isPlaying() || !clip) return;
    const double len = static_cast<double>(clip->frames());
    pos_ += frames * static_cast<double>(pitch);
    if (pos_ >= len) {
        if (loop && len > 0) pos_ = std::fmod(pos_, len);
        else { playing_ = false; pos_ = 0; }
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

void AudioSource::mixInto(float* out, int frames) {
    if (!isPlaying() || !clip || clip->frames() == 0) return;
    if (clip->pcm.empty()) mixFrom(clip->samples.data(), 1.0f, out, frames);
    else mixFrom(clip->pcm.data(), 1.0f / 32768.0f, out, frames);
    releasePlayed();
}

template <class S>
void AudioSource::mixFrom(const S* s, float unit, float* out, int frames) {
    const long long len = clip->frames();
    const int ch = clip->channels;
    const double step = pitch > 0 ? pitch : 0;
    const float vol = (volume < 0 ? 0 : volume) * unit;
    for (int i = 0; i < frames; ++i) {
        if (pos_ >= static_cast<double>(len)) {
            if (loop) pos_ = std::fmod(pos_, static_cast<double>(len));
            else { playing_ = false; pos_ = 0; return; }
        }
        const long long i0 = static_cast<long long>(pos_);
        const long long i1 = i0 + 1 < len ? i0 + 1 : (loop ? 0 : i0);
        const float t = static_cast<float>(pos_ - static_cast<double>(i0));
        float l, r;
        if (ch == 1) {
            const float a = static_cast<float>(s[i0]), b = static_cast<float>(s[i1]);
            l = r = a + (b - a) * t;
        } else {
            const float al = static_cast<float>(s[2 * i0]), bl = static_cast<float>(s[2 * i1]);
            const float ar = static_cast<float>(s[2 * i0 + 1]), br = static_cast<float>(s[2 * i1 + 1]);
            l = al + (bl - al) * t;
            r = ar + (br - ar) * t;
        }
        out[2 * i] += l * vol;
        out[2 * i + 1] += r * vol;
        pos_ += step;
    }
}

}  // namespace quorest
