// The value of every option control of the control panel and every check item of the main
// menu, keyed by the control's name (menu items by their caption without the "&N、" prefix).
// Boxes and radios hold "真"/"假", combo boxes the item index, edit boxes their text, date
// boxes "YYYY-MM-DD". Thread-safe: the panel writes, runs read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_list.h"
#include "tabs/tab_description.h"

namespace velnor {

// Every control and menu check item the core knows, with its initial value.
const std::vector<ControlDef>& ControlTable();

// Menu captions of the column show/hide items, for columns 1 to 8.
extern const char* const kColumnMenuItems[8];

class PanelState {
 public:
  PanelState();

  bool Has(std::string_view name) const;
  std::string Get(std::string_view name) const;
  bool Flag(std::string_view name) const;
  std::int64_t Number(std::string_view name) const;
  // Sets a control or menu item; "1"/"0"/"true"/"false" are accepted for boxes. Selecting a
  // radio clears the others of its group. False for an unknown name or an unusable value.
  bool Set(std::string_view name, std::string_view value);
  // Strips a menu caption's "&N、" prefix.
  static std::string MenuKey(std::string_view caption);

  ColumnsShown Columns() const;

  // Moves on with every change of a value: a reader that took its options at one version may
  // keep them while the version stays.
  std::uint64_t Version() const { return version_.load(std::memory_order_acquire); }

  // Called with a name no control bears, by every reading or writing call. A misspelt name is a
  // fault of the program, not of the user: the default handler logs a warning on stderr; tests
  // install one that fails the test.
  using UnknownNameHandler = void (*)(std::string_view name);
  static void SetUnknownNameHandler(UnknownNameHandler handler);

  // Told the name of each control whose value changed (after the change).
  void SetChangeListener(std::function<void(const std::string&)> listener);

 private:
  const ControlDef* Find(std::string_view name) const;
  // Find, reporting a name no control bears.
  const ControlDef* Known(std::string_view name) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> values_;
  std::function<void(const std::string&)> listener_;
  std::atomic<std::uint64_t> version_{0};
};

// Options a run reads from the panel for every row, kept while no panel value has changed: a
// change made during the run still applies from the next row.
template <class Options>
class PanelCached {
 public:
  template <class Read>
  const Options& Get(const PanelState& panel, Read read) {
    // The version is taken first: a change made while the options are read is read next time.
    const std::uint64_t version = panel.Version();
    if (!options_ || version != version_) {
      options_.emplace(read(panel));
      version_ = version;
    }
    return *options_;
  }

 private:
  std::optional<Options> options_;
  std::uint64_t version_ = 0;
};

}  // namespace velnor
