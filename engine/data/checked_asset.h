#pragma once
// A data asset whose fields only make sense together (a mesh's per-vertex lists and its
// triangles): the asset loader asks it once every field is in, and a failure refuses the
// whole file, so no half-built asset is kept.
#include "engine/data/field_codec.h"

namespace engine {

class CheckedAsset {
 public:
  virtual ~CheckedAsset() = default;
  // Calls ctx.Fail to refuse the file; otherwise takes the loaded values into use.
  virtual void CheckLoaded(LoadContext& ctx) = 0;
};

}  // namespace engine
