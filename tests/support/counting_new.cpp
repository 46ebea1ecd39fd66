// The program's operator new, counting while asked to. Linked only into the
// test programs that check a path for allocations.
#include "counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting.load()) allocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The replacement pair is malloc/free on purpose; g++ cannot see that. Not
// inlined, so that a memory checker can still take all of them over.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace pelundario::test {

void startCounting() {
  allocations = 0;
  counting = true;
}

long stopCounting() {
  counting = false;
  return allocations.load();
}

bool countingWorks() {
  startCounting();
  // A direct call, which the compiler may not elide as it may a new-expression.
  ::operator delete(::operator new(sizeof(int)));
  return stopCounting() == 1;
}

}  // namespace pelundario::test
