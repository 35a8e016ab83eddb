// Every tab of the control panel, in strip order.
#pragma once

#include <vector>

#include "tabs/tab_description.h"

namespace velnor {

// Indexed by PanelTab.
const std::vector<TabDescription>& TabCatalogue();
inline const TabDescription& Tab(int tab) { return TabCatalogue()[tab]; }

}  // namespace velnor
