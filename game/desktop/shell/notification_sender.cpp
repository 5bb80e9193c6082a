/*
 * Builds notification popups by copying the area's prefabs, filling their named children with this
 * sender's texts and icons, and attaching click handlers. Start finds the area and its audio
 * source, so it must run before Show or ShowWithButtons unless scene data already sets them. Both
 * calls place their popups first and play one sound at the end. The area's working fields are
 * overwritten by each new popup, so they describe only the latest. An answer button closes its
 * popup by playing the close state, after which NotificationPopup does the removal.
 */
#include "game/desktop/shell/notification_sender.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/desktop/shell/notification_area.h"

using namespace engine;

namespace game {

namespace {

// A prefab part by its fixed child name; a missing part fails the call as a null
// reference would.
Ref<GameObject> Part(const Ref<GameObject>& root, const char* name) {
  Ref<Transform> t = root->transform()->Find(name);
  if (!t) throw NullReferenceException("The notification prefab '" + root->name() + "' has no child '" + name + "'.");
  return t->gameObject();
}

// Throws for a missing child and for a missing component, so callers never get null.
template <class T>
Ref<T> PartComponent(const Ref<GameObject>& root, const char* name) {
  Ref<T> c = Part(root, name)->GetComponent<T>();
  if (!c)
    throw NullReferenceException("The part '" + std::string(name) + "' of '" + root->name() + "' has no " +
                                 T::StaticType().name + ".");
  return c;
}

}  // namespace

void NotificationSender::NotificationButton::Declare(Declaration<NotificationButton>& d) {
  d.Field("label", &NotificationButton::label)
      .Field("icon", &NotificationButton::icon)
      .Field("closesPopup", &NotificationButton::closesPopup)
      .Field("onClick", &NotificationButton::onClick);
}

void NotificationSender::Declare(Declaration<NotificationSender>& d) {
  d.Field("area", &NotificationSender::area)
      .Field("icon", &NotificationSender::icon)
      .Field("title", &NotificationSender::title)
      .Field("buttonPopupText", &NotificationSender::buttonPopupText)
      .Field("body", &NotificationSender::body)
      .Field("buttons", &NotificationSender::buttons)
      .Field("showButtonIcons", &NotificationSender::showButtonIcons)
      .Field("alsoShowPlainPopup", &NotificationSender::alsoShowPlainPopup)
      .Field("onceOnly", &NotificationSender::onceOnly)
      .Field("playSound", &NotificationSender::playSound)
      .Field("sound", &NotificationSender::sound)
      .Field("iconColor", &NotificationSender::iconColor)
      .Field("popupStyle", &NotificationSender::popupStyle)
      .Field("currentLabel", &NotificationSender::currentLabel)
      .Field("currentLabelText", &NotificationSender::currentLabelText)
      .Field("audioSource", &NotificationSender::audioSource)
      .Method("Show", &NotificationSender::Show)
      .Method("ShowWithButtons", &NotificationSender::ShowWithButtons)
      .Method("AddDefaultButton", &NotificationSender::AddDefaultButton);
}

ENGINE_REGISTER(NotificationSender)

std::string NotificationSender::OnceOnlyKey() const { return gameObject()->name() + kOnceOnlySuffix; }

void NotificationSender::Start() {
  // The mark is keyed by object name: a sender called Mail reads Mail_notified, and two senders of
  // one name share it.
  if (onceOnly && PlayerPrefs::GetInt(OnceOnlyKey()) == 1) Destroy(gameObject());
  // Senders of apps built apart from the desktop find its corner themselves.
  if (!area) area = FindObjectOfType<NotificationArea>();
  // The source sits on the area's object, so senders of one area share it. area must have been
  // found by now.
  if (playSound) audioSource = area->GetComponent<AudioSource>();
}

void NotificationSender::PlacePlainPopup() {
  NotificationArea& a = *area;
  Ref<GameObject> popup = Instantiate(a.popupPrefab, Vector3::zero(), Quaternion::identity());
  // Set while the copy is still active at the scene root: under a hidden desktop the
  // animator would refuse it.
  popup->GetComponent<Animator>()->SetFloat(NotificationArea::kAnimatorParameter, a.animatorValue);
  popup->transform()->SetParent(a.popupParent, false);
  a.popupIcon = PartComponent<Image>(popup, NotificationArea::kIconChild);
  a.popupIcon->set_sprite(icon);
  a.popupIcon->set_color(iconColor);
  a.popupTitle = PartComponent<Text>(popup, NotificationArea::kTitleChild);
  a.popupTitle->set_text(title);
  a.popupBody = PartComponent<Text>(popup, NotificationArea::kBodyChild);
  a.popupBody->set_text(body);
}

void NotificationSender::PlaySound() {
  if (!playSound || !audioSource) return;
  // On a shared source this replaces the clip of an earlier notification.
  audioSource->set_clip(sound);
  audioSource->Play();
}

// Unlike ShowWithButtons, this ignores the button list and leaves the once-only mark unset.
void NotificationSender::Show() {
  PlacePlainPopup();
  PlaySound();
}

void NotificationSender::ShowWithButtons() {
  if (alsoShowPlainPopup) PlacePlainPopup();
  // Any other style value skips the button popup, yet the sound and the once-only mark below still
  // follow.
  if (popupStyle == NotificationPopupStyle::WithButtons) {
    NotificationArea& a = *area;
    Ref<GameObject> popup = Instantiate(a.buttonPopupPrefab, Vector3::zero(), Quaternion::identity());
    popup->transform()->SetParent(a.buttonPopupParent, true);
    a.buttonPopupIcon = PartComponent<Image>(popup, NotificationArea::kIconChild);
    a.buttonPopupIcon->set_sprite(icon);
    a.buttonPopupTitle = PartComponent<Text>(popup, NotificationArea::kTitleChild);
    a.buttonPopupTitle->set_text(title);
    a.buttonPopupLabel = PartComponent<Text>(popup, NotificationArea::kTextChild);
    a.buttonPopupLabel->set_text(buttonPopupText);

    for (const NotificationButton& record : buttons) {
      Ref<GameObject> button = Instantiate(a.buttonPrefab);
      // Looked up inside the loop, so a popup without buttons doesn't need this child.
      a.buttonRow = Part(popup, NotificationArea::kButtonRowChild)->transform();
      button->transform()->SetParent(a.buttonRow, false);
      currentLabel = record.label;
      // Both looks of the button get the same text and, below, the same icon, so switching between
      // them changes neither.
      for (const char* labelName : NotificationArea::kButtonLabelChildren) {
        currentLabelText = PartComponent<Text>(button, labelName);
        currentLabelText->set_text(currentLabel);
      }
      for (const char* iconName : NotificationArea::kButtonIconChildren) {
        Ref<GameObject> iconObject = Part(button, iconName);
        if (showButtonIcons) {
          PartComponent<Image>(button, iconName)->set_sprite(record.icon);
          // Off and on again, so the icon ends shown whatever the prefab left.
          iconObject->SetActive(false);
          iconObject->SetActive(true);
        } else {
          iconObject->SetActive(false);
        }
      }
      Ref<Button> engineButton = button->GetComponent<Button>();
      if (!engineButton) throw NullReferenceException("The notification button prefab has no Button.");
      // The popup outlives nothing of the sender; the click keeps its own copy.
      auto onClick = std::make_shared<UnityEvent<>>(record.onClick);
      engineButton->onClick().AddListener(std::function<void()>([onClick] { onClick->Invoke(); }));
      if (record.closesPopup) {
        // Keeps a reference to the popup for the listener, since the local one ends with this
        // call. NotificationPopup notices the close state and destroys the object.
        Ref<GameObject> popupRef = popup;
        engineButton->onClick().AddListener(std::function<void()>([popupRef] {
          popupRef->GetComponent<Animator>()->Play(NotificationArea::kPopupCloseState);
        }));
      }
    }
  }
  PlaySound();
  // Written last, so an exception from an incomplete prefab leaves the notification unmarked and
  // Start keeps the sender next time.
  if (onceOnly) PlayerPrefs::SetInt(OnceOnlyKey(), 1);
}

// Adds to the stored list only; popups already on screen keep their buttons, and the next
// ShowWithButtons shows the new one last.
void NotificationSender::AddButton(const std::string& label, const Ref<Sprite>& buttonIcon,
                                   const UnityEvent<>& onClick, bool closesPopup) {
  NotificationButton b;
  b.label = label;
  b.icon = buttonIcon;
  b.closesPopup = closesPopup;
  // The new record's click event forwards to the given one.
  auto forwarded = std::make_shared<UnityEvent<>>(onClick);
  // The shared pointer lets copies of this listener reach one forwarded event.
  b.onClick.AddListener(std::function<void()>([forwarded] { forwarded->Invoke(); }));
  buttons.push_back(std::move(b));
}

// The new record has no click listener and leaves the popup open when pressed, until its fields
// are changed.
void NotificationSender::AddDefaultButton() {
  NotificationButton b;
  b.label = kNewButtonLabel;
  buttons.push_back(std::move(b));
}

}  // namespace game
