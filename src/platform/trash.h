// The desktop's Trash (the freedesktop.org one, as file managers use it).
#pragma once

#include <string>
#include <string_view>

namespace velnor {

// Moves the file or folder (with all it holds) into the Trash of its volume, where the user can
// restore it. False when that volume has no Trash or the move failed; `why` then says so.
bool MoveToTrash(std::string_view path, std::string* why = nullptr);

}  // namespace velnor
