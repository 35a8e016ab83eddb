#include "input/input_filter.h"

namespace velnor {

// The conditions are not built yet: every path passes.
std::unique_ptr<InputFilter> CompileInputFilter(const PanelState&) { return nullptr; }

}  // namespace velnor
