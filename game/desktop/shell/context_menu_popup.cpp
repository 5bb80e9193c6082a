/*
 * Places and animates the popup menu, and builds the submenu that belongs to one of its rows.
 * FollowPointer positions the popup and records which edges it is near, while Show and Hide only
 * play animations and set the open flag, so placing and opening are separate calls. A
 * DesktopContextMenu rebuilds its rows from its trigger's entry whenever the pointer enters,
 * borrowing the row prefabs, the open mode and the recorded flips from the popup. Choosing one of
 * its button rows closes the whole popup.
 */
#include "game/desktop/shell/context_menu_popup.h"

#include <any>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/context_menu_trigger.h"
#include "game/desktop/kit/material_fader.h"
#include "game/desktop/shell/taskbar_button.h"

using namespace engine;

namespace game {

// Hide is registered under two names, "Hide" and "Close", so calls by either name reach the same
// method.
void ContextMenuPopup::Declare(Declaration<ContextMenuPopup>& d) {
  d.Field("canvas", &ContextMenuPopup::canvas)
      .Field("worldCamera", &ContextMenuPopup::worldCamera)
      .Field("menuPanel", &ContextMenuPopup::menuPanel)
      .Field("animator", &ContextMenuPopup::animator)
      .Field("buttonRowPrefab", &ContextMenuPopup::buttonRowPrefab)
      .Field("dividerRowPrefab", &ContextMenuPopup::dividerRowPrefab)
      .Field("submenuRowPrefab", &ContextMenuPopup::submenuRowPrefab)
      .Field("useMaterialFade", &ContextMenuPopup::useMaterialFade)
      .Field("flipSubmenus", &ContextMenuPopup::flipSubmenus)
      .Field("submenuOpenMode", &ContextMenuPopup::submenuOpenMode)
      .Field("cameraSource", &ContextMenuPopup::cameraSource)
      .Field("offsetTop", &ContextMenuPopup::offsetTop)
      .Field("offsetBottom", &ContextMenuPopup::offsetBottom)
      .Field("offsetLeft", &ContextMenuPopup::offsetLeft)
      .Field("offsetRight", &ContextMenuPopup::offsetRight)
      .Field("anchoredPosition", &ContextMenuPopup::anchoredPosition)
      .Field("pointerPosition", &ContextMenuPopup::pointerPosition)
      .Field("panelOffset", &ContextMenuPopup::panelOffset)
      .Field("velocity", &ContextMenuPopup::velocity)
      .Field("rect", &ContextMenuPopup::rect)
      .Field("panelRect", &ContextMenuPopup::panelRect)
      .Field("fader", &ContextMenuPopup::fader)
      .Field("isOpen", &ContextMenuPopup::isOpen)
      .Field("pivotLeft", &ContextMenuPopup::pivotLeft)
      .Field("pivotRight", &ContextMenuPopup::pivotRight)
      .Field("pivotBottom", &ContextMenuPopup::pivotBottom)
      .Field("pivotTop", &ContextMenuPopup::pivotTop)
      .Method("FollowPointer", &ContextMenuPopup::FollowPointer)
      .Method("Show", &ContextMenuPopup::Show)
      .Method("Hide", &ContextMenuPopup::Hide)
      .Method("Close", &ContextMenuPopup::Hide)
      .Method("HideWithFade", &ContextMenuPopup::HideWithFade);
}

ENGINE_REGISTER(ContextMenuPopup)

void ContextMenuPopup::Start() {
  if (!canvas) canvas = GetComponentInParent<Canvas>();
  // The animator has to be settled before the lines below, because the fader and the rect that
  // FollowPointer moves are both taken from its object.
  if (!animator) animator = GetComponent<Animator>();
  if (cameraSource == 0) worldCamera = Camera::main();
  if (useMaterialFade) fader = animator->GetComponent<MaterialFader>();
  rect = animator->GetComponent<RectTransform>();
  panelRect = menuPanel->GetComponent<RectTransform>();
  panelOffset = Vector3(static_cast<float>(offsetTop), static_cast<float>(offsetLeft), 0.0f);
}

// Sets the pivot so that the panel extends away from the near edge. For example, x = -120 and y =
// 80 set pivotLeft and pivotTop and give the pivot (0, 1), from which the panel extends right and
// down. Between the limits both flags of an axis are false, and its pivot and offset keep their
// last values.
void ContextMenuPopup::ApplyPivotFlips() {
  const float x = anchoredPosition.x, y = anchoredPosition.y;
  Vector2 pivot = panelRect->pivot();
  if ((pivotLeft = x <= -kFlipX)) {
    panelOffset = Vector3(static_cast<float>(offsetLeft), panelOffset.y, 0.0f);
    pivot.x = 0.0f;
  }
  if ((pivotRight = x >= kFlipX)) {
    panelOffset = Vector3(static_cast<float>(offsetRight), panelOffset.y, 0.0f);
    pivot.x = 1.0f;
  }
  if ((pivotBottom = y <= -kFlipY)) {
    panelOffset = Vector3(panelOffset.x, static_cast<float>(offsetBottom), 0.0f);
    pivot.y = 0.0f;
  }
  if ((pivotTop = y >= kFlipY)) {
    panelOffset = Vector3(panelOffset.x, static_cast<float>(offsetTop), 0.0f);
    pivot.y = 1.0f;
  }
  panelRect->set_pivot(pivot);
}

// An axis without a recorded flip keeps the target's own pivot.
void ContextMenuPopup::ApplyFlips(RectTransform& target) const {
  Vector2 pivot = target.pivot();
  if (pivotLeft) pivot.x = 0.0f;
  if (pivotRight) pivot.x = 1.0f;
  if (pivotBottom) pivot.y = 0.0f;
  if (pivotTop) pivot.y = 1.0f;
  target.set_pivot(pivot);
}

// Needs Start to have run, since that is where rect and panelRect are filled.
void ContextMenuPopup::FollowPointer() {
  pointerPosition = Input::mousePosition();
  anchoredPosition = rect->anchoredPosition();
  ApplyPivotFlips();
  const RenderMode mode = canvas->renderMode();
  if (mode == RenderMode::ScreenSpaceCamera || mode == RenderMode::WorldSpace) {
    const float z = rect->position().z;
    // On these canvases the pointer's pixels have to be turned into a world position by the
    // camera. The panel's offset is then applied in its parent's local space.
    rect->set_position(worldCamera->ScreenToWorldPoint(Vector3(pointerPosition.x, pointerPosition.y, z)));
    // A damping step with no smoothing time arrives at once.
    menuPanel->transform()->set_localPosition(panelOffset);
    velocity = Vector3::zero();
  } else if (mode == RenderMode::ScreenSpaceOverlay) {
    // An overlay canvas is laid out in screen pixels, so the pointer's position is used directly:
    // a pointer at (400, 300) with an offset of (10, -5) puts the panel at (410, 295).
    rect->set_position(pointerPosition);
    menuPanel->transform()->set_position(
        Vector3(pointerPosition.x + panelOffset.x, pointerPosition.y + panelOffset.y, 0.0f));
  }
}

// The flag changes at once, while the animation is still playing; Hide does the same.
void ContextMenuPopup::Show() {
  animator->Play(TaskbarButton::States::MenuShow);
  isOpen = true;
}

void ContextMenuPopup::Hide() {
  animator->Play(TaskbarButton::States::MenuHide);
  isOpen = false;
}

void ContextMenuPopup::HideWithFade() {
  if (useMaterialFade && fader) fader->FadeOut();
  Hide();
}

// ---- DesktopContextMenu

void DesktopContextMenu::Declare(Declaration<DesktopContextMenu>& d) {
  d.Field("popup", &DesktopContextMenu::popup)
      .Field("trigger", &DesktopContextMenu::trigger)
      .Field("animator", &DesktopContextMenu::animator)
      .Field("content", &DesktopContextMenu::content)
      .Field("entryIndex", &DesktopContextMenu::entryIndex)
      .Field("currentPrefab", &DesktopContextMenu::currentPrefab)
      .Field("iconImage", &DesktopContextMenu::iconImage)
      .Field("labelText", &DesktopContextMenu::labelText)
      .Field("iconSprite", &DesktopContextMenu::iconSprite)
      .Field("labelString", &DesktopContextMenu::labelString)
      .Field("panelRect", &DesktopContextMenu::panelRect)
      .Method("ClosePopup", &DesktopContextMenu::ClosePopup)
      .Routine(kLayoutRefresh, &DesktopContextMenu::RefreshLayout);
}

ENGINE_REGISTER(DesktopContextMenu)

void DesktopContextMenu::Start() {
  // A row without a list only logs this; OnPointerEnter checks content again and builds nothing
  // for it.
  if (!content) {
    Debug::Log("This submenu row has no row list to fill", this);
    return;
  }
  panelRect = content->parent()->GetComponent<RectTransform>();
}

// The caller must have checked content, popup and trigger, as they are used here without a test.
void DesktopContextMenu::Build() {
  // The pointer can enter the same row many times, and without this each visit would add the rows
  // again.
  DestroyRows(content);
  const ContextMenuEntry& entry = At(trigger->entries, entryIndex);
  // The click callbacks capture this Ref and test it before use, because a row's callback is run
  // later, outside this call.
  Ref<DesktopContextMenu> self(this);
  for (const ContextMenuSubEntry& sub : entry.subEntries) {
    currentPrefab = context_menu::PrefabFor(*popup, sub.kind);
    // A kind without a prefab is reported and skipped, and the remaining sub-entries are still
    // built.
    if (!currentPrefab) {
      Debug::LogError("The context menu has no row for the kind of sub-entry '" + sub.label + "'", this);
      continue;
    }
    Ref<GameObject> row = AddRow(currentPrefab, content);
    // Other kinds are finished once their prefab is added. The label and icon members set below
    // therefore end up describing the last button row.
    if (sub.kind != ContextMenuEntryKind::Button) continue;
    labelString = sub.label;
    iconSprite = sub.icon;
    labelText = context_menu::RowLabel(row);
    iconImage = context_menu::RowIcon(row);
    context_menu::FillButtonRow(row, labelText, iconImage, labelString, iconSprite, sub.onSelect, [self] {
      if (self) self->ClosePopup();
    });
    // The routine is found by the name registered in Declare, and the delay travels to it as its
    // argument.
    StartCoroutine(kLayoutRefresh, std::any(ContextMenuTrigger::kLayoutRefreshDelay));
  }
  // Reusing the popup's recorded flips makes the submenu extend to the same side as the menu it
  // belongs to.
  if (popup->flipSubmenus && panelRect) popup->ApplyFlips(*panelRect);
  if (popup->submenuOpenMode == 1) animator->Play(TaskbarButton::States::MenuShow);
}

void DesktopContextMenu::OnPointerEnter(PointerEventData&) {
  if (!content || !popup || !trigger) return;
  Build();
}

// The test is for any mode but 0, so in mode 1 a click plays the animation as well as entering the
// row.
void DesktopContextMenu::OnPointerClick(PointerEventData&) {
  if (popup && popup->submenuOpenMode != 0) animator->Play(TaskbarButton::States::MenuShow);
}

void DesktopContextMenu::OnPointerExit(PointerEventData&) {
  // A submenu already in its closed state is left alone; otherwise just passing over a row would
  // play the hide animation.
  if (!InAnimatorState(*animator, TaskbarButton::States::MenuClosed)) animator->Play(TaskbarButton::States::MenuHide);
}

// Acts on the popup, not on this submenu, and repeats the two steps of ContextMenuPopup::Hide, so
// a change to one has to be made in both.
void DesktopContextMenu::ClosePopup() {
  popup->animator->Play(TaskbarButton::States::MenuHide);
  popup->isOpen = false;
}

IEnumerator DesktopContextMenu::RefreshLayout(float delay) { return context_menu::RefreshLayoutLater(content, delay); }

}  // namespace game
