/*
 * Fills a panel with one row per record in networks and remembers one of them as the connection.
 * Start settles the key prefix and calls Build, which checks the saved index and name against the
 * list, makes the rows and wires their buttons. Connect runs ConnectWithPassword or ConnectOpen,
 * which drops the earlier connection through that row's Disconnect button before saving the new
 * one. A row's sibling index doubles as its index in networks, so both must stay in the same
 * order. The saved keys, isConnected and connectedIndex carry the outcome to the speed queries.
 */
#include "game/desktop/shell/network_list.h"

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/built_rows.h"

using namespace engine;

namespace game {

void NetworkRecord::Declare(Declaration<NetworkRecord>& d) {
  d.Field("name", &NetworkRecord::name)
      .Field("password", &NetworkRecord::password)
      .Field("signal", &NetworkRecord::signal)
      .Field("speed", &NetworkRecord::speed)
      .Field("hasPassword", &NetworkRecord::hasPassword);
}

// The Routine entry ties the kClearRows text to ClearRows; ClearRowsLater starts the coroutine by
// that same text, so the two must match.
void NetworkList::Declare(Declaration<NetworkList>& d) {
  d.Field("networks", &NetworkList::networks)
      .Field("listParent", &NetworkList::listParent)
      .Field("rowPrefab", &NetworkList::rowPrefab)
      .Field("audioSource", &NetworkList::audioSource)
      .Field("statusIcon", &NetworkList::statusIcon)
      .Field("networkingEnabled", &NetworkList::networkingEnabled)
      .Field("wiredSpeed", &NetworkList::wiredSpeed)
      .Field("isConnected", &NetworkList::isConnected)
      .Field("connectedIndex", &NetworkList::connectedIndex)
      .Field("disconnectedSprite", &NetworkList::disconnectedSprite)
      .Field("signalSprite0", &NetworkList::signalSprite0)
      .Field("signalSprite1", &NetworkList::signalSprite1)
      .Field("signalSprite2", &NetworkList::signalSprite2)
      .Field("signalSprite3", &NetworkList::signalSprite3)
      .Field("wrongPasswordClip", &NetworkList::wrongPasswordClip)
      .Field("keyPrefix", &NetworkList::keyPrefix)
      .Field("userAccount", &NetworkList::userAccount)
      .Method("Disconnect", &NetworkList::Disconnect)
      .Method("AddDefaultNetwork", &NetworkList::AddDefaultNetwork)
      .Method("ClearRowsLater", &NetworkList::ClearRowsLater)
      .Routine(kClearRows, &NetworkList::ClearRows);
}

ENGINE_REGISTER(NetworkList)

namespace {

Ref<GameObject> PartObject(const Ref<GameObject>& row, const char* child) {
  Ref<Transform> t = ChildNamed(row->transform(), child);
  if (!t) throw NullReferenceException("The network row '" + row->name() + "' has no child '" + child + "'.");
  return t->gameObject();
}

template <class T>
Ref<T> Part(const Ref<GameObject>& row, const char* child) {
  Ref<T> c = PartObject(row, child)->GetComponent<T>();
  if (!c)
    throw NullReferenceException("The part '" + std::string(child) + "' of the network row '" + row->name() +
                                 "' has no " + T::StaticType().name + ".");
  return c;
}

}  // namespace

// The account's prefix replaces the one from scene data and must be in place before Build, because
// Key puts it in front of both saved keys. Without an account the existing prefix stays.
void NetworkList::Start() {
  if (!userAccount) userAccount = FindObjectOfType<UserAccountSetup>();
  if (userAccount) keyPrefix = userAccount->keyPrefix;
  Build();
}

Ref<Sprite> NetworkList::SignalSprite(SignalLevel level) const {
  switch (level) {
    case SignalLevel::Weak: return signalSprite0;
    case SignalLevel::Fair: return signalSprite1;
    case SignalLevel::Good: return signalSprite2;
    case SignalLevel::Full: return signalSprite3;
    case SignalLevel::Unknown: break;
  }
  return {};
}

void NetworkList::ShowDisconnected() {
  if (statusIcon) statusIcon->set_sprite(disconnectedSprite);
}

void NetworkList::Build() {
  if (!networkingEnabled) {
    isConnected = true;
    return;
  }
  bool stored = PlayerPrefs::HasKey(Key(kConnectedIndexKey));
  if (stored) {
    // A stored connection to a network the list no longer holds at that place is dropped,
    // so nothing reads a speed outside the list.
    const int index = PlayerPrefs::GetInt(Key(kConnectedIndexKey));
    // The range test comes first so the name comparison can't index past the end. Comparing the
    // name as well catches a list that changed: a saved index 1 with name A is dropped once
    // networks[1] is called B.
    const bool valid = index >= 0 && index < static_cast<int>(networks.size()) &&
                       PlayerPrefs::GetString(Key(kConnectedNameKey)) == networks[static_cast<size_t>(index)].name;
    if (valid) {
      connectedIndex = index;
    } else {
      PlayerPrefs::DeleteKey(Key(kConnectedIndexKey));
      PlayerPrefs::DeleteKey(Key(kConnectedNameKey));
      isConnected = false;
      stored = false;
    }
  }
  if (!stored) ShowDisconnected();
  // Old rows must leave the parent before new ones arrive, or the sibling indexes would no longer
  // line up with networks.
  DestroyRows(listParent);

  Ref<NetworkList> self(this);
  for (size_t i = 0; i < networks.size(); ++i) {
    const NetworkRecord& record = networks[i];
    const bool connectedRow = stored && static_cast<int>(i) == connectedIndex;
    Ref<GameObject> row = AddRow(rowPrefab, listParent);
    row->set_name(record.name);
    Part<Text>(row, Rows::kName)->set_text(record.name);
    Ref<GameObject> passwordBox = Part<InputField>(row, Rows::kPassword)->gameObject();
    if (connectedRow) passwordBox->SetActive(false);
    Ref<Image> signalIcon = Part<Image>(row, Rows::kSignal);
    Ref<GameObject> lockIcon = PartObject(row, Rows::kLock);
    // Looked up only so that a prefab without this child throws here and not at the first
    // connection.
    PartObject(row, Rows::kConnected);
    Ref<Button> connect = Part<Button>(row, Rows::kConnect);
    Ref<Button> disconnect = Part<Button>(row, Rows::kDisconnect);

    lockIcon->SetActive(record.hasPassword);
    if (!record.hasPassword) passwordBox->SetActive(false);
    // Copied by value: record refers into networks, and a later AddNetwork may move the vector's
    // storage while the listener lives on.
    const bool locked = record.hasPassword;
    connect->onClick().AddListener(std::function<void()>([self, row, locked] {
      if (!self || !row) return;
      if (locked) self->ConnectWithPassword(row);
      else self->ConnectOpen(row);
    }));
    disconnect->onClick().AddListener(std::function<void()>([self, row] {
      if (self && row) self->DisconnectRow(row);
    }));
    if (Ref<Sprite> s = SignalSprite(record.signal)) signalIcon->set_sprite(s);

    // The saved connection is restored straight into the row and status icon, without going
    // through ConnectOpen, which would click the saved row's Disconnect button.
    if (connectedRow) {
      ShowRowConnected(row, true);
      PlayerPrefs::SetString(Key(kConnectedNameKey), row->name());
      connectedIndex = row->transform()->GetSiblingIndex();
      isConnected = true;
      UpdateStatusIcon(connectedIndex);
    } else {
      connect->gameObject()->SetActive(true);
      disconnect->gameObject()->SetActive(false);
    }
  }
}

void NetworkList::ShowRowConnected(const Ref<GameObject>& row, bool connected) {
  PartObject(row, Rows::kConnect)->SetActive(!connected);
  PartObject(row, Rows::kDisconnect)->SetActive(connected);
  PartObject(row, Rows::kConnected)->SetActive(connected);
}

void NetworkList::UpdateStatusIcon(int index) {
  if (!statusIcon) return;
  if (Ref<Sprite> s = SignalSprite(At(networks, index).signal)) statusIcon->set_sprite(s);
}

void NetworkList::ConnectWithPassword(const Ref<GameObject>& row) {
  const NetworkRecord& record = At(networks, row->transform()->GetSiblingIndex());
  Ref<InputField> box = Part<InputField>(row, Rows::kPassword);
  if (box->text() == record.password) {
    box->gameObject()->SetActive(false);
    ConnectOpen(row);
  } else if (audioSource) {
    audioSource->PlayOneShot(wrongPasswordClip);
  }
}

// Clicks the saved row's Disconnect button, which runs DisconnectRow through the listener from
// Build. That deletes both keys, clears isConnected and shows the disconnected icon, so a caller
// that saves a new connection must do it afterwards.
void NetworkList::DisconnectStoredRow() {
  if (!PlayerPrefs::HasKey(Key(kConnectedNameKey)) || !listParent) return;
  // A stored name that no row has any more is skipped.
  Ref<Transform> stored = ChildNamed(listParent, PlayerPrefs::GetString(Key(kConnectedNameKey)));
  if (stored) Part<Button>(stored->gameObject(), Rows::kDisconnect)->onClick().Invoke();
}

void NetworkList::StoreConnection(int index, const std::string& name) {
  connectedIndex = index;
  isConnected = true;
  PlayerPrefs::SetString(Key(kConnectedNameKey), name);
  PlayerPrefs::SetInt(Key(kConnectedIndexKey), index);
  UpdateStatusIcon(index);
}

void NetworkList::ConnectOpen(const Ref<GameObject>& row) {
  ShowRowConnected(row, true);
  // This order matters: with networks A and B and A saved, connecting B first clicks A's
  // Disconnect, which deletes both keys, and then stores B with index 1. Stored the other way
  // round, B's own row would be found and disconnected.
  DisconnectStoredRow();
  StoreConnection(row->transform()->GetSiblingIndex(), row->name());
}

// connectedIndex keeps its last value; isConnected and the missing keys are what mark the
// connection as gone.
void NetworkList::DisconnectRow(const Ref<GameObject>& row) {
  ShowRowConnected(row, false);
  isConnected = false;
  PlayerPrefs::DeleteKey(Key(kConnectedIndexKey));
  PlayerPrefs::DeleteKey(Key(kConnectedNameKey));
  ShowDisconnected();
}

// Takes the first record whose name and password both match; without a match the current
// connection stays as it is. The index stored is the record's position in the list, so no row
// needs to exist.
void NetworkList::ConnectTo(const std::string& name, const std::string& password) {
  for (size_t i = 0; i < networks.size(); ++i) {
    if (networks[i].name != name || networks[i].password != password) continue;
    DisconnectStoredRow();
    StoreConnection(static_cast<int>(i), networks[i].name);
    return;
  }
}

void NetworkList::Disconnect() {
  DisconnectStoredRow();
  // The click above does nothing when no row carries the saved name, so the state is reset here
  // too; after DisconnectRow has run this changes nothing more.
  isConnected = false;
  PlayerPrefs::DeleteKey(Key(kConnectedIndexKey));
  PlayerPrefs::DeleteKey(Key(kConnectedNameKey));
  ShowDisconnected();
}

// Only extends the list; a row appears at the next Build. An empty password leaves hasPassword
// false, so that row connects without a check, and speed stays at its default of 20.
void NetworkList::AddNetwork(const std::string& name, const std::string& password, SignalLevel signal) {
  NetworkRecord record;
  record.name = name;
  record.signal = signal;
  if (!password.empty()) {
    record.hasPassword = true;
    record.password = password;
  }
  networks.push_back(std::move(record));
}

void NetworkList::AddDefaultNetwork() {
  NetworkRecord record;
  record.name = kAddedNetworkName;
  networks.push_back(std::move(record));
}

void NetworkList::ClearRowsLater() { StartCoroutine(kClearRows); }

IEnumerator NetworkList::ClearRows() {
  co_yield WaitForSeconds(1.0f);
  for (const NetworkRecord& record : networks) {
    // Detached as it goes, so a second row of the same name is the next one found.
    Ref<Transform> row = ChildNamed(listParent, record.name);
    if (!row) continue;
    row->SetParent(nullptr, false);
    Object::Destroy(row->gameObject());
  }
  StopCoroutine(kClearRows);
}

// Tests the name key under the caller's prefix, which need not be keyPrefix, but reads this
// component's own index. speed is written only when the result is true.
bool NetworkList::ConnectedSpeed(const std::string& profilePrefix, float& speed) const {
  if (!PlayerPrefs::HasKey(profilePrefix + kConnectedNameKey)) return false;
  if (connectedIndex < 0 || connectedIndex >= static_cast<int>(networks.size())) return false;
  speed = networks[static_cast<size_t>(connectedIndex)].speed;
  return true;
}

float NetworkList::BrowserDownloadRate() const {
  if (!networkingEnabled) return wiredSpeed;
  if (connectedIndex < 0 || connectedIndex >= static_cast<int>(networks.size())) return 0.0f;
  return networks[static_cast<size_t>(connectedIndex)].speed;
}

float NetworkList::StoreDownloadRate() const {
  if (!isConnected || connectedIndex < 0 || connectedIndex >= static_cast<int>(networks.size())) return 0.0f;
  return networks[static_cast<size_t>(connectedIndex)].speed;
}

}  // namespace game
