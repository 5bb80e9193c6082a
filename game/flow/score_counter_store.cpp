/*
 * Keeps the point total in a saved preference and shows it in a label. Start loads the total
 * before logging and showing it; Add and Spend both pass through Change, which updates, saves,
 * logs and shows in that order. The label is also refreshed every frame.
 */
#include "game/flow/score_counter_store.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "game/flow/unlock_keys.h"

namespace game {

void ScoreCounterStore::Start() {
  Load();
  LogTotal();
  RefreshLabel();
}

// The sum starts from shownTotal and then overwrites total, so the two agree before Save stores
// total.
void ScoreCounterStore::Change(std::int64_t n) {
  shownTotal = AddWrapped(shownTotal, n);
  total = shownTotal;
  Save();
  LogTotal();
  RefreshLabel();
}

void ScoreCounterStore::Add(int n) { Change(n); }
// The amount is widened before it is negated, because negating the lowest int would overflow. With
// 100 shown, Spend(30) calls Change(-30) and leaves 70.
void ScoreCounterStore::Spend(int n) { Change(-static_cast<std::int64_t>(n)); }

void ScoreCounterStore::Load() {
  total = SavedIntOr(kPointsKey, 0);
  shownTotal = total;
}

void ScoreCounterStore::Save() { SavePrefInt(kPointsKey, total); }
void ScoreCounterStore::LogTotal() { engine::Debug::Log(kLogPrefix + std::to_string(shownTotal), this); }
void ScoreCounterStore::RefreshLabel() { label->set_text(std::to_string(shownTotal)); }

void ScoreCounterStore::Declare(engine::Declaration<ScoreCounterStore>& d) {
  d.Field("total", &ScoreCounterStore::total)
      .Field("shownTotal", &ScoreCounterStore::shownTotal)
      .Field("label", &ScoreCounterStore::label)
      .Method("Add", &ScoreCounterStore::Add)
      .Method("Spend", &ScoreCounterStore::Spend)
      .Method("Load", &ScoreCounterStore::Load)
      .Method("Save", &ScoreCounterStore::Save)
      .Method("LogTotal", &ScoreCounterStore::LogTotal)
      .Method("RefreshLabel", &ScoreCounterStore::RefreshLabel);
}

ENGINE_REGISTER(ScoreCounterStore)

}  // namespace game
