#pragma once
// A world whose light-shaft configuration is the shipped asset with a test's changes,
// written to a data folder of the test's own, plus makers for beams, lights and cameras.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_codec.h"
#include "engine/data/resources.h"
#include "engine/io/temp_dir.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_config.h"
#include "game/effects/light_shaft_geometry.h"

namespace lightshaft_test {

using engine::Ref;
using Json = nlohmann::json;

inline Json ReadJson(const std::string& path) { return Json::parse(engine::test::ReadBytes(path)); }

// Writes one declared field as scene data would: the way to change values a class keeps
// from run-time setters (the configuration's rendering mode).
inline void SetField(engine::Object& obj, const std::string& field, const Json& value) {
  struct Context : engine::LoadContext {
    engine::Object* Resolve(const Json&, const engine::TypeInfo&) override { return nullptr; }
  } ctx;
  const engine::TypeInfo* owner = nullptr;
  const engine::FieldInfo* info = obj.GetType().FindField(field, &owner);
  ASSERT_TRUE(info && owner) << field;
  info->Load(owner->cast(&obj), value, ctx);
}

class BeamWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "assets");
    const std::string shipped = std::string(GAME_SOURCE_DIR) + "/data/assets/";
    std::filesystem::copy_file(shipped + "LightShaftNoise3D.json", dir / "assets/LightShaftNoise3D.json");
    world = std::make_unique<engine::World>(engine::WorldOptions{1.0 / 60.0});
    engine::Resources::SetRoot(dir.str());
  }
  void TearDown() override {
    world.reset();
    engine::Resources::SetRoot("data");
  }

  // The shipped configuration with `changes` over its fields, saved as `name`.
  void WriteConfig(const Json& changes = Json::object(), const std::string& name = "LightShaftConfig",
                   const std::string& type = "LightShaftConfigOverride") {
    Json doc = ReadJson(std::string(GAME_SOURCE_DIR) + "/data/assets/LightShaftConfig.json");
    doc["type"] = type;
    // The shipped dust prefab is not in a test's folder: without a copy the asset would
    // not load. Tests of the dust copy it and name it.
    doc["fields"]["DustPrefab"] = nullptr;
    for (auto it = changes.begin(); it != changes.end(); ++it) doc["fields"][it.key()] = it.value();
    engine::test::WriteBytes(dir / ("assets/" + name + ".json"), doc.dump(2));
  }
  Ref<game::LightShaftConfig> Config(const Json& changes = Json::object()) {
    WriteConfig(changes);
    return game::LightShaftConfig::Instance();
  }

  // A beam on its own object, started (its geometry built) unless `start` is false.
  Ref<game::LightShaft> MakeBeam(const std::string& name = "Beam", const engine::Vector3& position = {0, 0, 0},
                                 bool start = true) {
    Ref<engine::GameObject> go = engine::GameObject::Create(name);
    go->transform()->set_position(position);
    Ref<game::LightShaft> beam = go->AddComponent<game::LightShaft>();
    if (start) world->Step();
    return beam;
  }
  Ref<engine::Light> AddSpotLight(engine::GameObject& go, const engine::Color& colour) {
    Ref<engine::Light> l = go.AddComponent<engine::Light>();
    l->set_type(engine::LightType::Spot);
    l->set_color(colour);
    return l;
  }
  // Looking down +z from `position`, tagged for the distance fade by default.
  Ref<engine::Camera> MakeCamera(const engine::Vector3& position, const std::string& tag = "MainCamera") {
    Ref<engine::GameObject> go = engine::GameObject::Create("Camera");
    go->set_tag(tag);
    go->transform()->set_position(position);
    return go->AddComponent<engine::Camera>();
  }

  engine::test::TempDir dir;
  std::unique_ptr<engine::World> world;
};

}  // namespace lightshaft_test
