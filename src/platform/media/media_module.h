// The one entry point of each media reader module. The modules are shared objects that
// media_facts.cpp loads when a fact they give is first asked for, so that a program that asks
// for none never pays for loading their libraries.
#pragma once

#include "platform/media_facts.h"

// What the loader looks the entry point up by.
#define VELNOR_MEDIA_ENTRY "VelnorReadMediaFacts"

namespace velnor {
// The facts as a module gives them: a moment stored in universal time is handed over as such,
// and the loader puts it into local time as the rest of the program does.
struct ModuleFacts : MediaFacts {
  std::optional<std::int64_t> takenUtcSeconds;
};
}  // namespace velnor

extern "C" {
// Adds to `out` the facts among `which` that the open regular file `fd` holds (texts as
// UTF-8; the loader converts them). `path` is the file's path, for nothing but naming it;
// `extension` is the file name's extension in ASCII lower case. The descriptor stays open and
// its position is not used. Never throws and writes nothing to the terminal.
using VelnorMediaReader = void (*)(int fd, const char* path, const char* extension,
                                   unsigned which, velnor::ModuleFacts* out);
}

#define VELNOR_MEDIA_EXPORT extern "C" __attribute__((visibility("default")))

// Defines the module's entry point around `read(fd, path, extension, which, facts)`. No
// exception leaves the module: for a damaged file, what was read before the fault stands.
#define VELNOR_MEDIA_MODULE(read)                                                           \
  VELNOR_MEDIA_EXPORT void VelnorReadMediaFacts(int fd, const char* path, const char* extension, \
                                                unsigned which, velnor::ModuleFacts* out) {     \
    velnor::ModuleFacts facts;                                                              \
    try {                                                                                   \
      read(fd, path, extension, which, facts);                                              \
    } catch (...) {                                                                         \
    }                                                                                       \
    *out = std::move(facts);                                                                \
  }
