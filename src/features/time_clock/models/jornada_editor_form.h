#pragma once

#include "features/time_clock/models/jornada_schedule_shape.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace oravela {

// What the schedule editor edits of one member's setting. The flags it does not show (selfie, location)
// travel through unchanged; a day that is on may have no outline yet, a day that is off has none.
struct JornadaEditorForm
{
    bool participating = true;
    bool requireSelfie = true;
    bool requireLocation = true;
    QString scheduleType = QStringLiteral("fixed");
    QString toleranceText = QStringLiteral("10");
    QString bankText;
    // The stored minutes behind `bankText` as first shown: sent back as they were while the text is
    // unchanged, so a rounded "1.7" does not turn 100 minutes into 102.
    std::optional<qint64> loadedBankMinutes;
    QString loadedBankText;
    bool notifyLate = false;
    QSet<qint64> lateRecipients;
    QHash<QString, QList<JornadaDayEntry>> days;
    QSet<QString> daysOn;
};

// The form of a member's stored setting; no setting (a member never configured) gives the defaults.
JornadaEditorForm jornadaEditorFormOf(const std::optional<QJsonObject>& setting);

// Monthly minutes as the hours field shows them: whole hours bare, else one decimal with "." (100 → "1.7",
// 9630 → "160.5"); 0 is an empty field.
QString jornadaBankHoursText(qint64 minutes);
// The hours typed ("7,5" or "7.5"), none when the text is not a number.
std::optional<double> jornadaBankHours(const QString& text);
// The minutes the form sends: the loaded ones while the field is as loaded, else the typed hours × 60
// rounded; none when the field holds no number.
std::optional<qint64> jornadaBankMinutes(const JornadaEditorForm& form);

// Lateness tolerance: whole minutes from 0 to 120 (the member dialog refuses anything else).
std::optional<QString> jornadaToleranceError(const QString& text);

// The body of a save, or the reason it cannot be sent (the first invalid day, the bank hours missing, the
// tolerance out of range).
std::variant<QJsonObject, QString> jornadaEditorBody(const JornadaEditorForm& form);

} // namespace oravela
