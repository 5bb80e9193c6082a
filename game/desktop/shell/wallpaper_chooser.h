#pragma once
// The desktop background, chosen from a built-in set of pictures: the chooser builds a
// thumbnail per picture, shows the chosen one on the background and on up to two mirror
// images, and keeps the choice per profile; a second thumbnail list elsewhere chooses
// through the same chooser.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/desktop/shell/user_account_setup.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

struct WallpaperRecord {
  static constexpr const char* kDefaultName = "Wallpaper";

  std::string name = kDefaultName;
  engine::Ref<engine::Sprite> sprite;

  static void Declare(engine::Declaration<WallpaperRecord>& d);
};

class WallpaperLibrary : public engine::ScriptableObject {
  ENGINE_OBJECT(WallpaperLibrary, engine::ScriptableObject)

 public:
  std::vector<WallpaperRecord> wallpapers;

  static void Declare(engine::Declaration<WallpaperLibrary>& d);
};

class WallpaperChooser : public engine::MonoBehaviour {
  ENGINE_OBJECT(WallpaperChooser, engine::MonoBehaviour)

 public:
  static constexpr const char* kWallpaperKey = "Wallpaper";
  static constexpr const char* kPictureChild = "Picture";
  static constexpr const char* kNoLibrary = "Wallpaper chooser: no library to add a wallpaper to";

  engine::Ref<WallpaperLibrary> library;
  engine::Ref<engine::Image> wallpaperImage;
  engine::Ref<engine::Image> mirrorImageA;
  engine::Ref<engine::Image> mirrorImageB;
  engine::Ref<engine::Transform> listParent;
  engine::Ref<engine::GameObject> thumbnailPrefab;
  int selectedIndex = 0;
  bool saveSelection = true;
  std::string keyPrefix = UserAccountSetup::kDefaultKeyPrefix;
  engine::Ref<UserAccountSetup> userAccount;

  // Setup, then LoadSelection once the prefix is known.
  void Start() override;
  void Setup();
  void LoadSelection();
  void BuildThumbnails();
  void SelectWallpaper(int index);
  void AddWallpaper(const engine::Ref<engine::Sprite>& sprite, const std::string& name);

  std::string Key() const { return keyPrefix + kWallpaperKey; }
  // Brings `selectedIndex` into the library (outside it falls back to 0); false when the
  // library has no picture, which shows nothing.
  bool Resolve();
  const engine::Ref<engine::Sprite>& SelectedSprite() const;
  void ShowOn(const engine::Ref<engine::Image>& image) const;
  // One thumbnail per picture under `parent`, each calling `onClick` with its sibling index.
  void BuildThumbnailsUnder(const engine::Ref<engine::Transform>& parent, std::function<void(int)> onClick);

  static void Declare(engine::Declaration<WallpaperChooser>& d);
};

class WallpaperThumbnailList : public engine::MonoBehaviour {
  ENGINE_OBJECT(WallpaperThumbnailList, engine::MonoBehaviour)

 public:
  engine::Ref<WallpaperChooser> chooser;
  engine::Ref<engine::Transform> listParent;
  engine::Ref<engine::Image> previewImage;

  void Start() override;
  void SelectWallpaper(int index);

  static void Declare(engine::Declaration<WallpaperThumbnailList>& d);
};

}  // namespace game
