#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

class ClinicClock;

// What one availability request was asked for; an answer is used only while the form still asks this.
struct AvailabilityQuery
{
    QString patientId {};
    QDateTime start {};
    QDateTime end {};
    std::optional<qint64> professionalUserId {};
    std::optional<QString> roomId {};

    bool operator==(const AvailabilityQuery&) const = default;
    // Neither a professional nor a registered room: nothing to check.
    bool isEmpty() const { return !professionalUserId && !roomId; }
};

enum class AvailabilityStatus { notChecked, checking, failed, free, issues };

// The last availability answer the form holds, with the query it answers.
struct AvailabilityState
{
    AvailabilityQuery query {};
    AvailabilityStatus status = AvailabilityStatus::notChecked;
    JsonList conflicts {};
    JsonList warnings {};
};

// Whether a validate-availability answer can be read at all: it must carry its `conflicts` list, and an
// `available: false` with nothing to say why is no answer either. Anything else counts as a failed check.
bool isReadableAvailabilityAnswer(const QJsonObject& answer);

// "Conflito: <paciente> (HH:mm–HH:mm) — <profissional> · <sala>".
QString availabilityConflictLabel(const QJsonObject& conflict, const ClinicClock& clock);
// Conflict labels first, then warning messages; blanks left out.
QStringList availabilityMessages(const AvailabilityState& state, const ClinicClock& clock);
// Title of the banner over a check that found problems.
QString availabilityBannerTitle(const AvailabilityState& state, const QStringList& messages);

} // namespace oravela
