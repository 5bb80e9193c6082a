#pragma once
// The browser's built-in web: the sites (a page prefab per address), the bookmark links and
// the files the pages offer for download, all held by one data asset.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/sprite.h"
#include "engine/video/video_clip.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Shared by the records and used as the entries' title child name.
inline constexpr const char* kBrowserDefaultTitle = "Title";

struct BrowserSiteRecord {
  static constexpr const char* kDefaultAddress = "site.com";

  std::string title = kBrowserDefaultTitle;
  std::string address = kDefaultAddress;
  engine::Ref<engine::Sprite> icon;
  engine::Ref<engine::GameObject> pagePrefab;
  bool featured = false;
  bool hidden = false;

  static void Declare(engine::Declaration<BrowserSiteRecord>& d);
};

struct BrowserLinkRecord {
  static constexpr const char* kDefaultAddress = "link.com";

  engine::Ref<engine::Sprite> icon;
  std::string title = kBrowserDefaultTitle;
  std::string address = kDefaultAddress;

  static void Declare(engine::Declaration<BrowserLinkRecord>& d);
};

enum class BrowserDownloadKind { None = 0, Song = 1, MediaEntry = 2, Picture = 3, Video = 4 };

struct BrowserDownloadRecord {
  std::string name = kBrowserDefaultTitle;
  engine::Ref<engine::Sprite> icon;
  float size = 5.0f;
  BrowserDownloadKind kind = BrowserDownloadKind::None;
  engine::Ref<engine::AudioClip> songClip;
  engine::Ref<engine::Sprite> picture;
  engine::Ref<engine::VideoClip> videoClip;
  std::string entryText;
  engine::UnityEvent<> onOpen;

  static void Declare(engine::Declaration<BrowserDownloadRecord>& d);
};

class BrowserSiteAsset : public engine::ScriptableObject {
  ENGINE_OBJECT(BrowserSiteAsset, engine::ScriptableObject)

 public:
  BrowserSiteRecord homePage;
  BrowserSiteRecord notFoundPage;
  BrowserSiteRecord offlinePage;
  std::vector<BrowserSiteRecord> sites;
  std::vector<BrowserDownloadRecord> downloads;

  static void Declare(engine::Declaration<BrowserSiteAsset>& d);
};

}  // namespace game
