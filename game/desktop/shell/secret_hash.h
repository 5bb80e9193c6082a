#pragma once
// The stored form of a secret (the profile's password and recovery answer): a salted
// Argon2id hash in its self-describing PHC text, "$argon2id$v=19$m=KiB,t=passes,p=lanes$
// salt$hash", made by libsodium with a fresh random salt per value. The empty text stands
// for no secret.
//
// A stored text is untrusted (it comes back from the preference file): one whose cost
// parameters exceed the fixed bounds below, or that does not parse, verifies nothing and
// is never run. A text without the marker is a plain value an earlier version saved and
// is compared as it is; a plain value that happens to begin with the marker therefore
// never verifies.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct SecretHash {
  static constexpr std::string_view kMarker = "$argon2id$";

  // Cost of a new hash: about 20 ms on the CI machine.
  static constexpr std::uint32_t kPasses = 2;
  static constexpr std::uint32_t kMemoryKiB = 19 * 1024;

  // Largest costs a stored text may ask for. 64 MiB keeps an edited file from making a
  // start allocate gigabytes; four passes keep a check under a fraction of a second.
  static constexpr std::uint32_t kMaxMemoryKiB = 64 * 1024;
  static constexpr std::uint32_t kMaxPasses = 4;
  static constexpr std::uint32_t kMaxLanes = 1;
  static constexpr size_t kMaxStoredLength = 256;

  struct Params {
    std::uint32_t version = 0;
    std::uint32_t memoryKiB = 0;
    std::uint32_t passes = 0;
    std::uint32_t lanes = 0;
  };

  // The stored form of `secret`; empty for an empty secret. Throws std::runtime_error
  // when libsodium cannot hash (out of memory).
  static std::string Hash(std::string_view secret);

  static bool HasMarker(std::string_view stored) { return stored.substr(0, kMarker.size()) == kMarker; }

  // The parameters of a marked text whose shape is sound (version 19, digits, salt and
  // hash in unpadded base64 of sane length); empty otherwise. Bounds are not checked here.
  static std::optional<Params> ParseParams(std::string_view stored);

  // A marked text that parses and stays within the bounds.
  static bool WithinBounds(std::string_view stored);

  // Whether `typed` matches `stored`: by the hash for a marked text, exactly for a plain one.
  static bool Verify(std::string_view stored, std::string_view typed);

  // Overwrites the characters before clearing, so a typed secret does not linger.
  static void Wipe(std::string& text);
};

}  // namespace game
