/*
 * Describes an ad unit by name, width and height, which the Android bridge's RequestUnit sends on
 * together. Kinds built from a name alone keep both numbers at 0.
 */
#pragma once
// A text-named kind of ad unit, or a custom one of two numbers.
#include <cstdint>
#include <string>

namespace game {

class AdUnitKind {
 public:
  static constexpr const char* kCustomName = "custom";

  AdUnitKind() = default;
  explicit AdUnitKind(std::string name) : name(std::move(name)) {}
  AdUnitKind(int32_t width, int32_t height) : width(width), height(height), name(kCustomName) {}

  static const AdUnitKind KindA;
  static const AdUnitKind KindB;
  static const AdUnitKind KindC;
  static const AdUnitKind KindD;

  const std::string& Name() const { return name; }
  int32_t Width() const { return width; }
  int32_t Height() const { return height; }

  int32_t width = 0;
  int32_t height = 0;
  std::string name;
};

// Defined out here because the class is still incomplete inside its own body; inline lets several
// sources include this header and share one object.
inline const AdUnitKind AdUnitKind::KindA{std::string("banner")};
inline const AdUnitKind AdUnitKind::KindB{std::string("large_banner")};
inline const AdUnitKind AdUnitKind::KindC{std::string("rectangle")};
inline const AdUnitKind AdUnitKind::KindD{std::string("leaderboard")};

}  // namespace game
