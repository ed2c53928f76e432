#pragma once
// The sound device: SDL pulls stereo frames from the game's mixer on its own
// thread. Opened at 48 kHz stereo, float or 16-bit, asking for a small buffer
// and taking what the device gives. Without a device the game runs silent.
#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "backends/common/device_clock.h"

namespace quorest {
class Mixer;
}

namespace quorest::sdl {

class AudioDevice {
public:
    // Opens the default output device; open() tells whether it worked, error() why not.
    explicit AudioDevice(int requestFrames);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool open() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    // The mixer the device pulls from (until then it plays silence).
    void attach(Mixer* mixer) { mixer_.store(mixer); }
    // Starts the callbacks.
    void start();

    int bufferFrames() const { return spec_.samples; }
    bool floatFormat() const { return spec_.format == AUDIO_F32SYS; }
    std::string driver() const;
    common::DeviceClock& clock() { return clock_; }

    // Seconds of the performance counter (the clock's time base).
    static double now();

private:
    static void SDLCALL callback(void* self, Uint8* stream, int len);
    void fill(Uint8* stream, int len);

    std::atomic<Mixer*> mixer_{nullptr};
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::string error_;
    common::DeviceClock clock_{48000};
    std::vector<float> scratch_;
};

}  // namespace quorest::sdl
