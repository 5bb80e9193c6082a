#include "game/apps/common/culture_compare.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <memory>

namespace game {

namespace {

// Made once; comparing through a const collator is safe from any thread.
const icu::Collator* RootCollator() {
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(c) : nullptr;
  }();
  return collator.get();
}

// Only if ICU has no collation data at all: byte order keeps the sort well defined.
int ByteCompare(std::string_view a, std::string_view b) {
  const int r = a.compare(b);
  return (r > 0) - (r < 0);
}

}  // namespace

int CultureCompare(std::string_view a, std::string_view b) {
  const icu::Collator* collator = RootCollator();
  if (!collator) return ByteCompare(a, b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = collator->compareUTF8(
      icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return ByteCompare(a, b);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}  // namespace game
