/*
 * Connects several computers in a level to their own profiles and to the player's camera. Setup
 * works on one slot: it finds the profile below the slot's root, gives it a prefix, and then hands
 * it to the components found below the same root. Awake can run Setup for the whole list, while
 * Start hooks the screens' events and creates the shared event system. A slot's index also forms
 * its key prefix, so reordering the slots changes which saved keys a computer uses.
 */
#include "game/desktop/shell/computer_slot_binder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/ui/event_system.h"
#include "game/apps/alarm/alarm_screen.h"
#include "game/apps/browser/browser_app.h"
#include "game/apps/music/player_control_element.h"
#include "game/apps/video/media_player_panel.h"
#include "game/desktop/shell/network_list.h"
#include "game/desktop/shell/profile_field.h"
#include "game/desktop/shell/screen_focus_interaction.h"
#include "game/desktop/shell/theme_settings.h"
#include "game/desktop/shell/toggle_switch.h"
#include "game/desktop/shell/user_account_setup.h"
#include "game/desktop/shell/wallpaper_chooser.h"
#include "game/desktop/shell/widget_list.h"

using namespace engine;

namespace game {

void ComputerSlot::Declare(Declaration<ComputerSlot>& d) {
  d.Field("screen", &ComputerSlot::screen)
      .Field("root", &ComputerSlot::root)
      .Field("userAccount", &ComputerSlot::userAccount)
      .Field("themeSettings", &ComputerSlot::themeSettings)
      .Field("alarmScreen", &ComputerSlot::alarmScreen)
      .Field("networkList", &ComputerSlot::networkList)
      .Field("wallpaperChooser", &ComputerSlot::wallpaperChooser)
      .Field("widgetList", &ComputerSlot::widgetList)
      .Field("browser", &ComputerSlot::browser)
      .Field("playerControls", &ComputerSlot::playerControls)
      .Field("toggleSwitches", &ComputerSlot::toggleSwitches)
      .Field("profileFields", &ComputerSlot::profileFields)
      .Field("mediaPanels", &ComputerSlot::mediaPanels)
      .Field("note", &ComputerSlot::note);
}

ENGINE_REGISTER(EventSystemMarker)

void ComputerSlotBinder::Declare(Declaration<ComputerSlotBinder>& d) {
  d.Field("playerCamera", &ComputerSlotBinder::playerCamera)
      .Field("linkScreens", &ComputerSlotBinder::linkScreens)
      .Field("slots", &ComputerSlotBinder::slots)
      .Field("setupAtAwake", &ComputerSlotBinder::setupAtAwake)
      .Method("Setup", &ComputerSlotBinder::Setup)
      .Method("AssignPrefix", &ComputerSlotBinder::AssignPrefix)
      .Method("EnableScreens", &ComputerSlotBinder::EnableScreens)
      .Method("DisableScreens", &ComputerSlotBinder::DisableScreens);
}

ENGINE_REGISTER(ComputerSlotBinder)

void ComputerSlotBinder::Awake() {
  if (!setupAtAwake) return;
  for (size_t i = 0; i < slots.size(); ++i) Setup(static_cast<int>(i));
}

void ComputerSlotBinder::Start() {
  for (ComputerSlot& slot : slots) {
    // Without linking, a slot's screen events stay unhooked and its own event system stays active.
    if (!linkScreens) continue;
    if (slot.screen) {
      // Both handlers walk the whole list, so entering one screen turns off the screen cameras of
      // the other slots too, and leaving it turns them back on.
      slot.screen->onExit.AddListener({this, &ComputerSlotBinder::EnableScreens});
      slot.screen->onEntered.AddListener({this, &ComputerSlotBinder::DisableScreens});
    }
    // The search includes inactive objects. The whole game object is switched off, so other
    // components on it stop as well.
    if (slot.root)
      if (Ref<EventSystem> own = slot.root->GetComponentInChildren<EventSystem>(true)) own->gameObject()->SetActive(false);
  }
  Ref<GameObject> shared = GameObject::Create(kSharedEventSystemName);
  shared->AddComponent<EventSystem>();
  shared->AddComponent<EventSystemMarker>();
}

// The pointer leads into the slots vector, so it must not be kept across a change of that vector's
// size.
ComputerSlot* ComputerSlotBinder::SlotAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= slots.size()) {
    Debug::LogWarning("No computer slot " + std::to_string(index) + ".", this);
    return nullptr;
  }
  return &slots[static_cast<size_t>(index)];
}

namespace {

// The profile field is passed as a member pointer because its name differs between component
// types, such as userAccount in ThemeSettings and accountSetup in PlayerControlElement. Whatever
// the slot held before is replaced, by null if the search finds nothing.
template <class T, class Field>
void TakeFirst(const Ref<Transform>& root, Ref<T>& slotField, Field profileField, const Ref<UserAccountSetup>& profile) {
  slotField = root->GetComponentInChildren<T>(true);
  if (slotField) (*slotField).*profileField = profile;
}

template <class T, class Field>
void TakeAll(const Ref<Transform>& root, std::vector<Ref<T>>& list, Field profileField,
             const Ref<UserAccountSetup>& profile) {
  // Cleared first, so running Setup again for a slot does not list its components twice.
  list.clear();
  for (const Ref<T>& c : root->GetComponentsInChildren<T>(true)) {
    (*c).*profileField = profile;
    list.push_back(c);
  }
}

}  // namespace

// Relies on the slot's userAccount being filled already, by Setup or in scene data. Index 2 gives
// the prefix "Slot2" and the object name "Computer2".
void ComputerSlotBinder::AssignPrefix(int index) {
  ComputerSlot* slot = SlotAt(index);
  if (!slot || !slot->userAccount) return;
  slot->userAccount->customKeyPrefix = true;
  slot->userAccount->keyPrefix = PrefixOf(index);
  // The new name goes to the object above the root; a root without a parent is not renamed.
  if (slot->root && slot->root->parent()) slot->root->parent()->gameObject()->set_name(kComputerName + std::to_string(index));
}

void ComputerSlotBinder::Setup(int index) {
  ComputerSlot* slot = SlotAt(index);
  if (!slot) return;
  // There is nothing to search without a root, so the slot's fields keep what they held.
  if (!slot->root) {
    Debug::LogWarning("Computer slot " + std::to_string(index) + " has no root.", this);
    return;
  }
  const Ref<Transform> root = slot->root;
  // The profile has to be found before the rest, since the calls below pass it on.
  slot->userAccount = root->GetComponentInChildren<UserAccountSetup>(true);
  if (slot->userAccount) {
    slot->userAccount->usePreset = true;
    AssignPrefix(index);
  }
  // This may be null: the components are still collected, but their profile fields are then set to
  // null.
  const Ref<UserAccountSetup> profile = slot->userAccount;
  TakeFirst(root, slot->themeSettings, &ThemeSettings::userAccount, profile);
  // The alarms share their keys with their items and the clock, which have no prefix.
  slot->alarmScreen = root->GetComponentInChildren<AlarmScreen>(true);
  TakeFirst(root, slot->networkList, &NetworkList::userAccount, profile);
  TakeFirst(root, slot->wallpaperChooser, &WallpaperChooser::userAccount, profile);
  TakeFirst(root, slot->widgetList, &WidgetList::userAccount, profile);
  TakeFirst(root, slot->browser, &BrowserApp::userAccount, profile);
  TakeAll(root, slot->playerControls, &PlayerControlElement::accountSetup, profile);
  TakeAll(root, slot->profileFields, &ProfileField::userAccount, profile);
  TakeAll(root, slot->toggleSwitches, &ToggleSwitch::userAccount, profile);
  TakeAll(root, slot->mediaPanels, &MediaPlayerPanel::userAccount, profile);

  if (!playerCamera) playerCamera = Camera::main();
  // The camera goes to the screens of the whole list, not just to this slot, so one found late
  // also reaches slots set up earlier. The check inside the loop returns at once, which keeps the
  // warning to one per call.
  for (ComputerSlot& s : slots) {
    if (!playerCamera) {
      Debug::LogWarning(kNoCameraWarning, this);
      return;
    }
    if (s.screen) s.screen->viewCamera = playerCamera;
  }
}

// Switches the camera component and leaves its object active; slots without a screen or a screen
// camera are passed over.
void ComputerSlotBinder::SetScreenCameras(bool enabled) {
  for (ComputerSlot& slot : slots)
    if (slot.screen && slot.screen->screenCamera) slot.screen->screenCamera->set_enabled(enabled);
}

}  // namespace game
