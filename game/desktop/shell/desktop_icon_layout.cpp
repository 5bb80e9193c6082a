/*
 * Lets an icon be dragged and keeps its order or its place in PlayerPrefs. The area's `layoutOff`
 * decides the mode at each event: arranged icons change sibling index, free ones change anchored
 * position. In arranged mode the icons cooperate through the area's linked object, which the
 * dragged icon sets and the icons it passes over read. Start must have found the area before the
 * drag handlers run.
 */
#include "game/desktop/shell/desktop_icon_layout.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/kit/rect_drag.h"

using namespace engine;

namespace game {

void DesktopIconLayout::Declare(Declaration<DesktopIconLayout>& d) {
  d.Field("area", &DesktopIconLayout::area)
      .Field("rectOverride", &DesktopIconLayout::rectOverride)
      .Field("savePosition", &DesktopIconLayout::savePosition)
      .Field("keyId", &DesktopIconLayout::keyId)
      .Field("pointerStart", &DesktopIconLayout::pointerStart)
      .Field("startPosition", &DesktopIconLayout::startPosition)
      .Method("ClampToArea", &DesktopIconLayout::ClampToArea)
      .Method("RestorePosition", &DesktopIconLayout::RestorePosition)
      .Method("SavePosition", &DesktopIconLayout::SavePosition)
      .Method("DeleteSaved", &DesktopIconLayout::DeleteSaved);
}

ENGINE_REGISTER(DesktopIconLayout)

std::string DesktopIconLayout::Key(const char* which) const { return gameObject()->name() + keyId + which; }

// An override moves in place of the icon's own rect, while the sibling order is still that of the
// icon itself.
RectTransform& DesktopIconLayout::Rect() const {
  if (rectOverride) return *rectOverride;
  return *Ref<RectTransform>(AsRect(transform().get()));
}

RectTransform& DesktopIconLayout::AreaRect() const {
  return *Ref<RectTransform>(AsRect(transform()->parentPtr()));
}

bool DesktopIconLayout::Arranged() const { return area->layoutOff == 0; }

void DesktopIconLayout::Start() {
  if (!area) {
    // An enabler added here starts with `layoutOff` at 1, so its icons are placed freely.
    if (!GetComponentInParent<DelayedEnabler>(true))
      if (Transform* parent = transform()->parentPtr()) parent->gameObject()->AddComponent<DelayedEnabler>();
    area = GetComponentInParent<DelayedEnabler>(true);
  }
  if (savePosition) {
    if (Arranged()) {
      if (PlayerPrefs::HasKey(Key(kOrderKey))) {
        transform()->SetSiblingIndex(PlayerPrefs::GetInt(Key(kOrderKey)));
        // The layout group places an arranged icon, so no stored position is applied.
        return;
      }
    } else if (!PlayerPrefs::HasKey(Key(kXKey))) {
      // The place from the scene is stored before the group is switched on below and can move the
      // icon.
      SavePosition();
    }
  }
  if (LayoutGroup* group = area->Group()) group->set_enabled(true);
  if (savePosition) RestorePosition();
}

void DesktopIconLayout::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button() == PointerEventData::InputButton::Right) return;
  if (Arranged()) {
    area->set_linkedObject(gameObject());
    return;
  }
  // The last sibling draws on top, so the icon is not hidden behind others while it moves.
  transform()->SetAsLastSibling();
  RectDrag::Begin(Rect(), AreaRect(), eventData, startPosition, pointerStart);
}

// The right button never began a drag, so its moves and its end are not one either.
void DesktopIconLayout::OnDrag(PointerEventData& eventData) {
  if (eventData.button() == PointerEventData::InputButton::Right || Arranged()) return;
  RectDrag::Follow(Rect(), AreaRect(), eventData, startPosition, pointerStart);
  ClampToArea();
}

void DesktopIconLayout::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button() == PointerEventData::InputButton::Right) return;
  if (Arranged()) {
    // Only the icon that set the link may clear it.
    if (area->linkedObject() == gameObject()) area->set_linkedObject(nullptr);
    if (savePosition) PlayerPrefs::SetInt(Key(kOrderKey), transform()->GetSiblingIndex());
  } else if (savePosition) {
    SavePosition();
  }
}

void DesktopIconLayout::OnPointerEnter(PointerEventData&) {
  if (!Arranged()) return;
  const Ref<GameObject>& dragged = area->linkedObject();
  // The dragged icon takes the index of the one under the pointer. With A, B, C in order, dragging
  // A onto C sets A to index 2 and gives B, C, A.
  if (dragged && dragged != gameObject()) dragged->transform()->SetSiblingIndex(transform()->GetSiblingIndex());
}

void DesktopIconLayout::ClampToArea() { RectDrag::ClampInside(Rect(), AreaRect()); }

void DesktopIconLayout::RestorePosition() {
  if (!area) return;
  LayoutGroup* group = area->Group();
  if (!group) return;
  // An active group would overwrite the position set below.
  if (group->enabled()) group->set_enabled(false);
  // A missing key reads as 0, which is finite, so the check below has to ask for the key as well.
  const float x = PlayerPrefs::GetFloat(Key(kXKey)), y = PlayerPrefs::GetFloat(Key(kYKey));
  // A missing or unusable place is written from the current one before it is read.
  if (!PlayerPrefs::HasKey(Key(kXKey)) || !std::isfinite(x) || !std::isfinite(y)) SavePosition();
  RectTransform& rect = Rect();
  rect.set_anchoredPosition(Vector2(PlayerPrefs::GetFloat(Key(kXKey)), PlayerPrefs::GetFloat(Key(kYKey))));
  Vector3 local = rect.localPosition();
  local.z = 0.0f;
  rect.set_localPosition(local);
  // With the grid switched off nothing sizes the icon, so it is given the cell size here.
  if (area->gridLayout && group == area->gridLayout.get()) rect.set_sizeDelta(area->gridLayout->cellSize());
}

// An object named "Mail" with the default id uses the keys "Mail_icon_x" and "Mail_icon_y". Icons
// that share both name and id share one stored place.
void DesktopIconLayout::SavePosition() {
  const Vector2 p = Rect().anchoredPosition();
  PlayerPrefs::SetFloat(Key(kXKey), p.x);
  PlayerPrefs::SetFloat(Key(kYKey), p.y);
}

// The keys of both modes go, but the icon itself does not move.
void DesktopIconLayout::DeleteSaved() {
  PlayerPrefs::DeleteKey(Key(kXKey));
  PlayerPrefs::DeleteKey(Key(kYKey));
  PlayerPrefs::DeleteKey(Key(kOrderKey));
}

}  // namespace game
