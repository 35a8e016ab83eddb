// The print's formulas, number texts, kept settings and the table it lays out.
#include <gtest/gtest.h>

#include "platform/ini.h"
#include "services/print_formula.h"
#include "services/print_settings.h"
#include "services/print_table.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// Parses the text, then evaluates it with a resolver that knows only [a] (the value a, by default
// 3) and [文件大小] (the value b, by default 4). Any other reference gets nullopt. A parse failure
// also returns nullopt, so callers cannot tell the two cases apart.
std::optional<double> Eval(const std::string& text, double a = 3, double b = 4) {
  std::optional<Formula> f = Formula::Parse(text);
  if (!f) return std::nullopt;
  return f->Evaluate([&](const std::string& name) -> std::optional<double> {
    if (name == "a") return a;
    if (name == "文件大小") return b;
    return std::nullopt;
  });
}

// Worked values: "-[a]+ +2" is -3 + 2 = -1, with a unary plus after a binary one. "12(52+13)"
// multiplies by juxtaposition, 3*12*65/11-4. The full-width brackets and signs, ×, ÷ and − are
// read as the ASCII operators. " [a] ／ .5 " takes a number with a leading dot, 3/0.5 = 6.
TEST(PrintFormula, ArithmeticAndItsSpellings) {
  struct Case {
    const char* formula;
    double value;
  } cases[] = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"10/4-1", 1.5},
      {"-[a]+ +2", -1},
      {"2*-3", -6},
      {"[a]*12(52+13)/(14-3)-[文件大小]", 3 * 12 * 65.0 / 11 - 4},  // the window's example
      {"（1＋2）×3÷4－0.5", 1.75},
      {"6 − 1", 5},
      {" [a] ／ .5 ", 6},
      {"((((1))))", 1},
  };
  for (const Case& c : cases) {
    std::optional<double> v = Eval(c.formula);
    ASSERT_TRUE(v) << c.formula;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.formula;
  }
}

// Only numbers, bracketed references, the four operators and parentheses are accepted. Empty text,
// dangling operators, unbalanced brackets, two numbers side by side, commas, powers, quotes and
// bare names all fail to parse.
TEST(PrintFormula, RefusesAnythingButArithmetic) {
  for (const char* text : {"[a]+", "", "1+", "*2", "(1", "1)", "1 2", "1..2", "1.2.3", "[a",
                           "[]", "a", "2^3", "1;2", "Math.max(1,2)", "[a]+x",
                           "require('child_process')", "1,5", "\"1\"+1"})
    EXPECT_FALSE(Formula::Parse(text)) << text;
  // Deep nesting is refused rather than exhausting the stack.
  EXPECT_FALSE(Formula::Parse(std::string(100000, '(') + "1" + std::string(100000, ')')));
  // A hundred thousand unary minus signs are refused as well, not only deep brackets.
  EXPECT_FALSE(Formula::Parse(std::string(100000, '-') + "1"));
}

TEST(PrintFormula, NoResultForUnknownReferencesAndDivisionByZero) {
  // [b] is unknown to the resolver, so there is no result. With a = 3, 1/([a]-3) divides by zero
  // and also gives no result, not an infinity.
  EXPECT_FALSE(Eval("[b]*2"));
  EXPECT_FALSE(Eval("1/([a]-3)"));
  std::optional<Formula> f = Formula::Parse("[x]+[甲]*[x]");
  ASSERT_TRUE(f);
  // References lists the names in the order they appear, with repeats kept, so "x" appears twice.
  EXPECT_EQ(f->References(), (std::vector<std::string>{"x", "甲", "x"}));
  // A "]" that is the second byte of a two-byte character does not close the reference.
  const std::string name = "\x81\x5D";  // one GBK character
  f = Formula::Parse("[" + name + "]+1");
  ASSERT_TRUE(f);
  // The whole two-byte name comes back as the single reference.
  EXPECT_EQ(f->References(), std::vector<std::string>{name});
}

TEST(PrintFormula, CellNumbersAndNumberTexts) {
  // CellNumber reads the number at the start of a cell. It skips leading spaces, accepts thousands
  // commas and ignores text after the number. "a.txt" gives 0, ",5" (a comma before any digit)
  // gives 0 and "12," gives 12.
  EXPECT_DOUBLE_EQ(CellNumber("1 KB"), 1);
  EXPECT_DOUBLE_EQ(CellNumber(" -12.5abc"), -12.5);
  EXPECT_DOUBLE_EQ(CellNumber("1,234,567.25"), 1234567.25);
  EXPECT_DOUBLE_EQ(CellNumber("a.txt"), 0);
  EXPECT_DOUBLE_EQ(CellNumber(",5"), 0);
  EXPECT_DOUBLE_EQ(CellNumber("12,"), 12);

  // A negative number of decimals rounds to tens, hundreds or thousands: 1234.5 at -2 gives 1,200
  // and -1560 at -3 gives -2000. -0.001 at two places prints "0.00", with no minus sign.
  struct Case {
    double value;
    int decimals;
    bool thousands;
    const char* text;
  } cases[] = {
      {1234567.891, 2, true, "1,234,567.89"}, {1234567.891, 0, false, "1234568"},
      {1234.5, 3, false, "1234.500"},         {1234.5, -2, true, "1,200"},
      {-1560, -3, false, "-2000"},            {-0.001, 2, false, "0.00"},
      {999, 0, true, "999"},                  {-1234, 1, true, "-1,234.0"},
      // Halves go away from zero for every count of places, also when the binary value lies
      // a hair below the half (2.675, 1.005).
      {6.5, 0, false, "7"},                   {-6.5, 0, false, "-7"},
      {0.125, 2, false, "0.13"},              {2.675, 2, false, "2.68"},
      {1.005, 2, false, "1.01"},              {1.0005, 3, false, "1.001"},
      {250, -2, false, "300"},                {-0.5, 0, false, "-1"},
      {6.4999, 0, false, "6"},                {2.6749, 2, false, "2.67"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberText(c.value, c.decimals, c.thousands), c.text) << c.value << " " << c.decimals;
}

// Each colour scheme is written in turn over the same file and read back. Comparing the whole
// struct shows every key survives, the empty rowsPerPage included.
TEST(PrintSettingsFile, RoundTripsEveryKey) {
  test::TempDir dir;
  PrintSettings none;
  // With no settings file in the folder, reading reports false.
  EXPECT_FALSE(ReadPrintSettings(dir.path(), none));

  for (ColourScheme scheme : {ColourScheme::Default, ColourScheme::Builtin,
                              ColourScheme::CustomRows, ColourScheme::CustomColumns}) {
    PrintSettings s;
    s.title = "文件清单";
    s.header = "左|中|右";
    s.footer = "页脚";
    s.remark = "备注 a=b";
    s.paper = 7;
    s.landscape = true;
    s.pageNumberPosition = 3;
    s.fontSize = "11";
    s.rowsPerPage = "";
    s.serialColumn = true;
    s.centred = false;
    s.scheme = scheme;
    s.evenRowColour = ColourNumber(1, 2, 3);
    s.oddColumnColour = 0;
    ASSERT_TRUE(WritePrintSettings(dir.path(), s));
    PrintSettings back;
    ASSERT_TRUE(ReadPrintSettings(dir.path(), back));
    EXPECT_EQ(back, s);
  }
  const std::string path = PrintSettingsPath(dir.path());
  // The last scheme written was CustomColumns, stored as "真". Landscape is stored as "1".
  // ColourNumber(1, 2, 3) is stored as 1 + 2*256 + 3*65536 = 197121.
  EXPECT_EQ(ReadIniValue(path, kPrintSection, "自定义列"), "真");
  EXPECT_EQ(ReadIniValue(path, kPrintSection, "纸张方向"), "1");
  EXPECT_EQ(ReadIniValue(path, kPrintSection, "偶行"), "197121");
  // The file is GBK text.
  EXPECT_NE(test::ReadFile(path).find("[打印设置]\r\n标题=文件清单\r\n"), std::string::npos);

  // Values out of range keep the defaults.
  ASSERT_TRUE(WriteIniValue(path, kPrintSection, "纸张", "8"));
  ASSERT_TRUE(WriteIniValue(path, kPrintSection, "页号位置", "x"));
  ASSERT_TRUE(WriteIniValue(path, kPrintSection, "奇行", "-5"));
  // Paper 8, a page position that is no number and the colour -5 each fall back to the
  // PrintSettings default on their own.
  PrintSettings back;
  ASSERT_TRUE(ReadPrintSettings(dir.path(), back));
  EXPECT_EQ(back.paper, PrintSettings().paper);
  EXPECT_EQ(back.pageNumberPosition, PrintSettings().pageNumberPosition);
  EXPECT_EQ(back.oddRowColour, PrintSettings().oddRowColour);
}

// A check returns nothing when all is well, and otherwise a problem with its message, the field to
// focus and the settings page. Default settings with one chosen column pass both checks.
TEST(PrintChecks, InTheirOrder) {
  PrintSettings s;
  PrintChoices c;
  c.columns = {0};
  EXPECT_FALSE(CheckPrintOptions(s, c));
  EXPECT_FALSE(CheckPrintColumns(c));

  s.header = "左|中|右";
  // Three header parts pass. "a|b|c|d" is refused with the focus on the header. The header is then
  // cleared so that the footer's "|||" is the problem reached.
  EXPECT_FALSE(CheckPrintOptions(s, c));
  s.header = "a|b|c|d";  // four header parts
  ASSERT_TRUE(CheckPrintOptions(s, c));
  EXPECT_EQ(CheckPrintOptions(s, c)->message, "页眉中设置的“|”不能多于3个！");
  EXPECT_EQ(CheckPrintOptions(s, c)->focus, PrintProblem::Focus::Header);
  s.footer = "|||";
  s.header.clear();
  EXPECT_EQ(CheckPrintOptions(s, c)->message, "页脚中设置的“|”不能多于3个！");

  // Decimal places are checked before anything else, sums first.
  c.computedDecimals = "-4";
  EXPECT_EQ(CheckPrintOptions(s, c)->message, "新增列保留位数的设置范围为-3到3之间！");
  EXPECT_EQ(CheckPrintOptions(s, c)->page, 1);
  // An empty text, a lone sign, a fraction and 4 are all refused. While computedDecimals is still
  // -4, the sums message is the one reported.
  for (const char* bad : {"4", "", "x", "1.5", "+"}) {
    c.sumDecimals = bad;
    ASSERT_TRUE(CheckPrintOptions(s, c)) << bad;
    EXPECT_EQ(CheckPrintOptions(s, c)->message, "统计行保留位数的设置范围为-3到3之间！");
    EXPECT_EQ(CheckPrintOptions(s, c)->page, 2);
  }

  c.extra = ExtraRow::Sums;
  // With Sums chosen and no sum columns, the column check fails. Clearing the chosen columns
  // brings up the other message, so an empty print list is checked before the sums list.
  EXPECT_EQ(CheckPrintColumns(c)->message, "没有选择要进行统计的列！");
  c.columns.clear();
  EXPECT_EQ(CheckPrintColumns(c)->message, "没有选择要进行打印的列！");
}

// The source gives three columns with their list widths and alignments. The three rows have the
// size cells "1 KB", "1,200 B" and a text that is no number.
class PrintTableTest : public ::testing::Test {
 protected:
  std::vector<PrintSourceColumn> source{
      {"文件名", 200, CellAlign::Left}, {"文件预览", 100, CellAlign::Left},
      {"文件大小", 80, CellAlign::Right}};
  std::vector<std::vector<std::string>> rows{
      {"a.txt", "", "1 KB"}, {"b.txt", "", "1,200 B"}, {"c.txt", "", "x"}};

  static std::vector<std::string> Texts(const PrintRow& row) {
    std::vector<std::string> texts;
    for (const PrintCell& c : row.cells) texts.push_back(c.text);
    return texts;
  }
};

TEST_F(PrintTableTest, ColumnsRowsComputedCellsAndSums) {
  PrintSettings s;
  s.title = "清单";
  s.header = "左|右";
  s.serialColumn = true;
  s.remark = "完";
  PrintChoices c;
  c.columns = {0, 2};
  // Computed columns may refer to source columns, to an earlier computed column ([两倍]) and to the
  // serial column. "坏" refers to the preview column, which is not chosen; its cells come out empty
  // and raise no warning.
  c.computed = {{"两倍", "[文件大小]*2"}, {"再加", "[两倍]+[序号]"}, {"坏", "[文件预览]+1"}};
  c.computedDecimals = "1";
  c.computedThousands = true;
  c.extra = ExtraRow::Sums;
  c.sumColumns = {"文件大小", "两倍"};
  c.sumDecimals = "0";
  PrintTable t = BuildPrintTable(s, c, source, rows);

  // Six columns: the serial column, the two chosen columns and the three computed ones.
  ASSERT_EQ(t.columns.size(), 6u);
  EXPECT_EQ(t.columns[0].header, "序号");
  EXPECT_EQ(t.columns[0].width, 100);
  EXPECT_EQ(t.columns[1].width, 500);  // the list's width × 2.5
  EXPECT_EQ(t.columns[2].align, CellAlign::Right);
  EXPECT_EQ(t.headerParts, (std::vector<std::string>{"左", "右"}));

  // Three rows come before the data: the title at 0 and the column heads at 2. Then come three
  // data rows, the sums row and the remark.
  ASSERT_EQ(t.rows.size(), 3u + 3u + 2u);
  EXPECT_EQ(Texts(t.rows[0]), std::vector<std::string>{"清单"});
  EXPECT_EQ(t.rows[2].kind, PrintRowKind::ColumnHeads);
  EXPECT_EQ(Texts(t.rows[2]),
            (std::vector<std::string>{"序号", "文件名", "文件大小", "两倍", "再加", "坏"}));
  // Trace for a.txt: "1 KB" reads as 1, so 两倍 = 2.0 and 再加 = 2 + serial 1 = 3.0, with one decimal
  // as computedDecimals asks.
  EXPECT_EQ(Texts(t.rows[3]), (std::vector<std::string>{"1", "a.txt", "1 KB", "2.0", "3.0", ""}));
  // Thousands separators are read back; text that is no number counts as 0.
  EXPECT_EQ(Texts(t.rows[4]),
            (std::vector<std::string>{"2", "b.txt", "1,200 B", "2,400.0", "2,402.0", ""}));
  EXPECT_EQ(Texts(t.rows[5]), (std::vector<std::string>{"3", "c.txt", "x", "0.0", "3.0", ""}));
  // Sums with 0 decimals: sizes 1 + 1200 + 0 = 1201 and 两倍 2 + 2400 + 0 = 2402. Columns that are
  // not summed show "-----", and the serial column holds the label.
  EXPECT_EQ(Texts(t.rows[6]),
            (std::vector<std::string>{"统计", "-----", "1201", "2402", "-----", "-----"}));
  EXPECT_EQ(t.rows[7].kind, PrintRowKind::Remark);
  EXPECT_EQ(t.DataRowCount(), 3);
  EXPECT_TRUE(t.warnings.empty());
}

TEST_F(PrintTableTest, CountRowColoursAndLengthWarnings) {
  PrintSettings s;
  s.header = std::string(40, 'h');  // the table is 500 wide: 29 characters fit
  s.footer = "a|b";
  PrintChoices c;
  c.columns = {0};
  c.extra = ExtraRow::Count;

  s.scheme = ColourScheme::Default;
  PrintTable t = BuildPrintTable(s, c, source, rows);
  // Seven rows: the three leading rows, three data rows and the count row, which is merged into
  // one cell; with no remark nothing follows.
  ASSERT_EQ(t.rows.size(), 7u);
  EXPECT_TRUE(t.rows[6].merged);
  EXPECT_EQ(Texts(t.rows[6]), std::vector<std::string>{" 合计共 3 条记录"});
  // The default scheme leaves every background at -1.
  EXPECT_EQ(t.rows[2].cells[0].background, -1);
  EXPECT_EQ(t.warnings, std::vector<std::string>{"页眉长度超过了列宽，页眉将会打印不完全！"});

  s.scheme = ColourScheme::Builtin;
  t = BuildPrintTable(s, c, source, rows);
  // Builtin gives the column heads and the count row one colour and the second data row another,
  // and leaves the title row uncoloured.
  EXPECT_EQ(t.rows[2].cells[0].background, ColourNumber(222, 223, 206));
  EXPECT_EQ(t.rows[6].cells[0].background, ColourNumber(222, 223, 206));
  EXPECT_EQ(t.rows[4].cells[0].background, ColourNumber(239, 239, 222));
  EXPECT_EQ(t.rows[0].cells[0].background, -1);

  s.scheme = ColourScheme::CustomRows;
  s.rowTitleColour = 1, s.oddRowColour = 2, s.evenRowColour = 3;
  t = BuildPrintTable(s, c, source, rows);
  // CustomRows gives the heads the title colour, then alternates the odd and even colours,
  // starting with odd at the first data row.
  EXPECT_EQ(t.rows[2].cells[0].background, 1);
  EXPECT_EQ(t.rows[3].cells[0].background, 2);
  EXPECT_EQ(t.rows[4].cells[0].background, 3);
  EXPECT_EQ(t.rows[5].cells[0].background, 2);

  s.scheme = ColourScheme::CustomColumns;
  s.columnTitleColour = 4, s.oddColumnColour = 5, s.evenColumnColour = 6;
  c.columns = {0, 1, 2};
  s.footer = std::string(40, 'f');
  s.header.clear();
  t = BuildPrintTable(s, c, source, rows);
  // CustomColumns colours by column position: the heads take the title colour, the first and third
  // columns the odd colour, the second the even one.
  EXPECT_EQ(t.rows[2].cells[1].background, 4);
  for (int r = 3; r <= 5; ++r) {
    EXPECT_EQ(t.rows[r].cells[0].background, 5);
    EXPECT_EQ(t.rows[r].cells[1].background, 6);
    EXPECT_EQ(t.rows[r].cells[2].background, 5);
  }
  // 950 wide: 55 characters fit, so the 40-byte footer does.
  EXPECT_TRUE(t.warnings.empty());
  // Sixty characters are more than the 55 that fit in 950, so the footer warning is the only one;
  // the header is empty.
  s.footer = std::string(60, 'f');
  t = BuildPrintTable(s, c, source, rows);
  EXPECT_EQ(t.warnings, std::vector<std::string>{"页脚长度超过了列宽，页脚将会打印不完全！"});
}

}  // namespace
}  // namespace velnor
