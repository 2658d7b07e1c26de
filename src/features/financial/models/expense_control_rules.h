#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// The words of a repetition code ("monthly" is "Mensal"); an unknown code is its own label.
QString recurrenceFrequencyLabel(const QString& code);
// An ended recurrence carries the day it ended.
bool isEndedRecurrence(const QJsonObject& recurrence);
// "Mensal · R$ 6.500,00 · próxima 21/12/2026 · 12 pagas · 1 em aberto (R$ 6.500,00)".
QString recurrenceSubtitle(const QJsonObject& recurrence);
// "2/10 pagas · total R$ 1.200,00".
QString installmentSeriesSubtitle(const QJsonObject& series);
// What is still open of a series, in cents.
qint64 installmentSeriesOpenCents(const QJsonObject& series);

} // namespace oravela
