#pragma once
// The custom object a level object's mouse-pick controllers carry: the object held weakly, so that
// a controller left in the class lists never keeps its object alive nor reaches one that is gone.
// The callbacks take it back as the class they expect, and get none when it is of another.

#include <memory>

#include "game/world/objects/VelmorBaseObject.h"

struct VelmorPickRef {
  std::weak_ptr<VelmorBaseObject> object;

  static std::shared_ptr<void> For(const std::shared_ptr<VelmorBaseObject>& target) {
    auto ref = std::make_shared<VelmorPickRef>();
    ref->object = target;
    return ref;
  }

  // Every controller's custom object is made by For, or is none.
  template <typename T>
  static std::shared_ptr<T> Target(const std::shared_ptr<void>& custom) {
    const auto* ref = static_cast<const VelmorPickRef*>(custom.get());
    return ref ? std::dynamic_pointer_cast<T>(ref->object.lock()) : nullptr;
  }
};
