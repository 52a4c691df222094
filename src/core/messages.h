#pragma once
// The program's own texts that more than one place builds.
#include <string>
#include <string_view>

#include "winning_set.h"

namespace nuvelka::messages {

inline constexpr std::string_view kLowerPrompt = "下2桁を入力してください。";
inline constexpr std::string_view kLoss = "残念。はずれです。";
inline constexpr std::string_view kBatchReady = "確認をする場合は、[まとめて確認]を押してください。";
inline constexpr std::string_view kBatchNoList = "新しくリストを作成する場合は、[新規作成]を押してください。";
inline constexpr std::string_view kNoWinners = "当選したはがきはありません";

// "おめでとうございます！" + grade label + "が当選しました。"
std::string winMessage(int grade, const GradeNames& names = {});
// N + "等の可能性あり。残りの4桁を入力してください。": the bare number for every
// grade of the fixed labels, the grade's own name where the set gives one.
std::string possibleWinPrompt(int grade, const GradeNames& names = {});
// The grade as the possible-win texts name it: N + "等", or the grade's own name.
std::string possibleWinGrade(int grade, const GradeNames& names = {});
// "確認した枚数： N枚" / "当選した枚数： N枚"
std::string checkedCounter(int count);
std::string wonCounter(int count);

// Why a name list is not saved (after the row number).
inline constexpr std::string_view kNameBreaksEntry = "行目の名前に改行や「,」は使えません";
inline constexpr std::string_view kNumberBreaksEntry = "行目のお年玉番号に改行は使えません";
inline constexpr std::string_view kListNotReadBack = "この内容は読み直すと別の文字になるため保存できません";

// "ファイル \"<path>\". <reason> は開けません" and "... を作成できません".
std::string cannotOpen(std::string_view path, std::string_view reason);
std::string cannotCreate(std::string_view path, std::string_view reason);
// "結果ファイル \"<results>\" は名簿リスト \"<list>\" と同じファイルです" (without the final stop).
std::string resultsOverList(std::string_view results, std::string_view list);

}  // namespace nuvelka::messages
