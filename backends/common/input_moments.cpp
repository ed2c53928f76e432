/*
 * Interpolates event moments between two clock readings into offsets in the frame's delta; frame()
 * must come before that frame's place() calls, which build on one another through last_.
 */
#include "backends/common/input_moments.h"

#include <algorithm>

namespace quorest::common {

void InputMoments::frame(double now, double delta) {
    start_ = start_ < 0 ? now : now_;
    now_ = now;
    delta_ = delta > 0 ? delta : 0;
    last_ = 0;
    placed_ = false;
}

double InputMoments::place(double moment) {
    if (moment < 0) {
        placed_ = true;
        return last_;
    }
    const double span = now_ - start_;
    double at = 0;
    if (span > 0) at = std::min((moment - start_) / span, 1.0) * delta_;
    else if (moment > now_) at = delta_;
    at = std::max(at, -kOldest);
    // The first event may lie below 0; without placed_, the 0 that last_ starts from would lift it
    // to the frame's start.
    last_ = placed_ ? std::max(last_, at) : at;
    placed_ = true;
    return last_;
}

}  // namespace quorest::common
