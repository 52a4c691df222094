#pragma once
// What the single-card boxes make of text that arrives in one piece: a paste,
// or an input method's commit. Texts are UTF-8; the boxes hold ASCII digits.
#include <optional>
#include <string>
#include <string_view>

namespace nuvelka {

// The text as ASCII digits when it holds nothing but digits, half-width or
// full-width (U+FF10 to U+FF19, as a Japanese input method gives them);
// nullopt otherwise. The empty text is digits.
std::optional<std::string> asciiDigits(std::string_view text);

enum class CardBox { Lower, Upper };

struct CardPaste {
    enum class Kind {
        Refused,      // nothing changes
        Insert,       // `digits` take the place of the box's selection
        WholeNumber,  // `digits` are a whole six-digit number, to be judged as such
    };
    Kind kind = Kind::Refused;
    std::string digits;
};

// A paste into the lower box (at most 2 digits) or the upper box (at most 4).
// Blanks and line breaks around the text are dropped (a copied cell brings
// them along). Six digits are a whole number; in the upper box only when they
// end in `lowerDigits`, the pair being judged. Fewer digits are inserted when
// they fit beside the unselected rest of the box; anything else is refused,
// as a cut-off number would be judged as another card.
CardPaste readCardPaste(CardBox box, std::string_view pasted, int boxLength, int selectionLength,
                        std::string_view lowerDigits = {});

}  // namespace nuvelka
