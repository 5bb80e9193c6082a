#pragma once
// The persistent singletons' wake-up: the first instance survives every scene load and
// any later one destroys its own game object.
#include "engine/core/game_object.h"

namespace game {

template <class T>
void KeepFirstInstance(engine::Ref<T>& instance, T& self) {
  if (instance == nullptr) {
    instance = engine::Ref<T>(&self);
    engine::Object::DontDestroyOnLoad(self.gameObject());
  } else if (instance.get() != &self) {
    engine::Object::Destroy(self.gameObject());
  }
}

}  // namespace game
