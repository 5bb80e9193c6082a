/*
 * Keeps an item's hold state and its object's layer in step, and looks up the item's caption once
 * at start-up.
 */
#include "game/items/interactable_item.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/physics/layer_mask.h"

namespace game {

// Needs the LanguageSelector instance to exist. A subclass that overrides Start has to call this
// one to get its caption.
void InteractableItem::Start() { caption = LanguageSelector::instance->FindEntry(captionKey); }

void InteractableItem::SetHoldState(int state, bool switchLayer) {
  engine::GameObject& go = *gameObject();
  if (state == static_cast<int>(HoldState::Unavailable)) {
    if (!layerSaved) {
      savedLayer = go.layer();
      if (switchLayer) go.set_layer(engine::LayerMask::NameToLayer(kUnavailableLayer));
      layerSaved = true;
    }
  } else if (layerSaved) {
    // Runs on each later call with another state, not just when leaving Unavailable, so a layer
    // set elsewhere in the meantime is overwritten.
    go.set_layer(savedLayer);
  }
  holdState = static_cast<HoldState>(state);
}

void InteractableItem::Declare(engine::Declaration<InteractableItem>& d) {
  d.Field("holdState", &InteractableItem::holdState)
      .Field("savedLayer", &InteractableItem::savedLayer)
      .Field("layerSaved", &InteractableItem::layerSaved)
      .Field("captionKey", &InteractableItem::captionKey);
}

ENGINE_REGISTER(InteractableItem)

}  // namespace game
