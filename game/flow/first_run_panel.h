#pragma once
// The panel shown on the very first start only, and the label with the version text.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FirstRunPanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(FirstRunPanel, engine::MonoBehaviour)

 public:
  static constexpr const char* kFirstRunKey = "firstRunDone";

  // Hides itself once the key is saved; otherwise sets it, unsaved, and stays.
  void Start() override;
  void Close();
  void OpenLink();

  static void Declare(engine::Declaration<FirstRunPanel>& d);
};

class VersionLabel : public engine::MonoBehaviour {
  ENGINE_OBJECT(VersionLabel, engine::MonoBehaviour)

 public:
  // Into the text component of its own object.
  void Start() override;
};

}  // namespace game
