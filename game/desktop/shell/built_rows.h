#pragma once
// Helpers for lists that are rebuilt whole from prefab rows.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

// Detached first, so the parent's children (and sibling indices) are the new rows at once
// although the engine destroys the old ones only at the end of the frame.
void DestroyRows(const engine::Ref<engine::Transform>& parent);
// A copy of `prefab` at the origin, parented under `parent` without keeping its world place.
engine::Ref<engine::GameObject> AddRow(const engine::Ref<engine::GameObject>& prefab,
                                       const engine::Ref<engine::Transform>& parent);
// The first direct child with exactly this name (a name may hold '/'); null when none.
engine::Ref<engine::Transform> ChildNamed(const engine::Ref<engine::Transform>& parent, const std::string& name);

// A component on the row's direct child `child`; null when the child or component is missing.
template <class T>
engine::Ref<T> RowPart(const engine::Ref<engine::GameObject>& row, const std::string& child) {
  engine::Ref<engine::Transform> t = ChildNamed(row->transform(), child);
  return t ? t->GetComponent<T>() : engine::Ref<T>();
}

}  // namespace game
