/*
 * Defines the shared state, field declarations and temporary folders behind the scene-data tests.
 * Each Declare ties the field names used in scene files to members, and a register macro follows
 * it for the component and asset types. The journal and the instance count live for the whole
 * process, so tests share them and must clear or compare them themselves.
 */
#include "data_test_types.h"

namespace data_test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Raised by the constructor and lowered by the destructor, so an unchanged count after a load
// means no instance was left over.
int& DataLife::Instances() {
  static int n = 0;
  return n;
}

ENGINE_DEFINE_TYPE(DataText)

void DataLife::Declare(engine::Declaration<DataLife>& d) { d.Field("label", &DataLife::label); }
ENGINE_REGISTER(DataLife)

void DataSong::Declare(engine::Declaration<DataSong>& d) {
  d.Field("title", &DataSong::title).Field("bpm", &DataSong::bpm).Field("next", &DataSong::next);
}
ENGINE_REGISTER(DataSong)

void DataDoor::Declare(engine::Declaration<DataDoor>& d) {
  d.Field("locked", &DataDoor::locked).Field("speed", &DataDoor::speed).Field("hinge", &DataDoor::hinge);
}
ENGINE_REGISTER(DataDoor)

void DataLink::Declare(engine::Declaration<DataLink>& d) {
  d.Field("target", &DataLink::target)
      .Field("other", &DataLink::other)
      .Field("life", &DataLink::life)
      .Field("song", &DataLink::song)
      .Field("prefab", &DataLink::prefab);
}
ENGINE_REGISTER(DataLink)

void ProbeStats::Declare(engine::Declaration<ProbeStats>& d) {
  d.Field("health", &ProbeStats::health).Field("armour", &ProbeStats::armour);
}

// InspectAll lists fields in this order. The counters fired and added are not declared, so a
// copied probe starts them at 0.
void DataProbe::Declare(engine::Declaration<DataProbe>& d) {
  d.Field("flag", &DataProbe::flag)
      .Field("count", &DataProbe::count)
      .Field("speed", &DataProbe::speed)
      .Field("label", &DataProbe::label)
      .Field("mode", &DataProbe::mode)
      .Field("offset", &DataProbe::offset)
      .Field("turn", &DataProbe::turn)
      .Field("tint", &DataProbe::tint)
      .Field("curve", &DataProbe::curve)
      .Field("points", &DataProbe::points)
      .Field("stats", &DataProbe::stats)
      .Field("onFire", &DataProbe::onFire)
      .Method("Fire", &DataProbe::Fire)
      .Method("Add", &DataProbe::Add);
}
ENGINE_REGISTER(DataProbe)

TempData::TempData() {
  // Process id, counter and clock together keep folders apart between parallel runs and within one
  // process.
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  root_ = (std::filesystem::temp_directory_path() /
           ("engine-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
            std::to_string(stamp)))
              .string();
  std::filesystem::create_directories(root_);
}

TempData::~TempData() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void TempData::Write(const std::string& relative, const std::string& text) const {
  std::filesystem::path p = std::filesystem::path(root_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string FixtureRoot() { return std::string(GAME_SOURCE_DIR) + "/tests/engine/data/fixtures"; }

}  // namespace data_test
