/*
 * Looks up a named entry in a shared sprite list and pushes its sprite, name or gradient colours
 * into a UI component. Start resolves the list and the target component, FindEntry caches the
 * entry's index, and Refresh applies the entry at that index. Update repeats Refresh or switches
 * the component off, as the two flags on the list direct, so those flags govern all switchers
 * sharing that list.
 */
#include "game/desktop/kit/ui_sprite_switcher.h"

#include "engine/data/resources.h"
#include "game/desktop/kit/state_sprite_list.h"
#include "game/desktop/kit/ui_gradient_effect.h"

using namespace engine;

namespace game {

// Unlike the list and the switcher, an entry is not registered on its own; it is declared as the
// element type of the list's entries.
void StateSpriteEntry::Declare(Declaration<StateSpriteEntry>& d) {
  d.Field("name", &StateSpriteEntry::name)
      .Field("extraReference", &StateSpriteEntry::extraReference)
      .Field("spriteVariant2", &StateSpriteEntry::spriteVariant2)
      .Field("spriteVariant1", &StateSpriteEntry::spriteVariant1)
      .Field("spriteVariant0", &StateSpriteEntry::spriteVariant0)
      .Field("gradientColor1", &StateSpriteEntry::gradientColor1)
      .Field("gradientColor2", &StateSpriteEntry::gradientColor2);
}

void StateSpriteList::Declare(Declaration<StateSpriteList>& d) {
  d.Field("refreshEveryFrame", &StateSpriteList::refreshEveryFrame)
      .Field("disableAfterRefresh", &StateSpriteList::disableAfterRefresh)
      .Field("entries", &StateSpriteList::entries);
}

ENGINE_REGISTER(StateSpriteList)

void UiSpriteSwitcher::Declare(Declaration<UiSpriteSwitcher>& d) {
  d.Field("spriteList", &UiSpriteSwitcher::spriteList)
      .Field("entryName", &UiSpriteSwitcher::entryName)
      .Field("targetKind", &UiSpriteSwitcher::targetKind)
      .Field("variant", &UiSpriteSwitcher::variant)
      .Field("applyGradient", &UiSpriteSwitcher::applyGradient)
      .Field("entryIndex", &UiSpriteSwitcher::entryIndex)
      .Field("gradient", &UiSpriteSwitcher::gradient)
      .Field("image", &UiSpriteSwitcher::image)
      .Field("label", &UiSpriteSwitcher::label)
      .Method("SelectEntry", &UiSpriteSwitcher::SelectEntry)
      .Method("Refresh", &UiSpriteSwitcher::Refresh);
}

ENGINE_REGISTER(UiSpriteSwitcher)

void UiSpriteSwitcher::Start() {
  if (!spriteList) spriteList = Resources::Load<StateSpriteList>(StateSpriteList::kResourcePath);
  switch (targetKind) {
    case SpriteSwitchTarget::Image:
      // The gradient is looked up only along with a missing image; when the image is already
      // assigned, the gradient field stays as it was set.
      if (!image) {
        image = GetComponent<Image>();
        if (applyGradient) gradient = GetComponent<UiGradientEffect>();
      }
      break;
    case SpriteSwitchTarget::Gradient:
      if (!gradient) gradient = GetComponent<UiGradientEffect>();
      break;
    case SpriteSwitchTarget::Label:
      if (!label) label = GetComponent<Text>();
      break;
    default: break;
  }
  FindEntry();
  set_enabled(true);
  Refresh();
}

void UiSpriteSwitcher::Update() {
  if (!spriteList) return;
  // Refresh must come before the switch-off. With both flags set, one Update applies the entry and
  // then the switcher rests until SelectEntry or Start enables it again.
  if (spriteList->refreshEveryFrame) Refresh();
  if (spriteList->disableAfterRefresh) set_enabled(false);
}

void UiSpriteSwitcher::FindEntry() {
  if (!spriteList) return;
  const auto& entries = spriteList->entries;
  // The first match wins when names repeat. When nothing matches, the old index stays and the name
  // check in Refresh stops it from showing the wrong entry.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == entryName) {
      entryIndex = static_cast<int>(i);
      return;
    }
}

// Applies nothing itself: the new entry appears at the next Refresh, either from Update when
// refreshEveryFrame is set or from a direct call.
void UiSpriteSwitcher::SelectEntry() {
  FindEntry();
  set_enabled(true);
}

void UiSpriteSwitcher::ApplyGradient(const StateSpriteEntry& entry) {
  // Callers check gradient for null first. The colours must be stored before the toggle below,
  // which also leaves the effect enabled if it was off before.
  gradient->set_color1(entry.gradientColor1);
  gradient->set_color2(entry.gradientColor2);
  // Switching the effect off and on rebuilds the graphic with the new colours.
  gradient->set_enabled(false);
  gradient->set_enabled(true);
}

void UiSpriteSwitcher::Refresh() {
  if (!spriteList) return;
  const auto& entries = spriteList->entries;
  // The index is cached, so it may no longer fit a list that has changed. The negative test comes
  // first because the cast would turn -1 into a huge size.
  if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= entries.size()) return;
  const StateSpriteEntry& entry = entries[static_cast<size_t>(entryIndex)];
  if (entry.name != entryName) return;
  switch (targetKind) {
    case SpriteSwitchTarget::Image:
      if (!image) break;
      // A variant outside 0 to 2 leaves the current sprite in place, though the gradient is still
      // applied.
      if (variant == 0) image->set_sprite(entry.spriteVariant0);
      else if (variant == 1) image->set_sprite(entry.spriteVariant1);
      else if (variant == 2) image->set_sprite(entry.spriteVariant2);
      if (applyGradient && gradient) ApplyGradient(entry);
      break;
    case SpriteSwitchTarget::Gradient:
      if (gradient) ApplyGradient(entry);
      break;
    case SpriteSwitchTarget::Label:
      if (label) label->set_text(entry.name);
      break;
    default: break;
  }
}

}  // namespace game
