/*
 * Both functions rank sample counts by their distance from the wanted one, and treat 1 or less as
 * no multisampling, written as 0.
 */
#include "engine/render/Multisample.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

int nearestSampleCount(int wanted, const std::vector<int>& offered) {
    if (wanted <= 1) return 0;
    int best = 0;
    for (int c : offered) {
        if (c <= 1) continue;
        const int d = std::abs(c - wanted), bd = std::abs(best - wanted);
        // Without the best == 0 test, wanting 2 with only 4 offered would tie with the initial 0
        // and give none.
        if (best == 0 || d < bd || (d == bd && c < best)) best = c;
    }
    return best;
}

std::vector<int> sampleCountsToTry(int wanted) {
    if (wanted <= 1) return {0};
    std::vector<int> usual{2, 4, 8, 16};
    std::erase(usual, wanted);
    std::stable_sort(usual.begin(), usual.end(), [wanted](int a, int b) {
        const int da = std::abs(a - wanted), db = std::abs(b - wanted);
        return da != db ? da < db : a < b;
    });
    std::vector<int> order{wanted};
    order.insert(order.end(), usual.begin(), usual.end());
    order.push_back(0);
    return order;
}

}  // namespace engine
