/*
 * Keeps slider values within their range and turns a screen size into one canvas scale.
 */
#include "platform/view/parts.h"

#include <algorithm>
#include <cmath>

namespace quorest {

void Slider::setValue(float v) {
    // The ends may be reversed, and std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::clamp(v, lo, hi);
}

float Slider::fraction() const {
    if (maxValue == minValue) return 0;
    // Works for reversed ends too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

float CanvasScaler::scaleFactor(float screenW, float screenH) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenW <= 0 || screenH <= 0) return 1;
    const float lw = std::log(screenW / referenceResolution.x);
    const float lh = std::log(screenH / referenceResolution.y);
    // Blending logarithms multiplies the ratios: 2 and 1 at match 0.5 give about 1.41.
    float f = std::exp(lerp(lw, lh, std::clamp(match, 0.0f, 1.0f)));
    if (safeArea.x > 0) f = std::min(f, screenW / safeArea.x);
    if (safeArea.y > 0) f = std::min(f, screenH / safeArea.y);
    return f;
}

}  // namespace quorest
