/*
 * Turns byte offsets into UTF-16 positions in one walk over the text: the offsets are visited in
 * ascending order through a sorted index list, so the walk never goes back, and each result is
 * stored at its offset's original index.
 */
#include "text_positions.h"

#include <algorithm>
#include <numeric>

namespace nuvelka {

std::vector<std::size_t> utf16Positions(std::string_view utf8, const std::vector<std::size_t>& byteOffsets)
{
    std::vector<std::size_t> order(byteOffsets.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return byteOffsets[a] < byteOffsets[b]; });
    std::vector<std::size_t> positions(byteOffsets.size());
    std::size_t byte = 0;
    std::size_t units = 0;
    for (const std::size_t index : order) {
        // An offset past the end stops at the text's length.
        const std::size_t wanted = std::min(byteOffsets[index], utf8.size());
        while (byte < wanted) {
            const auto lead = static_cast<unsigned char>(utf8[byte]);
            const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (byte + length > wanted)
                break;  // the offset lies inside this character
            byte += length;
            // A four-byte character lies beyond U+FFFF and takes a surrogate pair, so two units.
            units += length == 4 ? 2 : 1;
        }
        positions[index] = units;
    }
    return positions;
}

}  // namespace nuvelka
