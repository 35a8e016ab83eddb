// velnor-cli --json: the rows, the statistics and the notices as JSON lines (one object a line,
// UTF-8) for scripts.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velnor {

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonString(std::string_view utf8);

class JsonLines {
 public:
  explicit JsonLines(std::ostream& out) : out_(out) {}

  // {"tick":1,"<column>":"<cell>",…}: the cells in column order, named by their headers.
  void Row(bool ticked, const std::vector<std::pair<std::string, std::string>>& cells);
  // {"<key>":<value>,…}, the values already JSON.
  void Object(const std::vector<std::pair<std::string, std::string>>& members);
  // {"stats":{"text":"…","failures":N}}
  void Stats(const std::string& text, int failures);
  // Kept until FlushNotices: notices arrive while the rows are still being made.
  void Notice(const std::string& kind, const std::string& title, const std::string& text);
  // {"notice":"<kind>","title":"…","text":"…"} for each kept notice.
  void FlushNotices();

 private:
  std::ostream& out_;
  std::vector<std::string> notices_;
};

}  // namespace velnor
