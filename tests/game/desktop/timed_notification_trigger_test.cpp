/*
 * Runs a simulated download entry frame by frame and checks that its progress follows the speed of
 * the connected network, that finishing stores a state and sends one notification, and that a
 * stored finished state can be restored and reset. Each test builds the scene, writes preferences
 * or changes the network list while nothing runs yet, and then calls Start. The connection and the
 * entry's state both live in PlayerPrefs, so what a test stores before Start decides how the panel
 * and the entry come up. After that, time moves by World::Step, and the expected values are speed
 * times frame length times frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "desktop_fixture.h"
#include "engine/ui/slider.h"
#include "game/apps/browser/browser_app.h"
#include "game/desktop/shell/timed_notification_trigger.h"
#include "network_fixture.h"
#include "notification_fixture.h"
#include "support/log_problems.h"

namespace networktest {
namespace {

using L = NetworkList;
using T = TimedNotificationTrigger;

// A computer with a network panel, the browser, the download notifier and one download
// entry on the browser's list, in frames of 0.1 s. Nothing starts until Start.
struct Downloads {
  World world{WorldOptions{0.1, 0}};
  Ref<Canvas> canvas;
  NetworkPanel panel;
  Ref<BrowserApp> browser;
  Ref<GameObject> notifierObject;
  Ref<NotificationSender> notifier;
  std::unique_ptr<notificationtest::NotificationCorner> corner;
  Ref<GameObject> entry;
  Ref<T> trigger;
  Ref<Slider> slider;
  Ref<Text> text;
  Ref<Button> open;

  // The comma expression clears the preferences before the panel member is constructed, so nothing
  // stored by an earlier test can reach it.
  explicit Downloads(std::vector<NetworkRecord> networks) : panel((PlayerPrefs::DeleteAll(), std::move(networks))) {
    // Empties the log so that the LogProblems checks report this scene alone.
    Log::Clear();
    Ref<GameObject> root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    canvas = root->AddComponent<Canvas>();
    corner = std::make_unique<notificationtest::NotificationCorner>(root->transform(), false);
    notifier = corner->AddSender(T::kNotifierName, [](NotificationSender& s) { s.playSound = false; });

    Ref<GameObject> b = notificationtest::Rect("Browser", root->transform())->gameObject();
    // Inactive while the entry is put together, so its components do not start half configured.
    b->SetActive(false);
    browser = b->AddComponent<BrowserApp>();
    browser->network = panel.list;
    browser->downloadContent = notificationtest::Rect("Downloads", b->transform())->transform();

    entry = notificationtest::Rect("Report.pdf", browser->downloadContent)->gameObject();
    entry->AddComponent<Image>();
    open = entry->AddComponent<Button>();
    // Off at first, so a test can see that completion is what enables it.
    open->set_interactable(false);
    Ref<GameObject> bar = notificationtest::Rect("Progress", entry->transform())->gameObject();
    slider = bar->AddComponent<Slider>();
    desktoptest::AddAnimator(*bar, {"Idle", T::kCompleteState});
    text = notificationtest::Rect("ProgressText", entry->transform())->gameObject()->AddComponent<Text>();
    trigger = entry->AddComponent<T>();
    trigger->progressSlider = slider;
    trigger->progressText = text;
    // The total to reach. At speed 20 a 0.1 s frame adds 2, so the entry needs 50 frames.
    trigger->duration = 100.0f;
    trigger->notify = true;
    trigger->message = "Your file is ready";
  }

  // Wakes the panel before the browser, so a stored connection has been handled when the entry
  // starts. The step at the end counts: a connected entry has already advanced by one frame on
  // return.
  void Start() {
    panel.Wake();
    browser->gameObject()->SetActive(true);
    world.Step();
  }
  // The preference key of the entry's state, built from its object name. The tests expect 2 there
  // for a finished download and 0 after Remove.
  std::string StateKey() const { return browser->DownloadStateKey("Report.pdf"); }
};

TEST(DownloadEntry, CompletesAtTheNetworksSpeedNotifiesAndTidiesUp) {
  Downloads d({Network("Home", SignalLevel::Good, 20)});
  PlayerPrefs::SetString(d.panel.Key(L::kConnectedNameKey), "Home");
  PlayerPrefs::SetInt(d.panel.Key(L::kConnectedIndexKey), 0);
  d.Start();  // frame 1: the first 2 units
  // 1 + 48 frames of 2 units make 98, the last value short of the total, where nothing may have
  // completed yet.
  d.world.Step(48);
  EXPECT_FLOAT_EQ(d.slider->value(), 98.0f);
  EXPECT_EQ(d.text->text(), "98.0 / 100.0 MB");
  EXPECT_FALSE(d.open->interactable());
  EXPECT_TRUE(d.corner->Popups().empty());

  // The frame that reaches 100 also does the whole completion: state, button, animation and
  // notification are checked without another step.
  d.world.Step();  // frame 50
  EXPECT_EQ(d.slider->value(), 100.0f);
  EXPECT_FALSE(d.trigger->running);
  EXPECT_EQ(PlayerPrefs::GetInt(d.StateKey()), 2);
  EXPECT_TRUE(d.open->interactable());
  EXPECT_TRUE(desktoptest::InState(d.trigger->animator, T::kCompleteState));
  ASSERT_EQ(d.corner->Popups().size(), 1u);
  EXPECT_EQ(notificationtest::NotificationCorner::TextOf(d.corner->Popups()[0], NotificationArea::kTitleChild),
            "Report.pdf");
  EXPECT_EQ(notificationtest::NotificationCorner::TextOf(d.corner->Popups()[0], NotificationArea::kBodyChild),
            "Your file is ready");

  // The bar and text outlive completion for a while. They are still there after 0.9 s and gone
  // after 1.1 s, and the gap keeps rounding of the summed frame times from deciding the result.
  d.world.Step(9);
  EXPECT_TRUE(d.slider && d.text);
  d.world.Step(2);
  EXPECT_FALSE(d.slider);
  EXPECT_FALSE(d.text);
  EXPECT_FALSE(d.trigger->enabled());
  // Still one popup: the frames after completion must not notify again.
  EXPECT_EQ(d.corner->Popups().size(), 1u);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

// Where the pace comes from, after 10 frames of 0.1 s.
TEST(DownloadEntry, AdvancesOnlyWhileTheComputerIsConnected) {
  struct Case {
    const char* name;
    std::function<void(Downloads&)> setUp;   // before start
    std::function<void(Downloads&)> change;  // after start
    float value;
  };
  // Writes the name and index without checking that they match the list, which the stale case
  // relies on.
  auto store = [](Downloads& d, int index, const char* name) {
    PlayerPrefs::SetString(d.panel.Key(L::kConnectedNameKey), name);
    PlayerPrefs::SetInt(d.panel.Key(L::kConnectedIndexKey), index);
  };
  auto none = [](Downloads&) {};
  const Case cases[] = {
      {"nothing connected", none, none, 0.0f},
      {"the second network", [&](Downloads& d) { store(d, 1, "Cafe"); }, none, 5.0f},
      {"networking off: wired", [](Downloads& d) { d.panel.list->networkingEnabled = false; }, none, 8.0f},
      {"connected after start", none, [](Downloads& d) { d.panel.ClickConnect(0); }, 10.0f},
      {"a stale stored index", [&](Downloads& d) { store(d, 5, "Home"); }, none, 0.0f},
      // The list shrinks under a live connection: no speed is read outside it.
      {"the list emptied", [&](Downloads& d) { store(d, 1, "Cafe"); }, [](Downloads& d) { d.panel.list->networks.clear(); },
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Downloads d({Network("Home", SignalLevel::Good, 10), Network("Cafe", SignalLevel::Weak, 5)});
    // Differs from both network speeds, so the final value shows which source was used: 8 * 0.1 *
    // 10 = 8 for wired, 5 for Cafe, 10 for Home.
    d.panel.list->wiredSpeed = 8.0f;
    c.setUp(d);
    d.Start();
    // Takes back the progress made by the frame inside Start. The entry goes on from the slider's
    // value, so the result covers exactly the ten frames below.
    d.slider->set_value(0.0f);
    c.change(d);
    d.world.Step(10);
    EXPECT_NEAR(d.slider->value(), c.value, 1e-4);
    EXPECT_TRUE(d.trigger->running);
    EXPECT_EQ(testing_support::LogProblems(), "");
  }
}

// Index 5 lies outside a list of three. The name "C" does exist, but it does not rescue the
// connection: both keys are deleted and the entry stays at 0 for 100 frames.
TEST(DownloadEntry, AStoredConnectionOutsideTheListIsDroppedAndTheEntryWaits) {
  Downloads d({Network("A", SignalLevel::Good, 20), Network("B", SignalLevel::Good, 20),
               Network("C", SignalLevel::Good, 20)});
  PlayerPrefs::SetString(d.panel.Key(L::kConnectedNameKey), "C");
  PlayerPrefs::SetInt(d.panel.Key(L::kConnectedIndexKey), 5);
  d.Start();
  EXPECT_FALSE(PlayerPrefs::HasKey(d.panel.Key(L::kConnectedNameKey)));
  EXPECT_FALSE(PlayerPrefs::HasKey(d.panel.Key(L::kConnectedIndexKey)));
  EXPECT_FALSE(d.panel.list->isConnected);
  d.world.Step(100);
  EXPECT_EQ(d.slider->value(), 0.0f);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(DownloadEntry, ACompletedDownloadStartsFinishedAndRemoveResetsIt) {
  Downloads d({Network("A", SignalLevel::Good, 20)});
  // Stored before Start, so the entry comes up finished without running.
  PlayerPrefs::SetInt(d.StateKey(), 2);
  d.Start();
  EXPECT_TRUE(d.open->interactable());
  EXPECT_FALSE(d.trigger->enabled());
  EXPECT_FALSE(d.trigger->running);
  d.world.Step();
  // Unlike a download that finishes while running, a restored one loses its text but keeps its
  // bar.
  EXPECT_FALSE(d.text);
  EXPECT_TRUE(d.slider);

  d.trigger->Remove();
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt(d.StateKey(), -1), 0);
  // The entry object is checked only after a further frame, while the state is reset within the
  // call itself.
  d.world.Step();
  EXPECT_FALSE(d.entry);
  EXPECT_EQ(d.browser->downloadContent->childCount(), 0);
}

}  // namespace
}  // namespace networktest
