#pragma once
// Several in-game computers in one level, each a whole desktop with its own profile.
// The binder links their screen views (while the player looks at one screen no monitor
// renders) and replaces their event systems by one shared event system. Setup gives a
// slot's profile a key prefix of its own and points every component of that computer
// that keeps saved keys at that profile, so computers never share keys; the alarm
// screen alone keeps no prefix, like its items and the clock, so alarms are shared.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AlarmScreen;
class BrowserApp;
class MediaPlayerPanel;
class NetworkList;
class PlayerControlElement;
class ProfileField;
class ScreenFocusInteraction;
class ThemeSettings;
class ToggleSwitch;
class UserAccountSetup;
class WallpaperChooser;
class WidgetList;

struct ComputerSlot {
  engine::Ref<ScreenFocusInteraction> screen;
  engine::Ref<engine::Transform> root;
  engine::Ref<UserAccountSetup> userAccount;
  engine::Ref<ThemeSettings> themeSettings;
  engine::Ref<AlarmScreen> alarmScreen;
  engine::Ref<NetworkList> networkList;
  engine::Ref<WallpaperChooser> wallpaperChooser;
  engine::Ref<WidgetList> widgetList;
  engine::Ref<BrowserApp> browser;
  std::vector<engine::Ref<PlayerControlElement>> playerControls;
  std::vector<engine::Ref<ToggleSwitch>> toggleSwitches;
  std::vector<engine::Ref<ProfileField>> profileFields;
  std::vector<engine::Ref<MediaPlayerPanel>> mediaPanels;
  std::string note;

  static void Declare(engine::Declaration<ComputerSlot>& d);
};

// Marks the shared event system the binder makes.
class EventSystemMarker : public engine::MonoBehaviour {
  ENGINE_OBJECT(EventSystemMarker, engine::MonoBehaviour)

 public:
  void Mark() {}
};

class ComputerSlotBinder : public engine::MonoBehaviour {
  ENGINE_OBJECT(ComputerSlotBinder, engine::MonoBehaviour)

 public:
  // The prefix ends in the slot's digits; no key text begins with a digit.
  static constexpr const char* kKeyPrefix = "Slot";
  static constexpr const char* kComputerName = "Computer";
  static constexpr const char* kSharedEventSystemName = "SharedEventSystem";
  static constexpr const char* kNoCameraWarning =
      "The computer slots have no player camera: their screen views keep their own.";

  engine::Ref<engine::Camera> playerCamera;
  bool linkScreens = true;
  std::vector<ComputerSlot> slots;
  // Scene data cannot reach into a prefab instance's components, so a level asks for
  // Setup of every slot as the binder wakes, before any component's start.
  bool setupAtAwake = false;

  void Awake() override;
  void Start() override;
  void Setup(int index);
  void AssignPrefix(int index);
  void EnableScreens() { SetScreenCameras(true); }
  void DisableScreens() { SetScreenCameras(false); }

  static std::string PrefixOf(int index) { return kKeyPrefix + std::to_string(index); }
  static void Declare(engine::Declaration<ComputerSlotBinder>& d);

 private:
  void SetScreenCameras(bool enabled);
  ComputerSlot* SlotAt(int index);
};

}  // namespace game
