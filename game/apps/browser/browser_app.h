#pragma once
// The web browser: for now its network and profile links and its list of download
// entries, which each download entry hands itself back to when it is removed.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "game/desktop/shell/user_account_setup.h"

namespace game {

class NetworkList;

class BrowserApp : public engine::MonoBehaviour {
  ENGINE_OBJECT(BrowserApp, engine::MonoBehaviour)

 public:
  // Download state key: keyPrefix, this, the download's name. 0 or missing: not
  // downloaded, 1: running, 2: complete.
  static constexpr const char* kDownloadStateKey = "DownloadState_";

  engine::Ref<NetworkList> network;
  engine::Ref<engine::Transform> downloadContent;
  std::string keyPrefix = UserAccountSetup::kDefaultKeyPrefix;
  engine::Ref<UserAccountSetup> userAccount;

  void Start() override;
  // Destroys the entry of that name and stores 0 under its state key.
  void RemoveDownload(const std::string& name);

  std::string DownloadStateKey(const std::string& name) const { return keyPrefix + kDownloadStateKey + name; }
  // The prefix of the profile the browser is linked to (its own copy without a link).
  const std::string& ProfilePrefix() const { return userAccount ? userAccount->keyPrefix : keyPrefix; }

  static void Declare(engine::Declaration<BrowserApp>& d);
};

}  // namespace game
