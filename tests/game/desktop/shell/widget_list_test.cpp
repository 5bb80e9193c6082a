/*
 * Checks that a list of widget records becomes placed widgets and matching settings rows, and that
 * shown states and places survive restarts through the preference store. Build creates the canvas,
 * templates and list from its arguments; the rows' switches then show or hide the widgets, which
 * write their own word and position. Tests that span two runs call Relaunch and then Build again,
 * so the second scene starts from what the first one stored. Widgets and rows are looked up by
 * their position after sorting, not by the order in which they were passed in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../desktop_fixture.h"
#include "engine/io/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/saved_position_window.h"
#include "game/desktop/shell/toggle_switch.h"
#include "game/desktop/shell/widget_list.h"
#include "game/desktop/shell/window_title_bar.h"
#include "support/restartable_run.h"

namespace desktoptest {
namespace {

using W = SavedPositionWindow;
// Build gives this prefix to the profile, and State and SavedXY use it to read the keys the
// widgets write.
const std::string kPrefix = "Desk_";

// A profile, a 1000 x 600 widget area on the canvas with the drag-area name, a settings
// list, and templates of a widget (with a title bar) and a settings row.
class WidgetTest : public testing_support::RestartableRun {
 protected:
  // The store outlives a run in memory; each test starts from an empty one.
  void SetUp() override {
    RestartableRun::SetUp();
    PlayerPrefs::DeleteAll();
  }
  // Each pair is a widget's name and whether its template starts as shown. Stored words from an
  // earlier run can override that flag.
  void Build(std::vector<std::pair<std::string, bool>> widgets, bool sortByName = true, bool cameraSpace = false,
             bool desktopOff = false) {
    Log::Clear();
    Ref<GameObject> root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    canvas = root->AddComponent<Canvas>();
    // The camera is moved and turned by 30 degrees, so world positions differ from those on an
    // overlay canvas. A place stored in world space would come back wrong.
    if (cameraSpace) {
      Ref<GameObject> cam = GameObject::Create("ScreenCamera");
      cam->transform()->SetPositionAndRotation(Vector3(5, 1, -3), Quaternion::Euler(0, 30, 0));
      canvas->set_worldCamera(cam->AddComponent<Camera>());
      canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
    }
    Ref<UserAccountSetup> account = GameObject::Create("Profile")->AddComponent<UserAccountSetup>();
    // The profile is here for its key prefix; the component is switched off so that its screens
    // play no part.
    account->set_enabled(false);
    account->keyPrefix = kPrefix;
    area = uitest::MakeRect(WidgetList::kDragAreaName, root->transform().get(), Vector2(100, 50), Vector2(1000, 600));
    Ref<RectTransform> settingsRows = uitest::MakeRect("Rows", root->transform().get(), Vector2(0, 0), Vector2(300, 300));
    Ref<GameObject> holder = GameObject::Create("Templates");
    holder->SetActive(false);

    library = ScriptableObject::CreateInstance<WidgetLibrary>();
    // Each record gets its own template because the shown flag differs. The templates are all
    // called "Widget", so the names the tests read can only come from the records.
    for (auto& [name, shown] : widgets) {
      Ref<RectTransform> w = uitest::MakeRect("Widget", holder->transform().get(), Vector2(0, 0), Vector2(200, 100));
      AddAnimator(*w->gameObject(), {"Idle", W::kShownState, W::kHiddenState});
      w->gameObject()->AddComponent<SavedPositionWindow>()->isShown = shown;
      uitest::MakeRect("TitleBar", w.get(), Vector2(0, 40), Vector2(200, 20))->gameObject()->AddComponent<WindowTitleBar>();
      WidgetRecord r;
      r.name = name;
      r.description = name + " widget";
      r.prefab = w->gameObject();
      library->widgets.push_back(r);
    }
    Ref<RectTransform> row = uitest::MakeRect("Row", holder->transform().get(), Vector2(0, 0), Vector2(300, 40));
    uitest::MakeRect(WidgetList::RowParts::kIcon, row.get(), Vector2(0, 0), Vector2(20, 20))->gameObject()->AddComponent<Image>();
    uitest::MakeRect(WidgetList::RowParts::kName, row.get(), Vector2(0, 0), Vector2(20, 20))->gameObject()->AddComponent<Text>();
    uitest::MakeRect(WidgetList::RowParts::kDescription, row.get(), Vector2(0, 0), Vector2(20, 20))->gameObject()->AddComponent<Text>();
    Ref<GameObject> sw = uitest::MakeRect(WidgetList::RowParts::kSwitch, row.get(), Vector2(0, 0), Vector2(20, 20))->gameObject();
    AddAnimator(*sw, {"Idle", ToggleSwitch::kOnState, ToggleSwitch::kOffState});
    sw->AddComponent<Button>();
    Ref<ToggleSwitch> toggle = sw->AddComponent<ToggleSwitch>();
    // The row's switch neither saves its state nor fires at start, and it begins off. A switch
    // found on after start was therefore set by the list.
    toggle->saveState = false;
    toggle->invokeAtStart = false;
    toggle->isOn = false;

    Ref<GameObject> listObject = GameObject::Create("Widgets");
    listObject->SetActive(false);
    list = listObject->AddComponent<WidgetList>();
    list->library = library;
    list->widgetParent = area;
    list->listParent = settingsRows;
    list->rowPrefab = row->gameObject();
    list->sortByName = sortByName;
    // Done before the list wakes, so the list has to build its widgets inside an area that is
    // already inactive.
    if (desktopOff) root->SetActive(false);
    listObject->SetActive(true);
    world->Step();
  }
  // The index is the place among the area's children. After {"notes", "Clock"} is sorted, 0 is
  // "Clock" and 1 is "notes".
  Ref<SavedPositionWindow> Widget(int i) const {
    return area->GetChild(i)->GetComponent<SavedPositionWindow>();
  }
  Ref<ToggleSwitch> Switch(int i) const {
    return RowPart<ToggleSwitch>(list->listParent->GetChild(i)->gameObject(), WidgetList::RowParts::kSwitch);
  }
  std::vector<std::string> Names(const Ref<Transform>& parent) const {
    std::vector<std::string> out;
    for (Transform* c : parent->children()) out.push_back(c->gameObject()->name());
    return out;
  }
  static std::string State(const std::string& name) { return PlayerPrefs::GetString(W::StateKey(kPrefix, name)); }
  static Vector2 SavedXY(const std::string& name) {
    return Vector2(PlayerPrefs::GetFloat(W::StateKey(kPrefix, name) + W::kXKey),
                   PlayerPrefs::GetFloat(W::StateKey(kPrefix, name) + W::kYKey));
  }
  // Ends the run and starts a new one but builds nothing. The caller must call Build next, because
  // the old references belong to the world that has quit.
  void Relaunch() {
    world->Quit();
    Restart();
  }

  Ref<Canvas> canvas;
  Ref<RectTransform> area;
  Ref<WidgetLibrary> library;
  Ref<WidgetList> list;
};

TEST_F(WidgetTest, FirstStartCentresShownWidgetsStoresTheirWordsAndWiresRowsAndDragArea) {
  Build({{"notes", false}, {"Clock", true}, {"calendar", true}});
  // Root collation, case-sensitive: letters before case.
  EXPECT_EQ(Names(area), (std::vector<std::string>{"calendar", "Clock", "notes"}));
  EXPECT_EQ(Names(list->listParent), Names(area));
  EXPECT_EQ(library->widgets[0].name, "calendar");  // the asset's list is sorted too
  EXPECT_EQ(RowPart<Text>(list->listParent->GetChild(1)->gameObject(), WidgetList::RowParts::kDescription)->text(),
            "Clock widget");

  EXPECT_EQ(State("Clock"), W::kShownWord);
  EXPECT_EQ(State("notes"), W::kHiddenWord);
  EXPECT_TRUE(Widget(1)->gameObject()->activeSelf());
  EXPECT_FALSE(Widget(2)->gameObject()->activeSelf());
  EXPECT_TRUE(Switch(1)->isOn);
  EXPECT_FALSE(Switch(2)->isOn);
  // A shown widget without a stored place goes to the centre, and that place is stored straight
  // away.
  EXPECT_EQ(Widget(1)->transform()->localPosition(), Vector3::zero());
  EXPECT_EQ(SavedXY("Clock"), Vector2(0, 0));
  EXPECT_EQ(Widget(1)->GetComponentInChildren<WindowTitleBar>()->dragArea, area);
  // The flag includes inactive objects in the search. It is needed because "notes" is hidden, yet
  // its title bar must still be wired.
  EXPECT_EQ(Widget(2)->GetComponentInChildren<WindowTitleBar>(true)->dragArea, area);
  // 31 steps of 1/60 s are just over half a second, after which the widget's animator is expected
  // to be switched off.
  world->Step(31);
  EXPECT_FALSE(Widget(1)->animator->enabled());
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(WidgetTest, TheDragAreaIsFoundWhileTheDesktopIsSwitchedOff) {
  Build({{"Clock", true}}, true, false, true);
  world->Step();
  EXPECT_EQ(Widget(0)->GetComponentInChildren<WindowTitleBar>(true)->dragArea, area);
}

TEST_F(WidgetTest, WithoutSortingRowsKeepAssetOrderAndAnEmptyLibraryLeavesBothParentsEmpty) {
  Build({{"notes", false}, {"Clock", true}}, false);
  EXPECT_EQ(Names(area), (std::vector<std::string>{"notes", "Clock"}));
  world->Quit();
  Restart();
  Build({});
  EXPECT_EQ(area->childCount(), 0);
  EXPECT_EQ(list->listParent->childCount(), 0);
}

// Hiding changes the stored word and the flag at once, but the object is switched off only after
// about half a second. Showing the widget again in between must cancel that pending switch-off.
TEST_F(WidgetTest, AWidgetHiddenAndShownAgainWithinHalfASecondStaysShown) {
  Build({{"Clock", true}});
  Ref<ToggleSwitch> sw = Switch(0);
  sw->onTurnedOff.Invoke();
  EXPECT_EQ(State("Clock"), W::kHiddenWord);
  EXPECT_FALSE(Widget(0)->isShown);
  world->Step(15);  // 0.25 s
  sw->onTurnedOn.Invoke();
  // 15 + 60 steps are 1.25 s since the hide, well past the moment at which a switch-off left
  // pending would have struck.
  world->Step(60);
  EXPECT_TRUE(Widget(0)->gameObject()->activeSelf());
  EXPECT_TRUE(Widget(0)->isShown);
  EXPECT_TRUE(sw->isOn);
  EXPECT_EQ(State("Clock"), W::kShownWord);
  EXPECT_TRUE(InState(Widget(0)->animator, W::kShownState));

  // The counterpart: with nothing in between, the same hide does complete within 31 steps.
  sw->onTurnedOff.Invoke();
  world->Step(31);
  EXPECT_FALSE(Widget(0)->gameObject()->activeSelf());
  EXPECT_FALSE(sw->isOn);
}

// Places are anchored positions in the widget area, so a place saved while the canvas is
// an overlay comes back the same when it starts in camera space.
TEST_F(WidgetTest, PlacesAreKeptInTheParentsSpaceAndAHiddenWidgetKeepsItsPlaceForTheNextShow) {
  Build({{"Clock", true}});
  RectTransform& rect = *Ref<RectTransform>(AsRect(Widget(0)->transform().get()));
  rect.set_anchoredPosition(Vector2(-120, 80));
  Widget(0)->SavePosition();
  EXPECT_EQ(SavedXY("Clock"), Vector2(-120, 80));
  // The 40 steps let the hide finish. The place was saved before it, so the hide must not
  // overwrite or delete it.
  Switch(0)->onTurnedOff.Invoke();
  world->Step(40);

  Relaunch();
  Build({{"Clock", true}}, true, true);
  EXPECT_FALSE(Widget(0)->gameObject()->activeSelf());  // hidden in the earlier run
  EXPECT_FALSE(Switch(0)->isOn);
  // The widget was hidden at the start of this run, so its place has to be applied when it is
  // shown and not only at launch.
  Switch(0)->onTurnedOn.Invoke();
  world->Step();
  const Ref<RectTransform> shown(AsRect(Widget(0)->transform().get()));
  EXPECT_EQ(shown->anchoredPosition(), Vector2(-120, 80));
  // A depth other than zero would mean that the camera-space canvas had leaked into the stored
  // place.
  EXPECT_FLOAT_EQ(shown->localPosition().z, 0.0f);

  Widget(0)->ResetPosition();
  EXPECT_EQ(SavedXY("Clock"), Vector2(0, 0));
}

TEST_F(WidgetTest, AStoredWordThatIsNeitherLeavesWidgetAndSwitchInTheirSceneState) {
  // Stored before Build, since the word is read when the widgets start. Build itself doesn't clear
  // the store.
  PlayerPrefs::SetString(W::StateKey(kPrefix, "Clock"), "maybe");
  Build({{"Clock", true}});
  EXPECT_TRUE(Widget(0)->gameObject()->activeSelf());
  // The widget's template starts shown and the row's switch starts off, so here the two disagree.
  // An unknown word changes neither of them and isn't rewritten.
  EXPECT_FALSE(Switch(0)->isOn);  // the prefab's value
  EXPECT_EQ(State("Clock"), "maybe");
}

}  // namespace
}  // namespace desktoptest
