#pragma once
// Content named by path: sprites (SVG), sound clips (WAV), animation
// controllers (JSON) and note charts (JSON). Paths are looked up in the
// content roots in order (the source content folder, then the build's
// generated folder). Each asset is loaded once and lives as long as the runtime.
//
// Missing art gives a visible placeholder and one warning; missing sound gives
// silence and one warning; a missing or broken controller or chart is an error.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/view/sprite.h"

namespace quorest {

class Log;

// Thrown for content that cannot be used; carries a message naming the file.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    Assets(std::vector<std::string> roots, Log& log);

    // The file of a content path in the first root that has it.
    std::optional<std::string> resolve(const std::string& path) const;
    const std::vector<std::string>& roots() const { return roots_; }

    const Sprite* sprite(const std::string& path);
    const AudioClip* clip(const std::string& path);
    // The clip of `path` without reading it (silent, `leftOut`) unless it is
    // read already; a later clip(path) reads it into the same clip.
    const AudioClip* leftOutClip(const std::string& path);
    const AnimController* controller(const std::string& path);  // throws ContentError

    // A frontend that has some sounds itself (the browser decodes the songs it
    // was sent compressed) gives them here: asked first for every clip read,
    // it fills the clip and returns true, or returns false to leave the clip
    // to the content folders.
    using SoundReader = std::function<bool(const std::string& path, AudioClip& out)>;
    void setSoundReader(SoundReader reader) { soundReader_ = std::move(reader); }
    // Drops the samples of a clip no scene plays any more: it is silent, and a
    // later clip(path) reads it again into the same clip. No source may be
    // playing it.
    void releaseClip(const std::string& path);

    const std::map<std::string, std::unique_ptr<Sprite>>& sprites() const { return sprites_; }
    const std::map<std::string, std::unique_ptr<AudioClip>>& clips() const { return clips_; }

private:
    std::vector<std::string> roots_;
    Log& log_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::map<std::string, std::unique_ptr<AnimController>> controllers_;
    SoundReader soundReader_;
};

// Reads the natural size of an SVG from its width/height or viewBox (in px).
bool readSvgSize(const std::string& file, float& w, float& h, std::string& error);

}  // namespace quorest
