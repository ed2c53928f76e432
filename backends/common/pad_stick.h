#pragma once
// A game controller's stick read as its d-pad: one axis leaning past half its
// reach holds that way's direction down ("Pad Left" or "Pad Right", "Pad Up"
// or "Pad Down"), and lets it go once back within the dead zone, a third of
// the reach; in between it keeps what it holds, so a thumb resting near the
// edge does not flicker.
namespace quorest::common {

class StickAxis {
public:
    static constexpr float kPress = 0.5f, kRelease = 1.0f / 3.0f;
    // The axis at `v` (-1 to 1): the way held now, -1, 0 or +1.
    int lean(float v) {
        if (v >= kPress) way_ = 1;
        else if (v <= -kPress) way_ = -1;
        else if (v > -kRelease && v < kRelease) way_ = 0;
        return way_;
    }
    int way() const { return way_; }

private:
    int way_ = 0;
};

}  // namespace quorest::common
