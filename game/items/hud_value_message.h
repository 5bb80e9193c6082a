#pragma once
// The knock-out message: prefix + the mode's knock-out time + suffix, in the chosen
// language. It stays clear for 2 s, opaque until 6 s, then fades out and hides.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class HudValueMessage : public engine::MonoBehaviour {
  ENGINE_OBJECT(HudValueMessage, engine::MonoBehaviour)

 public:
  static constexpr const char* kPrefix = "The killer is down for ";
  static constexpr const char* kSuffix = " seconds";
  static constexpr const char* kAlternatePrefix = "El asesino queda fuera ";
  static constexpr const char* kAlternateSuffix = " segundos";
  static constexpr float kClearSeconds = 2.0f;
  static constexpr float kOpaqueSeconds = 4.0f;
  static constexpr float kFadeRate = 3.0f;
  static constexpr float kHiddenAlpha = 0.1f;

  engine::Ref<KillerAI> killer;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::GameObject> spare;

  void Start() override;

  void Show();
  // The text Show sets.
  std::string Message() const;

  static void Declare(engine::Declaration<HudValueMessage>& d);

 private:
  engine::IEnumerator ShowRoutine();
};

}  // namespace game
