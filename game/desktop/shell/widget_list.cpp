/*
 * Creates two objects for each library record, the widget itself and its settings row, and ties
 * them together through the row's switch. Build clears both parents, makes each pair, connects the
 * switch to TurnOn and TurnOff, and then sets the switch from the saved word or, without one, from
 * the widget's isShown. Start copies the account's prefix first, because Build forms the
 * saved-state keys with it. The saved state is only read here; changes go to the widget through
 * Show and Hide.
 */
#include "game/desktop/shell/widget_list.h"

#include <algorithm>
#include <functional>

#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/apps/common/culture_compare.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/saved_position_window.h"
#include "game/desktop/shell/toggle_switch.h"
#include "game/desktop/shell/window_title_bar.h"

using namespace engine;

namespace game {

void WidgetRecord::Declare(Declaration<WidgetRecord>& d) {
  d.Field("name", &WidgetRecord::name)
      .Field("description", &WidgetRecord::description)
      .Field("icon", &WidgetRecord::icon)
      .Field("prefab", &WidgetRecord::prefab);
}

void WidgetLibrary::Declare(Declaration<WidgetLibrary>& d) { d.Field("widgets", &WidgetLibrary::widgets); }

ENGINE_REGISTER(WidgetLibrary)

void WidgetList::Declare(Declaration<WidgetList>& d) {
  d.Field("library", &WidgetList::library)
      .Field("widgetParent", &WidgetList::widgetParent)
      .Field("listParent", &WidgetList::listParent)
      .Field("rowPrefab", &WidgetList::rowPrefab)
      .Field("sortByName", &WidgetList::sortByName)
      .Field("keyPrefix", &WidgetList::keyPrefix)
      .Field("userAccount", &WidgetList::userAccount)
      .Method("Build", &WidgetList::Build);
}

ENGINE_REGISTER(WidgetList)

void WidgetList::Start() {
  if (!userAccount) userAccount = FindObjectOfType<UserAccountSetup>();
  if (userAccount) keyPrefix = userAccount->keyPrefix;
  Build();
}

void WidgetList::Build() {
  // This is a reference, so sorting reorders the library's own list, not a copy. The stable sort
  // keeps records with equal names in their existing order.
  std::vector<WidgetRecord>& records = library->widgets;
  // ICU's root collation: case-sensitive, and the same on every machine.
  if (sortByName)
    std::stable_sort(records.begin(), records.end(),
                     [](const WidgetRecord& a, const WidgetRecord& b) { return CultureLess(a.name, b.name); });
  DestroyRows(widgetParent);
  DestroyRows(listParent);
  for (const WidgetRecord& record : records) {
    Ref<GameObject> widgetObject = AddRow(record.prefab, widgetParent);
    // The name must be set before the key is formed below, since the key is built from it. Two
    // records with the same name therefore share one saved state.
    widgetObject->set_name(record.name);
    Ref<SavedPositionWindow> widget = widgetObject->GetComponent<SavedPositionWindow>();
    widget->widgetList = this;

    Ref<GameObject> row = AddRow(rowPrefab, listParent);
    row->set_name(record.name);
    if (Ref<Image> icon = RowPart<Image>(row, RowParts::kIcon)) icon->set_sprite(record.icon);
    if (Ref<Text> name = RowPart<Text>(row, RowParts::kName)) name->set_text(record.name);
    if (Ref<Text> description = RowPart<Text>(row, RowParts::kDescription)) description->set_text(record.description);

    Ref<ToggleSwitch> toggle = RowPart<ToggleSwitch>(row, RowParts::kSwitch);
    // The listeners hold this pass's toggle and widget, and each build makes new rows, so
    // rebuilding does not add a second pair to an old switch.
    toggle->onTurnedOn.AddListener(std::function<void()>([this, toggle, widget] { TurnOn(toggle, widget); }));
    toggle->onTurnedOff.AddListener(std::function<void()>([this, toggle, widget] { TurnOff(toggle, widget); }));

    const std::string key = SavedPositionWindow::StateKey(keyPrefix, widgetObject->name());
    // No saved key means the widget's isShown decides. A saved word that is neither of the two
    // known ones clears this flag, and the switch keeps the state its prefab gave it.
    bool decided = true;
    bool on = widget->isShown;
    if (PlayerPrefs::HasKey(key)) {
      const std::string word = PlayerPrefs::GetString(key);
      if (word == SavedPositionWindow::kShownWord) on = true;
      else if (word == SavedPositionWindow::kHiddenWord) on = false;
      else decided = false;
    }
    if (decided) {
      toggle->isOn = on;
      // Turning the object off and on makes whatever the toggle does on being enabled happen
      // again, now with isOn already set.
      toggle->gameObject()->SetActive(false);
      toggle->gameObject()->SetActive(true);
    }

    // The argument true includes inactive children, so the bar of a hidden widget is found too. A
    // dragArea given here is kept by the bar's Start, which otherwise picks a parent or a canvas.
    Ref<WindowTitleBar> bar = widgetObject->GetComponentInChildren<WindowTitleBar>(true);
    if (RectTransform* rect = DragArea(); rect && bar) bar->dragArea = Ref<RectTransform>(rect);
  }
}

// Find sees only active objects, and the desktop is often switched off while the list
// builds; the widget parent or one above it with the name serves then.
RectTransform* WidgetList::DragArea() const {
  if (Ref<GameObject> area = GameObject::Find(kDragAreaName)) return AsRect(area->transform().get());
  // The nearest match wins, starting with widgetParent itself. With no match the result is null
  // and Build leaves the bar's dragArea as it was.
  for (Transform* t = widgetParent.get(); t; t = t->parentPtr())
    if (t->gameObjectPtr()->name() == kDragAreaName) return AsRect(t);
  return nullptr;
}

// isOn is set before Refresh so that the toggle refreshes from the new value.
void WidgetList::TurnOn(const Ref<ToggleSwitch>& toggle, const Ref<SavedPositionWindow>& widget) {
  toggle->isOn = true;
  toggle->Refresh();
  widget->Show();
}

// The widget is hidden rather than destroyed, because the row's switch still refers to it and may
// call Show later.
void WidgetList::TurnOff(const Ref<ToggleSwitch>& toggle, const Ref<SavedPositionWindow>& widget) {
  toggle->isOn = false;
  toggle->Refresh();
  widget->Hide();
}

}  // namespace game
