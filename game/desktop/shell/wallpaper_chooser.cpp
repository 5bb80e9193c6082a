/*
 * Fills lists with clickable thumbnails from a picture library and turns a click into a shown and
 * saved choice. A click sends the thumbnail's sibling index to a SelectWallpaper, which stores it
 * in the chooser's selectedIndex, lets Resolve correct it, sets the background's sprite and copies
 * that sprite to the other images. Both lists work on the chooser's one index, key and background,
 * so a choice made in either replaces the last. Setup has to run before LoadSelection, because the
 * saved choice is looked up under the prefix it settles.
 */
#include "game/desktop/shell/wallpaper_chooser.h"

#include <functional>

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "game/desktop/shell/built_rows.h"

using namespace engine;

namespace game {

void WallpaperRecord::Declare(Declaration<WallpaperRecord>& d) {
  d.Field("name", &WallpaperRecord::name).Field("sprite", &WallpaperRecord::sprite);
}

void WallpaperLibrary::Declare(Declaration<WallpaperLibrary>& d) { d.Field("wallpapers", &WallpaperLibrary::wallpapers); }

ENGINE_REGISTER(WallpaperLibrary)

void WallpaperChooser::Declare(Declaration<WallpaperChooser>& d) {
  d.Field("library", &WallpaperChooser::library)
      .Field("wallpaperImage", &WallpaperChooser::wallpaperImage)
      .Field("mirrorImageA", &WallpaperChooser::mirrorImageA)
      .Field("mirrorImageB", &WallpaperChooser::mirrorImageB)
      .Field("listParent", &WallpaperChooser::listParent)
      .Field("thumbnailPrefab", &WallpaperChooser::thumbnailPrefab)
      .Field("selectedIndex", &WallpaperChooser::selectedIndex)
      .Field("saveSelection", &WallpaperChooser::saveSelection)
      .Field("keyPrefix", &WallpaperChooser::keyPrefix)
      .Field("userAccount", &WallpaperChooser::userAccount)
      .Method("Setup", &WallpaperChooser::Setup)
      .Method("LoadSelection", &WallpaperChooser::LoadSelection)
      .Method("BuildThumbnails", &WallpaperChooser::BuildThumbnails)
      .Method("SelectWallpaper", &WallpaperChooser::SelectWallpaper);
}

ENGINE_REGISTER(WallpaperChooser)

void WallpaperChooser::Start() {
  Setup();
  LoadSelection();
}

void WallpaperChooser::Setup() {
  if (!userAccount) userAccount = FindObjectOfType<UserAccountSetup>();
  // The prefix is copied, so a later change in the account reaches Key() only when Setup runs
  // again.
  if (userAccount) keyPrefix = userAccount->keyPrefix;
  BuildThumbnails();
}

void WallpaperChooser::BuildThumbnailsUnder(const Ref<Transform>& parent, std::function<void(int)> onClick) {
  if (!parent || !thumbnailPrefab) return;
  // Old rows go before the library is checked, so a missing library leaves an empty list and not
  // the previous thumbnails.
  DestroyRows(parent);
  if (!library) return;
  for (const WallpaperRecord& record : library->wallpapers) {
    Ref<GameObject> thumb = AddRow(thumbnailPrefab, parent);
    thumb->set_name(record.name);
    if (Ref<Image> picture = RowPart<Image>(thumb, kPictureChild)) picture->set_sprite(record.sprite);
    if (Ref<Button> button = thumb->GetComponent<Button>()) {
      Ref<Transform> self = thumb->transform();
      // The index is read at the click, not at the build. It matches the record's index only while
      // the parent's children are these rows in library order: with one extra child in front, the
      // third picture would report 3 instead of 2.
      button->onClick().AddListener(std::function<void()>([onClick, self] { onClick(self->GetSiblingIndex()); }));
    }
  }
}

void WallpaperChooser::BuildThumbnails() {
  BuildThumbnailsUnder(listParent, [this](int i) { SelectWallpaper(i); });
}

bool WallpaperChooser::Resolve() {
  const size_t count = library ? library->wallpapers.size() : 0;
  if (count == 0) return false;
  // With 5 pictures, 4 stays 4, while 5 or -1 becomes 0. An empty library has returned by now,
  // with the index left as it was.
  if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= count) selectedIndex = 0;
  return true;
}

// There is no range check here, so call it only after Resolve has returned true.
const Ref<Sprite>& WallpaperChooser::SelectedSprite() const {
  return library->wallpapers[static_cast<size_t>(selectedIndex)].sprite;
}

// Copies from the background image, not from the library, so the background's sprite must be set
// first.
void WallpaperChooser::ShowOn(const Ref<Image>& image) const {
  if (image) image->set_sprite(wallpaperImage->sprite());
}

void WallpaperChooser::SelectWallpaper(int index) {
  selectedIndex = index;
  if (!Resolve()) return;
  wallpaperImage->set_sprite(SelectedSprite());
  // Saving after Resolve stores the corrected index, and an empty library saves nothing.
  if (saveSelection) PlayerPrefs::SetInt(Key(), selectedIndex);
  ShowOn(mirrorImageB);
  ShowOn(mirrorImageA);
}

void WallpaperChooser::LoadSelection() {
  if (saveSelection) {
    // A saved choice wins over the index set in the scene; without one, the scene's index is saved
    // as the first choice.
    if (PlayerPrefs::HasKey(Key())) selectedIndex = PlayerPrefs::GetInt(Key());
    else PlayerPrefs::SetInt(Key(), selectedIndex);
  }
  // Kept so that a correction by Resolve can be noticed and saved: a stored 9 with 4 pictures
  // shows picture 0 and stores 0. With no pictures the stored 9 is left alone.
  const int asked = selectedIndex;
  if (!Resolve()) return;
  if (saveSelection && asked != selectedIndex) PlayerPrefs::SetInt(Key(), selectedIndex);
  wallpaperImage->set_sprite(SelectedSprite());
  ShowOn(mirrorImageB);
  ShowOn(mirrorImageA);
}

// Appending keeps the indexes of earlier pictures, and so saved choices, valid. Thumbnails are not
// rebuilt here; the new picture gets one at the next BuildThumbnails.
void WallpaperChooser::AddWallpaper(const Ref<Sprite>& sprite, const std::string& name) {
  if (!library) {
    Debug::LogError(kNoLibrary, this);
    return;
  }
  WallpaperRecord record;
  record.name = name;
  record.sprite = sprite;
  library->wallpapers.push_back(std::move(record));
}

// ---- WallpaperThumbnailList

void WallpaperThumbnailList::Declare(Declaration<WallpaperThumbnailList>& d) {
  d.Field("chooser", &WallpaperThumbnailList::chooser)
      .Field("listParent", &WallpaperThumbnailList::listParent)
      .Field("previewImage", &WallpaperThumbnailList::previewImage)
      .Method("SelectWallpaper", &WallpaperThumbnailList::SelectWallpaper);
}

ENGINE_REGISTER(WallpaperThumbnailList)

void WallpaperThumbnailList::Start() {
  if (!chooser) chooser = FindObjectOfType<WallpaperChooser>();
  // Prefab and pictures come from the chooser, but the rows go under this list's parent and their
  // clicks come to this object, which also has a preview to update.
  chooser->BuildThumbnailsUnder(listParent, [this](int i) { SelectWallpaper(i); });
}

// Takes the same steps as the chooser's own method, on the chooser's state, and adds previewImage.
// A choice made through the chooser's own list does not change that preview.
void WallpaperThumbnailList::SelectWallpaper(int index) {
  WallpaperChooser& c = *chooser;
  c.selectedIndex = index;
  if (!c.Resolve()) return;
  c.wallpaperImage->set_sprite(c.SelectedSprite());
  if (c.saveSelection) PlayerPrefs::SetInt(c.Key(), c.selectedIndex);
  c.ShowOn(c.mirrorImageB);
  c.ShowOn(previewImage);
  c.ShowOn(c.mirrorImageA);
}

}  // namespace game
