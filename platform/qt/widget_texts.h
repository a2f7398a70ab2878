#pragma once

#include <QString>
#include <string_view>

namespace kesto5 {

// The program's texts are UTF-8, as the canvas draws them: a ticket's label or a file's
// name reaches a screen reader as the user wrote it.
inline QString plainText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Menu and button texts: an ampersand is a mnemonic marker in Qt, not in the resources.
inline QString labelText(std::string_view text) { return plainText(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace kesto5
