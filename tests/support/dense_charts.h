#pragma once
// Copies of the battle's charts with more notes, written into a folder that is
// put ahead of the content roots (its charts shadow the generated ones):
//  - Longer: the chart followed by factor-1 copies of itself, further along
//    the carrier (the notes near the targets stay as many as in the song);
//  - Denser: factor-1 more notes after each note, 0.45 carrier units apart,
//    each copy in the next lane of the same side (notes crowd the targets and
//    overlap one another).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace quorest::test {

enum class ChartGrowth { Longer, Denser };

inline void writeDenseCharts(const std::string& generatedDir, const std::string& outDir, int factor,
                             ChartGrowth growth) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(outDir) / "charts");
    static const char* kLanes[] = {"Arrow_Left_", "Arrow_Down_", "Arrow_Up_", "Arrow_Right_"};
    for (int level = 1; level <= 3; ++level)
        for (const char* side : {"opponent", "player"}) {
            const std::string name = "charts/level" + std::to_string(level) + "_" + side + ".json";
            std::ifstream in(fs::path(generatedDir) / name);
            if (!in) throw std::runtime_error("no chart " + name + " in " + generatedDir);
            nlohmann::ordered_json chart = nlohmann::ordered_json::parse(in);
            const auto notes = chart["notes"];
            double lo = 0, hi = 0;
            for (const auto& n : notes) {
                lo = std::min(lo, n["y"].get<double>());
                hi = std::max(hi, n["y"].get<double>());
            }
            nlohmann::ordered_json out = nlohmann::ordered_json::array();
            for (int k = 0; k < factor; ++k)
                for (const auto& n : notes) {
                    auto copy = n;
                    const std::string tag = n["tag"].get<std::string>();
                    if (growth == ChartGrowth::Longer) {
                        copy["y"] = n["y"].get<double>() - k * (hi - lo + 20.0);
                    } else {
                        int lane = 0;
                        while (lane < 3 && tag.rfind(kLanes[lane], 0) != 0) ++lane;
                        copy["tag"] = std::string(kLanes[(lane + k) % 4]) + tag.substr(tag.size() - 1);
                        copy["y"] = n["y"].get<double>() - 0.45 * k;
                    }
                    out.push_back(copy);
                }
            chart["notes"] = out;
            std::ofstream(fs::path(outDir) / name) << chart.dump(1);
        }
}

}  // namespace quorest::test
