/*
 * Checks how the ads panel ties six buttons to the manager's operations and gathers the manager's
 * messages into its status text. PanelScene builds the objects inside the world a test has just
 * made; the first step then binds the listeners, so clicks come after it. Clicks end up as
 * recorded AdsService calls, while messages travel back through the static MessageLogged event
 * into statusLog and from there to the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/ads_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ads_button_panel.h"
#include "game/ads/ads_manager.h"

using namespace engine;
using game::AdsButtonPanel;
using game::AdsManager;

namespace {

struct PanelScene {
  Ref<AdsManager> manager;
  Ref<AdsButtonPanel> panel;
  std::vector<Ref<Button>> buttons;  // in the binding order
  Ref<Text> status;

  // unsetButton is the index of a button left out of the panel's fields; the default -1 matches
  // none, so all six are set.
  explicit PanelScene(bool withManager = true, int unsetButton = -1) {
    // The manager has to exist before the panel, which looks for one as soon as it is added.
    if (withManager) manager = GameObject::Create("Ads")->AddComponent<AdsManager>();
    panel = GameObject::Create("Panel")->AddComponent<AdsButtonPanel>();
    const char* names[] = {"Initialize", "LoadB", "ShowB", "LoadA", "ShowA", "Banner"};
    for (int i = 0; i < 6; ++i) buttons.push_back(GameObject::Create(names[i])->AddComponent<Button>());
    status = GameObject::Create("Status")->AddComponent<Text>();
    // The order must match the names above, since a button's index is its only link to a field:
    // index 2 is ShowB in both.
    Ref<Button>* fields[] = {&panel->initializeButton, &panel->loadUnitBButton, &panel->showUnitBButton,
                             &panel->loadUnitAButton,  &panel->showUnitAButton, &panel->bannerButton};
    for (int i = 0; i < 6; ++i)
      if (i != unsetButton) *fields[i] = buttons[static_cast<size_t>(i)];
    panel->statusText = status;
  }
  void Click(int i) { buttons[static_cast<size_t>(i)]->onClick().Invoke(); }
  int Bound(int i) const { return buttons[static_cast<size_t>(i)]->onClick().runtimeListenerCount(); }
};

// Counts the error records that contain the text, so a test can tell one logged error from
// several.
int Errors(const std::string& text) {
  int n = 0;
  for (const auto& r : Log::records())
    if (r.type == LogType::Error && r.text.find(text) != std::string::npos) ++n;
  return n;
}

TEST(AdsButtonPanel, FindsTheManagerAndBindsEachButtonToItsOperation) {
  World w;
  PanelScene s;
  // Already true before the first frame, whereas the listeners are bound only in the step below.
  EXPECT_EQ(s.panel->manager, s.manager);
  w.Step();
  EXPECT_EQ(s.Bound(0), 2);  // initialise, then clear the status
  for (int i = 1; i < 6; ++i) EXPECT_EQ(s.Bound(i), 1) << i;
  auto& ads = AdsService::Current();
  s.Click(1);
  s.Click(2);
  s.Click(3);
  s.Click(4);
  s.Click(5);
  // Five clicks make six calls, because the banner button sets the position before it shows the
  // banner.
  ASSERT_EQ(ads.calls().size(), 6u);
  EXPECT_EQ(ads.calls()[0].kind, AdsCallKind::Load);
  EXPECT_EQ(ads.calls()[0].id, AdsManager::adUnitIdB);
  EXPECT_EQ(ads.calls()[1].kind, AdsCallKind::Show);
  EXPECT_EQ(ads.calls()[1].id, AdsManager::adUnitIdB);
  EXPECT_EQ(ads.calls()[2].id, AdsManager::adUnitIdA);
  EXPECT_EQ(ads.calls()[3].kind, AdsCallKind::Show);
  EXPECT_EQ(ads.calls()[3].id, AdsManager::adUnitIdA);
  EXPECT_EQ(ads.calls()[4].kind, AdsCallKind::BannerSetPosition);
  EXPECT_EQ(ads.calls()[5].kind, AdsCallKind::BannerShow);
}

TEST(AdsButtonPanel, AnUnsetButtonEndsTheBindingThereWithOneNullReference) {
  World w;
  PanelScene s(true, 2);  // showUnitBButton
  w.Step();
  EXPECT_EQ(s.Bound(0), 2);
  EXPECT_EQ(s.Bound(1), 1);
  // Binding goes in order and stops at the first unset button, so those after index 2 stay unbound
  // although their fields are set.
  for (int i = 2; i < 6; ++i) EXPECT_EQ(s.Bound(i), 0) << i;
  EXPECT_EQ(Errors("NullReferenceException"), 1);
}

TEST(AdsButtonPanel, WithoutAManagerNoButtonIsBoundAndOneArgumentErrorIsLogged) {
  World w;
  PanelScene s(false);
  // With no manager to bind to, the step below fails before the first button, and the log holds
  // one argument error, not one per button.
  EXPECT_FALSE(s.panel->manager);
  w.Step();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Bound(i), 0) << i;
  EXPECT_EQ(Errors("ArgumentException"), 1);
  EXPECT_EQ(Errors("NullReferenceException"), 0);
}

// Initialising clears what is shown, but the log keeps growing: the next message shows
// everything again, the initialisation's own platform line included.
TEST(AdsButtonPanel, TheStatusLogOnlyGrowsWhileClearingResetsWhatIsShown) {
  World w;
  PanelScene s;
  w.Step();
  const std::string sep = AdsButtonPanel::kSeparator;
  // Runs both listeners in order: the initialisation adds its platform line to the log, then the
  // clearing resets the text but leaves the log alone.
  s.Click(0);
  EXPECT_EQ(s.status->text(), AdsButtonPanel::kInitialStatus);
  const std::string afterInit = s.panel->statusLog;
  ASSERT_NE(afterInit, AdsButtonPanel::kInitialStatus);  // the platform line went in
  ASSERT_TRUE(AdsService::Current().CompleteInitialization());
  // Each message goes in between two separators, so two neighbouring messages have two between
  // them. The record read here is the one the completed initialisation has just written.
  const std::string expected = afterInit + sep + Log::records().back().text + sep;
  EXPECT_EQ(s.panel->statusLog, expected);
  EXPECT_EQ(s.status->text(), expected);
  s.panel->ClearStatus();
  EXPECT_EQ(s.status->text(), AdsButtonPanel::kInitialStatus);
  s.manager->Log("one more");
  EXPECT_EQ(s.status->text(), expected + sep + "one more" + sep);
}

// The event is static: every enabled panel hears every manager; a disabled one none.
TEST(AdsButtonPanel, EnabledPanelsHearEveryManager) {
  World w;
  PanelScene s;
  // This panel has a status text but no buttons; hearing messages does not depend on its binding.
  auto other = GameObject::Create("Other")->AddComponent<AdsButtonPanel>();
  other->statusText = GameObject::Create("OtherStatus")->AddComponent<Text>();
  auto second = GameObject::Create("Ads2")->AddComponent<AdsManager>();
  w.Step();
  second->Log("from the second");
  EXPECT_NE(s.panel->statusLog.find("from the second"), std::string::npos);
  EXPECT_NE(other->statusLog.find("from the second"), std::string::npos);
  other->set_enabled(false);
  s.manager->Log("from the first");
  EXPECT_NE(s.panel->statusLog.find("from the first"), std::string::npos);
  EXPECT_EQ(other->statusLog.find("from the first"), std::string::npos);
  // The other panel is disabled by now, so destroying this one must leave the event without
  // handlers.
  Object::DestroyImmediate(s.panel->gameObject());
  EXPECT_EQ(AdsManager::MessageLogged.count(), 0u);
}

// A button bound to a manager that is gone fails as a null reference, not a stray call.
TEST(AdsButtonPanel, AClickAfterTheManagerIsDestroyedIsANullReference) {
  World w;
  PanelScene s;
  w.Step();
  Object::DestroyImmediate(s.manager->gameObject());
  // The listener is still bound and throws out of Invoke, before a load can reach the service.
  EXPECT_THROW(s.Click(1), NullReferenceException);
  EXPECT_TRUE(AdsService::Current().calls().empty());
}

}  // namespace
