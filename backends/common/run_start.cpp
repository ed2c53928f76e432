#include "backends/common/run_start.h"

#include <variant>

#include "platform/loader/scene_loader.h"

namespace quorest::common {

void seedStore(SettingsStore& store, const std::vector<std::pair<std::string, SettingsStore::Value>>& sets) {
    for (auto& [k, v] : sets) {
        if (std::holds_alternative<std::int32_t>(v)) store.setInt(k, std::get<std::int32_t>(v));
        else store.setFloat(k, std::get<float>(v));
    }
    if (!sets.empty()) store.save();
}

void startFirstScene(Runtime& rt, const std::string& scene, const std::string& buildFile) {
    auto build = buildFile.empty() ? std::nullopt : rt.assets().resolve(buildFile);
    if (!build) {
        if (scene.empty()) {
            std::string roots;
            for (const auto& r : rt.assets().roots()) roots += (roots.empty() ? "" : ", ") + r;
            throw SceneError(buildFile + ": build list not found in the content folders (" + roots + ")");
        }
        rt.startScene(scene);
        return;
    }
    if (scene.empty()) {
        rt.startBuild(buildFile);
        return;
    }
    // The build's scenes name the others a scene may load: a damaged list is
    // reported as itself, not as the scene it could not find.
    rt.scenes().setBuild(rt.readBuildList(buildFile));
    rt.startScene(scene);
}

std::string firstSceneFile(Runtime& rt, const std::string& scene, const std::string& buildFile) {
    auto build = buildFile.empty() ? std::nullopt : rt.assets().resolve(buildFile);
    if (!build) return scene;
    try {
        for (const auto& e : rt.readBuildList(buildFile))
            if (scene.empty() || e.name == scene) return e.file;
    } catch (const SceneError&) {
        // A damaged list: starting the first scene reports it.
    }
    return scene;
}

}  // namespace quorest::common
