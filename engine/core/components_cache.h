#pragma once
// What a service derives from an object's components (its message receivers, its render
// callbacks), kept per object until the object's components change. Shared, so a caller
// iterating a list keeps it alive while a handler adds or removes components.
#include <memory>
#include <unordered_map>

#include "engine/core/game_object.h"

namespace engine {

template <class List>
class ComponentsCache {
 public:
  // `build(go, list)` fills a fresh list from the object's components.
  template <class Build>
  std::shared_ptr<const List> Get(const GameObject& go, Build&& build) {
    Entry& e = entries_[&go];
    if (!e.list || e.stamp != go.componentsStamp()) {
      auto list = std::make_shared<List>();
      build(go, *list);
      e.stamp = go.componentsStamp();
      e.list = std::move(list);
    }
    return e.list;
  }
  void Forget(const GameObject* go) { entries_.erase(go); }

 private:
  struct Entry {
    uint64_t stamp = 0;
    std::shared_ptr<const List> list;
  };
  std::unordered_map<const GameObject*, Entry> entries_;
};

}  // namespace engine
