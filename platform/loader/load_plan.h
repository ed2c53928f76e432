#pragma once
// What a scene load leaves out, asked of the game before a scene is built:
// the notes of the charts on the named carriers (the carriers stay, empty, so
// every name a component looks up is there) and the sounds of the named
// component fields (they get a silent clip; a later load that needs one reads
// it then). Nothing is left out by default.
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace quorest {

class Services;

struct LoadPlan {
    std::set<std::string> emptyCarriers;                         // object names
    std::set<std::pair<std::string, std::string>> silentFields;  // {component, field}

    bool leavesOutChart(const std::string& carrier) const { return emptyCarriers.count(carrier) > 0; }
    bool leavesOutClip(const std::string& component, const std::string& field) const {
        return silentFields.count({component, field}) > 0;
    }
};

// Made from the runtime's state (its settings) as a scene is about to load.
using LoadPlanner = std::function<LoadPlan(Services&)>;

}  // namespace quorest
