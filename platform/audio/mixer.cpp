/*
 * Sums a list of unowned sources into one stereo block, scales it by the master volume and then
 * limits it. Source and mixer clear their links to each other on destruction, so either may go
 * first.
 */
#include "platform/audio/mixer.h"

#include <algorithm>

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

void Mixer::render(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (auto* s : sources_) s->mixInto(out, frames);
    if (masterVolume != 1)
        for (int i = 0; i < 2 * frames; ++i) out[i] *= masterVolume;
    // Limiting comes after the master volume, so a volume above 1 cannot push the output past the
    // ceiling.
    limiter_.process(out, frames);
    rendered_ += frames;
}

void Mixer::advance(int frames) {
    for (auto* s : sources_) s->advance(frames);
    rendered_ += frames;
}

}  // namespace quorest
