/*
 * Checks that a picture bubble's button finds the picture viewer when its scene starts, even on an
 * inactive window, and that a click opens that window on the bubble's picture, title and caption.
 * Without a viewer in the scene, the button must warn and hook up nothing.
 */
#include "game/apps/messenger/picture_viewer_button.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/apps/pictures/picture_viewer_fixture.h"

namespace pictureviewer_test {
namespace {

Ref<PictureViewerButton> AddPictureButton(ViewerScene& s, const std::string& title, Ref<Sprite> sprite) {
  Ref<Image> img = uitest::MakePanel(title + "Bubble", s.root(), Vector2(0, 400), Vector2(100, 80));
  GameObject& go = *img->gameObject();
  // Inactive while it is wired up, so the component starts with its image, button and picture
  // already set.
  go.SetActive(false);
  Ref<PictureViewerButton> b = go.AddComponent<PictureViewerButton>();
  b->image = img;
  b->button = go.AddComponent<Button>();
  b->picture = std::move(sprite);
  b->title = title;
  b->caption = "from Sam";
  go.SetActive(true);
  return b;
}

TEST(PictureViewerButton, OpensTheClosedViewerWindowOnItsPicture) {
  ViewerScene s;
  s.book->pictures = {Picture("A", MakeSprite(4, 4)), Picture("B", MakeSprite(4, 4))};
  s.Start();
  // Leaves the viewer at index 1 before it closes. The bubble's picture isn't in the book, so
  // showing it must not move that index, as checked at the end.
  s.ClickThumb(1);
  s.navigator->ShowPage("Thumbnails");
  s.appWindow->Close();
  // Gives the closing window enough frames to become inactive.
  s.world.Step(60);
  ASSERT_FALSE(s.window->gameObject()->activeSelf());

  Ref<Sprite> photo = MakeSprite(8, 8);
  Ref<PictureViewerButton> b = AddPictureButton(s, "Beach", photo);
  s.world.Step();
  EXPECT_EQ(b->viewer, s.viewer);  // found on its inactive window
  EXPECT_EQ(b->viewerWindow, s.appWindow);

  // Through the pointer: the bubble sits outside the closed window.
  s.Click(0, 400);
  EXPECT_TRUE(s.appWindow->isOpen);
  EXPECT_TRUE(s.window->gameObject()->activeSelf());
  EXPECT_EQ(s.CurrentPage(), "Viewer");
  EXPECT_EQ(s.picture->sprite(), photo);
  EXPECT_EQ(s.title->text(), "Beach");
  EXPECT_EQ(s.caption->text(), "from Sam");
  EXPECT_EQ(s.viewer->currentIndex, 1);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST(PictureViewerButton, WithoutAViewerInTheSceneItWarnsAndStaysInert) {
  uitest::UiScene s;
  Ref<Image> img = uitest::MakePanel("Bubble", s.root(), Vector2(0, 0), Vector2(100, 80));
  Ref<PictureViewerButton> b = img->gameObject()->AddComponent<PictureViewerButton>();
  b->button = img->gameObject()->AddComponent<Button>();
  s.world.Step();
  EXPECT_TRUE(Log::Contains(LogType::Warning, "No picture viewer"));
  // With nothing to open, no click handler is attached.
  EXPECT_EQ(b->button->onClick().runtimeListenerCount(), 0);
  s.Click(0, 0);
  EXPECT_FALSE(Log::Contains(LogType::Error, ""));
}

}  // namespace
}  // namespace pictureviewer_test
