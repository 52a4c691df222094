// The sets shipped in the program folder hold what was announced for each draw.
#include <gtest/gtest.h>

#include "set_draft.h"
#include "temp_folder.h"
#include "text_encoding.h"
#include "winning_set.h"

namespace nuvelka {
namespace {

// The trailing slash lets a set name plus .dat be appended directly, and lets the folder be passed
// as it is to discoverSets and loadTousen.
const std::string kProgramData = std::string(NUVELKA_FIXTURES) + "/../../data/program/";

// The first-grade prize is the same five lines each year except for the stamp year.
std::vector<std::string> firstPrize(const char* stampYear)
{
    return {"現金30万円", "または", "選べる電子マネーギフト31万円分", "または",
            std::string(stampYear) + "年発行特殊切手集＆現金20万円"};
}

// Each grade's empty name stands for the fixed label; only the 2025 set adds a named fourth grade.
TEST(ShippedSetsTest, HoldTheAnnouncedNumbersPrizesAndDeadlines)
{
    const struct {
        const char* name;
        SetDraft expected;
    } sets[] = {
        {"2026年(令和8年)",
         {"2026年7月21日",
          {{"", {"455756"}, firstPrize("2025")},
           {"", {"5037"}, {"賞品カタログギフト", "（専用カタログ掲載の67点から1点）"}},
           {"", {"73", "44", "84"}, {"お年玉切手シート", "（85円切手と110円切手のシール式切手シート）"}}}}},
        {"2025年(令和7年)",
         {"2025年7月22日",
          {{"", {"176357"}, firstPrize("2024")},
           {"", {"2832"}, {"ふるさと小包など"}},
           {"", {"86", "65", "32"}, {"お年玉切手シート（85円切手と110円切手）"}},
           {"特別賞",
            {"71632", "56540", "20161"},
            {"大阪・関西万博ペアチケット", "※大阪・関西万博寄附金付年賀はがきのみ対象"}}}}},
        {"2024年(令和6年)",
         {"2024年7月17日",
          {{"", {"394372"}, firstPrize("2023")},
           {"", {"1879"}, {"ふるさと小包など"}},
           {"", {"71", "69", "00"}, {"お年玉切手シート（63円切手と84円切手）"}}}}},
        {"2023年(令和5年)",
         {"2023年7月18日",
          {{"", {"109681"}, firstPrize("2022")},
           {"", {"6417"}, {"ふるさと小包など"}},
           {"", {"42", "11", "73"}, {"お年玉切手シート（63円切手と84円切手）"}}}}},
    };
    // The count must match, so a set added to the folder without an expectation here fails.
    EXPECT_EQ(discoverSets(kProgramData).size(), std::size(sets));
    for (const auto& set : sets) {
        SCOPED_TRACE(set.name);
        const std::string path = kProgramData + set.name + ".dat";
        EXPECT_EQ(readSetDraft(path), set.expected);
        const std::string bytes = testing::readAll(path);
        EXPECT_EQ(detectEncoding(bytes), TextEncoding::Cp932);
        // Every LF must follow a CR and the file must end with CRLF, so the shipped files keep
        // CRLF throughout.
        for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
            EXPECT_EQ(bytes[at - 1], '\r') << "line end at byte " << at;
        EXPECT_TRUE(bytes.ends_with("\r\n"));
    }
}

// 071632 ends in the grade-3 number 32 and in the special prize 71632, and the expected result
// carries 3; 120161 matches only the special prize 20161 and carries 4.
TEST(ShippedSetsTest, DonationPostcardEndingInAThirdGradeNumberWinsTheThirdGrade)
{
    const LoadedSet set = loadTousen(kProgramData, "2025年(令和7年)");
    EXPECT_EQ(set.gradeNames, (GradeNames{"", "", "", "特別賞"}));
    EXPECT_EQ(checkTousen(set.numbers, "071632"), (CheckResult{0, 3}));
    EXPECT_EQ(checkTousen(set.numbers, "120161"), (CheckResult{0, 4}));
}

}  // namespace
}  // namespace nuvelka
