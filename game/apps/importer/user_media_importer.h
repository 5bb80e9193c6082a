#pragma once
// The importer application: the player's own songs, documents, pictures and videos, found
// in a folder beside the game's data folder, listed as entries with on/off switches and
// fed into their applications while switched on. Everything in that folder is outside
// input: names are checked before they become paths, and a bad item is reported once and
// skipped rather than ending the import.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/apps/common/media_record.h"
#include "game/apps/common/picture_record.h"
#include "game/apps/common/song_record.h"
#include "game/apps/common/video_record.h"
#include "game/apps/importer/media_descriptor.h"

namespace engine {
template <class C>
class Declaration;
class Texture2D;
}

namespace game {

class MusicPlayerScreen;
class MediaListScreen;
class PictureViewer;
class VideoPlayerApp;
class UserMediaImporter;

enum class ImportedMediaKind { Song = 0, MediaEntry = 1, Picture = 2, Video = 3 };

struct ImportedMediaItem {
  int index = 0;
  std::string title;
  std::string text;
  engine::Ref<engine::Sprite> picture;
  std::string fileName;
  std::shared_ptr<SongRecord> song;
  std::shared_ptr<MediaRecord> mediaEntry;
  std::shared_ptr<PictureRecord> pictureRecord;
  std::shared_ptr<VideoRecord> video;
  ImportedMediaKind kind = ImportedMediaKind::Song;
  // Whether the item should be in its application; a song switched off while its audio
  // loads is then not added.
  bool wanted = false;
};

struct ImportedItemSwitch {
  std::shared_ptr<ImportedMediaItem> item;
  engine::Ref<UserMediaImporter> importer;
  void OnSwitchedOn();
  void OnSwitchedOff();
};

class UserMediaImporter : public engine::MonoBehaviour {
  ENGINE_OBJECT(UserMediaImporter, engine::MonoBehaviour)

 public:
  static constexpr const char* kSongKind = "Songs";
  static constexpr const char* kMediaKind = "Media";
  static constexpr const char* kPictureKind = "Pictures";
  static constexpr const char* kVideoKind = "Videos";
  static constexpr const char* kFolderName = "UserMedia";
  static constexpr const char* kDescriptorName = "info";
  static constexpr const char* kDescriptorExtension = ".txt";
  static constexpr const char* kProductSuffix = "_Data";
  static constexpr const char* kSeparator = "/";
  // Between the profile prefix and the escaped title in an entry switch's saved key.
  static constexpr const char* kSwitchMarker = "ImportedItem.";
  static constexpr const char* kTitleChild = "Title";
  static constexpr const char* kTextChild = "Text";
  static constexpr const char* kPictureChild = "Icon";
  static constexpr const char* kBadgePrefix = "Badge";
  static constexpr const char* kFallbackBadge = "BadgeOther";
  static constexpr const char* kLoadRoutine = "LoadItemRoutine";
  static constexpr const char* kFolderTextFile = "folder.txt";
  static constexpr const char* kFolderText = "Put songs, media, pictures and videos here, one folder per item.\n";
  static constexpr float kPixelsPerUnit = 100.0f;
  // Entry pictures are decoded down to this side: a photo at full size holds 16 bytes a
  // pixel in its texture.
  static constexpr int kMaxPictureSide = 1024;
  // Songs decoded at once; each holds its whole decoded audio until it is a clip.
  static constexpr int kMaxAudioLoads = 4;
  static constexpr int kMaxStaleFrames = 30;

  engine::Ref<engine::GameObject> entryPrefab;
  engine::Ref<engine::Transform> entryParent;
  engine::Ref<engine::GameObject> emptyState;
  bool songsEnabled = true;
  engine::Ref<MusicPlayerScreen> musicPlayer;
  std::string songKind = kSongKind;
  int songCount = 0;
  bool mediaEnabled = true;
  engine::Ref<MediaListScreen> mediaList;
  std::string mediaKind = kMediaKind;
  int mediaCount = 0;
  bool picturesEnabled = true;
  engine::Ref<PictureViewer> pictureViewer;
  std::string pictureKind = kPictureKind;
  int pictureCount = 0;
  bool videosEnabled = true;
  engine::Ref<VideoPlayerApp> videoPlayer;
  std::string videoKind = kVideoKind;
  int videoCount = 0;
  bool switchedOnByDefault = true;
  bool importEnabled = true;
  bool rebuildApps = false;
  std::string folderName = kFolderName;
  std::string descriptorName = kDescriptorName;
  std::string descriptorExtension = kDescriptorExtension;
  std::string mediaFolder;
  int entryCount = 0;
  std::string currentTitle;
  std::string currentText;
  std::string currentImageFile;
  engine::Ref<engine::Image> currentImage;
  std::string currentKind;
  std::string currentFile;
  std::vector<std::shared_ptr<ImportedMediaItem>> items;

  void Start() override;
  // One music list rebuild for the songs that finished loading, once no other song is
  // loading, or every kMaxStaleFrames frames while many are.
  void LateUpdate() override;
  void Refresh();
  void Import();
  void ComposeMediaFolder();
  void WriteFolderText();
  void LoadItem(const std::shared_ptr<ImportedMediaItem>& item);
  void UnloadItem(const std::shared_ptr<ImportedMediaItem>& item);
  engine::IEnumerator LoadItemRoutine(std::shared_ptr<ImportedMediaItem> item);
  // Null, with `error` set, for a missing or undecodable image.
  // A positive maxSide shrinks a larger image by a whole factor until it fits.
  static engine::Ref<engine::Sprite> LoadSprite(const std::string& path, float pixelsPerUnit, std::string* error = nullptr,
                                                int maxSide = 0);
  static engine::Ref<engine::Texture2D> LoadTexture(const std::string& path, std::string* error = nullptr,
                                                    int maxSide = 0);
  // The saved-key stem of an item's switch: printable ASCII other than '%' stays, every
  // other byte becomes %XX, so no title can reach into another key.
  static std::string SwitchKey(const std::string& keyPrefix, const std::string& title);

  static void Declare(engine::Declaration<UserMediaImporter>& d);

 private:
  void ClearImported();
  void BuildEntry(const DescriptorValues& values);
  std::shared_ptr<ImportedMediaItem> AddItem();
  void Report(const std::string& what);
  std::string ItemPathOf(const std::string& kind, const ImportedMediaItem& item, const std::string& file);

  // The switches' listeners hold their records through these.
  std::vector<std::shared_ptr<ImportedItemSwitch>> switches_;
  int musicListStaleFrames_ = -1;  // -1: the list is current
  int audioLoads_ = 0;
  int songLoads_ = 0;  // started, not ended, waiting or not
};

}  // namespace game
