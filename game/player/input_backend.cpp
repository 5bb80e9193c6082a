/*
 * Keeps the shared registry logic of the input back-ends and the frame-stamped button edges.
 * Records enter through the template Register and are looked up through Find, one pair serving
 * both the axis and the button map. A record's Deregister goes through InputRelay, so it acts on
 * whichever back-end is active at that moment.
 */
#include "game/player/input_backend.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/player/input_relay.h"

namespace game {

namespace {
constexpr const char* kAxisPrefix = "There is already a virtual axis named ";
constexpr const char* kButtonPrefix = "There is already a virtual button named ";
constexpr const char* kTakenSuffix = " registered.";

template <class Map, class Record>
void Register(Map& map, std::shared_ptr<Record> record, const char* prefix) {
  // A null record is dropped without a log entry.
  if (!record) return;
  if (map.contains(record->name())) {
    engine::Debug::LogError(prefix + record->name() + kTakenSuffix);
    return;
  }
  // Read while the pointer still holds the record; the move below leaves it null.
  const std::string name = record->name();
  map.emplace(name, std::move(record));
}

template <class Map>
auto Find(const Map& map, const std::string& name) -> typename Map::mapped_type {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}
}  // namespace

void RelayAxis::Deregister() const { InputRelay::UnregisterAxis(name_); }

void RelayButton::Press() {
  if (held_) return;
  held_ = true;
  pressFrame_ = engine::Time::frameCount();
}

// Press and release in frame 10 both read as edges in frame 11.
void RelayButton::Release() {
  held_ = false;
  releaseFrame_ = engine::Time::frameCount();
}

// The initial -5 would match only frame -4, so an untouched button reports no edge.
bool RelayButton::WasPressed() const { return engine::Time::frameCount() == pressFrame_ + 1; }
bool RelayButton::WasReleased() const { return engine::Time::frameCount() == releaseFrame_ + 1; }

void RelayButton::Deregister() const { InputRelay::UnregisterButton(name_); }

void InputBackend::RegisterAxis(std::shared_ptr<RelayAxis> axis) { Register(axes_, std::move(axis), kAxisPrefix); }

void InputBackend::RegisterButton(std::shared_ptr<RelayButton> button) {
  Register(buttons_, std::move(button), kButtonPrefix);
}

std::shared_ptr<RelayAxis> InputBackend::FindAxis(const std::string& name) const { return Find(axes_, name); }

std::shared_ptr<RelayButton> InputBackend::FindButton(const std::string& name) const {
  return Find(buttons_, name);
}

}  // namespace game
