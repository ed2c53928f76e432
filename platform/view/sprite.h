#pragma once
// A sprite: a picture from content, named by its content path. Its natural
// size is in units of 100 source pixels (a 200 x 100 SVG is 2 x 1 units).
#include <string>

namespace quorest {

struct Sprite {
    std::string path;  // content path of its SVG file
    std::string file;  // resolved file on disk ("" for a placeholder)
    float width = 1;   // natural size, units
    float height = 1;
    bool placeholder = false;  // the file was missing or unreadable
};

}  // namespace quorest
