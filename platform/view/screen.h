#pragma once
// The screen: its size in pixels, and the game's requests about it.

namespace quorest {

class Screen {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    void setSize(int w, int h) { width_ = w; height_ = h; }

    // Resolution request (recorded; the window renders at its own size unless full screen).
    void requestResolution(int w, int h, bool fullscreen) {
        requestedW_ = w; requestedH_ = h; requestedFullscreen_ = fullscreen; ++requests_;
    }
    int requestedWidth() const { return requestedW_; }
    int requestedHeight() const { return requestedH_; }
    bool requestedFullscreen() const { return requestedFullscreen_; }
    int resolutionRequests() const { return requests_; }

    void setNeverSleep() { neverSleep_ = true; }
    bool neverSleep() const { return neverSleep_; }

private:
    int width_ = 1280, height_ = 720;
    int requestedW_ = 0, requestedH_ = 0;
    bool requestedFullscreen_ = false;
    int requests_ = 0;
    bool neverSleep_ = false;
};

}  // namespace quorest
