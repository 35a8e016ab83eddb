// What fs.cpp shares with the other file-system code of the platform layer.
#pragma once

#include <string>

#include "platform/fs.h"

namespace velnor::fs_detail {

// RenamePath on disk names taken relative to the open folder `dir` (AT_FDCWD: as they are):
// 0 or the errno. Never replaces an existing target; a change of case only on a file system
// that ignores case goes through a temporary name.
int RenameDiskAt(int dir, const std::string& src, const std::string& dst);

// ExaminePath of a disk name taken relative to the open folder `dir` (AT_FDCWD: as it is).
PathInfo ExamineAt(int dir, const char* disk);

// ReadFileTimes of a disk name taken relative to the open folder `dir`, the `kinds` asked
// only, converted through `local` when given.
FileTimes ReadFileTimesAt(int dir, const std::string& disk, unsigned kinds = kAllTimes,
                          LocalTimes* local = nullptr);

}  // namespace velnor::fs_detail
