#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// What a note being written holds apart from its text; the text travels as delta operations.
struct EvolutionNoteFields
{
    QString title;
    QString recordType = QStringLiteral("note");
    std::optional<QString> tagId;
    QString origin = QStringLiteral("medico");
    // The consultation's time on the clinic's wall clock (as ClinicClock reads it); none for today's note.
    std::optional<QDateTime> recordedAt;
};

namespace evolution_note {

// "Consulta do dia dd/MM/yyyy".
QString titleFor(const QDate& day);
bool isDefaultTitleOf(const QString& title, const QDate& day);
// The past day a default title names, at the current hour and minute; none for today, a later day or any
// other title. `now` is the clinic's wall clock.
std::optional<QDateTime> dayFromDefaultTitle(const QString& title, const QDateTime& now);
// Whether a title marks a triage note ("triagem" in any case).
bool namesTriage(const QString& title);
// The tags a note may carry (record type "note" or "evolution"), in the service's order.
JsonList noteTags(const JsonList& tags);
// A tag's record type, "note" when it has none.
QString recordTypeOfTag(const QJsonObject& tag);

// The draft kept while the note is written; the empty map when the body holds no text.
// The consultation time is kept as its instant, so a clinic's zone change cannot shift it.
QJsonObject draftSnapshot(
    const EvolutionNoteFields& fields, const QJsonArray& bodyOps, const QString& plainText, const ClinicClock& clock);
// A draft's fields over `current`: absent keys keep what is there (the tag is taken as given). A
// consultation time without an offset is taken as the clinic's wall clock.
EvolutionNoteFields fieldsFromDraft(const QJsonObject& draft, EvolutionNoteFields current, const ClinicClock& clock);
// The body of the request that creates the note.
QJsonObject createPayload(
    const EvolutionNoteFields& fields, const QString& plainText, const QJsonArray& bodyOps, const ClinicClock& clock);

} // namespace evolution_note

} // namespace oravela
