#include "metavars/meta_variables.h"

namespace velnor {

// The catalogue is not built yet: text passes through unchanged.
std::string ExpandMetaVariables(std::string_view text, std::string_view /*fullPath*/) {
  return std::string(text);
}

}  // namespace velnor
