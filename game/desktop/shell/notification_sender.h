#pragma once
// One kind of desktop notification, configured in scene data. Callers set `title` and
// `body` and call Show (a plain popup) or ShowWithButtons (a popup with answer buttons).
// Popups are made from the prefabs of a NotificationArea; the sender keeps no handle on
// them afterwards.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"
#include "engine/math/color.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace game {

class NotificationArea;

enum class NotificationPopupStyle { WithButtons = 0 };

class NotificationSender : public engine::MonoBehaviour {
  ENGINE_OBJECT(NotificationSender, engine::MonoBehaviour)

 public:
  // Saved preference: the sender's object name followed by this, 1 once shown.
  static constexpr const char* kOnceOnlySuffix = "_notified";
  static constexpr const char* kDefaultButtonLabel = "Button";
  static constexpr const char* kNewButtonLabel = "New Button";

  struct NotificationButton {
    std::string label = kDefaultButtonLabel;
    engine::Ref<engine::Sprite> icon;
    bool closesPopup = false;
    engine::UnityEvent<> onClick;

    static void Declare(engine::Declaration<NotificationButton>& d);
  };

  // The first area found when left empty.
  engine::Ref<NotificationArea> area;
  engine::Ref<engine::Sprite> icon;
  std::string title;
  std::string buttonPopupText;
  std::string body;
  std::vector<NotificationButton> buttons;
  bool showButtonIcons = false;
  bool alsoShowPlainPopup = false;
  bool onceOnly = false;
  bool playSound = true;
  engine::Ref<engine::AudioClip> sound;
  // Four components of 255, not 1: the image clamps them to white.
  engine::Color iconColor{255.0f, 255.0f, 255.0f, 255.0f};
  NotificationPopupStyle popupStyle = NotificationPopupStyle::WithButtons;
  std::string currentLabel;
  engine::Ref<engine::Text> currentLabelText;
  engine::Ref<engine::AudioSource> audioSource;

  void Start() override;
  void Show();
  void ShowWithButtons();
  void AddButton(const std::string& label, const engine::Ref<engine::Sprite>& buttonIcon,
                 const engine::UnityEvent<>& onClick, bool closesPopup);
  void AddDefaultButton();

  // The once-only mark's key for this sender.
  std::string OnceOnlyKey() const;

  static void Declare(engine::Declaration<NotificationSender>& d);

 private:
  void PlacePlainPopup();
  void PlaySound();
};

using NotificationButton = NotificationSender::NotificationButton;

}  // namespace game
