#pragma once
// The prize exchange deadline of an announcement: the end of its exchange
// period (the later end when the period was extended), never a sale period's
// end, never another draw's.
#include <string>
#include <vector>

#include "announcement_draw.h"
#include "announcement_text.h"
#include "announcement_tokens.h"

namespace nuvelka {

struct DeadlineRead {
    std::string date;                   // "YYYY年M月D日", "" when none was read
    std::vector<std::string> problems;  // user-facing
};

// The date token opens or closes a period ("7月21日まで", "1月19日から", "until July 21").
bool datePartOfPeriod(std::u32string_view norm, const Token& date);

DeadlineRead readDeadline(const MappedText& text, const std::vector<Token>& tokens, const DrawContext& draw);

}  // namespace nuvelka
