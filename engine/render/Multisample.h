#pragma once
// Choosing a multisample count the driver can give. Software GL offers 0 or 4 samples only, so a
// quality level asking for 2 or 8 gets 4 rather than none.

#include <vector>

namespace engine {

// The offered count nearest to `wanted` (ties go to the smaller, which costs less); 0 when
// nothing is wanted or nothing is offered. `offered` lists counts above 1, in any order.
int nearestSampleCount(int wanted, const std::vector<int>& offered);

// For a window, whose offer is only known by trying: `wanted` first, then the usual counts
// (2, 4, 8, 16) nearest first, then 0.
std::vector<int> sampleCountsToTry(int wanted);

}  // namespace engine
