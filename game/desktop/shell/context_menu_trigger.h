#pragma once
// A desktop object with a context menu: a right click fills the shared popup with this
// object's entries and opens it at the pointer; any click on the object while the popup
// is open closes it. An entry with sub-entries becomes a submenu row.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/context_menu_popup.h"

namespace game {

// The third kind has no row prefab: such an entry is logged and left out.
enum class ContextMenuEntryKind { Button = 0, Divider = 1, Unbuilt = 2 };

struct ContextMenuSubEntry {
  static constexpr const char* kDefaultLabel = "Option";

  std::string label = kDefaultLabel;
  engine::Ref<engine::Sprite> icon;
  ContextMenuEntryKind kind = ContextMenuEntryKind::Button;
  engine::UnityEvent<> onSelect;

  static void Declare(engine::Declaration<ContextMenuSubEntry>& d);
};

struct ContextMenuEntry {
  std::string label;
  engine::Ref<engine::Sprite> icon;
  ContextMenuEntryKind kind = ContextMenuEntryKind::Button;
  std::vector<ContextMenuSubEntry> subEntries;
  engine::UnityEvent<> onSelect;

  static void Declare(engine::Declaration<ContextMenuEntry>& d);
};

class ContextMenuTrigger : public engine::MonoBehaviour, public engine::IPointerClickHandler {
  ENGINE_OBJECT(ContextMenuTrigger, engine::MonoBehaviour)

 public:
  // The child of the popup's animator object that holds the rows.
  static constexpr const char* kContentChild = "Content";
  static constexpr const char* kLayoutRefresh = "RefreshLayout";
  static constexpr float kLayoutRefreshDelay = 0.01f;

  engine::Ref<ContextMenuPopup> popup;
  engine::Ref<engine::Transform> content;
  std::vector<ContextMenuEntry> entries;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> currentPrefab;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Text> labelText;
  engine::Ref<engine::Sprite> iconSprite;
  std::string labelString;

  void Start() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Hide();
  void ClearEntries();
  void AddEntry(const std::string& label, const engine::Ref<engine::Sprite>& icon);
  void AddEmptyEntry();
  engine::IEnumerator RefreshLayout(float delay);

  static void Declare(engine::Declaration<ContextMenuTrigger>& d);
};

// Row building shared by the trigger and the submenu rows.
namespace context_menu {

// The popup's prefab for a kind; null for a kind without one.
engine::Ref<engine::GameObject> PrefabFor(const ContextMenuPopup& popup, ContextMenuEntryKind kind);
// The first text among the row's children and the image of its icon child; either null
// when the row has none.
engine::Ref<engine::Text> RowLabel(const engine::Ref<engine::GameObject>& row);
engine::Ref<engine::Image> RowIcon(const engine::Ref<engine::GameObject>& row);
// A button row's label and icon (transparent without one; either part may be missing)
// and its two click listeners: the entry's action, then `close`.
void FillButtonRow(const engine::Ref<engine::GameObject>& row, const engine::Ref<engine::Text>& labelText,
                   const engine::Ref<engine::Image>& iconImage, const std::string& label,
                   const engine::Ref<engine::Sprite>& icon, const engine::UnityEvent<>& onSelect,
                   std::function<void()> close);
// Waits `delay` of game time, then switches `content` off and on so its layout is redone.
engine::IEnumerator RefreshLayoutLater(engine::Ref<engine::Transform> content, float delay);

}  // namespace context_menu

}  // namespace game
