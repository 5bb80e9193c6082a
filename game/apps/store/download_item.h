#pragma once
// One running download of the app store: its bar fills at the store's download speed and,
// once full, installs the app through the store and removes the row.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AppStoreScreen;

class DownloadItem : public engine::MonoBehaviour {
  ENGINE_OBJECT(DownloadItem, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<engine::Image> pictureImage;
  engine::Ref<engine::Text> nameLabel;
  engine::Ref<engine::Text> progressLabel;
  std::string listingName;
  engine::Ref<engine::Sprite> picture;
  float size = 0.0f;
  engine::Ref<AppStoreScreen> store;
  engine::Ref<engine::Animator> rowAnimator;

  void Start() override;
  void Update() override;
  void Complete();
  void Cancel();

  static void Declare(engine::Declaration<DownloadItem>& d);

 private:
  bool speedWarned_ = false;
};

}  // namespace game
