/*
 * Shows on an image the sprite that a shared icon set holds under a name and variant number.
 * Enabling the component loads the missing references and applies the icon, after which it
 * switches itself off unless the set asks for live updates. SetIcon and SetSprite write to the
 * image directly.
 */
#include "game/desktop/shell/icon_set_image.h"

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/io/application.h"

using namespace engine;

namespace game {

void IconSetEntry::Declare(Declaration<IconSetEntry>& d) {
  d.Field("name", &IconSetEntry::name)
      .Field("sprite0", &IconSetEntry::sprite0)
      .Field("sprite1", &IconSetEntry::sprite1)
      .Field("sprite2", &IconSetEntry::sprite2)
      .Field("sprite3", &IconSetEntry::sprite3);
}

// Null means there is no such variant. A variant that exists but has no sprite gives a pointer to
// an empty reference, which callers do pass on to the image.
const Ref<Sprite>* IconSetEntry::Variant(int v) const {
  switch (v) {
    case 0: return &sprite0;
    case 1: return &sprite1;
    case 2: return &sprite2;
    case 3: return &sprite3;
    default: return nullptr;
  }
}

void IconSet::Declare(Declaration<IconSet>& d) {
  d.Field("liveUpdate", &IconSet::liveUpdate)
      .Field("stopInPlay", &IconSet::stopInPlay)
      .Field("iconEntries", &IconSet::iconEntries);
}

ENGINE_REGISTER(IconSet)

void IconSetImage::Declare(Declaration<IconSetImage>& d) {
  d.Field("iconSet", &IconSetImage::iconSet)
      .Field("iconName", &IconSetImage::iconName)
      .Field("variant", &IconSetImage::variant)
      .Field("image", &IconSetImage::image)
      .Method("Activate", &IconSetImage::Activate)
      .Method("Apply", &IconSetImage::Apply);
}

ENGINE_REGISTER(IconSetImage)

void IconSetImage::OnEnable() { Activate(); }

void IconSetImage::Activate() {
  if (!iconSet) iconSet = Resources::Load<IconSet>(IconSet::kResourceName);
  if (!image) image = GetComponent<Image>();
  // Apply may have switched the component off earlier, and Update has to run again if the set is
  // live.
  set_enabled(true);
  Apply();
}

void IconSetImage::Update() {
  if (iconSet && iconSet->liveUpdate) Apply();
  // This comes after Apply, so a live set with this flag still gets one update in play.
  if (Application::isPlaying() && iconSet && iconSet->stopInPlay) set_enabled(false);
}

void IconSetImage::Apply() {
  if (!iconSet) return;
  if (gameObject()->activeInHierarchy()) {
    for (const IconSetEntry& entry : iconSet->iconEntries) {
      if (entry.name != iconName) continue;
      if (const Ref<Sprite>* sprite = entry.Variant(variant)) image->set_sprite(*sprite);
      // The first entry with the name wins, even if it lacks the variant.
      break;
    }
  }
  // One application is enough for a set that is not live, so the per-frame Update ends here.
  if (!iconSet->liveUpdate) set_enabled(false);
}

// `iconName` and `variant` are left as they are, so a later Apply brings the configured icon back.
void IconSetImage::SetIcon(const std::string& name, int v) {
  const auto& entries = iconSet->iconEntries;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == name) {
      SetSprite(static_cast<int>(i), v);
      return;
    }
  }
  Debug::Log(kNotFoundText + name + kNotFoundEnd, this);
}

void IconSetImage::SetSprite(int entryIndex, int v) {
  if (const Ref<Sprite>* sprite = At(iconSet->iconEntries, entryIndex).Variant(v)) image->set_sprite(*sprite);
}

}  // namespace game
