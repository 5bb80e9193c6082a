#pragma once
// Switches the automatic layout group of its object (the desktop's icon grid) on or off;
// the saved choice is applied half a second after start. It also holds the icon area's
// rect and, during an arranged-mode icon drag, the dragged icon.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/data/declare.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace game {

enum class LayoutGroupKind { Grid = 0, Horizontal = 1, Vertical = 2 };

class DelayedEnabler : public engine::MonoBehaviour {
  ENGINE_OBJECT(DelayedEnabler, engine::MonoBehaviour)

 public:
  static constexpr const char* kApplyRoutine = "ApplyLater";
  static constexpr float kApplyDelay = 0.5f;

  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::GridLayoutGroup> gridLayout;
  engine::Ref<engine::HorizontalLayoutGroup> horizontalLayout;
  engine::Ref<engine::VerticalLayoutGroup> verticalLayout;
  LayoutGroupKind layoutKind = LayoutGroupKind::Grid;
  int layoutOff = 1;  // 1: the group is to be off (icons placed freely)
  bool ready = false;

  const engine::Ref<engine::GameObject>& linkedObject() const { return m_LinkedObject; }
  void set_linkedObject(const engine::Ref<engine::GameObject>& value) { m_LinkedObject = value; }

  // The group `layoutKind` names, the one the switch acts on; null when not set.
  engine::LayoutGroup* Group() const;

  void Awake() override;
  void Start() override;
  void Disable();
  void Enable();
  void Apply();
  engine::IEnumerator ApplyLater();

  static void Declare(engine::Declaration<DelayedEnabler>& d);

 private:
  engine::Ref<engine::GameObject> m_LinkedObject;
};

}  // namespace game
