/*
 * Keeps one process-wide client state that Init opens, the achievement calls change and Shutdown
 * closes. Init loads the states file into a map; Trigger and Clear edit the map and mark it dirty,
 * and Store writes it back only when it is dirty. Callbacks wait in a queue from Post until
 * RunCallbacks runs them in order. The world reset replaces the whole state without storing, so an
 * unlock made without apply has to reach Store, through Shutdown or a later storing call, before
 * that.
 */
#include "engine/platform/steam_client.h"

#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/field_codec.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/io/application.h"
#include "engine/io/file.h"
#include "engine/io/keep_aside.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr const char* kDefaultPersona = "Player";

struct ClientState {
  bool valid = false;
  uint32_t appId = 0;
  bool async = false;
  std::string initFailure;
  std::string persona = kDefaultPersona;
  std::vector<std::function<void()>> posted;
  int initCalls = 0, runCalls = 0, shutdownCalls = 0;

  std::string path;
  // An identifier missing here counts as locked, the same as one kept as false.
  std::map<std::string, bool> states;
  // Set only when a state really flips, so unlocking the same achievement again causes no write.
  bool dirty = false;
  bool unreadable = false;  // the file on disk could not be read and is not ours to replace
};

ClientState& S() {
  static ClientState s;
  return s;
}

// The registration is a side effect of initialising this bool; the comma expression supplies its
// value.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { S() = ClientState{}; }), true);

void RequireRunning(const char* what) {
  if (!S().valid) throw InvalidOperationException(std::string(what) + ": the Steam client is not initialised.");
}

}  // namespace

bool ParseAchievementStates(std::string_view text, std::map<std::string, bool>* out, std::string* why) {
  out->clear();
  // With exceptions off, a syntax error comes back as a discarded value, which the next check
  // turns into a reason.
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    *why = "not JSON";
    return false;
  }
  if (!doc.is_object() || !doc.contains("achievements") || !doc["achievements"].is_object()) {
    *why = "expected {\"achievements\": {...}}";
    return false;
  }
  for (auto& [id, value] : doc["achievements"].items()) {
    if (!value.is_boolean()) {
      *why = "achievement '" + id + "' is not true or false";
      // Entries ahead of the bad one are already in the map, so it is emptied again: {"A": true,
      // "B": 1} must not leave A behind.
      out->clear();
      return false;
    }
    (*out)[id] = value.get<bool>();
  }
  return true;
}

namespace {

// Reads the states file; false with the reason when it exists but is not one.
bool ReadStates(const std::string& path, std::map<std::string, bool>* out, std::string* why) {
  out->clear();
  std::error_code ec;
  // No file yet is a normal first start: it counts as readable, with no states.
  if (!fs::exists(path, ec)) return true;
  std::string text;
  try {
    text = File::ReadAllText(path, FileKind::StoreState);
  } catch (const std::exception& e) {
    *why = e.what();
    return false;
  }
  return ParseAchievementStates(text, out, why);
}

// Stores the states when they changed; false (logged) when they could not be written.
bool Store() {
  ClientState& s = S();
  if (!s.dirty) return true;
  try {
    if (s.unreadable) {
      // Moved aside rather than replaced; when it cannot be, nothing is stored over it.
      std::error_code ec;
      // symlink_status does not follow links, so a dangling link also counts as something to move
      // aside.
      if (fs::exists(fs::symlink_status(s.path, ec))) {
        const std::string aside = KeepUnreadableAside(s.path);
        Debug::LogWarning("The unreadable Steam achievement file was kept as '" + aside + "'.");
      }
      // Not reached when the move throws, so the flag stays set and a later Store tries the move
      // again before it writes.
      s.unreadable = false;
    }
    Json doc = Json::object();
    doc["achievements"] = Json::object();
    for (auto& [id, on] : s.states) doc["achievements"][id] = on;
    const std::string text = doc.dump(2) + "\n";
    File::ReplaceAtomically(s.path, text.data(), text.size());
    // Cleared only after the replace succeeded; until then the changes stay pending for the next
    // Store.
    s.dirty = false;
    return true;
  } catch (const IOException& e) {
    Debug::LogError(std::string("Steam achievements could not be stored: ") + e.what());
    return false;
  }
}

}  // namespace

void SteamClient::Init(uint32_t appid, bool asyncCallbacks) {
  ClientState& s = S();
  // Counted ahead of the checks, so refused attempts show in initCalls too.
  ++s.initCalls;
  if (s.valid) throw InvalidOperationException("Calling SteamClient.Init but it is already initialised.");
  if (!s.initFailure.empty()) throw SteamException(s.initFailure);
  if (appid == 0) throw SteamException("SteamApi_Init failed: the application id is 0.");
  const std::string path = SteamClientStandIn::StatePath(appid);
  std::map<std::string, bool> states;
  std::string why;
  const bool readable = ReadStates(path, &states, &why);
  if (!readable)
    Debug::LogWarning("Steam achievement file '" + path + "' is unreadable and is read as empty (" + why + ").");
  // The client state is filled in only from here, after the checks and the file read, so an Init
  // that throws in them changes nothing but the count.
  s.valid = true;
  s.appId = appid;
  s.async = asyncCallbacks;
  s.path = path;
  s.states = std::move(states);
  s.dirty = false;
  // An unreadable file does not stop the client. It stays in place until a Store has a change to
  // write.
  s.unreadable = !readable;
}

void SteamClient::RunCallbacks() {
  ClientState& s = S();
  if (!s.valid) return;
  ++s.runCalls;
  std::vector<std::function<void()>> due;
  // Taking the batch out first lets a callback Post while the loop runs; what it adds waits for
  // the next pump, so a callback that posts itself again cannot keep this loop going.
  due.swap(s.posted);
  for (size_t i = 0; i < due.size(); ++i) {
    try {
      due[i]();
    } catch (...) {
      // The rest wait for the next pump, ahead of anything posted since.
      s.posted.insert(s.posted.begin(), due.begin() + static_cast<long>(i) + 1, due.end());
      // The callback that threw is not queued again: if the second of four throws, the third and
      // fourth remain.
      throw;
    }
  }
}

void SteamClient::Shutdown() {
  ClientState& s = S();
  if (!s.valid) return;
  ++s.shutdownCalls;
  // Stored while the state still counts as running. A failed write is logged by Store, and the
  // client stops either way.
  Store();
  s.valid = false;
  s.posted.clear();
}

bool SteamClient::IsValid() { return S().valid; }

uint32_t SteamClient::AppId() { return S().valid ? S().appId : 0; }

std::string SteamClient::Name() {
  RequireRunning("SteamClient.Name");
  return S().persona;
}

bool Achievement::State() const {
  RequireRunning("Achievement.State");
  // find instead of operator[], so that asking about an unknown identifier adds no entry to the
  // map that is later stored.
  auto it = S().states.find(identifier_);
  return it != S().states.end() && it->second;
}

bool Achievement::Trigger(bool apply) {
  RequireRunning("Achievement.Trigger");
  if (identifier_.empty()) return false;
  ClientState& s = S();
  // operator[] adds an unknown identifier as false, so a first unlock and the unlock of a cleared
  // achievement take the same path.
  bool& on = s.states[identifier_];
  if (!on) {
    on = true;
    s.dirty = true;
  }
  // Store runs even when the achievement was already unlocked, so a repeated Trigger also retries
  // a write that failed before. Without apply the answer is true and nothing is written.
  return apply ? Store() : true;
}

bool Achievement::Clear() {
  RequireRunning("Achievement.Clear");
  if (identifier_.empty()) return false;
  ClientState& s = S();
  auto it = s.states.find(identifier_);
  if (it != s.states.end() && it->second) {
    it->second = false;
    s.dirty = true;
  }
  // Clearing an unknown or locked achievement changes nothing, yet this still writes what earlier
  // Trigger(false) calls left pending.
  return Store();
}

uint32_t SteamSettings::AppId() {
  const std::string path = Resources::root() + "/project/store.json";
  Json doc = ReadJsonFile(path);
  if (!doc.is_object() || !doc.contains("steamAppId")) throw DataError(path, "steamAppId", "missing");
  const Json& id = doc["steamAppId"];
  if (!id.is_number_integer()) throw DataError(path, "steamAppId", "expected a whole number");
  // A negative number parses as signed and is refused here rather than wrapped.
  if (id.is_number_unsigned()) {
    // The range is tested in 64 bits before the cast: 480 passes, while 0 and 4294967296 fall
    // through to the error.
    const auto v = id.get<uint64_t>();
    if (v >= 1 && v <= std::numeric_limits<uint32_t>::max()) return static_cast<uint32_t>(v);
  }
  throw DataError(path, "steamAppId", "expected a number from 1 to 4294967295");
}

void SteamClientStandIn::SetInitFailure(const std::string& reason) { S().initFailure = reason; }
void SteamClientStandIn::SetPersonaName(const std::string& name) { S().persona = name; }
void SteamClientStandIn::Post(std::function<void()> callback) {
  // A callback posted while the client is stopped is dropped, not held for the next Init.
  if (S().valid) S().posted.push_back(std::move(callback));
}
int SteamClientStandIn::initCalls() { return S().initCalls; }
int SteamClientStandIn::runCallbacksCalls() { return S().runCalls; }
int SteamClientStandIn::shutdownCalls() { return S().shutdownCalls; }
bool SteamClientStandIn::asyncCallbacks() { return S().async; }

std::string SteamClientStandIn::StatePath(uint32_t appId) {
  return Application::persistentDataPath() + "/steam_" + std::to_string(appId) + "_achievements.json";
}

}  // namespace engine
