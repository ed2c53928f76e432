#pragma once
// The screen: the window's size in pixels, the band a banner ad takes from
// it, the safe area's insets, and the game's requests about it. The game's
// view is the window less the band and the insets: width() and height() are
// the view's, and everything the game draws, hit-tests and fits to the screen
// lives in it.

namespace quorest {

class Screen {
public:
    // The game's view, in pixels: the window less the banner's band and the
    // safe area's insets (a phone's rounded corners, notch and gesture bar).
    int width() const { return width_ - insetLeft_ - insetRight_ > 0 ? width_ - insetLeft_ - insetRight_ : 1; }
    int height() const { return height_ - viewTop() - viewBottom() > 0 ? height_ - viewTop() - viewBottom() : 1; }
    // Where the view starts in the window (a banner at the top, or a top
    // inset, pushes it down; a left inset pushes it right).
    int viewTop() const { return bandTop_ > insetTop_ ? bandTop_ : insetTop_; }
    int viewLeft() const { return insetLeft_; }
    // Pixels below the view: the bottom band or the bottom inset, the larger.
    int viewBottom() const { return bandBottom_ > insetBottom_ ? bandBottom_ : insetBottom_; }

    // The window (the frontends set it every frame).
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

    // The screen's physical density in pixels per inch (0: not known, and
    // no sizes for the hand are kept). The frontends set it: the window from
    // the display, the browser from its device pixel ratio, the headless
    // runner from --dpi.
    float dpi() const { return dpi_; }
    void setDpi(float dpi) { dpi_ = dpi > 0 ? dpi : 0; }

    // The safe area's insets in pixels (the web page reads them from the
    // browser; the window and the headless runner have none unless asked).
    void setSafeInsets(int left, int top, int right, int bottom) {
        insetLeft_ = left > 0 ? left : 0;
        insetTop_ = top > 0 ? top : 0;
        insetRight_ = right > 0 ? right : 0;
        insetBottom_ = bottom > 0 ? bottom : 0;
    }
    int insetLeft() const { return insetLeft_; }
    int insetTop() const { return insetTop_; }
    int insetRight() const { return insetRight_; }
    int insetBottom() const { return insetBottom_; }

    // Pixels of the window kept for a banner at the top and at the bottom.
    void setBannerBand(int top, int bottom) {
        bandTop_ = top;
        bandBottom_ = bottom;
    }
    int bannerBandTop() const { return bandTop_; }
    int bannerBandBottom() const { return bandBottom_; }

    // Resolution request (recorded; the window renders at its own size unless full screen).
    void requestResolution(int w, int h, bool fullscreen) {
        requestedW_ = w;
        requestedH_ = h;
        requestedFullscreen_ = fullscreen;
        ++requests_;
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
    int insetLeft_ = 0, insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0;
    int requestedW_ = 0, requestedH_ = 0;
    bool requestedFullscreen_ = false;
    int requests_ = 0;
    bool neverSleep_ = false;
};

}  // namespace quorest
