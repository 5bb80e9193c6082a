/*
 * Builds a record of two pseudo-random byte blocks and three numbers, with fixed seeds so that
 * repeated calls give equal contents.
 */
#include "game/effects/embedded_byte_tables.h"

namespace game {

namespace {

// Generated, not stored: a fixed xorshift sequence per block.
std::vector<uint8_t> Generate(size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  // The seed must not be zero, because xorshift would then yield only zeros.
  uint32_t x = seed;
  for (uint8_t& b : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x >> 24);
  }
  return out;
}

}  // namespace

EmbeddedByteRecord EmbeddedByteTables::Create() {
  EmbeddedByteRecord r;
  r.blockA = Generate(kBlockASize, 0x2545F491u);
  r.blockB = Generate(kBlockBSize, 0x9E3779B9u);
  r.numberA = kNumberA;
  r.numberB = kNumberB;
  r.numberC = 0;
  return r;
}

}  // namespace game
