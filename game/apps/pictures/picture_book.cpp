/*
 * Declares the picture list as a field and registers the type.
 */
#include "game/apps/pictures/picture_book.h"

namespace game {

void PictureBook::Declare(engine::Declaration<PictureBook>& d) { d.Field("pictures", &PictureBook::pictures); }

ENGINE_REGISTER(PictureBook)

}  // namespace game
