#pragma once
// A part is a piece of data attached to a scene object (a sprite renderer, an
// audio source, a trigger area ...). Parts hold state the frontends and the
// platform's passes read; they carry no game logic.

namespace quorest {

class SceneObject;

// One address per part type: lets an object find a part of an exact type
// without a dynamic cast (parts are looked up in every frame's passes).
template <class P>
inline const char kPartKind = 0;

// Part kinds the frame loop visits every frame (animators, sliders, cameras)
// say so beside their type; their scene keeps them in lists of their own.
template <class P>
inline constexpr bool kListedPart = false;

class Part {
public:
    virtual ~Part() = default;
    SceneObject& object() const { return *owner_; }

    const void* kind() const { return kind_; }

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    const void* kind_ = nullptr;
};

}  // namespace quorest
