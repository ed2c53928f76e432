#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"

namespace quorest {

Mixer::~Mixer() {
    for (auto* s : sources_) s->mixer_ = nullptr;
}

void Mixer::add(AudioSource* s) {
    // A second entry would mix and advance the source twice per block.
    if (s->mixer_ == this) return;
    if (s->mixer_) s->mixer_->removeSource(s);
    s->mixer_ = this;
    sources_.push_back(s);
}

void Mixer::removeSource(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
    if (s->mixer_ == this) s->mixer_ = nullptr;
}

double Mixer::gameTimeOf(long long frame) const {
    return anchorTime_ + static_cast<double>(frame - anchorFrame_) / AudioClip::kRate;
}

void Mixer::stampStarts() {
    // A source played since the last block starts in this one, at its first
    // frame (or, started late after a hitch, as far before it as it is in).
    for (auto* s : sources_) {
        if (!s->startPending_) continue;
        s->startPending_ = false;
        if (!s->isPlaying()) continue;
        const double rate = s->pitch > 0 ? s->pitch : 1.0;
        s->startFrame_ = rendered_ - std::llround(s->pos_ / rate);
    }
}

void Mixer::render(float* out, int frames) {
    stampStarts();
    std::fill(out, out + 2 * frames, 0.0f);
    for (auto* s : sources_) s->mixInto(out, frames);
    if (masterVolume != 1)
        for (int i = 0; i < 2 * frames; ++i) out[i] *= masterVolume;
    limiter_.process(out, frames);
    rendered_ += frames;
}

void Mixer::advance(int frames) {
    stampStarts();
    for (auto* s : sources_) s->advance(frames);
    rendered_ += frames;
}

}  // namespace quorest
