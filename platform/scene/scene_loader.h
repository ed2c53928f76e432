#pragma once
// Builds a scene from its JSON file (format in docs/scene-format.md) and
// validates it: bad JSON, unknown components or fields, values of the wrong
// kind, missing assets and names a component looks up that the scene lacks are
// reported naming the file, the place in it and what is wrong.
#include <memory>
#include <string>

#include "platform/scene/scene.h"

namespace quorest {

class Runtime;

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SceneLoader {
public:
    explicit SceneLoader(Runtime& rt) : rt_(rt) {}
    // Parses and builds; throws SceneError. `file` is a content path or a file path.
    std::unique_ptr<Scene> load(const std::string& file, const std::string& sceneName, int buildIndex);

private:
    Runtime& rt_;
};

}  // namespace quorest
