// A test program that links counting_new.cpp counts its heap allocations,
// to show that a hot path allocates nothing.
#pragma once

namespace pelundario::test {

// Allocations made while counting was on since the last startCounting().
void startCounting();
long stopCounting();

// False when the counter cannot see allocations (a memory checker has taken
// operator new over): a zero count would then prove nothing.
bool countingWorks();

}  // namespace pelundario::test
