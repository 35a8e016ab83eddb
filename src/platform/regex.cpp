#include "platform/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <optional>
#include <vector>

#include "platform/text.h"

namespace velnor {
namespace {

// A compiled expression; immutable once built, so copies of a wrapper share it and several
// threads may match with it at once (each with its own match data).
struct Compiled {
  pcre2_code* code = nullptr;
  std::string pattern;  // internal text, as given
  bool global = true;
  std::uint32_t groups = 0;
  ~Compiled() {
    if (code) pcre2_code_free(code);
  }
};

struct MatchData {
  pcre2_match_data* data;
  explicit MatchData(const pcre2_code* code)
      : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~MatchData() {
    if (data) pcre2_match_data_free(data);
  }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
};

// One match in byte offsets of the UTF-8 subject; unset groups have no value.
struct Span {
  std::size_t start = 0, end = 0;
  std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups;
};

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Every match (or only the first), found the way script engines step through a text: after an
// empty match the search goes on one character further, so it never loops and never skips a
// non-empty match that starts later.
std::vector<Span> FindAll(const Compiled& re, std::string_view subject) {
  std::vector<Span> spans;
  MatchData md(re.code);
  if (!md.data) return spans;
  auto subj = reinterpret_cast<PCRE2_SPTR>(subject.data());
  std::size_t pos = 0;
  while (pos <= subject.size()) {
    int rc = pcre2_match(re.code, subj, subject.size(), pos, PCRE2_NO_UTF_CHECK, md.data, nullptr);
    if (rc < 0) break;  // no match, or a matching limit hit: what was found so far stands
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
    Span s;
    s.start = ov[0];
    // \K inside a lookahead can report an end before the start; treat it as empty there.
    s.end = ov[1] < ov[0] ? ov[0] : ov[1];
    s.groups.resize(re.groups);
    for (std::uint32_t g = 1; g <= re.groups; ++g) {
      if (static_cast<std::uint32_t>(rc) > g && ov[2 * g] != PCRE2_UNSET &&
          ov[2 * g + 1] >= ov[2 * g])
        s.groups[g - 1] = std::make_pair(static_cast<std::size_t>(ov[2 * g]),
                                         static_cast<std::size_t>(ov[2 * g + 1]));
    }
    spans.push_back(std::move(s));
    if (!re.global) break;
    const Span& last = spans.back();
    if (last.end > last.start) {
      pos = last.end;
    } else {
      if (last.end >= subject.size()) break;
      pos = last.end + Utf8Length(static_cast<unsigned char>(subject[last.end]));
    }
  }
  return spans;
}

// Script-engine replacement text: $1..$99 (two digits when that group exists, else one),
// $& the match, $` the text before it, $' the text after it, $$ a dollar; anything else is
// literal, and a group that took no part gives the empty text.
void AppendReplacement(std::string& out, std::string_view replacement, std::string_view subject,
                       const Span& m, std::uint32_t groups) {
  auto group = [&](std::uint32_t n) {
    const auto& g = m.groups[n - 1];
    if (g) out.append(subject.substr(g->first, g->second - g->first));
  };
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    char c = replacement[i];
    if (c != '$' || i + 1 >= replacement.size()) {
      out.push_back(c);
      continue;
    }
    char n = replacement[i + 1];
    if (n == '$') {
      out.push_back('$');
      ++i;
    } else if (n == '&') {
      out.append(subject.substr(m.start, m.end - m.start));
      ++i;
    } else if (n == '`') {
      out.append(subject.substr(0, m.start));
      ++i;
    } else if (n == '\'') {
      out.append(subject.substr(m.end));
      ++i;
    } else if (n >= '0' && n <= '9') {
      std::uint32_t one = static_cast<std::uint32_t>(n - '0');
      char n2 = i + 2 < replacement.size() ? replacement[i + 2] : '\0';
      if (n2 >= '0' && n2 <= '9') {
        std::uint32_t two = one * 10 + static_cast<std::uint32_t>(n2 - '0');
        if (two >= 1 && two <= groups) {
          group(two);
          i += 2;
          continue;
        }
      }
      if (one >= 1 && one <= groups) {
        group(one);
        ++i;
      } else {
        out.push_back('$');
      }
    } else {
      out.push_back('$');
    }
  }
}

// The reason of a compile error, in Chinese for the mistakes people make most.
std::string ReasonText(int code) {
  switch (code) {
    case PCRE2_ERROR_END_BACKSLASH:
      return "表达式以“\\”结尾";
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
      return "{} 中的数字顺序颠倒";
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG:
      return "{} 中的数字太大";
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
      return "缺少右方括号“]”";
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
      return "字符范围的顺序颠倒";
    case PCRE2_ERROR_QUANTIFIER_INVALID:
      return "重复符号前面没有可重复的内容";
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
      return "缺少右括号“)”";
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
      return "多出了右括号“)”";
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
      return "引用了不存在的分组";
    default: {
      PCRE2_UCHAR buf[256];
      if (pcre2_get_error_message(code, buf, sizeof buf) < 0) return "无法识别的表达式";
      return Utf8ToGb(reinterpret_cast<const char*>(buf));
    }
  }
}

// Characters (not bytes) of UTF-8 text before `offset`.
std::size_t CharsBefore(std::string_view utf8, std::size_t offset) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < offset && i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++n;
  return n;
}

// Script engines count the Unicode spaces (the ideographic space of Chinese names among them)
// as \s, while \d and \w stay ASCII; the engine here has no switch for \s alone, so \s and
// \S are spelled out. Inside a class only \s is (\S there is left as the engine reads it).
// Script engines also take a "-" next to a class escape as a plain hyphen ("[\w-.]" is a word
// character, "-" or "."), where this engine refuses the pattern; such a hyphen is escaped.
std::string WithScriptSpaces(std::string_view pattern) {
  static constexpr std::string_view kSpaces =
      "\\s\\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000\\ufeff";
  auto isClassEscape = [](char d) {
    return std::string_view("dDwWsS").find(d) != std::string_view::npos;
  };
  std::string out;
  out.reserve(pattern.size());
  bool inClass = false;
  bool afterClassEscape = false;  // the last item of the class was \d, \w, \s or an opposite
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (inClass && c == '-') {
      bool beforeClassEscape =
          i + 2 < pattern.size() && pattern[i + 1] == '\\' && isClassEscape(pattern[i + 2]);
      out += afterClassEscape || beforeClassEscape ? "\\-" : "-";
      afterClassEscape = false;
      continue;
    }
    afterClassEscape = false;
    if (c == '\\' && i + 1 < pattern.size()) {
      char d = pattern[++i];
      if (inClass && isClassEscape(d)) afterClassEscape = true;
      if (d == 's') {
        if (inClass)
          out += kSpaces;
        else
          out.append("[").append(kSpaces).append("]");
      } else if (d == 'S' && !inClass) {
        out.append("[^").append(kSpaces).append("]");
      } else {
        out += c;
        out += d;
      }
      continue;
    }
    if (c == '[' && !inClass)
      inClass = true;
    else if (c == ']' && inClass)
      inClass = false;
    out += c;
  }
  return out;
}

}  // namespace

struct RegexWrapper::Impl {
  std::shared_ptr<const Compiled> re;
  std::shared_ptr<const std::vector<std::pair<std::string, std::vector<std::string>>>> matches;
  int count = 0;
  std::string error;
};

RegexWrapper::RegexWrapper() : impl_(std::make_unique<Impl>()) {}
RegexWrapper::~RegexWrapper() = default;
RegexWrapper::RegexWrapper(const RegexWrapper& other)
    : impl_(std::make_unique<Impl>(*other.impl_)) {}
RegexWrapper& RegexWrapper::operator=(const RegexWrapper& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}

bool RegexWrapper::Create(std::string_view pattern, bool ignoreCase, bool multiline, bool global) {
  impl_->re.reset();
  impl_->matches.reset();
  impl_->count = 0;
  impl_->error.clear();

  std::string utf8 = GbToUtf8(pattern);
  // Taking unknown escapes literally would also let a lone trailing backslash through. (Looked
  // for in UTF-8: in the internal text a backslash byte may be half of a Chinese character.)
  std::size_t backslashes = 0;
  while (backslashes < utf8.size() && utf8[utf8.size() - 1 - backslashes] == '\\') ++backslashes;
  if (backslashes % 2 == 1) {
    impl_->error = ReasonText(PCRE2_ERROR_END_BACKSLASH) + "（第 " +
                   std::to_string(CharsBefore(utf8, utf8.size())) + " 个字符处）";
    return false;
  }
  // Script-engine flavour: "$" only at the very end unless multiline, an unknown escape is the
  // letter itself, "\uHHHH" is a character, a reference to a group that has not matched
  // matches nothing, "[]" and "[^]" are classes, and \d \w \b stay ASCII as in scripts.
  std::uint32_t options = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_MATCH_UNSET_BACKREF |
                          PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS;
  if (ignoreCase) options |= PCRE2_CASELESS;
  if (multiline) options |= PCRE2_MULTILINE;

  pcre2_compile_context* ctx = pcre2_compile_context_create(nullptr);
  if (!ctx) {
    impl_->error = "无法创建正则表达式引擎";
    return false;
  }
  pcre2_set_newline(ctx, PCRE2_NEWLINE_ANYCRLF);
  pcre2_set_compile_extra_options(ctx, PCRE2_EXTRA_BAD_ESCAPE_IS_LITERAL);
  auto compile = [&](const std::string& text, int& code, PCRE2_SIZE& offset) {
    return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), options, &code,
                         &offset, ctx);
  };
  int code = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* compiled = compile(WithScriptSpaces(utf8), code, offset);
  if (!compiled) {
    // The position is told in the pattern as the user wrote it.
    int plainCode = 0;
    PCRE2_SIZE plainOffset = 0;
    pcre2_code* plain = compile(utf8, plainCode, plainOffset);
    if (plain) {
      pcre2_code_free(plain);
      impl_->error = ReasonText(code);
    } else {
      impl_->error = ReasonText(plainCode) + "（第 " +
                     std::to_string(CharsBefore(utf8, plainOffset) + 1) + " 个字符处）";
    }
  }
  pcre2_compile_context_free(ctx);
  if (!compiled) return false;
  pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);  // falls back to the interpreter on failure
  auto re = std::make_shared<Compiled>();
  re->code = compiled;
  re->pattern = std::string(pattern);
  re->global = global;
  pcre2_pattern_info(compiled, PCRE2_INFO_CAPTURECOUNT, &re->groups);
  impl_->re = std::move(re);
  return true;
}

std::string RegexWrapper::ErrorText() const { return impl_->error; }

std::string RegexWrapper::GetPattern() const { return impl_->re ? impl_->re->pattern : ""; }

std::string RegexWrapper::Replace(std::string_view text, std::string_view replacement) const {
  if (!impl_->re) return std::string(text);
  std::string subject = GbToUtf8(text);
  std::vector<Span> spans = FindAll(*impl_->re, subject);
  if (spans.empty()) return std::string(text);
  std::string rep = GbToUtf8(replacement);
  std::string out;
  out.reserve(subject.size() + rep.size());
  std::size_t last = 0;
  for (const Span& m : spans) {
    out.append(subject, last, m.start - last);
    AppendReplacement(out, rep, subject, m, impl_->re->groups);
    last = m.end;
  }
  out.append(subject, last, std::string::npos);
  return Utf8ToGb(out);
}

int RegexWrapper::Execute(std::string_view text) {
  impl_->matches.reset();
  impl_->count = 0;
  if (!impl_->re) return 0;
  std::string subject = GbToUtf8(text);
  std::vector<Span> spans = FindAll(*impl_->re, subject);
  auto matches = std::make_shared<std::vector<std::pair<std::string, std::vector<std::string>>>>();
  matches->reserve(spans.size());
  for (const Span& s : spans) {
    std::vector<std::string> groups;
    groups.reserve(s.groups.size());
    for (const auto& g : s.groups)
      groups.push_back(
          g ? Utf8ToGb(std::string_view(subject).substr(g->first, g->second - g->first))
            : std::string());
    matches->emplace_back(Utf8ToGb(std::string_view(subject).substr(s.start, s.end - s.start)),
                          std::move(groups));
  }
  impl_->count = static_cast<int>(matches->size());
  impl_->matches = std::move(matches);
  return impl_->count;
}

int RegexWrapper::MatchCount() const { return impl_->count; }

std::string RegexWrapper::MatchValue(int i) const {
  if (!impl_->matches || i < 1 || i > impl_->count) return {};
  return (*impl_->matches)[static_cast<std::size_t>(i - 1)].first;
}

std::string RegexWrapper::SubMatchValue(int i, int j) const {
  if (!impl_->matches || i < 1 || i > impl_->count) return {};
  const auto& groups = (*impl_->matches)[static_cast<std::size_t>(i - 1)].second;
  if (j < 1 || static_cast<std::size_t>(j) > groups.size()) return {};
  return groups[static_cast<std::size_t>(j - 1)];
}

int RegexWrapper::SubMatchCount() const {
  if (!impl_->matches || impl_->count == 0) return 0;
  return static_cast<int>((*impl_->matches)[0].second.size());
}

}  // namespace velnor
