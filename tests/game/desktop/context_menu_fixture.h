/*
 * Supplies a ready menu scene that tests drive through the trigger: they Add entries, call Wake,
 * click, and then read the rows built under content. The background stays inactive until Wake, so
 * entries and popup settings made before it are in place when the trigger starts. The row
 * templates serve only as sources for the built rows. Shown and Hidden each check the popup's open
 * flag together with its animator state, so both have to agree.
 */
#pragma once
// The desktop's context-menu popup built in code over the test canvas: an animator object
// with its row list ("Content"), the three row prefabs under an inactive holder, and a
// full-screen background carrying a trigger. Everything starts at the first Step.
#include <string>

#include "desktop_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/context_menu_popup.h"
#include "game/desktop/shell/context_menu_trigger.h"

namespace menutest {

using namespace engine;
using namespace game;
using desktoptest::AddAnimator;
using uitest::MakePanel;
using uitest::MakeRect;
using States = TaskbarButton::States;

// Adds the parts that button rows and submenu rows share. The child names matter, because Label
// and Icon in Menu find the children by name.
inline void ButtonRowParts(const Ref<RectTransform>& row) {
  row->gameObject()->AddComponent<Image>();
  MakeRect("Label", row.get(), Vector2(0, 0), Vector2(100, 20))->gameObject()->AddComponent<Text>();
  MakeRect(ContextMenuPopup::kIconChild, row.get(), Vector2(-50, 0), Vector2(16, 16))->gameObject()->AddComponent<Image>();
}

struct Menu : uitest::UiScene {
  Ref<ContextMenuPopup> popup;
  Ref<Transform> content;
  Ref<ContextMenuTrigger> trigger;
  Ref<Image> background;

  Menu() {
    background = MakePanel("Background", root(), Vector2(0, 0), Vector2(1920, 1080));
    // Switched off before the trigger is added, because the popup is built further down. The
    // fixture never hands the popup to the trigger, which has to find it once awake.
    background->gameObject()->SetActive(false);
    trigger = background->gameObject()->AddComponent<ContextMenuTrigger>();

    Ref<RectTransform> p = MakeRect("Popup", root(), Vector2(0, 0), Vector2(0, 0));
    AddAnimator(*p->gameObject(), {"MenuIdle", States::MenuShow, States::MenuHide});
    popup = p->gameObject()->AddComponent<ContextMenuPopup>();
    Ref<RectTransform> panel = MakeRect(ContextMenuTrigger::kContentChild, p.get(), Vector2(0, 0), Vector2(200, 300));
    content = panel;
    popup->menuPanel = panel->gameObject();
    popup->useMaterialFade = false;

    Ref<RectTransform> holder = MakeRect("Templates", root(), Vector2(0, 0), Vector2(0, 0));
    holder->gameObject()->SetActive(false);
    Ref<RectTransform> buttonRow = MakeRect("ButtonRow", holder.get(), Vector2(0, 0), Vector2(200, 30));
    ButtonRowParts(buttonRow);
    buttonRow->gameObject()->AddComponent<Button>();
    popup->buttonRowPrefab = buttonRow->gameObject();
    popup->dividerRowPrefab = MakePanel("DividerRow", holder.get(), Vector2(0, 0), Vector2(200, 4))->gameObject();

    Ref<RectTransform> submenuRow = MakeRect("SubmenuRow", holder.get(), Vector2(0, 0), Vector2(200, 30));
    ButtonRowParts(submenuRow);
    Ref<RectTransform> subPanel = MakeRect("Submenu", submenuRow.get(), Vector2(200, 0), Vector2(200, 200));
    // The component sits on the row, while the animator and the list belong to the child panel,
    // placed 200 units to the right, which is one row width.
    Ref<DesktopContextMenu> submenu = submenuRow->gameObject()->AddComponent<DesktopContextMenu>();
    submenu->animator = AddAnimator(*subPanel->gameObject(), {States::MenuClosed, States::MenuShow, States::MenuHide});
    submenu->content = MakeRect(ContextMenuTrigger::kContentChild, subPanel.get(), Vector2(0, 0), Vector2(200, 200));
    popup->submenuRowPrefab = submenuRow->gameObject();
  }

  void Wake() {
    background->gameObject()->SetActive(true);
    world.Step();
  }

  // The reference is to an element of trigger->entries, so finish setting up an entry before the
  // next Add changes that list.
  ContextMenuEntry& Add(const std::string& label, ContextMenuEntryKind kind = ContextMenuEntryKind::Button) {
    trigger->AddEntry(label, nullptr);
    trigger->entries.back().kind = kind;
    return trigger->entries.back();
  }
  // Counts built rows, not entries: an Unbuilt entry gets no row, so the rows after it would have
  // lower indexes than their entries.
  Ref<GameObject> Row(int i) const { return content->GetChild(i)->gameObject(); }
  static std::string Label(const Ref<GameObject>& row) { return row->transform()->Find("Label")->GetComponent<Text>()->text(); }
  static Ref<Image> Icon(const Ref<GameObject>& row) {
    return row->transform()->Find(ContextMenuPopup::kIconChild)->GetComponent<Image>();
  }
  // Unlike Hidden, this does not step the world, so the frame that applies the new state must
  // already have passed.
  bool Shown() const { return popup->isOpen && desktoptest::InState(popup->animator, States::MenuShow); }
  // States show from the next frame on.
  bool Hidden() {
    world.Step();
    return !popup->isOpen && desktoptest::InState(popup->animator, States::MenuHide); }
};

}  // namespace menutest
