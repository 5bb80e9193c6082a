/*
 * Checks the desktop context menu from the click that opens it to the choice that closes it,
 * including submenus and the flip of the panel near screen edges. Most tests fill a Menu with
 * entries, call Wake and then click the background; submenu handlers and row buttons are called
 * directly, without the pointer. Choosing an entry has a fixed order that the tests record with a
 * flag: the action runs while the popup is still open, and the popup closes afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "context_menu_fixture.h"
#include "engine/core/log.h"

namespace menutest {
namespace {

TEST(ContextMenuTrigger, ARightClickBuildsTheRowsThatHaveAPrefabAndOpensThePopup) {
  Menu m;
  m.Add("Refresh");
  m.Add("", ContextMenuEntryKind::Divider);
  m.Add("Broken", ContextMenuEntryKind::Unbuilt);
  m.Wake();

  m.Click(0, 0, 0);  // a left click while closed does nothing
  EXPECT_FALSE(m.popup->isOpen);
  EXPECT_EQ(m.content->childCount(), 0);

  m.Click(300, 200, 1);
  ASSERT_EQ(m.content->childCount(), 2);
  EXPECT_EQ(Menu::Label(m.Row(0)), "Refresh");
  // A search that may only match at position 0 is a test for the beginning of the name, so
  // whatever follows the template's name in the copy does not matter.
  EXPECT_EQ(m.Row(1)->name().rfind("DividerRow", 0), 0u);
  EXPECT_EQ(m.Problems(), "The context menu has no row for the kind of entry 'Broken'\n");
  EXPECT_TRUE(m.Shown());
  // The overlay popup sits at the pointer.
  EXPECT_EQ(m.popup->rect->position(), Vector3(uitest::UiScene::Screen(300, 200).x, uitest::UiScene::Screen(300, 200).y, 0));

  // Any click on the trigger while open closes it without opening it again.
  for (int button : {1, 0}) {
    SCOPED_TRACE(button);
    m.Click(-300, -100, button);
    EXPECT_TRUE(m.Hidden());
    // Closing leaves the rows in place. They are replaced at the next opening, so the count is 2
    // again in the second round and not 4.
    EXPECT_EQ(m.content->childCount(), 2);
    // Opens the menu again so that the round with the left button also starts from an open menu.
    if (button == 1) m.Click(300, 200, 1);
  }
  // The menu was opened twice, and each opening logged the Unbuilt entry once; the closing clicks
  // added nothing.
  EXPECT_EQ(Log::records().size(), 2u);
}

TEST(ContextMenuTrigger, ChoosingAnEntryRunsItsActionThenClosesTheMenu) {
  Menu m;
  bool openDuringAction = false;
  int chosen = 0;
  ContextMenuEntry& plain = m.Add("Plain");
  plain.onSelect.AddListener(std::function<void()>([&] {
    ++chosen;
    // Records the popup's state from inside the action, which is the only way to see that closing
    // comes after it.
    openDuringAction = m.popup->isOpen;
  }));
  ContextMenuEntry& withIcon = m.Add("With icon");
  withIcon.icon = Sprite::Create(nullptr, engine::Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f));
  m.popup->buttonRowPrefab->transform()->Find(ContextMenuPopup::kIconChild)->GetComponent<Image>()->set_color(
      Color(1, 0, 0, 1));
  m.Wake();
  m.Click(0, 0, 1);
  ASSERT_EQ(m.content->childCount(), 2);
  // A row without an icon has its image made fully transparent, while a row with one keeps the
  // template's tint. The template was turned red above so that the two results cannot be mixed up.
  EXPECT_EQ(Menu::Icon(m.Row(0))->color(), Color(0, 0, 0, 0));
  EXPECT_EQ(Menu::Icon(m.Row(1))->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(Menu::Icon(m.Row(1))->sprite(), withIcon.icon);

  m.Row(0)->GetComponent<Button>()->onClick().Invoke();
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(openDuringAction);
  EXPECT_TRUE(m.Hidden());
}

TEST(ContextMenuTrigger, WithoutAPopupItLogsOnceAndIgnoresClicks) {
  uitest::UiScene s;
  Ref<Image> bg = MakePanel("Background", s.root(), Vector2(0, 0), Vector2(1920, 1080));
  bg->gameObject()->AddComponent<ContextMenuTrigger>()->AddEntry("Lonely", nullptr);
  s.world.Step();
  EXPECT_TRUE(Log::Contains(LogType::Info, "This context menu has no popup with a row list to fill"));
  s.Click(0, 0, 1);
  s.Click(0, 0, 0);
  // The missing popup is logged as Info, which Problems does not report, so the clicks must have
  // added no problem of their own.
  EXPECT_EQ(s.Problems(), "");
}

// A submenu row builds its rows when the pointer enters it; whether it shows by itself
// depends on the popup's open mode.
TEST(DesktopContextMenu, SubmenusBuildOnHoverAndShowByTheOpenMode) {
  struct Case {
    int mode;
    bool shownOnEnter, shownOnClick;
  };
  // Mode 0 shows the submenu neither on entering nor on a click, mode 1 shows it on entering, and
  // mode 2 waits for the click.
  for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, false, true}}) {
    SCOPED_TRACE(c.mode);
    Menu m;
    int chosen = 0;
    bool openDuringAction = false;
    ContextMenuEntry& more = m.Add("More", ContextMenuEntryKind::Divider);  // sub-entries make it a submenu row
    ContextMenuSubEntry a, b, bad;
    a.label = "Small";
    a.onSelect.AddListener(std::function<void()>([&] {
      ++chosen;
      openDuringAction = m.popup->isOpen;
    }));
    b.kind = ContextMenuEntryKind::Divider;
    bad.kind = ContextMenuEntryKind::Unbuilt;
    more.subEntries = {a, b, bad};
    m.popup->submenuOpenMode = c.mode;
    m.Wake();
    m.Click(700, -400, 1);  // near the right and bottom edges
    m.world.Step();
    ASSERT_EQ(m.content->childCount(), 1);
    Ref<DesktopContextMenu> submenu = m.Row(0)->GetComponent<DesktopContextMenu>();
    ASSERT_TRUE(submenu);
    EXPECT_EQ(Menu::Label(m.Row(0)), "More");
    EXPECT_EQ(submenu->entryIndex, 0);
    // Pivot (1, 0) is the panel's lower right corner, so near the right and bottom edges the panel
    // extends to the left and upwards.
    EXPECT_EQ(m.popup->panelRect->pivot(), Vector2(1, 0));

    PointerEventData e;
    submenu->OnPointerEnter(e);
    m.world.Step();
    ASSERT_EQ(submenu->content->childCount(), 2);
    EXPECT_EQ(Menu::Label(submenu->content->GetChild(0)->gameObject()), "Small");
    // The unbuildable sub-entry was given no label, so the message shows the one a new sub-entry
    // starts with, 'Option'.
    EXPECT_EQ(m.Problems(), "The context menu has no row for the kind of sub-entry 'Option'\n");
    EXPECT_EQ(submenu->panelRect->pivot(), Vector2(1, 0));
    EXPECT_EQ(desktoptest::InState(submenu->animator, States::MenuShow), c.shownOnEnter);
    submenu->OnPointerClick(e);
    m.world.Step();
    EXPECT_EQ(desktoptest::InState(submenu->animator, States::MenuShow), c.shownOnClick);
    submenu->OnPointerExit(e);
    m.world.Step();
    // Leaving plays the hide state only if the submenu was showing, so in mode 0 the animator
    // never enters it.
    EXPECT_EQ(desktoptest::InState(submenu->animator, States::MenuHide), c.shownOnClick);

    // Entering again rebuilds rather than adds.
    submenu->OnPointerEnter(e);
    ASSERT_EQ(submenu->content->childCount(), 2);
    submenu->content->GetChild(0)->GetComponent<Button>()->onClick().Invoke();
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(openDuringAction);
    // Choosing a sub-entry closes the whole popup, not just the submenu.
    EXPECT_TRUE(m.Hidden());
  }
}

TEST(ContextMenuPopup, ThePanelFlipsNearAnEdgeAndKeepsTheFlipInTheMiddle) {
  Menu m;
  m.popup->offsetLeft = 12;
  m.popup->offsetRight = -12;
  m.popup->offsetTop = -7;
  m.popup->offsetBottom = 7;
  m.Wake();
  struct Case {
    Vector2 at;
    Vector2 pivot;
    float offsetX;
  };
  const Case cases[] = {
      {Vector2(-150, 0), Vector2(0, 0.5f), 12.0f},
      {Vector2(0, 0), Vector2(0, 0.5f), 12.0f},  // between the thresholds: kept
      {Vector2(100, 0), Vector2(1, 0.5f), -12.0f},
      {Vector2(0, 75), Vector2(1, 1), -12.0f},
  };
  // The order of the cases matters, as each starts from the flip left by the one before. The last
  // goes back to x = 0 but keeps pivot x 1 and offset -12 from x = 100, while its y of 75 turns
  // pivot y from 0.5 to 1.
  for (const Case& c : cases) {
    m.popup->rect->set_anchoredPosition(c.at);
    // The popup is placed by hand instead of by a click, and this call then chooses pivot and
    // offset from where it stands.
    m.popup->FollowPointer();
    EXPECT_EQ(m.popup->panelRect->pivot(), c.pivot) << c.at.x << "," << c.at.y;
    EXPECT_EQ(m.popup->panelOffset.x, c.offsetX) << c.at.x << "," << c.at.y;
  }
  EXPECT_TRUE(m.popup->pivotTop);
  EXPECT_EQ(m.popup->panelOffset.y, -7.0f);
}

}  // namespace
}  // namespace menutest
