#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/shell/desktop_icon_layout.h"
#include "support/restartable_run.h"

namespace {

using namespace engine;
using namespace game;
using uitest::MakePanel;
using uitest::MakeRect;
using uitest::UiScene;

// A 600 x 400 icon area at the centre of the 1920 x 1080 canvas with a grid of 100 x 100
// cells 10 apart, and icons A, B and C (100 x 100) that remember their places. The canvas
// starts camera-space when asked, as the computer's desktop does.
class IconTest : public testing_support::RestartableRun {
 protected:
  void Build(int layoutOff, bool cameraSpace = false) {
    Log::Clear();
    Ref<GameObject> root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    if (cameraSpace) {
      Ref<GameObject> cam = GameObject::Create("ScreenCamera");
      cam->transform()->SetPositionAndRotation(Vector3(5, 1, -3), Quaternion::Euler(0, 30, 0));
      canvas->set_worldCamera(cam->AddComponent<Camera>());
      canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
    }
    area = MakeRect("Icons", root->transform().get(), Vector2(0, 0), Vector2(600, 400));
    area->gameObject()->SetActive(false);
    grid = area->gameObject()->AddComponent<GridLayoutGroup>();
    grid->set_cellSize(Vector2(100, 100));
    grid->set_spacing(Vector2(10, 10));
    enabler = area->gameObject()->AddComponent<DelayedEnabler>();
    enabler->layoutOff = layoutOff;
    icons.clear();
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      Ref<Image> icon = MakePanel(names[i], area.get(), Vector2(-200.0f + 200.0f * static_cast<float>(i), 100), Vector2(80, 80));
      Ref<DesktopIconLayout> layout = icon->gameObject()->AddComponent<DesktopIconLayout>();
      layout->savePosition = true;
      icons.push_back(layout);
    }
    area->gameObject()->SetActive(true);
    world->Step(40);  // past the area's apply at 0.5 s
  }
  void MoveTo(Vector2 p) {
    InputState::SetMousePosition(UiScene::Screen(p.x, p.y));
    world->Step();
  }
  void Drag(Vector2 from, Vector2 to, int button = 0) {
    MoveTo(from);
    InputState::SetMouseButton(button, true);
    world->Step();
    for (int i = 1; i <= 4; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 4.0f));
    InputState::SetMouseButton(button, false);
    world->Step();
  }
  // An icon's centre in canvas coordinates (overlay canvas).
  Vector2 Centre(int i) const {
    const Vector3 p = icons[static_cast<size_t>(i)]->transform()->position();
    return Vector2(p.x - 960.0f, p.y - 540.0f);
  }
  Vector2 Anchored(int i) const { return icons[static_cast<size_t>(i)]->Rect().anchoredPosition(); }
  Vector2 Saved(int i) const {
    const DesktopIconLayout& icon = *icons[static_cast<size_t>(i)];
    return Vector2(PlayerPrefs::GetFloat(icon.Key(DesktopIconLayout::kXKey)),
                   PlayerPrefs::GetFloat(icon.Key(DesktopIconLayout::kYKey)));
  }

  Ref<Canvas> canvas;
  Ref<RectTransform> area;
  Ref<GridLayoutGroup> grid;
  Ref<DelayedEnabler> enabler;
  std::vector<Ref<DesktopIconLayout>> icons;
};

TEST_F(IconTest, FreeIconsKeepTheirScenePlaceInCellSizeAndStopAtTheAreaEdge) {
  Build(1);
  EXPECT_FALSE(grid->enabled());
  EXPECT_FLOAT_EQ(Anchored(0).x, -200.0f);
  EXPECT_FLOAT_EQ(icons[0]->Rect().sizeDelta().x, 100.0f);  // the cell size
  EXPECT_FLOAT_EQ(Saved(0).x, -200.0f);

  // The right button moves nothing.
  Drag(Vector2(-200, 100), Vector2(-600, 0), 1);
  EXPECT_FLOAT_EQ(Anchored(0).x, -200.0f);
  EXPECT_FLOAT_EQ(Anchored(0).y, 100.0f);

  // Past the left and top edges: the icon stops there, and that place is kept.
  Drag(Vector2(-200, 100), Vector2(-600, 400));
  EXPECT_FLOAT_EQ(Anchored(0).x, -250.0f);
  EXPECT_FLOAT_EQ(Anchored(0).y, 150.0f);
  EXPECT_FLOAT_EQ(Saved(0).x, -250.0f);
  EXPECT_FLOAT_EQ(Saved(0).y, 150.0f);
  EXPECT_EQ(icons[0]->transform()->GetSiblingIndex(), 2);  // drawn on top
  EXPECT_EQ(UiScene::Problems(), "");
}

TEST_F(IconTest, ArrangedIconsReorderAsOneIsDraggedAcrossAnotherAndKeepTheOrder) {
  Build(0);
  EXPECT_TRUE(grid->enabled());
  EXPECT_NEAR(Centre(0).x, -250.0f, 1e-3f);  // upper left cell
  EXPECT_NEAR(Centre(1).x, -140.0f, 1e-3f);

  Drag(Centre(0), Centre(1));
  EXPECT_EQ(icons[0]->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(icons[1]->transform()->GetSiblingIndex(), 0);
  EXPECT_FALSE(enabler->linkedObject());
  EXPECT_EQ(PlayerPrefs::GetInt(icons[0]->Key(DesktopIconLayout::kOrderKey), -1), 1);
  world->Step();
  EXPECT_NEAR(Centre(0).x, -140.0f, 1e-3f);

  // The order comes back after a restart.
  world->Quit();
  Restart();
  Build(0);
  EXPECT_EQ(icons[0]->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(UiScene::Problems(), "");
}

TEST_F(IconTest, APlaceDraggedOnTheOverlayComesBackInBothCanvasModesAfterARestart) {
  Build(1, true);
  canvas->set_renderMode(RenderMode::ScreenSpaceOverlay);  // the screen view
  world->Step();
  Drag(Centre(1), Centre(1) + Vector2(70, -130));
  // The drag counts from where it began, the first of the four moves.
  const Vector2 placed = Anchored(1);
  EXPECT_NEAR(placed.x, 52.5f, 1e-3f);
  EXPECT_NEAR(placed.y, 2.5f, 1e-3f);

  world->Quit();
  Restart();
  Build(1, true);
  EXPECT_NEAR(Anchored(1).x, placed.x, 1e-4f);
  EXPECT_NEAR(Anchored(1).y, placed.y, 1e-4f);
  EXPECT_FLOAT_EQ(icons[1]->transform()->localPosition().z, 0.0f);  // on the canvas plane
  canvas->set_renderMode(RenderMode::ScreenSpaceOverlay);
  world->Step();
  EXPECT_NEAR(Anchored(1).x, placed.x, 1e-4f);
  EXPECT_NEAR(Anchored(1).y, placed.y, 1e-4f);
  EXPECT_NEAR(Centre(1).x, placed.x, 1e-3f);

  // Forgotten places give the scene placement back.
  for (auto& icon : icons) icon->DeleteSaved();
  world->Quit();
  Restart();
  Build(1);
  EXPECT_FLOAT_EQ(Anchored(1).x, 0.0f);
  EXPECT_FLOAT_EQ(Anchored(1).y, 100.0f);
}

TEST_F(IconTest, AnUnusableSavedPlaceIsReplacedByTheScenePlace) {
  PlayerPrefs::SetFloat("A_icon_x", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetFloat("A_icon_y", 5.0f);
  Build(1);
  EXPECT_FLOAT_EQ(Anchored(0).x, -200.0f);
  EXPECT_FLOAT_EQ(Anchored(0).y, 100.0f);
  EXPECT_FLOAT_EQ(Saved(0).x, -200.0f);
}

}  // namespace
