/*
 * Drives one download row from empty to full. Start copies the row's data into its widgets, Update
 * adds each frame's share, and a full bar leads to Complete, which tells the store and removes the
 * row. Cancel leaves the same way but reports a cancellation.
 */
#include "game/apps/store/download_item.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "game/apps/store/app_store_screen.h"

namespace game {

using T = AppStoreTexts;

void DownloadItem::Declare(engine::Declaration<DownloadItem>& d) {
  d.Field("progressBar", &DownloadItem::progressBar)
      .Field("pictureImage", &DownloadItem::pictureImage)
      .Field("nameLabel", &DownloadItem::nameLabel)
      .Field("progressLabel", &DownloadItem::progressLabel)
      .Field("listingName", &DownloadItem::listingName)
      .Field("picture", &DownloadItem::picture)
      .Field("size", &DownloadItem::size)
      .Field("store", &DownloadItem::store)
      .Field("rowAnimator", &DownloadItem::rowAnimator)
      .Method("Cancel", &DownloadItem::Cancel);
}

ENGINE_REGISTER(DownloadItem)

namespace {

// Rounds to a whole number: 12.4 gives "12". The buffer holds even the largest float, which has 39
// digits.
std::string Amount(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, T::kProgressFormat, static_cast<double>(v));
  return buf;
}

}  // namespace

void DownloadItem::Start() {
  rowAnimator = progressBar->GetComponent<engine::Animator>();
  progressBar->set_value(0.0f);
  progressBar->set_maxValue(size);
  nameLabel->set_text(listingName);
  pictureImage->set_sprite(picture);
}

void DownloadItem::Update() {
  float speed = 0.0f;
  // The flag belongs to the row and goes in by reference, so it outlasts the frame although
  // DownloadSpeed is const. On false the bar and label stay as they are.
  if (!store->DownloadSpeed(speed, speedWarned_)) return;
  // At speed 8 a frame of 0.5 seconds adds 4.
  progressBar->set_value(progressBar->value() + engine::Time::deltaTime() * speed);
  const float max = progressBar->maxValue();
  progressLabel->set_text(Amount(progressBar->value()) + T::kProgressSeparator + Amount(max) + T::kProgressUnit);
  // The exact comparison relies on the bar holding its value at the maximum when the last step
  // would pass it.
  if (progressBar->value() == max) Complete();
}

void DownloadItem::Complete() {
  // Disabling comes first so that no further Update can complete the same download again.
  set_enabled(false);
  rowAnimator->Play(T::kDownloadCompleted);
  store->CompleteDownload(listingName);
  engine::Object::Destroy(gameObject());
}

void DownloadItem::Cancel() {
  store->CancelDownload(listingName);
  engine::Object::Destroy(gameObject());
}

}  // namespace game
