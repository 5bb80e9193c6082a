/*
 * Makes the stored text of a secret with libsodium and checks typed text against it. Verify
 * compares a plain value directly, while a marked one must pass WithinBounds, and so ParseParams,
 * before libsodium runs at the cost the text itself asks for. The parser eats the text from the
 * front, one Take helper per piece, and one failed piece rejects the whole text.
 */
#include "game/desktop/shell/secret_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace game {

namespace {

// The static runs sodium_init once per process and keeps the outcome, so after a failure each
// later call throws too.
void InitSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}

bool IsBase64(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Reads "name=digits" at the front of `s`; at most nine digits, so no overflow.
bool TakeNumber(std::string_view& s, std::string_view name, std::uint32_t& out) {
  if (s.substr(0, name.size()) != name) return false;
  s.remove_prefix(name.size());
  size_t n = 0;
  std::uint32_t v = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
    if (n == 9) return false;
    v = v * 10 + static_cast<std::uint32_t>(s[n] - '0');
    ++n;
  }
  // Only one spelling of a number passes: "0" does, "02" and a missing number do not.
  if (n == 0 || (n > 1 && s[0] == '0')) return false;
  s.remove_prefix(n);
  out = v;
  return true;
}

bool TakeChar(std::string_view& s, char c) {
  if (s.empty() || s[0] != c) return false;
  s.remove_prefix(1);
  return true;
}

// An unpadded base64 field of min..max characters, ended by `end` or the text's end.
bool TakeBase64(std::string_view& s, size_t min, size_t max, bool last) {
  size_t n = 0;
  while (n < s.size() && IsBase64(s[n])) ++n;
  // One character left over after groups of four carries 6 bits, less than a byte, so no encoding
  // has that length.
  if (n < min || n > max || n % 4 == 1) return false;
  s.remove_prefix(n);
  return last ? s.empty() : TakeChar(s, '$');
}

}  // namespace

std::string SecretHash::Hash(std::string_view secret) {
  if (secret.empty()) return {};
  InitSodium();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), kPasses, size_t{kMemoryKiB} * 1024,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return std::string(out);
}

std::optional<SecretHash::Params> SecretHash::ParseParams(std::string_view s) {
  if (s.size() > kMaxStoredLength || !HasMarker(s)) return std::nullopt;
  s.remove_prefix(kMarker.size());
  Params p;
  if (!TakeNumber(s, "v=", p.version) || p.version != 19 || !TakeChar(s, '$')) return std::nullopt;
  if (!TakeNumber(s, "m=", p.memoryKiB) || !TakeChar(s, ',')) return std::nullopt;
  if (!TakeNumber(s, "t=", p.passes) || !TakeChar(s, ',')) return std::nullopt;
  if (!TakeNumber(s, "p=", p.lanes) || !TakeChar(s, '$')) return std::nullopt;
  // Salt of 8 to 64 bytes, hash of 16 to 64 bytes, as base64 without padding.
  if (!TakeBase64(s, 11, 86, false) || !TakeBase64(s, 22, 86, true)) return std::nullopt;
  return p;
}

// The lane limit is tested before the product 8 * lanes, which a nine-digit lane count would wrap
// in 32 bits.
bool SecretHash::WithinBounds(std::string_view stored) {
  const std::optional<Params> p = ParseParams(stored);
  if (!p) return false;
  // Argon2 needs at least 8 KiB per lane; libsodium refuses less, but say so here too.
  return p->lanes >= 1 && p->lanes <= kMaxLanes && p->passes >= 1 && p->passes <= kMaxPasses &&
         p->memoryKiB >= 8 * p->lanes && p->memoryKiB <= kMaxMemoryKiB;
}

bool SecretHash::Verify(std::string_view stored, std::string_view typed) {
  if (!HasMarker(stored)) {
    // The lengths are compared first because sodium_memcmp reads the same count from both sides;
    // its time does not depend on where they differ.
    return stored.size() == typed.size() && (stored.empty() || sodium_memcmp(stored.data(), typed.data(), stored.size()) == 0);
  }
  if (!WithinBounds(stored)) return false;
  InitSodium();
  const std::string text(stored);  // libsodium wants it NUL-terminated
  return crypto_pwhash_str_verify(text.c_str(), typed.data(), typed.size()) == 0;
}

void SecretHash::Wipe(std::string& text) {
  // Unlike a plain memset, sodium_memzero is not dropped by the optimiser. It must run before
  // clear(), which sets the size to 0.
  if (!text.empty()) sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace game
