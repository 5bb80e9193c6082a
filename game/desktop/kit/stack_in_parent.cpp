/*
 * Each frame adds up the sizes of the siblings between this rect and the anchor and sets the sum
 * as its anchored position, resetting rotation and scale as well.
 */
#include "game/desktop/kit/stack_in_parent.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace game {

void StackInParent::Declare(Declaration<StackInParent>& d) {
  d.Field("horizontal", &StackInParent::horizontal)
      .Field("spacing", &StackInParent::spacing)
      .Field("newestFirst", &StackInParent::newestFirst);
}

ENGINE_REGISTER(StackInParent)

float StackInParent::Offset() const {
  Ref<Transform> parent = transform()->parent();
  if (!parent) return 0.0f;
  const int self = transform()->GetSiblingIndex();
  // With newestFirst the later siblings count, otherwise the earlier ones: three popups 80 high
  // with spacing 10 get offsets 180, 90 and 0 in child order.
  const int from = newestFirst ? self + 1 : 0;
  const int to = newestFirst ? parent->childCount() : self;
  float offset = 0.0f;
  for (int i = from; i < to; ++i) {
    Ref<Transform> t = parent->GetChild(i);
    const RectTransform* r = AsRect(t.get());
    // Hidden siblings and those without this component take no room.
    if (!r || !t->gameObject()->activeSelf() || !t->gameObject()->GetComponent<StackInParent>()) continue;
    offset += (horizontal ? r->rect().width() : r->rect().height()) + spacing;
  }
  return offset;
}

// Runs after the frame's Update calls, so siblings added or resized there are counted, and a
// position set there is overwritten.
void StackInParent::LateUpdate() {
  RectTransform* self = AsRect(transform().get());
  if (!self) return;
  const float offset = Offset();
  // Kept-world parenting leaves the world's rotation and scale behind.
  self->set_localRotation(Quaternion::identity());
  self->set_localScale(Vector3::one());
  self->set_anchoredPosition3D(horizontal ? Vector3(offset, 0.0f, 0.0f) : Vector3(0.0f, offset, 0.0f));
}

}  // namespace game
