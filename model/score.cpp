/*
 * Gives best-ant selection with the smallest score kept and no observer, and the score range found
 * by scoring every ordering of the given tests.
 */
#include "model/score.hpp"

#include <algorithm>

float selectBestAnt(const TourTable& tours, Tour& bestTour) {
    SilentScoring nobody;
    return selectBestAnt(tours, bestTour, Keep::Smallest, nobody);
}

std::array<float, 2> scoreRange() {
    std::array<std::int32_t, N_TESTS> order = GIVEN_ORDER;
    // Sorting first lets next_permutation visit each ordering once.
    std::sort(order.begin(), order.end());
    std::array<float, 2> range{orderScore(order), orderScore(order)};
    while (std::next_permutation(order.begin(), order.end())) {
        const float score = orderScore(order);
        range = {std::min(range[0], score), std::max(range[1], score)};
    }
    return range;
}
