#pragma once
// Sorting layers of 2D and transparent renderers: a list of named layers, each with an id
// that stays the same when the list is reordered. "Default" (id 0) always exists. Every
// new world starts with "Default" alone; the project or a test adds the others.
#include <string>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  struct Entry {
    int id = 0;
    std::string name;
  };

  // Appends a layer (drawn after the existing ones) and returns its id; an existing name
  // returns its id unchanged.
  static int Add(const std::string& name);
  // The layers in drawing order.
  static const std::vector<Entry>& layers();
  // "" for an id no layer has.
  static std::string IDToName(int id);
  // 0 for a name no layer has.
  static int NameToID(const std::string& name);
  static bool IsValid(int id);
  // Position in drawing order; 0 for an unknown id.
  static int GetLayerValueFromID(int id);
  static void Reset();
};

}  // namespace engine
