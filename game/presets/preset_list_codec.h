#pragma once
// Scene data for a shared, read-only list: loading makes a list of the field's own, and
// Instantiate shares the original's, which nothing writes.
#include <memory>
#include <vector>

#include "engine/data/field_codec.h"

namespace engine {

template <class T>
struct FieldCodec<std::shared_ptr<const std::vector<T>>> {
  using List = std::shared_ptr<const std::vector<T>>;
  static void Load(List& v, const Json& j, LoadContext& ctx) {
    std::vector<T> items;
    FieldCodec<std::vector<T>>::Load(items, j, ctx);
    v = std::make_shared<const std::vector<T>>(std::move(items));
  }
  static Json Save(const List& v) { return v ? FieldCodec<std::vector<T>>::Save(*v) : Json(nullptr); }
  static void Clone(List& d, const List& s, const CloneContext&) { d = s; }
};

}  // namespace engine
