/*
 * Registers the module's four axis and button names as fields, under the same names as the
 * members, and adds no input handling.
 */
#include "engine/ui/standalone_input_module.h"

#include "engine/data/declare.h"

namespace engine {

void StandaloneInputModule::Declare(Declaration<StandaloneInputModule>& d) {
  d.Field("horizontalAxis", &StandaloneInputModule::horizontalAxis)
      .Field("verticalAxis", &StandaloneInputModule::verticalAxis)
      .Field("submitButton", &StandaloneInputModule::submitButton)
      .Field("cancelButton", &StandaloneInputModule::cancelButton);
}

ENGINE_REGISTER(StandaloneInputModule)

}  // namespace engine
