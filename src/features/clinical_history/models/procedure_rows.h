#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"
#include "features/clinical_history/models/procedure_catalog.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace oravela {

class ClinicClock;

QString procedureName(const QJsonObject& entry);
QStringList additionalProcedures(const QJsonObject& entry);
// Who performed it: the named performer, else the record's author.
QString procedurePerformerName(const QJsonObject& entry);
// "Realizado por …", with who registered and who edited it when they were someone else.
QString procedurePerformerLine(const QJsonObject& entry);
// The appointment a row stands for; none for legacy records.
QString procedureAppointmentKey(const QJsonObject& entry);

// The procedure records of the history as the tab lists them: a procedure folded into another record of
// the same minute is left out, one record per appointment (the richest), newest first.
JsonList rankedProcedures(const JsonList& records);
int procedureRecordCount(const JsonList& records);

// The ranking with the services the tab's picker offers, each record read once.
struct ProcedureRanking
{
    JsonList ranked;
    // The procedure records before the ranking (procedureRecordCount).
    int recordCount = 0;
    // The ranked rows' names, each once, in character order.
    QStringList names;
    // Each ranked row's instant in milliseconds, as read for the ranking; none when undated.
    QList<std::optional<qint64>> recordedAt;
    // Each ranked row's "metadata.appointment_id" as text, as read for the ranking; empty when it has none.
    QStringList appointments;
};
ProcedureRanking rankProcedures(const JsonList& records);
// The ranked rows' performers, each once, in character order.
QStringList procedurePerformers(const JsonList& ranked);
// Whether any of the rows names a performer; read up to the first that does.
bool procedureHasPerformer(const JsonList& ranked);

struct ProcedureFilter
{
    QString search;
    QString professional;
    QString procedure;
    // By name, as the catalogue has them.
    QString category;
    QString subcategory;
    QString periodPreset = QStringLiteral("all");
    std::optional<QDate> start;
    std::optional<QDate> end;

    bool operator==(const ProcedureFilter&) const = default;
    bool isActive() const;
};

// The user's saved defaults of the tab (the "procedimentos" preferences): category, subcategory and
// service, a period other than
// a custom one (resolved on `clinicToday`) and, for "only mine", the user's own name as the professional.
void applySavedProcedureDefaults(
    ProcedureFilter& filter, const QJsonObject& saved, const QDate& clinicToday, const QString& userName);

// Days are the clinic's. Categories filter only once the catalogue is known.
JsonList filterProcedures(
    const JsonList& ranked, const ProcedureFilter& filter, const ClinicClock& clock, const ProcedureCatalog& catalog);
// The rows a filter keeps, with the instants the ranking read.
struct ProcedureRows
{
    JsonList entries;
    QList<std::optional<qint64>> recordedAt;
};
ProcedureRows filterProcedureRanking(const ProcedureRanking& ranking, const ProcedureFilter& filter,
    const ClinicClock& clock, const ProcedureCatalog& catalog);
// The services to pick (a ranking's names), narrowed to the chosen category or subcategory.
QStringList procedureNameOptions(QStringList names, const ProcedureCatalog& catalog = {}, const QString& category = {},
    const QString& subcategory = {});

struct ProcedureSignatureBadge
{
    QString text;
    BadgeTone tone = BadgeTone::neutral;
    QString tooltip;
    // A pen while the guide went its way; a question mark when its state is unknown.
    QString icon = QStringLiteral("draw");
    bool operator==(const ProcedureSignatureBadge&) const = default;
};

// The execution guide's signature state of a row; none when the service did not report the appointment.
ProcedureSignatureBadge procedureSignatureBadge(const std::optional<QJsonObject>& signature, const ClinicClock& clock);

} // namespace oravela
