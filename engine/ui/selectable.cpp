/*
 * Holds one selection shared by all selectables and moves it between them. Select, a lost
 * interactable flag and disabling all go through ClearSelection, so the control losing the
 * selection hears of it before a new one is stored and told.
 */
#include "engine/ui/selectable.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/ui/canvas_group.h"

namespace engine {

namespace {

Ref<Selectable>& Selected() {
  static Ref<Selectable> selected;
  return selected;
}

// Registered during static initialisation, so that a world reset drops the reference.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { Selected() = nullptr; }), true);

}  // namespace

void Selectable::set_interactable(bool value) {
  if (m_Interactable == value) return;
  m_Interactable = value;
  if (!value && Selected().get() == this) ClearSelection();
}

bool Selectable::IsInteractable() const {
  return m_Interactable && CanvasGroup::AllowsInteraction(*gameObjectPtr());
}

Ref<Selectable> Selectable::currentSelected() { return Selected(); }

void Selectable::ClearSelection() {
  Ref<Selectable> previous = Selected();
  // Emptied before the callbacks, so OnDeselect sees no selection and a nested call has nobody
  // left to notify. The local reference still names the control to tell.
  Selected() = nullptr;
  if (previous) EventSystem::NoteDeselected(previous->gameObject());
  BaseEventData data;
  if (previous) previous->OnDeselect(data);
}

void Selectable::Select() {
  // Pressing the selected control again raises no deselect and select pair.
  if (Selected().get() == this) return;
  ClearSelection();
  Selected() = Ref<Selectable>(this);
  EventSystem::NoteSelected(gameObject());
  BaseEventData data;
  OnSelect(data);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button() != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) Select();
}

void Selectable::OnSelect(BaseEventData&) {}
void Selectable::OnDeselect(BaseEventData&) {}

void Selectable::OnDisable() {
  if (Selected().get() == this) ClearSelection();
}

void Selectable::Declare(Declaration<Selectable>& d) {
  d.Field("interactable", &Selectable::m_Interactable).Field("targetGraphic", &Selectable::m_TargetGraphic);
}

ENGINE_REGISTER(Selectable)

}  // namespace engine
