// The tab-0 conditions that decide which paths enter the list.
#pragma once

#include <memory>
#include <string>

#include "core/panel_state.h"

namespace velnor {

// The filter's conditions as they stood when a filling started.
class InputFilter {
 public:
  virtual ~InputFilter() = default;
  virtual bool Passes(const std::string& path) const = 0;
};

// Null when the master switch "允许过滤" is off (every path passes).
std::unique_ptr<InputFilter> CompileInputFilter(const PanelState& panel);

inline bool PassesInputFilter(const InputFilter* filter, const std::string& path) {
  return !filter || filter->Passes(path);
}

}  // namespace velnor
