#pragma once
// The sizes a hand needs on a phone: a thumb's touch area and a letter an
// eye reads at arm's length. The platform keeps them wherever the screen's
// density is known; the layout test holds every scene to them.
//
// A phone's CSS pixel is about 1/132 inch (a 6.5-inch 2340 x 1080 screen at
// 396 ppi shows 780 x 360 CSS px at a device pixel ratio of 3), so the
// browser's density is 132 x devicePixelRatio pixels per inch.

namespace quorest::hand {

inline constexpr float kCssPxPerInch = 132.0f;
// A control's touch area, on its short side: 9 mm (about 48 CSS px).
inline constexpr float kTouchMm = 9.0f;
// A label the player reads: 16 CSS px.
inline constexpr float kTextCssPx = 16.0f;

inline float touchPixels(float dpi) { return dpi > 0 ? kTouchMm * dpi / 25.4f : 0.0f; }
inline float textPixels(float dpi) { return dpi > 0 ? kTextCssPx * dpi / kCssPxPerInch : 0.0f; }
inline float cssPixels(float px, float dpi) { return dpi > 0 ? px * kCssPxPerInch / dpi : px; }

}  // namespace quorest::hand
