#pragma once
// The menu's name entry: a typed name is accepted when it equals one of `entries`,
// ignoring letter case; the entry as listed becomes the chosen name.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class NameEntryList : public engine::MonoBehaviour {
  ENGINE_OBJECT(NameEntryList, engine::MonoBehaviour)

 public:
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Graphic> frameGraphic;
  engine::Ref<engine::Text> resultLabel;
  std::vector<std::string> entries;
  engine::Ref<engine::Graphic> markGraphic;
  engine::Color acceptedColour{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color rejectedColour{1.0f, 0.9f, 0.9f, 1.0f};
  std::string chosenEntry;

  static inline engine::Ref<NameEntryList> instance;

  void Awake() override;
  void Start() override;
  void Check();
  void Clear();
  void ClearInput();
  void ResetMark();
  // Index in `entries` of the typed text, compared as Check compares, or -1.
  int IndexOfInput() const;

  static void Declare(engine::Declaration<NameEntryList>& d);
};

// Ordinal comparison ignoring case, as the runtime's OrdinalIgnoreCase: each character's
// simple (one-to-one) Unicode upper-case mapping is compared, so "ß" does not match "SS".
// Malformed UTF-8 matches only the same bytes.
bool EqualsOrdinalIgnoreCase(const std::string& a, const std::string& b);

}  // namespace game
