#pragma once

#include "core/json/json_read.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// The two TISS guide types, "consulta" and "sp_sadt", with their labels; also the guide type of a price row
// and of a batch.
const QList<std::pair<QString, QString>>& tissGuideTypes();
// The type's label; none for a type outside the table.
std::optional<QString> tissGuideTypeLabel(const QString& type);

// Only a draft or ready guide can still change (and only such a guide shows its issues).
bool tissGuideEditable(const QJsonObject& guide);

// A date of a guide or batch line as dd/MM/yyyy, "—" for anything that is not an ISO date or instant. A date
// shows as written, an instant without an offset its own date, one with an offset its UTC day: the
// computer's zone never moves it.
QString tissDate(const QJsonValue& value);

// The one reader of the amounts of this module: whole cents, truncated; none when absent or not a number.
std::optional<qint64> tissCents(const QJsonObject& record, QStringView key);

// "code · term" of a TISS term (each part empty when absent).
QString tissTermLabel(const QJsonObject& term);
// "Guia" and the clinic's guide number, or "Guia" alone.
QString tissGuideNumberLabel(const QJsonObject& guide);
// The TUSS code of a guide: the one of its first item; empty when it has none.
QString tissGuideCode(const QJsonObject& guide);
// Texts joined by " · ", the empty ones left out.
QString joinTissParts(const QStringList& parts);

// "05/2024" for a billing month written "2024-05"; another text as written, "—" when there is none.
QString tissCompetence(const QJsonValue& value);

} // namespace oravela
