#pragma once
// A part is a piece of data attached to a scene object (a sprite renderer, an
// audio source, a trigger area ...). Parts hold state the frontends and the
// platform's passes read; they carry no game logic.

namespace quorest {

class SceneObject;

class Part {
public:
    virtual ~Part() = default;
    SceneObject& object() const { return *owner_; }

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
};

}  // namespace quorest
