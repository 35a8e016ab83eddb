/*
 * Gives the run journal a folder, making a private temporary one lazily when no settings folder is
 * set and removing it with the workspace. StatusText keeps the status text under a mutex and
 * passes each new text to its listener.
 */
#include "core/workspace.h"

#include "platform/fs.h"

namespace velnor {

Workspace::~Workspace() {
  if (!temporaryJournal_.empty()) RemoveFolderTree(temporaryJournal_);
}

std::string Workspace::JournalFolder() const {
  if (!configFolder.empty()) return configFolder;
  std::lock_guard lock(journalMutex_);
  // Made on the first call only; later calls return the same folder, and an empty result is tried
  // again next time.
  if (temporaryJournal_.empty()) temporaryJournal_ = MakePrivateTemporaryFolder("velnor-journal-");
  return temporaryJournal_;
}

void StatusText::Set(std::string text) {
  std::function<void(const std::string&)> listener;
  {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    listener = listener_;
  }
  // The listener is copied under the lock but called after it is released, so it may call Get or
  // Set itself without deadlocking.
  if (listener) listener(Get());
}

std::string StatusText::Get() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void StatusText::SetListener(std::function<void(const std::string&)> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace velnor
