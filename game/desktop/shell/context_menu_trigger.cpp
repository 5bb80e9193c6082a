/*
 * Fills a popup's row list from this object's entries and shows or hides the popup on clicks.
 * Start finds the popup, its animator and the row parent; until all three are set, clicks do
 * nothing. Rows are built anew at each opening, so changes to the entries show up at the next
 * right click. The open flag lives on the popup, not here, so triggers that share a popup see one
 * state. The helpers in the inner namespace hold no state and take everything they need as
 * arguments.
 */
#include "game/desktop/shell/context_menu_trigger.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/kit/material_fader.h"
#include "game/desktop/shell/taskbar_button.h"

using namespace engine;

namespace game {

void ContextMenuSubEntry::Declare(Declaration<ContextMenuSubEntry>& d) {
  d.Field("label", &ContextMenuSubEntry::label)
      .Field("icon", &ContextMenuSubEntry::icon)
      .Field("kind", &ContextMenuSubEntry::kind)
      .Field("onSelect", &ContextMenuSubEntry::onSelect);
}

void ContextMenuEntry::Declare(Declaration<ContextMenuEntry>& d) {
  d.Field("label", &ContextMenuEntry::label)
      .Field("icon", &ContextMenuEntry::icon)
      .Field("kind", &ContextMenuEntry::kind)
      .Field("subEntries", &ContextMenuEntry::subEntries)
      .Field("onSelect", &ContextMenuEntry::onSelect);
}

// The routine is registered under the same constant that StartCoroutine is given, so the two must
// stay in step.
void ContextMenuTrigger::Declare(Declaration<ContextMenuTrigger>& d) {
  d.Field("popup", &ContextMenuTrigger::popup)
      .Field("content", &ContextMenuTrigger::content)
      .Field("entries", &ContextMenuTrigger::entries)
      .Field("animator", &ContextMenuTrigger::animator)
      .Field("currentPrefab", &ContextMenuTrigger::currentPrefab)
      .Field("iconImage", &ContextMenuTrigger::iconImage)
      .Field("labelText", &ContextMenuTrigger::labelText)
      .Field("iconSprite", &ContextMenuTrigger::iconSprite)
      .Field("labelString", &ContextMenuTrigger::labelString)
      .Method("Hide", &ContextMenuTrigger::Hide)
      .Method("ClearEntries", &ContextMenuTrigger::ClearEntries)
      .Method("AddEmptyEntry", &ContextMenuTrigger::AddEmptyEntry)
      .Routine(kLayoutRefresh, &ContextMenuTrigger::RefreshLayout);
}

ENGINE_REGISTER(ContextMenuTrigger)

namespace context_menu {

// The result is also null when the popup's field for that kind is unset, so a caller needs only
// one check for both cases.
Ref<GameObject> PrefabFor(const ContextMenuPopup& popup, ContextMenuEntryKind kind) {
  if (kind == ContextMenuEntryKind::Button) return popup.buttonRowPrefab;
  if (kind == ContextMenuEntryKind::Divider) return popup.dividerRowPrefab;
  return {};
}

Ref<Text> RowLabel(const Ref<GameObject>& row) { return row->GetComponentInChildren<Text>(true); }

Ref<Image> RowIcon(const Ref<GameObject>& row) { return RowPart<Image>(row, ContextMenuPopup::kIconChild); }

void FillButtonRow(const Ref<GameObject>& row, const Ref<Text>& labelText, const Ref<Image>& iconImage,
                   const std::string& label, const Ref<Sprite>& icon, const UnityEvent<>& onSelect,
                   std::function<void()> close) {
  if (labelText) labelText->set_text(label);
  if (iconImage) {
    iconImage->set_sprite(icon);
    // An image with no sprite would draw as a plain coloured rectangle, so it is made fully
    // transparent instead.
    if (!icon) iconImage->set_color(Color(0.0f, 0.0f, 0.0f, 0.0f));
  }
  Ref<Button> button = row->GetComponent<Button>();
  if (!button) throw NullReferenceException("The menu row '" + row->name() + "' has no Button.");
  // The row keeps its own copy: the entries may change while it is shown.
  auto action = std::make_shared<UnityEvent<>>(onSelect);
  // Capturing a shared pointer lets every copy of the std::function refer to the one event copied
  // above.
  button->onClick().AddListener(std::function<void()>([action] { action->Invoke(); }));
  button->onClick().AddListener(std::move(close));
}

IEnumerator RefreshLayoutLater(Ref<Transform> content, float delay) {
  co_yield WaitForSeconds(delay);
  // The row list may have been destroyed during the wait. The parameter is taken by value, so the
  // coroutine keeps its own reference across the suspension.
  if (!content) co_return;
  content->gameObject()->SetActive(false);
  content->gameObject()->SetActive(true);
}

}  // namespace context_menu

void ContextMenuTrigger::Start() {
  // A popup set in scene data wins; the search runs only when there is none.
  if (!popup) popup = FindObjectOfType<ContextMenuPopup>();
  // The popup takes its own animator at its start, which may come after this one.
  if (popup && !popup->animator) popup->animator = popup->GetComponent<Animator>();
  if (popup && popup->animator) content = ChildNamed(popup->animator->transform(), kContentChild);
  // Leaving here with `content` null keeps the trigger inert, since OnPointerClick checks it
  // first.
  if (!content) {
    Debug::Log("This context menu has no popup with a row list to fill", this);
    return;
  }
  animator = popup->animator;
  DestroyRows(content);
}

void ContextMenuTrigger::OnPointerClick(PointerEventData& eventData) {
  if (!popup || !content || !animator) return;
  // This test comes before the button test so that a left click closes too. It also closes a popup
  // that another trigger opened, and a second right click is then needed to open this one.
  if (popup->isOpen) {
    Hide();
    return;
  }
  if (eventData.button() != PointerEventData::InputButton::Right) return;
  DestroyRows(content);

  Ref<ContextMenuTrigger> self(this);
  for (size_t i = 0; i < entries.size(); ++i) {
    const ContextMenuEntry& entry = entries[i];
    // The kind is checked even for an entry with sub-entries, whose row comes from another prefab.
    // Such an entry is still skipped when its own kind has no prefab.
    currentPrefab = context_menu::PrefabFor(*popup, entry.kind);
    if (!currentPrefab) {
      Debug::LogError("The context menu has no row for the kind of entry '" + entry.label + "'", this);
      continue;
    }
    labelString = entry.label;
    iconSprite = entry.icon;
    if (!entry.subEntries.empty()) {
      // Without a submenu prefab the entry gets no row. With one, the entry's own onSelect is not
      // attached to it.
      if (popup->submenuRowPrefab) {
        Ref<GameObject> row = AddRow(popup->submenuRowPrefab, content);
        if (Ref<DesktopContextMenu> submenu = row->GetComponent<DesktopContextMenu>()) {
          submenu->popup = popup;
          submenu->trigger = self;
          // The index counts entries, not rows: after a button and a skipped entry, a submenu
          // entry gets index 2 although its row is the second one.
          submenu->entryIndex = static_cast<int>(i);
        }
        labelText = context_menu::RowLabel(row);
        if (labelText) labelText->set_text(labelString);
        iconImage = context_menu::RowIcon(row);
        if (iconImage) iconImage->set_sprite(iconSprite);
      }
    } else {
      Ref<GameObject> row = AddRow(currentPrefab, content);
      // A divider is complete once added; only buttons get a label, an icon and listeners.
      if (entry.kind == ContextMenuEntryKind::Button) {
        labelText = context_menu::RowLabel(row);
        iconImage = context_menu::RowIcon(row);
        context_menu::FillButtonRow(row, labelText, iconImage, labelString, iconSprite, entry.onSelect, [self] {
          if (self) self->Hide();
        });
      }
    }
    // One refresh is started for each entry that was not skipped, and it runs after the popup has
    // been opened below.
    StartCoroutine(kLayoutRefresh, std::any(kLayoutRefreshDelay));
  }

  popup->FollowPointer();
  animator->Play(TaskbarButton::States::MenuShow);
  popup->isOpen = true;
  popup->FollowPointer();
  if (popup->useMaterialFade && popup->fader) popup->fader->FadeIn();
}

// The flag drops at once, without waiting for the animation, so a right click during it opens the
// menu again. The rows stay in place until the next opening or ClearEntries.
void ContextMenuTrigger::Hide() {
  if (!popup || !animator) return;
  if (popup->useMaterialFade && popup->fader) popup->fader->FadeOut();
  animator->Play(TaskbarButton::States::MenuHide);
  popup->isOpen = false;
}

void ContextMenuTrigger::ClearEntries() {
  entries.clear();
  if (content) DestroyRows(content);
}

// The new entry keeps the default kind, a button, and has no action of its own, so clicking its
// row only closes the menu.
void ContextMenuTrigger::AddEntry(const std::string& label, const Ref<Sprite>& icon) {
  ContextMenuEntry entry;
  entry.label = label;
  entry.icon = icon;
  entries.push_back(std::move(entry));
}

// This adds a button entry with a blank label, not a divider.
void ContextMenuTrigger::AddEmptyEntry() { entries.emplace_back(); }

IEnumerator ContextMenuTrigger::RefreshLayout(float delay) { return context_menu::RefreshLayoutLater(content, delay); }

}  // namespace game
