/*
 * Empties a list of its rows, adds new ones copied from a prefab and looks up a row's parts by
 * child name.
 */
#include "game/desktop/shell/built_rows.h"

#include <vector>

#include "engine/data/instantiate.h"

using namespace engine;

namespace game {

void DestroyRows(const Ref<Transform>& parent) {
  // The loop runs over a copy, because detaching a row changes the parent's own list of children.
  std::vector<Ref<Transform>> rows(parent->children().begin(), parent->children().end());
  for (auto& row : rows) {
    row->SetParent(nullptr, false);
    Object::Destroy(row->gameObject());
  }
}

Ref<GameObject> AddRow(const Ref<GameObject>& prefab, const Ref<Transform>& parent) {
  Ref<GameObject> row = Instantiate(prefab, Vector3::zero(), Quaternion::identity());
  row->transform()->SetParent(parent, false);
  return row;
}

Ref<Transform> ChildNamed(const Ref<Transform>& parent, const std::string& name) {
  for (Transform* c : parent->children())
    if (c->gameObjectPtr()->name() == name) return Ref<Transform>(c);
  return {};
}

}  // namespace game
