#include "backends/sdl/audio_device.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "backends/sdl/stderr_capture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

namespace quorest::sdl {

double AudioDevice::now() {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

AudioDevice::AudioDevice(int requestFrames) {
    // Without a sound card the sound library prints its own errors, many lines
    // of them; the game's one warning (error()) says it instead.
    StderrCapture noise;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no sound system: ") + SDL_GetError();
        return;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(requestFrames, 64, 8192));
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    // The rate and the channels stay ours (SDL converts if the hardware differs);
    // the buffer size and float or 16-bit samples are the device's choice.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_SAMPLES_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE);
    if (device_ != 0 && spec_.format != AUDIO_F32SYS && spec_.format != AUDIO_S16SYS) {
        SDL_CloseAudioDevice(device_);
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    }
    if (device_ == 0) {
        error_ = std::string("no sound device: ") + SDL_GetError();
        return;
    }
    noise.passOn();
    scratch_.resize(static_cast<std::size_t>(spec_.samples) * 2);
}

AudioDevice::~AudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void AudioDevice::start() {
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

std::string AudioDevice::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

void SDLCALL AudioDevice::callback(void* self, Uint8* stream, int len) {
    static_cast<AudioDevice*>(self)->fill(stream, len);
}

void AudioDevice::fill(Uint8* stream, int len) {
    // The time the device asked: the clock's stamp for this buffer.
    const double stamp = now();
    const bool f32 = spec_.format == AUDIO_F32SYS;
    const int bytesPerFrame = (f32 ? 4 : 2) * 2;
    const int frames = len / bytesPerFrame;
    Mixer* mixer = mixer_.load();
    if (!mixer) {
        std::memset(stream, 0, static_cast<std::size_t>(len));
        clock_.handed(frames, stamp);
        return;
    }
    {
        // The game holds this lock for a whole frame; the buffer waits for it.
        std::lock_guard<std::mutex> lock(mixer->lock());
        if (f32) {
            mixer->render(reinterpret_cast<float*>(stream), frames);
        } else {
            if (scratch_.size() < static_cast<std::size_t>(frames) * 2)
                scratch_.resize(static_cast<std::size_t>(frames) * 2);
            mixer->render(scratch_.data(), frames);
        }
    }
    if (!f32) {
        auto* out = reinterpret_cast<Sint16*>(stream);
        for (int i = 0; i < frames * 2; ++i)
            out[i] = static_cast<Sint16>(std::clamp(scratch_[static_cast<std::size_t>(i)], -1.0f, 1.0f) * 32767.0f);
    }
    const int rest = len - frames * bytesPerFrame;
    if (rest > 0) std::memset(stream + frames * bytesPerFrame, 0, static_cast<std::size_t>(rest));
    clock_.handed(frames, stamp);
}

}  // namespace quorest::sdl
