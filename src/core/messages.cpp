/*
 * Builds the shared Japanese user texts by joining fixed phrases with a grade label, a count, or a
 * path and a reason that the caller supplies.
 */
#include "messages.h"

#include "winning_set.h"

namespace nuvelka::messages {

std::string winMessage(int grade, const GradeNames& names)
{
    return "おめでとうございます！" + gradeLabel(grade, names) + "が当選しました。";
}

std::string possibleWinGrade(int grade, const GradeNames& names)
{
    // A grade of 0 or below is caught by the grade >= 1 check, so it never indexes. A missing or
    // empty name falls back to the number: grade 2 with only one name given yields "2等".
    const auto index = static_cast<std::size_t>(grade - 1);
    if (grade >= 1 && index < names.size() && !names[index].empty())
        return names[index];
    return std::to_string(grade) + "等";
}

std::string possibleWinPrompt(int grade, const GradeNames& names)
{
    return possibleWinGrade(grade, names) + "の可能性あり。残りの4桁を入力してください。";
}

std::string checkedCounter(int count)
{
    return "確認した枚数： " + std::to_string(count) + "枚";
}

std::string wonCounter(int count)
{
    return "当選した枚数： " + std::to_string(count) + "枚";
}

std::string cannotOpen(std::string_view path, std::string_view reason)
{
    return "ファイル \"" + std::string(path) + "\". " + std::string(reason) + " は開けません";
}

std::string resultsOverList(std::string_view results, std::string_view list)
{
    return "結果ファイル \"" + std::string(results) + "\" は名簿リスト \"" + std::string(list) + "\" と同じファイルです";
}

std::string cannotCreate(std::string_view path, std::string_view reason)
{
    return "ファイル \"" + std::string(path) + "\". " + std::string(reason) + " を作成できません";
}

}  // namespace nuvelka::messages
