#pragma once
// The house ads a game offers through the local ad service: its placements,
// each with the card it shows full screen, and the art of the banner and of
// the card's close control (content paths). The game registers them; the
// service has none of its own.
#include <string>
#include <vector>

namespace quorest {

struct HouseAdPlacement {
    std::string name;  // what the game asks for ("show", "is ready")
    std::string card;  // content path of the card shown for it
};

struct HouseAds {
    std::vector<HouseAdPlacement> placements;
    std::string banner;  // content path of the banner's art
    std::string close;   // content path of the close control's art
};

}  // namespace quorest
