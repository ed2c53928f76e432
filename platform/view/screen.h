#pragma once
// The screen: the window's size in pixels, the band a banner ad takes from
// it, and the game's requests about it. The game's view is the window less
// the band: width() and height() are the view's, and everything the game
// draws, hit-tests and fits to the screen lives in it.

namespace quorest {

class Screen {
public:
    // The game's view, in pixels.
    int width() const { return width_; }
    int height() const { return height_ - bandTop_ - bandBottom_ > 0 ? height_ - bandTop_ - bandBottom_ : 1; }
    // Where the view starts in the window (a banner at the top pushes it down).
    int viewTop() const { return bandTop_; }

    // The window (the frontends set it every frame).
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    void setSize(int w, int h) { width_ = w; height_ = h; }

    // The screen's physical density in pixels per inch (0: not known, and
    // no sizes for the hand are kept). The frontends set it: the window from
    // the display, the browser from its device pixel ratio, the headless
    // runner from --dpi.
    float dpi() const { return dpi_; }
    void setDpi(float dpi) { dpi_ = dpi > 0 ? dpi : 0; }

    // Pixels of the window kept for a banner at the top and at the bottom.
    void setBannerBand(int top, int bottom) { bandTop_ = top; bandBottom_ = bottom; }
    int bannerBandTop() const { return bandTop_; }
    int bannerBandBottom() const { return bandBottom_; }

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
    float dpi_ = 0;
    int bandTop_ = 0, bandBottom_ = 0;
    int requestedW_ = 0, requestedH_ = 0;
    bool requestedFullscreen_ = false;
    int requests_ = 0;
    bool neverSleep_ = false;
};

}  // namespace quorest
