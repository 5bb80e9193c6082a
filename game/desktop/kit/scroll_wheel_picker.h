#pragma once
// A small value selector: text entries of which one is current, shown in a label, stepped
// with next and previous buttons and an animation, with optional indicator dots, an
// optional saved index, and events when an entry becomes current by a step.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

using WheelPickerEvent = engine::UnityEvent<int>;

struct WheelPickerEntry {
  static constexpr const char* kDefaultText = "Item";

  std::string text = kDefaultText;
  engine::UnityEvent<> onSelected;

  static void Declare(engine::Declaration<WheelPickerEntry>& d);
};

class ScrollWheelPicker : public engine::MonoBehaviour {
  ENGINE_OBJECT(ScrollWheelPicker, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultKey = "WheelPicker";
  static constexpr const char* kIndexSuffix = "Index";
  static constexpr const char* kActiveDot = "Active";
  static constexpr const char* kInactiveDot = "Inactive";
  static constexpr const char* kNextState = "Next";
  static constexpr const char* kPreviousState = "Previous";

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::Text> previousText;
  engine::Ref<engine::Transform> dotsParent;
  engine::Ref<engine::GameObject> dotPrefab;
  std::string lastAddedText;
  bool saveIndex = false;
  std::string keyName = kDefaultKey;
  bool showDots = true;
  bool invokeOnStart = false;
  bool reverseAnimation = false;
  bool wrapAround = false;
  int startIndex = 0;
  int currentIndex = 0;
  std::vector<WheelPickerEntry> entries;
  WheelPickerEvent onChanged;

  void Start() override;
  void Initialize();
  void Next();
  void Previous();
  // By value: the by-name call layer cannot pass a reference.
  void AddEntry(std::string text);
  void AddEmptyEntry();
  void RemoveEntry(std::string text);
  // Shows entry `currentIndex` (clamped into the entries, and reported, when outside).
  void ShowCurrent();
  void BuildDots();
  std::string SavedKey() const { return keyName + kIndexSuffix; }

  static void Declare(engine::Declaration<ScrollWheelPicker>& d);

 private:
  void Step(int direction);
  void UpdateDots();
  // `index` moved into the entries; reports `what` with the bad value when it had to.
  int Clamped(int index, const char* what) const;
};

}  // namespace game
