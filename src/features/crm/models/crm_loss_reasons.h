#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The clinic's loss reasons as the editor types them: one a line.

inline constexpr qsizetype crmLossReasonsMax = 50;
inline constexpr qsizetype crmLossReasonLengthMax = 255;

// Every line trimmed, blank lines dropped and a repeated line kept only where it first appears (case counts).
// Line ends may be "\n" or "\r\n".
QStringList crmLossReasonsFromText(const QString& text);
// "Use até 50 motivos, com até 255 caracteres cada." past 50 reasons or 255 characters (UTF-16 code units).
std::optional<QString> crmLossReasonsError(const QStringList& reasons);

} // namespace oravela
