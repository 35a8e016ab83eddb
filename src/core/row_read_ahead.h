// A fact of each row's file (its tags, its times) read on a second thread while the rule loop
// works through the rows, so the system calls of the reads are shared by two cores. The helper
// reads some rows ahead of the loop and the loop reads whatever row it reaches unread: were the
// helper to read the very next row, the loop would wait for it at every row. The helper stays
// within a window ahead of the loop, so the facts waiting to be taken stay few however long
// the list.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/beside.h"
#include "core/file_list.h"
#include "platform/folder_handles.h"

namespace velnor {

// Fewer rows than this are read in the loop alone: a thread would cost more than it saves.
inline constexpr std::size_t kReadAheadFrom = 64;

template <class T>
class RowReadAhead {
 public:
  // Reads the fact of the file `name` in `folder` (with its trailing separator).
  using Reader = std::function<T(const std::string& folder, const std::string& name,
                                 FolderHandles& folders)>;

  // `rows` in the order the loop will ask for them.
  RowReadAhead(const FileList& list, std::vector<RowId> rows, Reader read)
      : list_(list),
        rows_(std::move(rows)),
        read_(std::move(read)),
        state_(new std::atomic<std::uint8_t>[rows_.size()]),
        ring_(kWindow) {
    for (std::size_t i = 0; i < rows_.size(); ++i) state_[i].store(kFree, std::memory_order_relaxed);
    // With no thread to spare the loop reads every row itself, and the stopped helper returns
    // at once.
    helper_ = Beside([this] { Help(); });
  }
  ~RowReadAhead() {
    stop_.store(true);
    helper_.Wait();
  }
  RowReadAhead(const RowReadAhead&) = delete;
  RowReadAhead& operator=(const RowReadAhead&) = delete;

  // The fact of the row `id`, standing in `folder` as `name`: the helper's reading when it read
  // that same file, else read here. Rows are asked for in order; a row passed over is skipped.
  T Take(RowId id, const std::string& folder, const std::string& name, FolderHandles& folders) {
    while (cursor_ < rows_.size() && rows_[cursor_] != id) ++cursor_;
    if (cursor_ == rows_.size()) return read_(folder, name, folders);
    const std::size_t i = cursor_++;
    std::uint8_t expected = kFree;
    if (state_[i].compare_exchange_strong(expected, kClaimed)) {
      taken_.store(cursor_, std::memory_order_release);
      return read_(folder, name, folders);
    }
    while (state_[i].load(std::memory_order_acquire) != kReady) std::this_thread::yield();
    Slot slot = std::move(ring_[i % kWindow]);
    taken_.store(cursor_, std::memory_order_release);
    if (!slot.read || slot.folder != folder || slot.name != name) return read_(folder, name, folders);
    return std::move(slot.value);
  }

 private:
  enum : std::uint8_t { kFree, kClaimed, kReady };
  static constexpr std::size_t kWindow = 256;
  static constexpr std::size_t kLead = 16;  // the helper's distance ahead of the loop

  struct Slot {
    bool read = false;
    std::string folder, name;
    T value{};
  };

  void Help() {
    FolderHandles folders;
    FileRow row;
    constexpr unsigned kCells = 1u << kColName | 1u << kColFolder;
    for (std::size_t i = kLead; i < rows_.size(); ++i) {
      i = std::max(i, taken_.load(std::memory_order_acquire) + kLead);
      if (i >= rows_.size()) return;
      // Its slot is free once the loop has taken the row a window before.
      while (i >= taken_.load(std::memory_order_acquire) + kWindow) {
        if (stop_.load()) return;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      if (stop_.load()) return;
      std::uint8_t expected = kFree;
      if (!state_[i].compare_exchange_strong(expected, kClaimed)) continue;
      Slot& slot = ring_[i % kWindow];
      slot.read = list_.FindRowCells(rows_[i], kCells, row);
      if (slot.read) {
        slot.folder = std::move(row.cells[kColFolder]);
        slot.name = std::move(row.cells[kColName]);
        slot.value = read_(slot.folder, slot.name, folders);
      }
      state_[i].store(kReady, std::memory_order_release);
    }
  }

  const FileList& list_;
  const std::vector<RowId> rows_;
  const Reader read_;
  std::unique_ptr<std::atomic<std::uint8_t>[]> state_;
  std::vector<Slot> ring_;
  std::size_t cursor_ = 0;             // the loop's next position
  std::atomic<std::size_t> taken_{0};  // positions before this one are taken by the loop
  std::atomic<bool> stop_{false};
  Beside helper_;
};

}  // namespace velnor
