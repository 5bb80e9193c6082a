// The computer's taskbar as shipped: every application's button shows its caption and
// its own icon once the desktop is in view.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/screen_focus_interaction.h"
#include "support/log_problems.h"

namespace {

using namespace engine;

TEST(ComputerTaskbar, EveryApplicationButtonShowsItsCaptionAndIcon) {
  World world;
  // The resource root is shared by the whole process, so the old one is kept here and put back on
  // the last line.
  const std::string savedRoot = Resources::root();
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  Log::Clear();
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
  world.Step();
  Ref<game::ScreenFocusInteraction> focus = FindObjectOfType<game::ScreenFocusInteraction>();
  ASSERT_TRUE(focus);
  focus->screenCanvas->gameObject()->SetActive(true);
  // The canvas has only just been activated, so its buttons need frames to wake and start before
  // their captions and icons are read.
  world.Step(2);

  struct Case {
    // Name of the button's object under the taskbar; the path for the first case becomes
    // Computer/DesktopCanvas/Taskbar/NotesButton, with Caption and Icon as its children.
    const char* button;
    const char* caption;
    // Resource path of the expected sprite, below the data root set above.
    const char* icon;
  };
  const Case cases[] = {{"NotesButton", "Notes", "UI/NotesIcon"},
                        {"MusicButton", "Music", "UI/MusicIcon"},
                        {"MessengerButton", "Messenger", "Chat/MessengerIcon"},
                        {"PicturesButton", "Pictures", "UI/PicturesIcon"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::string at = std::string("Computer/DesktopCanvas/Taskbar/") + c.button;
    Ref<GameObject> caption = GameObject::Find(at + "/Caption");
    Ref<GameObject> icon = GameObject::Find(at + "/Icon");
    ASSERT_TRUE(caption && icon);
    EXPECT_EQ(caption->GetComponent<Text>()->text(), c.caption);
    Ref<Sprite> sprite = icon->GetComponent<Image>()->sprite();
    // Needed beside the next check: if the button had no sprite and the load failed too, two null
    // references would compare equal.
    EXPECT_TRUE(sprite);
    EXPECT_EQ(sprite, Resources::Load<Sprite>(c.icon));
  }
  EXPECT_EQ(testing_support::LogProblems(), "");
  Resources::SetRoot(savedRoot);
}

}  // namespace
