#pragma once
// Components and assets the scene-data tests load from their fixtures.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/data/scriptable_object.h"

namespace data_test {

// Every message of every DataLife and DataSong, as "label.Message".
std::vector<std::string>& Journal();

class DataLife : public engine::MonoBehaviour {
  ENGINE_OBJECT(DataLife, engine::MonoBehaviour)

 public:
  std::string label;
  // Live instances, to show that a refused load leaves nothing behind.
  static int& Instances();
  DataLife() { ++Instances(); }
  ~DataLife() override { --Instances(); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) { Journal().push_back((label.empty() ? name() : label) + "." + what); }
  static void Declare(engine::Declaration<DataLife>& d);
};

class DataSong : public engine::ScriptableObject {
  ENGINE_OBJECT(DataSong, engine::ScriptableObject)

 public:
  std::string title;
  int bpm = 90;
  engine::Ref<DataSong> next;
  void Awake() override { Journal().push_back("song " + title + ".Awake"); }
  void OnEnable() override { Journal().push_back("song " + title + ".OnEnable"); }
  void OnDestroy() override { Journal().push_back("song " + title + ".OnDestroy"); }
  static void Declare(engine::Declaration<DataSong>& d);
};

class DataDoor : public engine::MonoBehaviour {
  ENGINE_OBJECT(DataDoor, engine::MonoBehaviour)

 public:
  bool locked = false;
  float speed = 2.0f;
  engine::Ref<engine::Transform> hinge;
  static void Declare(engine::Declaration<DataDoor>& d);
};

// References of every shape: to a transform, an object, a component, an asset.
class DataLink : public engine::MonoBehaviour {
  ENGINE_OBJECT(DataLink, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::GameObject> other;
  engine::Ref<DataLife> life;
  engine::Ref<DataSong> song;
  engine::Ref<engine::GameObject> prefab;
  static void Declare(engine::Declaration<DataLink>& d);
};

enum class ProbeMode { Idle = 0, Run = 1, Hide = 2 };

struct ProbeStats {
  int health = 10;
  float armour = 0.5f;
  static void Declare(engine::Declaration<ProbeStats>& d);
};

// One field of each codec kind.
class DataProbe : public engine::MonoBehaviour {
  ENGINE_OBJECT(DataProbe, engine::MonoBehaviour)

 public:
  bool flag = false;
  int count = 0;
  float speed = 1.0f;
  std::string label = "unset";
  ProbeMode mode = ProbeMode::Idle;
  engine::Vector3 offset = engine::Vector3::zero();
  engine::Quaternion turn = engine::Quaternion::identity();
  engine::Color tint = engine::Color::white();
  engine::AnimationCurve curve;
  std::vector<engine::Ref<engine::Transform>> points;
  ProbeStats stats;
  engine::UnityEvent<> onFire;

  int fired = 0;
  int added = 0;
  void Fire() { ++fired; }
  void Add(int n) { added += n; }
  static void Declare(engine::Declaration<DataProbe>& d);
};

// A file read by a loader registered in the tests.
class DataText : public engine::Object {
  ENGINE_OBJECT(DataText, engine::Object)

 public:
  std::string text;
};

// A fresh data folder per test, removed afterwards.
class TempData {
 public:
  TempData();
  ~TempData();
  TempData(const TempData&) = delete;
  TempData& operator=(const TempData&) = delete;
  const std::string& root() const { return root_; }
  // Writes <root>/<relative>, making folders as needed.
  void Write(const std::string& relative, const std::string& text) const;

 private:
  std::string root_;
};

// The repository's fixture folder for these tests.
std::string FixtureRoot();

}  // namespace data_test
