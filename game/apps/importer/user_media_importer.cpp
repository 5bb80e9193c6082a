/*
 * Builds one entry with a switch for each usable descriptor value set, and moves a record into or
 * out of the matching application as that switch changes. Import clears the last run, scans the
 * folder and calls BuildEntry, which fills the entry, makes its item through AddItem and wires the
 * switch to LoadItem and UnloadItem. Item and application share the record by pointer, and that
 * pointer is how it is found for removal. `rebuildApps` stays false during an import so that each
 * application is rebuilt once at its end, and later changes rebuild at once. Songs alone load over
 * several frames, so their list rebuild is batched in LateUpdate.
 */
#include "game/apps/importer/user_media_importer.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <functional>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/io/application.h"
#include "engine/io/file.h"
#include "engine/math/rect.h"
#include "engine/render/image_conversion.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "engine/web/unity_web_request_multimedia.h"
#include "game/apps/music/music_player_screen.h"
#include "game/apps/notes/media_list_screen.h"
#include "game/apps/pictures/picture_viewer.h"
#include "game/apps/video/video_player_app.h"
#include "game/desktop/shell/toggle_switch.h"
#include "game/desktop/shell/user_account_setup.h"

namespace game {

using engine::Ref;

namespace {

template <class List, class Record>
void RemoveRecord(List& list, const std::shared_ptr<Record>& record) {
  // Records are matched by pointer, so another record with the same title stays. A null record is
  // turned away because it would match null slots in the list.
  if (!record) return;
  list.erase(std::remove(list.begin(), list.end(), record), list.end());
}

}  // namespace

void ImportedItemSwitch::OnSwitchedOn() {
  // Set before the load starts, because the song routine reads `wanted` again after each wait and
  // gives up when it is false.
  item->wanted = true;
  importer->LoadItem(item);
}

void ImportedItemSwitch::OnSwitchedOff() {
  // Cleared even when there is no record yet: a song still loading has nothing for UnloadItem to
  // remove, and this flag is what stops it from being added later.
  item->wanted = false;
  importer->UnloadItem(item);
}

// The routine is registered under kLoadRoutine, the same name LoadItem passes to StartCoroutine,
// so the two must change together.
void UserMediaImporter::Declare(engine::Declaration<UserMediaImporter>& d) {
  d.Field("entryPrefab", &UserMediaImporter::entryPrefab)
      .Field("entryParent", &UserMediaImporter::entryParent)
      .Field("emptyState", &UserMediaImporter::emptyState)
      .Field("songsEnabled", &UserMediaImporter::songsEnabled)
      .Field("musicPlayer", &UserMediaImporter::musicPlayer)
      .Field("songKind", &UserMediaImporter::songKind)
      .Field("songCount", &UserMediaImporter::songCount)
      .Field("mediaEnabled", &UserMediaImporter::mediaEnabled)
      .Field("mediaList", &UserMediaImporter::mediaList)
      .Field("mediaKind", &UserMediaImporter::mediaKind)
      .Field("mediaCount", &UserMediaImporter::mediaCount)
      .Field("picturesEnabled", &UserMediaImporter::picturesEnabled)
      .Field("pictureViewer", &UserMediaImporter::pictureViewer)
      .Field("pictureKind", &UserMediaImporter::pictureKind)
      .Field("pictureCount", &UserMediaImporter::pictureCount)
      .Field("videosEnabled", &UserMediaImporter::videosEnabled)
      .Field("videoPlayer", &UserMediaImporter::videoPlayer)
      .Field("videoKind", &UserMediaImporter::videoKind)
      .Field("videoCount", &UserMediaImporter::videoCount)
      .Field("switchedOnByDefault", &UserMediaImporter::switchedOnByDefault)
      .Field("importEnabled", &UserMediaImporter::importEnabled)
      .Field("rebuildApps", &UserMediaImporter::rebuildApps)
      .Field("folderName", &UserMediaImporter::folderName)
      .Field("descriptorName", &UserMediaImporter::descriptorName)
      .Field("descriptorExtension", &UserMediaImporter::descriptorExtension)
      .Field("mediaFolder", &UserMediaImporter::mediaFolder)
      .Field("entryCount", &UserMediaImporter::entryCount)
      .Method("Refresh", &UserMediaImporter::Refresh)
      .Method("Import", &UserMediaImporter::Import)
      .Method("ComposeMediaFolder", &UserMediaImporter::ComposeMediaFolder)
      .Method("WriteFolderText", &UserMediaImporter::WriteFolderText)
      .Routine(kLoadRoutine, &UserMediaImporter::LoadItemRoutine);
}

ENGINE_REGISTER(UserMediaImporter)

void UserMediaImporter::Start() { Import(); }

void UserMediaImporter::LateUpdate() {
  if (musicListStaleFrames_ < 0) return;
  // With songs still loading, the counter set to 0 by the first finished one climbs to 29 over 29
  // frames that return here, and the 30th falls through to a rebuild. Once no song is loading, the
  // test stops at its first half and the rebuild follows at once.
  if (songLoads_ > 0 && ++musicListStaleFrames_ < kMaxStaleFrames) return;
  musicListStaleFrames_ = -1;
  if (musicPlayer) musicPlayer->ShowLibrary();
}

void UserMediaImporter::Refresh() {
  if (!importEnabled) return;
  // Switches fire while entries are built; with this still true from the last import, each
  // picture, video or media entry would rebuild its application on its own.
  rebuildApps = false;
  Import();
}

void UserMediaImporter::ComposeMediaFolder() {
  std::string root = engine::Application::dataPath();
  const std::string marker = engine::Application::productName() + kProductSuffix;
  // With product "Game", "/apps/Game_Data" loses "Game_Data" and becomes "/apps/", and the result
  // is "/apps/UserMedia/" for the default folder name. The test for an empty marker keeps the loop
  // from matching forever without erasing anything.
  for (size_t at = root.find(marker); !marker.empty() && at != std::string::npos; at = root.find(marker, at))
    root.erase(at, marker.size());
  mediaFolder = root + folderName + kSeparator;
}

void UserMediaImporter::WriteFolderText() {
  // `mediaFolder` may still be empty here, as this method can be called by name before any import
  // has run.
  ComposeMediaFolder();
  const std::string text = kFolderText;
  try {
    engine::Directory::CreateDirectory(mediaFolder);
    engine::File::ReplaceAtomically(mediaFolder + kFolderTextFile, text.data(), text.size());
  } catch (const std::exception& e) {
    Report(std::string("the folder text could not be written: ") + e.what());
  }
}

void UserMediaImporter::Report(const std::string& what) { engine::Debug::LogWarning("User media: " + what, this); }

std::string UserMediaImporter::SwitchKey(const std::string& keyPrefix, const std::string& title) {
  std::string key = keyPrefix + kSwitchMarker;
  for (char c : title) {
    const auto u = static_cast<unsigned char>(c);
    // A space is escaped as well, and so is '%', which keeps an escape distinct from the same
    // characters typed in a title: "50% off" ends the key as "50%25%20off".
    if (u > 0x20 && u < 0x7f && c != '%') {
      key += c;
    } else {
      // Room for '%', two hex digits and the closing null. The unsigned value matters, since a
      // negative char would print more than two digits.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      key += hex;
    }
  }
  return key;
}

void UserMediaImporter::Import() {
  // Comes before the check for the folder, so a folder that has been deleted since the last import
  // still empties the lists and counts.
  ClearImported();
  ComposeMediaFolder();
  if (!engine::Directory::Exists(mediaFolder)) return;
  const MediaFolderScan scan = UserMediaFolder::Scan(mediaFolder, descriptorName, descriptorExtension);
  for (const std::string& report : scan.reports) Report(report);
  if (entryParent) {
    // Runs from the last child down, so the indexes still to visit stay valid even if a destroyed
    // child leaves its parent at once.
    for (int i = entryParent->childCount() - 1; i >= 0; --i)
      engine::Object::Destroy(Ref<engine::Object>(entryParent->GetChild(i)->gameObject()));
  }
  // Declared outside the loop on purpose: a descriptor without a kind line takes the kind of the
  // one before it. The first descriptor starts from the fields the last BuildEntry left, which
  // after a refresh are those of the previous import.
  DescriptorValues values{currentTitle, currentText, currentImageFile, currentKind, currentFile};
  size_t built = 0;
  for (const std::string& path : scan.descriptors) {
    std::vector<DescriptorValues> entries;
    std::string error;
    // A refused file has changed nothing in `values`, so the next descriptor carries on from the
    // last one that was read.
    if (!MediaDescriptor::ReadFile(path, values, entries, error)) {
      Report(error + "; skipped");
      continue;
    }
    for (const DescriptorValues& entry : entries) {
      // The scan limits folders, while this limits entries, because one descriptor with several
      // file lines gives several entries. Only entries that passed the name checks count.
      if (built == UserMediaFolder::kMaxItems) {
        Report("more than " + std::to_string(UserMediaFolder::kMaxItems) + " items; '" + entry.title + "' and the rest are skipped");
        break;
      }
      // Checked for every kind, since the title is a folder name in the item's path.
      if (std::optional<std::string> why = UserMediaFolder::RejectName(entry.title)) {
        Report("the title '" + entry.title + "' in '" + path + "' " + *why + "; skipped");
        continue;
      }
      // Songs and videos (and kinds that load as songs) name a media file; a media entry's
      // file line is its text.
      const bool namesFile = entry.kind != mediaKind && entry.kind != pictureKind;
      if (std::optional<std::string> why = namesFile ? UserMediaFolder::RejectName(entry.file) : std::nullopt) {
        Report("the file name '" + entry.file + "' in '" + path + "' " + *why + "; skipped");
        continue;
      }
      ++built;
      BuildEntry(entry);
    }
  }
  if (emptyState) emptyState->SetActive(entryCount == 0);
  if (entryCount > 0) {
    // Entries switched on during the loop have already added their records, apart from songs still
    // waiting for audio. Each application is marked as holding imports and then rebuilt once for
    // all of them.
    if (songCount > 0 && musicPlayer) {
      musicPlayer->imported = true;
      musicPlayer->ShowLibrary();
    }
    if (mediaCount > 0 && mediaList) {
      mediaList->imported = true;
      mediaList->Reload();
    }
    if (pictureCount > 0 && pictureViewer) {
      pictureViewer->imported = true;
      pictureViewer->Rebuild();
    }
    if (videoCount > 0 && videoPlayer) {
      videoPlayer->hasImported = true;
      videoPlayer->Rebuild();
    }
  }
  // Set last: from here on a switch rebuilds its application itself, and a song that finishes
  // loading starts the counter in LateUpdate.
  rebuildApps = true;
}

void UserMediaImporter::BuildEntry(const DescriptorValues& values) {
  // These fields pass the values on to AddItem, and they also seed the next import's starting
  // values.
  currentTitle = values.title;
  currentText = values.text;
  currentImageFile = values.imageFile;
  currentKind = values.kind;
  currentFile = values.file;
  auto record = std::make_shared<ImportedItemSwitch>();
  record->importer = Ref<UserMediaImporter>(this);
  Ref<engine::GameObject> entry = engine::Instantiate(entryPrefab, entryParent);
  entry->set_name(currentTitle);
  Ref<engine::Transform> t = entry->transform();
  if (Ref<engine::Transform> c = t->Find(kTitleChild)) {
    if (Ref<engine::Text> text = c->GetComponent<engine::Text>()) text->set_text(currentTitle);
  }
  if (Ref<engine::Transform> c = t->Find(kTextChild)) {
    if (Ref<engine::Text> text = c->GetComponent<engine::Text>()) text->set_text(currentText);
  }
  // Reset first, or an entry without a picture child would hand the previous entry's image on to
  // AddItem.
  currentImage = nullptr;
  if (Ref<engine::Transform> c = t->Find(kPictureChild)) currentImage = c->GetComponent<engine::Image>();
  if (currentImage) {
    std::string error;
    const std::optional<std::string> path =
        UserMediaFolder::ItemPath(mediaFolder, currentKind, currentTitle, currentImageFile, error);
    // `error` is filled by ItemPath when the names are refused and by LoadSprite when the image
    // cannot be loaded, so one report below serves both.
    Ref<engine::Sprite> sprite = path ? LoadSprite(*path, kPixelsPerUnit, &error, kMaxPictureSide) : Ref<engine::Sprite>();
    // A failed image keeps the prefab's picture.
    if (sprite) {
      currentImage->set_sprite(sprite);
    } else {
      Report("the image of '" + currentTitle + "': " + error);
    }
  }
  // Must follow the picture step, because the item copies the sprite shown at this moment, and
  // must come before the switch is wired, because its listeners use `record->item`.
  record->item = AddItem();
  // Kind "Songs" looks for a child named "BadgeSongs"; a kind without a badge of its own shows the
  // fallback.
  Ref<engine::Transform> badge = t->Find(std::string(kBadgePrefix) + currentKind);
  if (!badge) badge = t->Find(kFallbackBadge);
  if (badge) badge->gameObject()->SetActive(true);
  Ref<engine::Transform> switchChild = t->Find(ToggleSwitch::kSwitchKey);
  Ref<ToggleSwitch> toggle = switchChild ? switchChild->GetComponent<ToggleSwitch>() : Ref<ToggleSwitch>();
  if (toggle) {
    Ref<UserAccountSetup> account = engine::FindObjectOfType<UserAccountSetup>();
    // The switch is driven before its own start-up fills its animator.
    if (!toggle->animator) toggle->animator = toggle->GetComponent<engine::Animator>();
    // The default state and the key go in before LoadOrSave, and the listeners before
    // FireStateEvent; an event sent earlier would reach no listener and leave the item unloaded.
    toggle->isOn = switchedOnByDefault;
    toggle->key = SwitchKey(account ? account->keyPrefix : std::string(), currentTitle);
    toggle->keyIsFinal = true;
    // The lambdas own the record through this copy, so it lives as long as the switch keeps its
    // listeners, even after `switches_` is cleared.
    std::shared_ptr<ImportedItemSwitch> listener = record;
    toggle->onTurnedOn.AddListener(std::function<void()>([listener] { listener->OnSwitchedOn(); }));
    toggle->onTurnedOff.AddListener(std::function<void()>([listener] { listener->OnSwitchedOff(); }));
    toggle->LoadOrSave();
    toggle->FireStateEvent();
  } else {
    // The entry is still listed and counted, but without a switch nothing sets `wanted` or starts
    // a load for it.
    Report("the entry '" + currentTitle + "' has no switch");
  }
  switches_.push_back(record);
  ++entryCount;
}

std::shared_ptr<ImportedMediaItem> UserMediaImporter::AddItem() {
  auto item = std::make_shared<ImportedMediaItem>();
  item->title = currentTitle;
  item->text = currentText;
  // When the image failed to load this is the prefab's own sprite, and it serves as the record's
  // cover, picture or thumbnail.
  item->picture = currentImage ? currentImage->sprite() : Ref<engine::Sprite>();
  item->fileName = currentFile;
  // The order must match ImportedMediaKind, since the position in this table is cast to the enum:
  // pictures are third, at 2, which is ImportedMediaKind::Picture.
  const std::pair<const std::string*, int*> kinds[] = {
      {&songKind, &songCount}, {&mediaKind, &mediaCount}, {&pictureKind, &pictureCount}, {&videoKind, &videoCount}};
  for (int k = 0; k < 4; ++k) {
    if (currentKind != *kinds[k].first) continue;
    item->kind = static_cast<ImportedMediaKind>(k);
    // Indexes start at 1 within each kind. A kind not in the table raises no count and leaves the
    // item at index 0 with the default kind, Song.
    item->index = ++*kinds[k].second;
    break;
  }
  items.push_back(item);
  return item;
}

// An empty result means the path was refused and already reported, so callers just stop. The
// folder comes from the kind passed in: an item of an unlisted kind loads as a song and is looked
// up under `songKind`.
std::string UserMediaImporter::ItemPathOf(const std::string& kind, const ImportedMediaItem& item,
                                          const std::string& file) {
  std::string error;
  std::optional<std::string> path = UserMediaFolder::ItemPath(mediaFolder, kind, item.title, file, error);
  if (!path) Report(error + "; '" + item.title + "' is not loaded");
  return path.value_or(std::string());
}

void UserMediaImporter::LoadItem(const std::shared_ptr<ImportedMediaItem>& item) {
  // The std::any must hold exactly the shared_ptr type the routine takes. The routine keeps its
  // own copy, so the item outlives an import that clears `items` during a load.
  StartCoroutine(kLoadRoutine, std::any(item));
}

engine::IEnumerator UserMediaImporter::LoadItemRoutine(std::shared_ptr<ImportedMediaItem> item) {
  switch (item->kind) {
    case ImportedMediaKind::Song: {
      // Already loaded, or no application to receive it. The other kinds open with the same test,
      // so a second switching on adds no second record.
      if (item->song || !musicPlayer) co_return;
      const std::string path = ItemPathOf(songKind, *item, item->fileName);
      if (path.empty()) co_return;
      auto song = std::make_shared<SongRecord>();
      song->title = item->title;
      song->artist = item->text;
      song->cover = item->picture;
      song->imported = true;
      // Counts hold however the routine ends, stopped ones included.
      struct Count {
        int& n;
        explicit Count(int& counter) : n(counter) { ++n; }
        ~Count() { --n; }
      } loading(songLoads_);
      // At most four songs hold a slot; the others wait here and are already counted in
      // `songLoads_`, which keeps LateUpdate batching until the whole queue is done.
      co_yield engine::WaitUntil([this] { return audioLoads_ < kMaxAudioLoads; });
      if (!item->wanted) co_return;  // switched off while it waited
      // Taken with no yield after the wait, so no other routine can claim the slot in between.
      // `request` is declared later and therefore destroyed earlier, so this routine lets go of it
      // before the slot is free again.
      Count slot(audioLoads_);
      // Decoded off the frame loop; the request is kept here while the routine waits.
      std::shared_ptr<engine::UnityWebRequest> request =
          engine::UnityWebRequestMultimedia::GetAudioClip(path, engine::AudioType::MPEG);
      co_yield request->SendWebRequest();
      Ref<engine::AudioClip> clip = engine::DownloadHandlerAudioClip::GetContent(*request);
      if (!clip) {
        Report("the audio of '" + item->title + "' could not be read: " + request->error());
        co_return;
      }
      // Switched off, or loaded by another switching on, while the audio was read.
      if (!item->wanted || item->song) co_return;
      clip->set_name(item->title);
      song->clip = clip;
      if (musicPlayer->importedLibrary) musicPlayer->importedLibrary->songs.push_back(song);
      if (musicPlayer->library) musicPlayer->library->songs.push_back(song);
      item->song = song;
      // Starts the counter only when it is idle, so songs that finish one after another cannot
      // keep pushing the rebuild back. Before the first import ends nothing is needed, as Import
      // shows the library itself.
      if (rebuildApps && musicListStaleFrames_ < 0) musicListStaleFrames_ = 0;
      co_return;
    }
    case ImportedMediaKind::MediaEntry: {
      if (item->mediaEntry || !mediaList || !mediaList->shelf) co_return;
      auto record = std::make_shared<MediaRecord>();
      record->title = item->title;
      // For this kind the file line is the body text and not a path, so no path is built and
      // nothing is read from disk.
      record->body = item->fileName;
      record->imported = true;
      mediaList->shelf->records.push_back(record);
      item->mediaEntry = record;
      if (rebuildApps) mediaList->Reload();
      co_return;
    }
    case ImportedMediaKind::Picture: {
      if (item->pictureRecord || !pictureViewer || !pictureViewer->book) co_return;
      auto record = std::make_shared<PictureRecord>();
      record->title = item->title;
      record->caption = item->text;
      // The picture on show is the entry's own, already shrunk to kMaxPictureSide; no second file
      // is read.
      record->sprite = item->picture;
      record->imported = true;
      pictureViewer->book->pictures.push_back(record);
      item->pictureRecord = record;
      if (rebuildApps) pictureViewer->Rebuild();
      co_return;
    }
    case ImportedMediaKind::Video: {
      if (item->video || !videoPlayer || !videoPlayer->library) co_return;
      const std::string path = ItemPathOf(videoKind, *item, item->fileName);
      if (path.empty()) co_return;
      auto record = std::make_shared<VideoRecord>();
      record->title = item->title;
      record->description = item->text;
      record->thumbnail = item->picture;
      record->fromAddress = true;
      record->imported = true;
      // Only the address is stored here, so this branch neither opens nor decodes the video.
      record->address = path;
      videoPlayer->library->videos.push_back(record);
      item->video = record;
      if (rebuildApps) videoPlayer->Rebuild();
      co_return;
    }
  }
}

void UserMediaImporter::UnloadItem(const std::shared_ptr<ImportedMediaItem>& item) {
  // The record leaves its list; once the first import has run it is also flagged and its
  // application rebuilt.
  auto takeOut = [this](auto& record, auto&& rebuild) {
    if (rebuildApps) {
      // Set before the rebuild, so anything else still holding the record can see that it has
      // gone.
      record->removed = true;
      rebuild();
    }
    record = nullptr;
  };
  switch (item->kind) {
    case ImportedMediaKind::Song:
      // Nothing to take out yet while the audio still loads; the load sees `wanted` clear.
      if (!item->song || !musicPlayer) return;
      if (musicPlayer->audioSource) musicPlayer->Stop();
      if (musicPlayer->importedLibrary) RemoveRecord(musicPlayer->importedLibrary->songs, item->song);
      // The load added the song to both libraries, so it has to leave both.
      if (musicPlayer->library) RemoveRecord(musicPlayer->library->songs, item->song);
      takeOut(item->song, [this] { musicPlayer->ShowLibrary(); });
      return;
    case ImportedMediaKind::MediaEntry:
      if (!item->mediaEntry || !mediaList || !mediaList->shelf) return;
      RemoveRecord(mediaList->shelf->records, item->mediaEntry);
      takeOut(item->mediaEntry, [this] { mediaList->Reload(); });
      return;
    case ImportedMediaKind::Picture:
      if (!item->pictureRecord || !pictureViewer || !pictureViewer->book) return;
      RemoveRecord(pictureViewer->book->pictures, item->pictureRecord);
      takeOut(item->pictureRecord, [this] { pictureViewer->Rebuild(); });
      return;
    case ImportedMediaKind::Video:
      if (!item->video || !videoPlayer || !videoPlayer->library) return;
      if (videoPlayer->player) videoPlayer->player->Stop();
      RemoveRecord(videoPlayer->library->videos, item->video);
      takeOut(item->video, [this] { videoPlayer->Rebuild(); });
      return;
  }
}

void UserMediaImporter::ClearImported() {
  for (const auto& item : items) {
    // A song routine of the last import holds its own copy of the item and may still be waiting;
    // this flag makes it end without adding a song from the old run.
    item->wanted = false;
    if (item->song && musicPlayer) {
      if (musicPlayer->library) RemoveRecord(musicPlayer->library->songs, item->song);
      if (musicPlayer->importedLibrary) RemoveRecord(musicPlayer->importedLibrary->songs, item->song);
    }
    if (item->mediaEntry && mediaList && mediaList->shelf) RemoveRecord(mediaList->shelf->records, item->mediaEntry);
    if (item->pictureRecord && pictureViewer && pictureViewer->book)
      RemoveRecord(pictureViewer->book->pictures, item->pictureRecord);
    if (item->video && videoPlayer && videoPlayer->library) RemoveRecord(videoPlayer->library->videos, item->video);
  }
  // Dropped only after the loop, because the items hold the pointers by which the records were
  // found.
  items.clear();
  switches_.clear();
  // `songLoads_` and `audioLoads_` are left alone: routines still running take themselves off when
  // they end, and a reset here would drive the counts below zero.
  entryCount = songCount = mediaCount = pictureCount = videoCount = 0;
}

namespace {

// Averages each f x f block (edge blocks over what they hold) into one pixel.
engine::DecodedImage Shrink(const engine::DecodedImage& in, int f) {
  engine::DecodedImage out;
  // Rounded up so that a partial block at the edge still gets a pixel: a width of 1025 with f = 2
  // gives 513, the last column averaging a single source column.
  out.width = (in.width + f - 1) / f;
  out.height = (in.height + f - 1) / f;
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      unsigned sum[4] = {0, 0, 0, 0}, n = 0;
      for (int sy = y * f; sy < std::min(in.height, (y + 1) * f); ++sy) {
        for (int sx = x * f; sx < std::min(in.width, (x + 1) * f); ++sx) {
          const engine::Color32& c = in.pixels[static_cast<size_t>(sy) * static_cast<size_t>(in.width) + static_cast<size_t>(sx)];
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a, ++n;
        }
      }
      // Adding half of n rounds to the nearest value: a sum of 7 over 4 pixels gives (7 + 2) / 4 =
      // 2. n is never 0, as the rounded-up size gives each output pixel at least one source pixel.
      auto avg = [n](unsigned v) { return static_cast<uint8_t>((v + n / 2) / n); };
      out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
          engine::Color32(avg(sum[0]), avg(sum[1]), avg(sum[2]), avg(sum[3]));
    }
  }
  return out;
}

}  // namespace

Ref<engine::Texture2D> UserMediaImporter::LoadTexture(const std::string& path, std::string* error, int maxSide) {
  std::vector<uint8_t> bytes;
  try {
    bytes = engine::File::ReadAllBytes(path, engine::FileKind::DataAsset);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  // Without a limit the image is loaded straight into a texture; the 2 by 2 size is a placeholder
  // that LoadImage replaces.
  if (maxSide <= 0) {
    Ref<engine::Texture2D> texture = engine::Texture2D::New(2, 2);
    if (!engine::ImageConversion::LoadImage(texture, bytes, false, error)) {
      // An engine object is not freed just by dropping the reference, so the unused texture is
      // destroyed before returning.
      engine::Object::Destroy(Ref<engine::Object>(texture));
      return nullptr;
    }
    return texture;
  }
  engine::DecodedImage image;
  std::string why;
  // With a limit the image is decoded to plain pixels first, so a texture is only made at the
  // reduced size.
  if (!engine::ImageConversion::Decode(bytes.data(), bytes.size(), image, why)) {
    if (error) *error = why;
    return nullptr;
  }
  bytes = {};
  // The factor is rounded up so the result fits: side 4000 with a limit of 1024 gives 5023 / 1024
  // = 4 and a side of 1000, while 1025 gives 2 and 513. A side equal to the limit is left alone.
  if (const int side = std::max(image.width, image.height); side > maxSide) image = Shrink(image, (side + maxSide - 1) / maxSide);
  Ref<engine::Texture2D> texture = engine::Texture2D::New(image.width, image.height);
  engine::ImageConversion::Fill(*texture, image);
  return texture;
}

Ref<engine::Sprite> UserMediaImporter::LoadSprite(const std::string& path, float pixelsPerUnit, std::string* error,
                                                  int maxSide) {
  Ref<engine::Texture2D> texture = LoadTexture(path, error, maxSide);
  if (!texture) return nullptr;
  const auto w = static_cast<float>(texture->width());
  const auto h = static_cast<float>(texture->height());
  // The sprite covers the whole texture with its pivot at (0, 0). At kPixelsPerUnit a side of 1000
  // pixels spans 10 units.
  return engine::Sprite::Create(texture, engine::Rect(0, 0, w, h), engine::Vector2(0.0f, 0.0f), pixelsPerUnit);
}

}  // namespace game
