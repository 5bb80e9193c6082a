/*
 * Checks how a binder gives each computer in a level its own profile prefix and wires the
 * components below that computer to it. The first tests build small computers by hand and call
 * Setup directly or let a world step do it; the last plays a shipped level twice over the same
 * saved data. Screens and event systems are the shared part: cameras can be switched as a group,
 * and one common event system replaces the separate ones when linking is on.
 */
#include "game/desktop/shell/computer_slot_binder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/apps/alarm/alarm_screen.h"
#include "game/apps/music/player_control_element.h"
#include "game/desktop/shell/network_list.h"
#include "game/desktop/shell/profile_field.h"
#include "game/desktop/shell/screen_focus_interaction.h"
#include "game/desktop/shell/toggle_switch.h"
#include "game/desktop/shell/user_account_setup.h"
#include "support/restartable_run.h"

namespace {

using namespace engine;
using namespace game;

// Passing false to SetParent keeps the child's local transform instead of preserving its world
// position.
Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name) {
  Ref<GameObject> go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

// A small computer under a holder: a screen view with its camera and canvas, an event
// system of its own, and a closed (inactive) window holding the profile components.
struct TestComputer {
  // The number only makes the holder's name distinct; the slot index comes from where the test
  // puts the result of Slot(). Without a screen, the camera and screen references stay null.
  TestComputer(int n, bool withScreen = true) {
    holder = GameObject::Create("Holder " + std::to_string(n));
    root = Child(holder, "Computer");
    events = Child(root, "Events")->AddComponent<EventSystem>();
    if (withScreen) {
      screenCamera = Child(root, "ScreenCamera")->AddComponent<Camera>();
      Ref<GameObject> canvas = Child(root, "DesktopCanvas");
      canvas->AddComponent<RectTransform>();
      canvas->AddComponent<Canvas>();
      canvas->AddComponent<CanvasGroup>();
      screen = root->AddComponent<ScreenFocusInteraction>();
      screen->screenCamera = screenCamera;
      screen->screenCanvas = canvas->GetComponent<Canvas>();
    }
    Ref<GameObject> closed = Child(root, "ClosedWindow");
    // Deactivated before any component is added, so everything below it is built under an inactive
    // parent. The binder must therefore search inactive objects too.
    closed->SetActive(false);
    account = closed->AddComponent<UserAccountSetup>();
    network = Child(closed, "Network")->AddComponent<NetworkList>();
    alarm = Child(closed, "Alarm")->AddComponent<AlarmScreen>();
    switches = {Child(closed, "SwitchA")->AddComponent<ToggleSwitch>(),
                Child(closed, "SwitchB")->AddComponent<ToggleSwitch>()};
    control = Child(closed, "Play")->AddComponent<PlayerControlElement>();
    field = Child(closed, "Name")->AddComponent<ProfileField>();
  }
  // Fills in only the screen and the root. The other references are left empty for Setup to find,
  // which is what the tests verify.
  ComputerSlot Slot() const {
    ComputerSlot s;
    s.screen = screen;
    s.root = root->transform();
    return s;
  }
  Ref<GameObject> holder, root;
  Ref<EventSystem> events;
  Ref<Camera> screenCamera;
  Ref<ScreenFocusInteraction> screen;
  Ref<UserAccountSetup> account;
  Ref<NetworkList> network;
  Ref<AlarmScreen> alarm;
  std::vector<Ref<ToggleSwitch>> switches;
  Ref<PlayerControlElement> control;
  Ref<ProfileField> field;
};

// The tag matters: the binder is expected to hand this camera to the screens, and an untagged
// camera does not count, as the warning test shows.
Ref<Camera> MainCamera() {
  Ref<GameObject> go = GameObject::Create("PlayerCamera");
  go->set_tag("MainCamera");
  return go->AddComponent<Camera>();
}

TEST(ComputerSlotBinder, SetupGivesEachSlotItsPrefixAndPointsItsComponentsAtItsProfile) {
  World world;
  Ref<Camera> camera = MainCamera();
  TestComputer a(0), b(10);
  Ref<ComputerSlotBinder> binder = GameObject::Create("Slots")->AddComponent<ComputerSlotBinder>();
  // Indexes 1 to 9 stay empty. Using 10 shows that the whole number goes into the prefix and name,
  // giving "Slot10" and "Computer10".
  binder->slots.resize(11);
  binder->slots[0] = a.Slot();
  binder->slots[10] = b.Slot();
  for (int round = 0; round < 2; ++round) {  // a second Setup changes nothing
    binder->Setup(0);
    binder->Setup(10);
  }
  // Pairs a computer with the index it was stored at and the strings expected from that index.
  struct Expect {
    TestComputer* c;
    int index;
    const char* prefix;
    const char* name;
  };
  for (const Expect& e : {Expect{&a, 0, "Slot0", "Computer0"}, Expect{&b, 10, "Slot10", "Computer10"}}) {
    SCOPED_TRACE(e.prefix);
    const ComputerSlot& slot = binder->slots[static_cast<size_t>(e.index)];
    ASSERT_EQ(slot.userAccount.get(), e.c->account.get());  // found though inactive
    EXPECT_TRUE(e.c->account->usePreset);
    EXPECT_TRUE(e.c->account->customKeyPrefix);
    EXPECT_EQ(e.c->account->keyPrefix, e.prefix);
    // Setup renames the parent of the slot's root: "Holder 10" becomes "Computer10".
    EXPECT_EQ(e.c->holder->name(), e.name);
    EXPECT_EQ(slot.networkList.get(), e.c->network.get());
    EXPECT_EQ(e.c->network->userAccount.get(), e.c->account.get());
    EXPECT_EQ(slot.alarmScreen.get(), e.c->alarm.get());
    EXPECT_EQ(e.c->alarm->keyPrefix, "");  // alarms keep the composition of their items and the clock
    EXPECT_FALSE(slot.themeSettings);       // missing components leave their fields empty
    // Exactly two, even after the second Setup, so the list is rebuilt or left alone rather than
    // appended to.
    ASSERT_EQ(slot.toggleSwitches.size(), 2u);
    for (auto& s : e.c->switches) EXPECT_EQ(s->userAccount.get(), e.c->account.get());
    ASSERT_EQ(slot.playerControls.size(), 1u);
    EXPECT_EQ(e.c->control->accountSetup.get(), e.c->account.get());
    ASSERT_EQ(slot.profileFields.size(), 1u);
    EXPECT_EQ(e.c->field->userAccount.get(), e.c->account.get());
    EXPECT_TRUE(slot.mediaPanels.empty());
    EXPECT_EQ(e.c->screen->viewCamera.get(), camera.get());
  }
}

TEST(ComputerSlotBinder, WithoutAnyCameraSetupWarnsOnceAndLeavesTheViewCameras) {
  World world;
  Log::Clear();
  TestComputer a(0);
  // This camera exists but has no MainCamera tag, so the lookup still finds nothing and the
  // reference set beforehand must survive.
  Ref<Camera> own = GameObject::Create("Own")->AddComponent<Camera>();
  a.screen->viewCamera = own;
  Ref<ComputerSlotBinder> binder = GameObject::Create("Slots")->AddComponent<ComputerSlotBinder>();
  binder->slots = {a.Slot()};
  binder->Setup(0);
  EXPECT_EQ(a.screen->viewCamera.get(), own.get());
  int warnings = 0;
  // Each matching record adds 1, since the bool converts to int; both type and text have to match.
  for (const auto& r : Log::records()) warnings += r.type == LogType::Warning && r.text == ComputerSlotBinder::kNoCameraWarning;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(a.account->keyPrefix, "Slot0");  // the rest of the slot is still wired
}

TEST(ComputerSlotBinder, LinkedScreensGoDarkTogetherAndOneSharedEventSystemServesThem) {
  for (bool link : {true, false}) {
    SCOPED_TRACE(link ? "linked" : "not linked");
    World world;
    MainCamera();
    TestComputer a(0), b(1);
    Ref<ComputerSlotBinder> binder = GameObject::Create("Slots")->AddComponent<ComputerSlotBinder>();
    binder->linkScreens = link;
    binder->slots = {a.Slot(), b.Slot()};
    // Setup is not called by hand here; the binder does its work during this step.
    world.Step();
    // With linking on, each computer's own event system object is switched off. The shared one is
    // expected in both rounds.
    EXPECT_EQ(a.events->gameObject()->activeSelf(), !link);
    EXPECT_EQ(b.events->gameObject()->activeSelf(), !link);
    Ref<GameObject> shared = GameObject::Find(ComputerSlotBinder::kSharedEventSystemName);
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->GetComponent<EventSystem>());
    EXPECT_TRUE(shared->GetComponent<EventSystemMarker>());
    ASSERT_TRUE(a.screenCamera->enabled() && b.screenCamera->enabled());
    // Entering the second screen darkens both monitors when linked. When not linked, neither
    // camera changes.
    b.screen->onEntered.Invoke();
    EXPECT_EQ(a.screenCamera->enabled(), !link);
    EXPECT_EQ(b.screenCamera->enabled(), !link);
    // Forces the first camera off so the exit has something to show in both rounds: linked,
    // leaving the second screen turns it back on; not linked, it stays off.
    a.screenCamera->set_enabled(false);
    b.screen->onExit.Invoke();
    EXPECT_EQ(a.screenCamera->enabled(), link);
    EXPECT_TRUE(b.screenCamera->enabled());
  }
}

// The shipped level with two computers, played by its input scripts over one data folder
// run twice.
class TwoComputers : public testing_support::RestartableRun {
 protected:
  // Supplies the state for the first run and again after Restart(), so the binder is looked up
  // anew each time instead of keeping a reference into the previous world.
  void OnRestart() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    Log::Clear();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("TwoComputers", &error)) << error;
    binder = FindObjectOfType<ComputerSlotBinder>();
    ASSERT_TRUE(binder);
    ASSERT_EQ(binder->slots.size(), 2u);
  }
  void Play(const char* script) {
    InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/" + script));
  }
  // The time is absolute within the current run, so calls between restarts need rising values.
  void RunTo(double t) {
    world->RunUntil([t] { return Time::unscaledTime() >= t; }, 2000);
  }
  const ComputerSlot& Slot(int i) const { return binder->slots[static_cast<size_t>(i)]; }
  Ref<ComputerSlotBinder> binder;
};

TEST_F(TwoComputers, ANetworkJoinedOnOneComputerStaysItsOwnAcrossARestart) {
  // Appended to a slot prefix to form the full key, so the two computers store the same setting
  // under "Slot0" and "Slot1" separately.
  const std::string key = NetworkList::kConnectedNameKey;
  ASSERT_TRUE(Slot(0).networkList && Slot(1).networkList);
  EXPECT_NE(Slot(0).networkList.get(), Slot(1).networkList.get());
  EXPECT_TRUE(GameObject::Find("Computer0") && GameObject::Find("Computer1"));
  Play("two_computers.txt");
  RunTo(3.4);  // connected at the first computer
  EXPECT_TRUE(Slot(0).screen->isViewing);
  EXPECT_EQ(Slot(0).networkList->keyPrefix, "Slot0");
  EXPECT_TRUE(Slot(0).networkList->isConnected);
  EXPECT_EQ(PlayerPrefs::GetString("Slot0" + key), "Upstairs");
  RunTo(8.0);  // at the second one
  EXPECT_TRUE(Slot(1).screen->isViewing);
  EXPECT_EQ(Slot(1).networkList->keyPrefix, "Slot1");
  EXPECT_FALSE(Slot(1).networkList->isConnected);
  EXPECT_FALSE(Slot(0).screen->screenCamera->enabled());  // no monitor renders meanwhile
  EXPECT_FALSE(Slot(1).screen->screenCamera->enabled());
  RunTo(10.0);
  // The second computer has been left by now, so the monitors render again.
  EXPECT_TRUE(Slot(0).screen->screenCamera->enabled());
  EXPECT_FALSE(PlayerPrefs::HasKey("Slot1" + key));
  // Nothing may land under the default prefix either; a value there would mean a component wrote
  // before it was bound to its slot.
  EXPECT_FALSE(PlayerPrefs::HasKey(std::string(UserAccountSetup::kDefaultKeyPrefix) + key));
  EXPECT_EQ(FindObjectsOfType<EventSystemMarker>().size(), 1u);
  // Saved explicitly so the joined network is in the data folder before the next run reads it.
  PlayerPrefs::Save();

  Restart();
  Play("two_computers_return.txt");
  RunTo(3.0);
  EXPECT_TRUE(Slot(0).networkList->isConnected);
  // Only the name "Upstairs" was checked as stored; after the restart the list is connected at
  // index 1 again.
  EXPECT_EQ(Slot(0).networkList->connectedIndex, 1);
  RunTo(8.0);
  EXPECT_TRUE(Slot(1).screen->isViewing);
  EXPECT_FALSE(Slot(1).networkList->isConnected);
  EXPECT_FALSE(PlayerPrefs::HasKey("Slot1" + key));
  // Only errors fail the test; warnings are tolerated.
  for (const auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
}

}  // namespace
