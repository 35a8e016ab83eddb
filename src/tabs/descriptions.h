// The description of each tab, one source file each; the catalogue puts them in order.
#pragma once

#include <string>

#include "tabs/tab_description.h"

namespace velnor {

TabDescription DescribeFilterTab();
TabDescription DescribeIncrementTab();
TabDescription DescribeReplaceTab();
TabDescription DescribeDeleteTab();
TabDescription DescribeConvertTab();
TabDescription DescribeClearTab();
TabDescription DescribeInsertTab();
TabDescription DescribeAttributeTab();
TabDescription DescribeTimeTab();
TabDescription DescribeTagTab();
TabDescription DescribePinyinTab();
TabDescription DescribeContentTab();
TabDescription DescribeRegexTab();
TabDescription DescribePathTab();
TabDescription DescribeAppendTextTab();
TabDescription DescribeMetaVariableTab();

}  // namespace velnor
