/*
 * Checks that a wallpaper choice made through either thumbnail list or by index reaches the main
 * image, its mirrors and the second list's preview, and that the stored index brings it back after
 * a restart. Build creates a library and a scene from its arguments and wakes them; Relaunch ends
 * the run and builds anew over the same stored values. Both replace the fixture's members, so
 * references taken from an earlier scene must not be used afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../desktop_fixture.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/wallpaper_chooser.h"
#include "support/restartable_run.h"

namespace desktoptest {
namespace {

const std::string kKey = std::string(UserAccountSetup::kDefaultKeyPrefix) + WallpaperChooser::kWallpaperKey;

// A chooser over three pictures with its thumbnails, a second thumbnail list with a
// preview, and the mirror images the case asks for.
class WallpaperTest : public testing_support::RestartableRun {
 protected:
  // The store outlives a run in memory; each test starts from an empty one.
  void SetUp() override {
    RestartableRun::SetUp();
    PlayerPrefs::DeleteAll();
  }
  // The scene index is what the chooser holds before it looks at the store, so a test can tell a
  // restored choice from the scene's own value. With mirrors false both mirror references stay
  // null.
  void Build(int pictures = 3, bool save = true, bool mirrors = true, int sceneIndex = 0) {
    Log::Clear();
    // The thumbnail template sits under a switched-off holder, so it doesn't run as part of the
    // scene itself.
    Ref<GameObject> holder = GameObject::Create("Templates");
    holder->SetActive(false);
    Ref<GameObject> thumb = GameObject::Create("Thumb");
    thumb->transform()->SetParent(holder->transform(), false);
    thumb->AddComponent<Button>();
    Ref<GameObject> picture = GameObject::Create(WallpaperChooser::kPictureChild);
    picture->transform()->SetParent(thumb->transform(), false);
    picture->AddComponent<engine::Image>();

    library = ScriptableObject::CreateInstance<WallpaperLibrary>();
    // Sprites are made anew for each build, and entry i always matches library picture i. Tests
    // compare images against this list.
    sprites.clear();
    for (int i = 0; i < pictures; ++i) {
      sprites.push_back(Sprite::Create(nullptr, engine::Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f)));
      library->wallpapers.push_back({"Picture" + std::to_string(i), sprites.back()});
    }
    Ref<GameObject> scene = GameObject::Create("Desktop");
    scene->SetActive(false);
    chooser = scene->AddComponent<WallpaperChooser>();
    chooser->library = library;
    chooser->wallpaperImage = MakeImage("Background", scene);
    if (mirrors) {
      chooser->mirrorImageA = MakeImage("LockBackground", scene);
      chooser->mirrorImageB = MakeImage("Preview", scene);
    }
    chooser->listParent = GameObject::Create("Thumbs")->transform();
    chooser->listParent->SetParent(scene->transform(), false);
    chooser->thumbnailPrefab = thumb;
    chooser->saveSelection = save;
    chooser->selectedIndex = sceneIndex;
    // This list receives only its parent and its preview image. Nothing here ties it to the
    // chooser or the library, so that link has to be made by the game code.
    second = GameObject::Create("SecondList")->AddComponent<WallpaperThumbnailList>();
    second->transform()->SetParent(scene->transform(), false);
    second->listParent = second->transform();
    second->previewImage = MakeImage("SecondPreview", scene);
    // Woken only when all references are set; the step then lets both lists fill before a test
    // counts children.
    scene->SetActive(true);
    world->Step();
  }
  static Ref<engine::Image> MakeImage(const std::string& name, const Ref<GameObject>& parent) {
    Ref<GameObject> go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go->AddComponent<engine::Image>();
  }
  // Needs a built list with a child at this index. It goes through the button's event, so the
  // binding made by the list is tested too.
  void ClickSecond(int i) {
    second->listParent->GetChild(i)->GetComponent<Button>()->onClick().Invoke();
  }
  // The old world must quit before the restart replaces it. The store isn't cleared, because the
  // kept index is what these tests are about. Mirrors are always present after a relaunch.
  void Relaunch(int pictures = 3, bool save = true, int sceneIndex = 0) {
    world->Quit();
    Restart();
    Build(pictures, save, true, sceneIndex);
  }

  Ref<WallpaperLibrary> library;
  std::vector<Ref<Sprite>> sprites;
  Ref<WallpaperChooser> chooser;
  Ref<WallpaperThumbnailList> second;
};

TEST_F(WallpaperTest, BothThumbnailListsShowThePicturesAndAChoiceThroughTheSecondComesBackAfterARestart) {
  Build();
  EXPECT_EQ(PlayerPrefs::GetInt(kKey, -1), 0);  // the first start stores the scene's index
  ASSERT_EQ(chooser->listParent->childCount(), 3);
  ASSERT_EQ(second->listParent->childCount(), 3);
  EXPECT_EQ(chooser->listParent->GetChild(2)->gameObject()->name(), "Picture2");
  EXPECT_EQ(RowPart<engine::Image>(chooser->listParent->GetChild(2)->gameObject(), WallpaperChooser::kPictureChild)->sprite(),
            sprites[2]);
  EXPECT_EQ(chooser->wallpaperImage->sprite(), sprites[0]);

  // One click on the second list must reach the store, the main image, both mirrors and the second
  // list's own preview.
  ClickSecond(2);
  EXPECT_EQ(PlayerPrefs::GetInt(kKey), 2);
  for (const auto& image : {chooser->wallpaperImage, chooser->mirrorImageA, chooser->mirrorImageB, second->previewImage})
    EXPECT_EQ(image->sprite(), sprites[2]);
  chooser->listParent->GetChild(1)->GetComponent<Button>()->onClick().Invoke();
  EXPECT_EQ(chooser->wallpaperImage->sprite(), sprites[1]);
  EXPECT_EQ(chooser->mirrorImageA->sprite(), sprites[1]);
  // Leaves index 2 stored, which differs from the scene's 0, so the check after the restart can't
  // pass by chance.
  ClickSecond(2);

  Relaunch();
  EXPECT_EQ(chooser->selectedIndex, 2);
  EXPECT_EQ(chooser->wallpaperImage->sprite(), sprites[2]);
  EXPECT_EQ(chooser->mirrorImageB->sprite(), sprites[2]);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(WallpaperTest, WithoutSavingNothingIsStoredAndTheScenesIndexShowsAtEveryStart) {
  Build(3, false, true, 1);
  // The two choices, 2 and 0, both differ from the scene's 1, so if either were stored it would
  // show after the relaunch.
  ClickSecond(2);
  chooser->SelectWallpaper(0);
  EXPECT_FALSE(PlayerPrefs::HasKey(kKey));
  Relaunch(3, false, 1);
  EXPECT_EQ(chooser->wallpaperImage->sprite(), sprites[1]);
  EXPECT_FALSE(PlayerPrefs::HasKey(kKey));
}

TEST_F(WallpaperTest, MissingMirrorsAreSkippedAnIndexOutsideFallsBackToTheFirstAndAnEmptyLibraryShowsNothing) {
  Build(3, true, false);
  ClickSecond(1);
  chooser->SelectWallpaper(1);
  EXPECT_EQ(chooser->wallpaperImage->sprite(), sprites[1]);
  EXPECT_EQ(second->previewImage->sprite(), sprites[1]);

  // A library that shrank since the index was saved.
  chooser->SelectWallpaper(2);
  // The stored index is 2, but two pictures allow only 0 and 1, so the chooser falls back to 0 and
  // stores that.
  Relaunch(2);
  EXPECT_EQ(chooser->selectedIndex, 0);
  EXPECT_EQ(chooser->wallpaperImage->sprite(), sprites[0]);
  EXPECT_EQ(PlayerPrefs::GetInt(kKey, -1), 0);  // rewritten
  chooser->SelectWallpaper(7);
  EXPECT_EQ(chooser->wallpaperImage->sprite(), sprites[0]);
  // Moves to picture 1 first; otherwise the fallback of -1 to picture 0 would look the same as no
  // change.
  ClickSecond(1);
  chooser->SelectWallpaper(-1);
  EXPECT_EQ(chooser->wallpaperImage->sprite(), sprites[0]);

  // With no pictures there is no first one to fall back to, so the image stays without a sprite,
  // even after an explicit selection.
  Relaunch(0);
  EXPECT_EQ(chooser->listParent->childCount(), 0);
  EXPECT_EQ(second->listParent->childCount(), 0);
  EXPECT_FALSE(chooser->wallpaperImage->sprite());
  chooser->SelectWallpaper(1);
  EXPECT_FALSE(chooser->wallpaperImage->sprite());
  EXPECT_EQ(uitest::UiScene::Problems(), "");

  // Comes last because it logs a problem on purpose, and the check just above needs an empty log.
  chooser->library = nullptr;
  chooser->AddWallpaper(sprites[0], "Lost");
  EXPECT_NE(uitest::UiScene::Problems().find(WallpaperChooser::kNoLibrary), std::string::npos);
}

}  // namespace
}  // namespace desktoptest
