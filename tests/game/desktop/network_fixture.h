/*
 * Lets a test operate a network list row by row through its input fields and buttons. The order of
 * use matters: construct the panel, change records, fields or stored preferences, call Wake, then
 * let the world make one Step, because there are no rows to address before that. Rows are found by
 * sibling index, which is also the index of their record, and their parts by the names the list
 * declares.
 */
#pragma once
// A network panel built in code: a list parent, a row prefab with every named part under
// an inactive holder, a status icon, an audio source for the wrong-password clip and one
// sprite per signal level. The list starts at the first Step.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/network_list.h"

namespace networktest {

using namespace engine;
using namespace game;
using Rows = NetworkList::Rows;

inline Ref<GameObject> Part(const std::string& name, const Ref<Transform>& parent) {
  Ref<GameObject> go = GameObject::Create(name);
  go->AddComponent<RectTransform>()->SetParent(parent, false);
  return go;
}

// An empty password leaves the record's default password and flag as they are, which is why a test
// can join an open network by name with NetworkRecord::kDefaultPassword.
inline NetworkRecord Network(const std::string& name, SignalLevel signal, float speed, const std::string& password = "") {
  NetworkRecord r;
  r.name = name;
  r.signal = signal;
  r.speed = speed;
  if (!password.empty()) {
    r.password = password;
    r.hasPassword = true;
  }
  return r;
}

struct NetworkPanel {
  Ref<NetworkList> list;
  Ref<Image> status;
  Ref<AudioSource> audio;
  // In rising order of signal: Fair shows entry 1, Good entry 2 and Full entry 3. Tests compare
  // these Refs by identity.
  std::vector<Ref<Sprite>> signals;
  Ref<Sprite> disconnected;

  // Inactive until Wake, so the networks can be set first.
  explicit NetworkPanel(std::vector<NetworkRecord> networks) {
    Ref<GameObject> go = GameObject::Create("Networks");
    // Must come before the components are added, or they could wake before their fields are set.
    go->SetActive(false);
    go->AddComponent<RectTransform>();
    audio = go->AddComponent<AudioSource>();
    audio->set_playOnAwake(false);
    list = go->AddComponent<NetworkList>();
    list->networks = std::move(networks);
    list->audioSource = audio;
    // WrongPasswordPlays finds this clip in the play log by its name, so the two strings must stay
    // the same.
    list->wrongPasswordClip = AudioClip::Create("WrongPassword", 100, 1, 44100);
    list->listParent = Part("List", go->transform())->transform();
    status = Part("Status", go->transform())->AddComponent<Image>();
    list->statusIcon = status;
    disconnected = NewSprite();
    list->disconnectedSprite = disconnected;
    for (int i = 0; i < 4; ++i) signals.push_back(NewSprite());
    list->signalSprite0 = signals[0];
    list->signalSprite1 = signals[1];
    list->signalSprite2 = signals[2];
    list->signalSprite3 = signals[3];

    Ref<GameObject> holder = Part("Templates", go->transform());
    // The row keeps its own active flag and is hidden only through the holder, so a copy placed
    // under the list parent is active.
    holder->SetActive(false);
    Ref<GameObject> row = Part("Row", holder->transform());
    Part(Rows::kName, row->transform())->AddComponent<Text>();
    Part(Rows::kPassword, row->transform())->AddComponent<InputField>();
    Part(Rows::kSignal, row->transform())->AddComponent<Image>();
    Part(Rows::kLock, row->transform())->AddComponent<Image>();
    Part(Rows::kConnected, row->transform());
    Part(Rows::kConnect, row->transform())->AddComponent<Button>();
    Part(Rows::kDisconnect, row->transform())->AddComponent<Button>();
    list->rowPrefab = row;
  }

  static Ref<Sprite> NewSprite() { return Sprite::Create(nullptr, engine::Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f)); }

  void Wake() { list->gameObject()->SetActive(true); }

  Ref<GameObject> Row(int i) const { return list->listParent->GetChild(i)->gameObject(); }
  // Hidden children are found too, which Shown relies on to answer false.
  Ref<GameObject> RowPart(int i, const char* part) const { return Row(i)->transform()->Find(part)->gameObject(); }
  void Type(int i, const std::string& text) const { RowPart(i, Rows::kPassword)->GetComponent<InputField>()->set_text(text); }
  // Raises the button's event directly, without a pointer, so the click arrives even if the button
  // is hidden.
  void ClickConnect(int i) const { RowPart(i, Rows::kConnect)->GetComponent<Button>()->onClick().Invoke(); }
  void ClickDisconnect(int i) const { RowPart(i, Rows::kDisconnect)->GetComponent<Button>()->onClick().Invoke(); }
  bool Shown(int i, const char* part) const { return RowPart(i, part)->activeSelf(); }

  std::string Key(const char* text) const { return list->Key(text); }
  // Either key counts, so false means that the name and the index are both gone.
  bool Stored() const {
    return PlayerPrefs::HasKey(Key(NetworkList::kConnectedNameKey)) ||
           PlayerPrefs::HasKey(Key(NetworkList::kConnectedIndexKey));
  }
  // The play log is static and not tied to this panel, so a test clears it before counting.
  int WrongPasswordPlays() const {
    int n = 0;
    for (auto& r : AudioSource::playLog()) n += r.clip == "WrongPassword" ? 1 : 0;
    return n;
  }
};

}  // namespace networktest
