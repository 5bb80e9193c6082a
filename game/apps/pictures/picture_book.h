#pragma once
// The built-in pictures: a data asset whose list also receives the player's own
// pictures while the game runs (never written back).
#include "engine/data/scriptable_object.h"
#include "game/apps/common/picture_record.h"

namespace game {

class PictureBook : public engine::ScriptableObject {
  ENGINE_OBJECT(PictureBook, engine::ScriptableObject)

 public:
  PictureRecordList pictures;

  static void Declare(engine::Declaration<PictureBook>& d);
};

}  // namespace game
