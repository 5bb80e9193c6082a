#pragma once
// The base of the interface's controls: the interactable flag, and selection. One
// selectable is selected at a time; a press selects an interactable one and tells the
// previous one it lost the selection (an input field ends its edit there).
#include "engine/core/behaviour.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

template <class C>
class Declaration;

class Selectable : public MonoBehaviour, public IPointerDownHandler {
  ENGINE_OBJECT(Selectable, MonoBehaviour)

 public:
  bool interactable() const { return m_Interactable; }
  // Losing interactability drops the selection.
  void set_interactable(bool value);
  Ref<Graphic> targetGraphic() const { return m_TargetGraphic; }
  void set_targetGraphic(const Ref<Graphic>& g) { m_TargetGraphic = g; }

  // Its own flag and every canvas group above it.
  virtual bool IsInteractable() const;
  bool IsActive() const { return isActiveAndEnabled(); }

  void Select();
  // The selected control, null when none is.
  static Ref<Selectable> currentSelected();
  // Drops the selection, telling the selected control.
  static void ClearSelection();

  void OnPointerDown(PointerEventData& eventData) override;
  virtual void OnSelect(BaseEventData& eventData);
  virtual void OnDeselect(BaseEventData& eventData);

  void OnDisable() override;

  static void Declare(Declaration<Selectable>& d);

 private:
  bool m_Interactable = true;
  Ref<Graphic> m_TargetGraphic;
};

}  // namespace engine
