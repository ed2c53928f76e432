/*
 * Connects songs decoded by the page to the clips the mixer plays. readSong gives a clip a stream
 * and lends the stream's head and ring memory to the page; from then on feedSongs tells the page
 * each frame where that stream is read, and records which frames the ring holds. songFramesMissed
 * adds up what came too late.
 */
#include "backends/web/song_streams.h"

#include <map>
#include <memory>

#include "backends/web/browser.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/runtime/runtime.h"

namespace quorest::web {

bool readSong(Runtime& rt, const std::string& path, AudioClip& clip) {
    const int state = qw_song_want(path.c_str());
    // Not a song: the clip is left untouched.
    if (state < 0) return false;
    clip.stream.reset();  // lets go of the page's buffers before it is given new ones
    clip.samples.clear();
    clip.pcm.clear();
    int channels = 0, head = 0;
    // Only state 1 has a format to ask for; any other state takes the silent path below, and still
    // returns true because the path is a song.
    const int frames = state == 1 ? qw_song_format(path.c_str(), &channels, &head) : -1;
    if (frames < 0) {
        clip.placeholder = true;
        if (state == 0) {
            qw_song_drop(path.c_str());
            rt.log().warning("song \"" + path + "\" was not decoded in time; it will be silent");
        }
        return true;
    }
    std::shared_ptr<SampleStream> stream(new SampleStream(frames, channels, head, kSongRingFrames),
                                         [file = path](SampleStream* s) {
                                             // The page holds pointers into the stream's head and
                                             // ring, so it must let go before they are freed.
                                             qw_song_drop(file.c_str());
                                             delete s;
                                         });
    qw_song_attach(path.c_str(), stream->headData(), static_cast<int>(stream->headFrames()), stream->ringData(),
                   static_cast<int>(stream->ringFrames()));
    stream->setHeadFilled(stream->headFrames());
    // An empty range starting where the head ends: the ring holds nothing until feedSongs reports
    // more.
    stream->setHeld(stream->headFrames(), stream->headFrames());
    clip.channels = stream->channels();
    clip.stream = std::move(stream);
    clip.placeholder = false;
    return true;
}

void feedSongs(Runtime& rt) {
    // Where each stream is read: by the loudest source playing it, else by a
    // paused one. A stream keeps one place: a second source playing the same
    // song elsewhere at once (a fading carry-over) is not fed.
    struct Reader {
        long long at;
        float volume;
        bool playing;
    };
    std::map<const AudioClip*, Reader> at;
    for (const AudioSource* src : rt.mixer().sources()) {
        if (!src->clip || !src->clip->stream || !(src->isPlaying() || src->isPaused())) continue;
        const Reader r{static_cast<long long>(src->positionFrames()), src->volume, src->isPlaying()};
        auto [it, fresh] = at.emplace(src->clip, r);
        const Reader& was = it->second;
        // A playing source at volume 0.2 replaces a paused one at 1.0, and a louder playing one
        // replaces it in turn. On equal volumes the first found stays.
        if (!fresh && r.playing && (!was.playing || r.volume > was.volume)) it->second = r;
    }
    for (auto& [path, clip] : rt.assets().clips()) {
        if (!clip->stream) continue;
        auto it = at.find(clip.get());
        int from = 0, to = 0;
        // -1 tells the page that no source is playing or paused on this song.
        qw_song_feed(path.c_str(), it == at.end() ? -1 : static_cast<int>(it->second.at), &from, &to);
        clip->stream->setHeld(from, to);
    }
}

// Counts only streams now open; a released stream takes its count with it, so the sum can fall.
long long songFramesMissed(Runtime& rt) {
    long long n = 0;
    for (auto& [path, clip] : rt.assets().clips())
        if (clip->stream) n += clip->stream->missed();
    return n;
}

}  // namespace quorest::web
