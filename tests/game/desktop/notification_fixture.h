/*
 * Assembles a working notification area without loading a scene and hands out senders wired to it.
 * The constructor makes two live parents for popups, then the prefabs, whose child names come from
 * the constants the area declares. Showing a notification puts a copy under one of the parents,
 * and Popups and ButtonPopups list those copies in sibling order for a test to inspect.
 */
#pragma once
// A notification corner built in code, with the three popup prefabs as templates under
// an inactive holder (copies come out active). Usable by any test that needs a working
// NotificationSender.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/notification_area.h"
#include "game/desktop/shell/notification_sender.h"
#include "game/desktop/kit/ui_state_names.h"

namespace notificationtest {

using namespace engine;
using namespace game;

// A null parent leaves the object without one. In this namespace the plain name Rect means this
// function, so the engine's rectangle type has to be written engine::Rect.
inline Ref<RectTransform> Rect(const std::string& name, const Ref<Transform>& parent) {
  Ref<GameObject> go = GameObject::Create(name);
  Ref<RectTransform> rt = go->AddComponent<RectTransform>();
  if (parent) rt->SetParent(parent, false);
  return rt;
}

// State and parameter names come from the shell's own constants, so they stay in step with what
// the popups play and set.
inline Ref<AnimatorController> PopupController() {
  Ref<AnimatorController> c = AnimatorController::Create();
  c->AddState(UiStateNames::kActive, 0.5f);
  c->AddState(UiStateNames::kIdle, 0.5f);
  c->AddState(NotificationArea::kPopupCloseState, 0.5f);
  c->AddParameter(NotificationArea::kAnimatorParameter, AnimatorControllerParameterType::Float);
  return c;
}

// Each call makes a new controller, so the two popup prefabs do not share one.
inline void AddPopupAnimator(GameObject& go) {
  Ref<Animator> a = go.AddComponent<Animator>();
  a->set_runtimeAnimatorController(PopupController());
}

struct NotificationCorner {
  Ref<NotificationArea> area;
  // Null when the corner was built without audio.
  Ref<AudioSource> audio;
  Ref<GameObject> templates;

  // `parent` is the canvas (or any transform) the corner goes under.
  explicit NotificationCorner(const Ref<Transform>& parent, bool withAudio = true) {
    Ref<RectTransform> root = Rect("Notifications", parent);
    GameObject& go = *root->gameObject();
    if (withAudio) {
      audio = go.AddComponent<AudioSource>();
      audio->set_playOnAwake(false);
    }
    area = go.AddComponent<NotificationArea>();
    area->popupParent = Rect("Popups", root)->transform();
    area->buttonPopupParent = Rect("ButtonPopups", root)->transform();

    templates = Rect("Templates", root)->gameObject();
    // Switched off before any template is added, so that no animator among them starts running.
    templates->SetActive(false);
    Ref<Transform> t = templates->transform();

    Ref<RectTransform> popup = Rect("Popup", t);
    AddPopupAnimator(*popup->gameObject());
    Rect(NotificationArea::kIconChild, popup)->gameObject()->AddComponent<Image>();
    Rect(NotificationArea::kTitleChild, popup)->gameObject()->AddComponent<Text>();
    Rect(NotificationArea::kBodyChild, popup)->gameObject()->AddComponent<Text>();
    area->popupPrefab = popup->gameObject();

    // Unlike the plain popup, this one names its text child differently and has an empty row,
    // which receives one copy of the answer button per record.
    Ref<RectTransform> buttonPopup = Rect("ButtonPopup", t);
    AddPopupAnimator(*buttonPopup->gameObject());
    Rect(NotificationArea::kIconChild, buttonPopup)->gameObject()->AddComponent<Image>();
    Rect(NotificationArea::kTitleChild, buttonPopup)->gameObject()->AddComponent<Text>();
    Rect(NotificationArea::kTextChild, buttonPopup)->gameObject()->AddComponent<Text>();
    Rect(NotificationArea::kButtonRowChild, buttonPopup);
    area->buttonPopupPrefab = buttonPopup->gameObject();

    Ref<RectTransform> button = Rect("AnswerButton", t);
    button->gameObject()->AddComponent<Image>();
    button->gameObject()->AddComponent<Button>();
    // Every name in the area's two lists needs a child here: each label gets the answer's text,
    // and the icons are shown or hidden together.
    for (const char* n : NotificationArea::kButtonLabelChildren) Rect(n, button)->gameObject()->AddComponent<Text>();
    for (const char* n : NotificationArea::kButtonIconChildren) Rect(n, button)->gameObject()->AddComponent<Image>();
    area->buttonPrefab = button->gameObject();
  }

  // A sender for this corner, woken after `configure` ran.
  template <class Fn>
  Ref<NotificationSender> AddSender(const std::string& name, Fn&& configure) {
    Ref<GameObject> go = GameObject::Create(name);
    go->SetActive(false);
    Ref<NotificationSender> s = go->AddComponent<NotificationSender>();
    // Set before `configure` runs, which may therefore replace it.
    s->area = area;
    configure(*s);
    // Fields that count at the start, such as onceOnly, are set by now. Activation is not the
    // whole start, so tests also step the world once before using the sender.
    go->SetActive(true);
    return s;
  }

  std::vector<Ref<GameObject>> Popups() const { return Children(area->popupParent); }
  std::vector<Ref<GameObject>> ButtonPopups() const { return Children(area->buttonPopupParent); }
  // A snapshot: it does not follow later changes, and an entry tests false once its popup is
  // destroyed.
  static std::vector<Ref<GameObject>> Children(const Ref<Transform>& t) {
    std::vector<Ref<GameObject>> out;
    for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject());
    return out;
  }
  // The child and its Text must exist; neither is checked.
  static std::string TextOf(const Ref<GameObject>& root, const std::string& path) {
    return root->transform()->Find(path)->gameObject()->GetComponent<Text>()->text();
  }
};

}  // namespace notificationtest
