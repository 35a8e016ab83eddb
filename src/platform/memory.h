// Hints to the kernel about large buffers a run fills at once.
#pragma once

#include <cstddef>

namespace velnor {

// Backs the whole pages of a freshly reserved buffer of `bytes` bytes before it is written: one
// system call instead of a page fault per page as it fills. A hint only; nothing changes when the
// system cannot do it.
void PrepareLargeBuffer(void* data, std::size_t bytes);

}  // namespace velnor
