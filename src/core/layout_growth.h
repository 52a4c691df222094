#pragma once
// Fitting a fixed pixel layout to a style whose controls need more height
// than the design gives them: the controls grow downwards, and what lies
// below them moves down just as far as it must, so that nothing overlaps and
// every other position stays as designed.
#include <vector>

namespace nuvelka {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Content centred vertically (a one-line label): grows both ways, so that
    // its middle, and with it the text, stays where it was.
    bool centred = false;
    int bottom() const { return top + height; }  // just outside the box
    friend bool operator==(const Box&, const Box&) = default;
};

// Each box takes at least its needed height (neededHeights[i], or its own
// where the list is shorter). A box that lies wholly below another in the
// design moves down with it, and further when that one's growth would come
// closer than minimumGap (or the designed gap, where that is smaller).
std::vector<Box> growAndPushDown(const std::vector<Box>& designed, const std::vector<int>& neededHeights,
                                 int minimumGap);

// The lowest bottom edge of the boxes; 0 for none.
int contentBottom(const std::vector<Box>& boxes);

}  // namespace nuvelka
