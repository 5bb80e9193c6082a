#pragma once
// Components of one kind listed while they are enabled, in the order a search of the scene
// finds them (by object, then by component, both in creation order), so a per-frame pass
// over them does not search the scene.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

template <class T>
class EnabledList {
 public:
  void Add(T* c) {
    auto at = std::upper_bound(items_.begin(), items_.end(), c, [](const T* a, const T* b) { return Key(a) < Key(b); });
    items_.insert(at, c);
  }
  void Remove(T* c) { std::erase(items_, c); }
  void Clear() { items_.clear(); }
  const std::vector<T*>& items() const { return items_; }
  // For a pass whose calls may enable or disable more of them: it visits the ones there now.
  std::vector<Ref<T>> Snapshot() const { return std::vector<Ref<T>>(items_.begin(), items_.end()); }

 private:
  static std::pair<int, int> Key(const T* c) { return {c->gameObjectPtr()->GetInstanceID(), c->GetInstanceID()}; }
  std::vector<T*> items_;
};

}  // namespace engine
