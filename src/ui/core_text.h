#pragma once
// Texts between the core and the windows. The core's texts are UTF-8 in which
// a byte that no encoding could decode travels as an escape (U+DC80 + byte in
// its three-byte form); QString::fromUtf8 would make each of those bytes a
// U+FFFD, and a name shown in a window and saved again would lose its byte.
// Here an escape becomes the lone surrogate U+DC80 + byte, which a QString can
// hold, shows as a replacement mark, and turns back into the same escape.
#include <QString>
#include <string>
#include <string_view>

QString fromCoreText(std::string_view text);
std::string toCoreText(QStringView text);
