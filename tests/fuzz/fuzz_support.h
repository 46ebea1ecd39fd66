// What the fuzz targets share: a scratch folder of their own for targets
// that must go through files, and a crash that names the broken promise.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pelundario::fuzz {

// A folder made once per fuzzing process, in memory where the system has it.
inline const std::string& scratchDir() {
  static const std::string dir = [] {
    std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    pattern += "/pelundario-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return dir;
}

// A round trip or invariant that failed: a finding, like a crash.
[[noreturn]] inline void broken(const char* promise) {
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

}  // namespace pelundario::fuzz
