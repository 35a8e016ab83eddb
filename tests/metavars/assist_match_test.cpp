#include "metavars/assist_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metavars/catalogue.h"
#include "platform/text.h"

namespace velnor {
namespace {

std::vector<std::string> Picked(std::string_view filter) {
  std::vector<std::string> names;
  for (int i : MatchMetaVariableNames(filter)) names.push_back(MetaVariableList()[i]);
  return names;
}

std::string Joined(std::string_view filter) {
  std::string out;
  for (const std::string& name : Picked(filter)) out += (out.empty() ? "" : " ") + name;
  return GbToUtf8(out);
}

TEST(AssistMatchTest, FiltersByCharactersOrPinyinInitials) {
  struct Case {
    const char* filter;
    const char* expected;  // the picked names, space separated, in list order
  } const cases[] = {
      // Initials: xi tong, but not xiu gai.
      {"xt", "系统年 系统季 系统月 系统周 系统日 系统时 系统分 系统秒"},
      {"XT", "系统年 系统季 系统月 系统周 系统日 系统时 系统分 系统秒"},
      {"cjn", "创建年"},
      {"创建", "创建年 创建季 创建月 创建周 创建日 创建时 创建分 创建秒 创建毫秒"},
      {"创建毫", "创建毫秒"},
      // Characters and initials mixed; a bracket must be itself.
      {"系tm", "系统秒"},
      {"dx(", "大小(转)"},
      {"sjszz", "随机数字字母"},
      // No name begins with a syllable read q..., nor holds a "]".
      {"q", ""},
      {"主名]x", ""},
      {"主名x", ""},
      {"完整路径x", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Joined(c.filter), GbToUtf8(c.expected)) << GbToUtf8(c.filter);
}

TEST(AssistMatchTest, EmptyFilterOffersTheWholeListAndWeekdaysNever) {
  EXPECT_EQ(Picked(""), MetaVariableList());
  EXPECT_EQ(Picked("").size(), 73u);
  EXPECT_TRUE(Picked("xtx").empty());  // 系统星期 works in a template but is not offered
}

}  // namespace
}  // namespace velnor
