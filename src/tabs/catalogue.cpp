/*
 * Builds every tab description once and returns them in strip order.
 */
#include "tabs/catalogue.h"

#include "tabs/descriptions.h"

namespace velnor {

const std::vector<TabDescription>& TabCatalogue() {
  // The list is built on the first call and kept from then on. Its order must match PanelTab,
  // because Tab() indexes it directly with no bounds check.
  static const std::vector<TabDescription> tabs = {
      DescribeFilterTab(),    DescribeIncrementTab(), DescribeReplaceTab(),
      DescribeDeleteTab(),    DescribeConvertTab(),   DescribeClearTab(),
      DescribeInsertTab(),    DescribeAttributeTab(), DescribeTimeTab(),
      DescribeTagTab(),       DescribePinyinTab(),    DescribeContentTab(),
      DescribeRegexTab(),     DescribePathTab(),      DescribeAppendTextTab(),
      DescribeMetaVariableTab()};
  return tabs;
}

}  // namespace velnor
