#include "engine/render/sorting_layer.h"

#include "engine/core/world.h"

namespace engine {

namespace {

struct State {
  std::vector<SortingLayer::Entry> layers{{0, "Default"}};
  // Ids are handed out apart from positions, as the engine's are, so code that keeps an
  // id never mistakes it for an index.
  int nextId = 0x1000;
};

State& S() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { SortingLayer::Reset(); }), true);

}  // namespace

int SortingLayer::Add(const std::string& name) {
  for (auto& e : S().layers)
    if (e.name == name) return e.id;
  const int id = S().nextId++;
  S().layers.push_back({id, name});
  return id;
}

const std::vector<SortingLayer::Entry>& SortingLayer::layers() { return S().layers; }

std::string SortingLayer::IDToName(int id) {
  for (auto& e : S().layers)
    if (e.id == id) return e.name;
  return {};
}

int SortingLayer::NameToID(const std::string& name) {
  for (auto& e : S().layers)
    if (e.name == name) return e.id;
  return 0;
}

bool SortingLayer::IsValid(int id) {
  for (auto& e : S().layers)
    if (e.id == id) return true;
  return false;
}

int SortingLayer::GetLayerValueFromID(int id) {
  const auto& l = S().layers;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].id == id) return static_cast<int>(i);
  return 0;
}

void SortingLayer::Reset() { S() = State{}; }

}  // namespace engine
