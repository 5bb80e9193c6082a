#pragma once
#include "engine/core/events.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(Toggle, Selectable)

 public:
  bool isOn() const { return m_IsOn; }
  // onValueChanged is raised only when the value changes.
  void set_isOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  UnityEvent<bool>& onValueChanged() { return m_OnValueChanged; }
  // Shown while on (the check mark); optional.
  Ref<Graphic> graphic() const { return m_Graphic; }
  void set_graphic(const Ref<Graphic>& g);

  // A left click on an active, interactable toggle flips it.
  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;

  static void Declare(Declaration<Toggle>& d);

 private:
  void Set(bool value, bool sendCallback);
  void ShowGraphic();

  bool m_IsOn = true;
  Ref<Graphic> m_Graphic;
  UnityEvent<bool> m_OnValueChanged;
};

}  // namespace engine
