#pragma once
// The computer's wireless networks: one row per network (a password first when it is
// locked), one connection at a time, remembered per profile in two saved keys, and the
// connected network's signal on a status icon. Downloads read the connected network's
// speed; with networking switched off the computer counts as connected by wire.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/desktop/shell/user_account_setup.h"

namespace game {

enum class SignalLevel { Weak = 0, Fair = 1, Good = 2, Full = 3, Unknown = 4 };

struct NetworkRecord {
  static constexpr const char* kDefaultName = "Network";
  static constexpr const char* kDefaultPassword = "password";

  std::string name = kDefaultName;
  std::string password = kDefaultPassword;
  SignalLevel signal = SignalLevel::Weak;
  float speed = 20.0f;
  bool hasPassword = false;

  static void Declare(engine::Declaration<NetworkRecord>& d);
};

class NetworkList : public engine::MonoBehaviour {
  ENGINE_OBJECT(NetworkList, engine::MonoBehaviour)

 public:
  // Saved under keyPrefix; the desktop reset deletes both.
  static constexpr const char* kConnectedNameKey = "ConnectedNetwork";
  static constexpr const char* kConnectedIndexKey = "ConnectedNetworkIndex";
  static constexpr const char* kAddedNetworkName = "New Network";
  static constexpr const char* kClearRows = "ClearRows";
  struct Rows {
    static constexpr const char* kName = "Name";
    static constexpr const char* kPassword = "Password";
    static constexpr const char* kSignal = "Signal";
    static constexpr const char* kLock = "Lock";
    static constexpr const char* kConnected = "Connected";
    static constexpr const char* kConnect = "Connect";
    static constexpr const char* kDisconnect = "Disconnect";
  };

  std::vector<NetworkRecord> networks;
  engine::Ref<engine::Transform> listParent;
  engine::Ref<engine::GameObject> rowPrefab;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Image> statusIcon;
  bool networkingEnabled = true;
  float wiredSpeed = 20.0f;
  bool isConnected = false;
  int connectedIndex = 0;
  engine::Ref<engine::Sprite> disconnectedSprite;
  engine::Ref<engine::Sprite> signalSprite0;
  engine::Ref<engine::Sprite> signalSprite1;
  engine::Ref<engine::Sprite> signalSprite2;
  engine::Ref<engine::Sprite> signalSprite3;
  engine::Ref<engine::AudioClip> wrongPasswordClip;
  std::string keyPrefix = UserAccountSetup::kDefaultKeyPrefix;
  engine::Ref<UserAccountSetup> userAccount;

  void Start() override;
  void Build();
  void UpdateStatusIcon(int index);

  void ConnectWithPassword(const engine::Ref<engine::GameObject>& row);
  void ConnectOpen(const engine::Ref<engine::GameObject>& row);
  void DisconnectRow(const engine::Ref<engine::GameObject>& row);

  void ConnectTo(const std::string& name, const std::string& password);
  void Disconnect();
  void AddNetwork(const std::string& name, const std::string& password, SignalLevel signal);
  void AddDefaultNetwork();
  void ClearRowsLater();
  engine::IEnumerator ClearRows();

  std::string Key(const char* text) const { return keyPrefix + text; }
  // The connected network's speed; false while nothing in the list is connected (no saved
  // name, or a saved index outside the list).
  bool ConnectedSpeed(const std::string& profilePrefix, float& speed) const;
  // The pace a browser download starts at: the connected network's speed while networking
  // is on (0 while the index names no network), else the wired speed.
  float BrowserDownloadRate() const;
  // The app store's pace: the connected network's speed, 0 while not connected.
  float StoreDownloadRate() const;

  static void Declare(engine::Declaration<NetworkList>& d);

 private:
  // The sprite of a level; null for a level without one (the icon is then left).
  engine::Ref<engine::Sprite> SignalSprite(SignalLevel level) const;
  void ShowDisconnected();
  void DisconnectStoredRow();
  void StoreConnection(int index, const std::string& name);
  void ShowRowConnected(const engine::Ref<engine::GameObject>& row, bool connected);
};

}  // namespace game
