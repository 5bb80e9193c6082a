/*
 * Keeps a chosen option index, mirrors its text into an optional caption and builds a throwaway
 * list of item objects while open. Value changes go through Set, which clamps, refreshes the
 * caption and may raise the event. A click on an item travels from DropdownItem back to
 * OnSelectItem, which sets the value and closes the list; whether m_List is set is the open state.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"

namespace engine {

void Dropdown::Set(int v, bool sendCallback) {
  // With three options and value 2, asking for 9 clamps to 2, so neither the caption nor the event
  // is touched.
  if (!ChangeDropdownValue(m_Value, v, m_Options)) return;
  // The caption is refreshed first, so listeners already see the new text.
  RefreshShownValue();
  if (sendCallback) m_OnValueChanged.Invoke(m_Value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  AppendDropdownOptions(m_Options, texts);
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  m_Options.clear();
  // Reset directly, because Set refuses to store anything for an empty list; onValueChanged is not
  // raised.
  m_Value = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (!m_CaptionText) return;
  m_CaptionText->set_text(DropdownCaption(m_Options, m_Value));
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::Show() {
  if (!IsActive() || !IsInteractable() || m_List) return;
  Ref<GameObject> list = GameObject::Create("Dropdown List");
  list->transform()->SetParent(transform(), false);
  for (size_t i = 0; i < m_Options.size(); ++i) {
    Ref<GameObject> item = GameObject::Create("Item " + std::to_string(i) + ": " + m_Options[i].text);
    item->transform()->SetParent(list->transform(), false);
    Ref<DropdownItem> entry = item->AddComponent<DropdownItem>();
    entry->dropdown = Ref<Dropdown>(this);
    entry->index = static_cast<int>(i);
  }
  m_List = list;
}

void Dropdown::Hide() {
  if (!m_List) return;
  // The member is emptied before the list is deactivated, so a Hide called from within that step
  // returns at once.
  Ref<GameObject> list = std::move(m_List);
  m_List = nullptr;
  list->SetActive(false);
  Object::Destroy(list);
}

void Dropdown::OnSelectItem(int index) {
  // Listeners run while the list is still open. Choosing the current option raises no event but
  // still closes the list.
  set_value(index);
  Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button() != PointerEventData::InputButton::Left) return;
  // The open list's blocker takes a second click on the dropdown and closes it.
  if (m_List) Hide();
  else Show();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Declare(Declaration<Dropdown>& d) {
  d.Field("captionText", &Dropdown::m_CaptionText)
      .Field("options", &Dropdown::m_Options)
      .Field("value", &Dropdown::m_Value)
      .Field("onValueChanged", &Dropdown::m_OnValueChanged);
}

ENGINE_REGISTER(Dropdown)

void DropdownItem::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button() != PointerEventData::InputButton::Left) return;
  if (dropdown) dropdown->OnSelectItem(index);
}

ENGINE_REGISTER(DropdownItem)

}  // namespace engine
