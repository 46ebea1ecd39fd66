// A display that shows nothing, for tests and fuzz targets that draw into a
// back buffer nobody looks at.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pelundario::test {

class NullDisplay final : public platform::Display {
 public:
  void present(const uint32_t*) override {}
};

}  // namespace pelundario::test
