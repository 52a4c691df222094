#include "layout_growth.h"

#include <algorithm>
#include <numeric>

namespace nuvelka {

std::vector<Box> growAndPushDown(const std::vector<Box>& designed, const std::vector<int>& neededHeights,
                                 int minimumGap)
{
    std::vector<Box> placed = designed;
    // How far each box's top moves up as it grows: half the growth of a
    // centred box, rounded up, as a centred text rounds its half pixel.
    std::vector<int> raised(designed.size(), 0);
    for (std::size_t i = 0; i < placed.size() && i < neededHeights.size(); ++i) {
        const int growth = std::max(0, neededHeights[i] - placed[i].height);
        placed[i].height += growth;
        if (placed[i].centred)
            raised[i] = (growth + 1) / 2;
    }

    // Top to bottom, so that every box above has its final place already.
    std::vector<std::size_t> order(designed.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return designed[a].top < designed[b].top; });
    for (std::size_t n = 0; n < order.size(); ++n) {
        const std::size_t i = order[n];
        int top = designed[i].top;
        for (std::size_t m = 0; m < n; ++m) {
            const std::size_t j = order[m];
            const int gap = designed[i].top - designed[j].bottom();
            if (gap < 0)
                continue;  // side by side, not above
            top = std::max(top, designed[i].top + (placed[j].top - designed[j].top));
            top = std::max(top, placed[j].bottom() + std::min(gap, minimumGap));
        }
        placed[i].top = top - raised[i];
    }
    return placed;
}

int contentBottom(const std::vector<Box>& boxes)
{
    int bottom = 0;
    for (const Box& box : boxes)
        bottom = std::max(bottom, box.bottom());
    return bottom;
}

}  // namespace nuvelka
