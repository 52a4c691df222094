#include "text_positions.h"

#include <gtest/gtest.h>

namespace nuvelka {
namespace {

TEST(Utf16PositionsTest, CountsCharactersAsUtf16Does)
{
    // 1等 (3 bytes) 𠮷 (4 bytes, a surrogate pair) 4: bytes 0 1 4 8 9.
    const std::string text = "1等𠮷4";
    EXPECT_EQ(utf16Positions(text, {0, 1, 4, 8, 9}), (std::vector<std::size_t>{0, 1, 2, 4, 5}));
    // Any order in, the same order out; offsets inside a character or past the end.
    EXPECT_EQ(utf16Positions(text, {9, 2, 6, 100, 1}), (std::vector<std::size_t>{5, 1, 2, 5, 1}));
    EXPECT_EQ(utf16Positions("", {0, 3}), (std::vector<std::size_t>{0, 0}));
    EXPECT_TRUE(utf16Positions(text, {}).empty());
}

}  // namespace
}  // namespace nuvelka
