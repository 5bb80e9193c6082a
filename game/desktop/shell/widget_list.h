#pragma once
// The desktop's widgets: every widget of a library is created on the desktop, and the
// settings get one row per widget (icon, name, description and a switch that shows or
// hides it). Whether a widget is shown is kept per profile under the widget's own key.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/desktop/shell/user_account_setup.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SavedPositionWindow;
class ToggleSwitch;

struct WidgetRecord {
  static constexpr const char* kDefaultName = "Widget";
  static constexpr const char* kDefaultDescription = "A desktop widget";

  std::string name = kDefaultName;
  std::string description = kDefaultDescription;
  engine::Ref<engine::Sprite> icon;
  engine::Ref<engine::GameObject> prefab;

  static void Declare(engine::Declaration<WidgetRecord>& d);
};

class WidgetLibrary : public engine::ScriptableObject {
  ENGINE_OBJECT(WidgetLibrary, engine::ScriptableObject)

 public:
  std::vector<WidgetRecord> widgets;

  static void Declare(engine::Declaration<WidgetLibrary>& d);
};

class WidgetList : public engine::MonoBehaviour {
  ENGINE_OBJECT(WidgetList, engine::MonoBehaviour)

 public:
  struct RowParts {
    static constexpr const char* kIcon = "Icon";
    static constexpr const char* kName = "Name";
    static constexpr const char* kDescription = "Description";
    static constexpr const char* kSwitch = "Switch";
  };
  // The scene object whose rect the widgets' title bars drag within.
  static constexpr const char* kDragAreaName = "WidgetArea";

  engine::Ref<WidgetLibrary> library;
  engine::Ref<engine::Transform> widgetParent;
  engine::Ref<engine::Transform> listParent;
  engine::Ref<engine::GameObject> rowPrefab;
  bool sortByName = true;
  std::string keyPrefix = UserAccountSetup::kDefaultKeyPrefix;
  engine::Ref<UserAccountSetup> userAccount;

  void Start() override;
  void Build();

  static void Declare(engine::Declaration<WidgetList>& d);

 private:
  engine::RectTransform* DragArea() const;
  void TurnOn(const engine::Ref<ToggleSwitch>& toggle, const engine::Ref<SavedPositionWindow>& widget);
  void TurnOff(const engine::Ref<ToggleSwitch>& toggle, const engine::Ref<SavedPositionWindow>& widget);
};

}  // namespace game
