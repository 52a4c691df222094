#pragma once
// The font every window uses. Debian has no alias from the Windows gothic
// names to an installed font, so the fallbacks are listed by name: IPAPGothic
// has the same metrics, Noto Sans CJK JP at least shows Japanese. A Windows
// without the Japanese supplemental fonts still has Yu Gothic UI.
#include <QFont>
#include <QStringList>

inline QFont japaneseFont(int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Yu Gothic UI")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
