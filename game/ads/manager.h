#pragma once
// Two operations for controls in the scene data: log a line, then show the
// videos through the advertising component on "OsmarinAds".
#include "platform/scene/behaviour.h"

namespace quorest {
class ComponentRegistry;
}

namespace quorest::game {

class adsosmarin;

class manager : public Behaviour {
public:
    adsosmarin* _adsosmarin = nullptr;  // the advertising component on "OsmarinAds"

    void setUp() override;

    void inters();   // logs "interssssssssss", then staticad
    void rewared();  // logs "rewareddddddd", then staticVideoad
};

void registerManager(ComponentRegistry& registry);

}  // namespace quorest::game
