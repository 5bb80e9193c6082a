#pragma once
// A desktop icon the player can move inside the icon area: arranged by the area's layout
// group (the drag reorders the icons and their order is kept), or placed freely (the
// drag moves it within the area's bounds and its place is kept). Places are kept as the
// anchored position in the area's space, which does not change when the canvas switches
// between camera space and overlay. The keys carry no profile prefix.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/desktop/shell/delayed_enabler.h"

namespace game {

class DesktopIconLayout : public engine::MonoBehaviour,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IPointerEnterHandler {
  ENGINE_OBJECT(DesktopIconLayout, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultKeyId = "_icon";
  static constexpr const char* kXKey = "_x";
  static constexpr const char* kYKey = "_y";
  static constexpr const char* kOrderKey = "_order";

  engine::Ref<DelayedEnabler> area;
  engine::Ref<engine::RectTransform> rectOverride;
  bool savePosition = false;
  std::string keyId = kDefaultKeyId;
  engine::Vector2 pointerStart;
  engine::Vector3 startPosition;

  void Start() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void ClampToArea();
  void RestorePosition();
  void SavePosition();
  void DeleteSaved();

  // The saved keys: object name + keyId + the key's own text.
  std::string Key(const char* which) const;
  engine::RectTransform& Rect() const;

  static void Declare(engine::Declaration<DesktopIconLayout>& d);

 private:
  bool Arranged() const;
  engine::RectTransform& AreaRect() const;
};

}  // namespace game
