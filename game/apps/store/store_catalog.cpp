/*
 * Lists the fields of a listing and of the catalogue by name, so that the data asset can be filled
 * from stored data.
 */
#include "game/apps/store/store_catalog.h"

#include "engine/data/declare.h"

namespace game {

// A name here has to match the stored data; a new member of StoreListing needs its own entry.
void StoreListing::Declare(engine::Declaration<StoreListing>& d) {
  d.Field("name", &StoreListing::name)
      .Field("description", &StoreListing::description)
      .Field("size", &StoreListing::size)
      .Field("icon", &StoreListing::icon)
      .Field("thumbnail", &StoreListing::thumbnail)
      .Field("banner", &StoreListing::banner)
      .Field("preview", &StoreListing::preview)
      .Field("windowPrefab", &StoreListing::windowPrefab)
      .Field("preinstalled", &StoreListing::preinstalled)
      .Field("downloading", &StoreListing::downloading);
}

void StoreCatalog::Declare(engine::Declaration<StoreCatalog>& d) { d.Field("listings", &StoreCatalog::listings); }

// Just the catalogue is registered: listings are plain structs held by value inside it.
ENGINE_REGISTER(StoreCatalog)

}  // namespace game
