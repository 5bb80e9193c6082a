// libFuzzer target for the reader of a secret's stored form, as it comes back from the
// preference file: the marker, the parameter parse and the bounds. A text outside the
// bounds must verify nothing without running the hash; a cheap one inside them is run
// through libsodium's own decoder too. A crash or sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/desktop/shell/secret_hash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using game::SecretHash;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto params = SecretHash::ParseParams(text);
  const bool bounded = SecretHash::WithinBounds(text);
  if (bounded && !params) std::abort();  // the bounds need a parse
  if (!SecretHash::HasMarker(text)) {
    if (params) std::abort();
    return 0;
  }
  if (!bounded) {
    if (SecretHash::Verify(text, "abcd")) std::abort();
    return 0;
  }
  if (params->memoryKiB <= 64 && params->passes <= 2) SecretHash::Verify(text, "abcd");
  return 0;
}
