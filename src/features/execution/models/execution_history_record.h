#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace oravela {

// What the history tab shows of one earlier execution.
struct ExecutionHistoryRecord
{
    QString title;
    // Short date and who executed it, the non-empty ones joined.
    QString meta;
    QString dosage;
    // The first dosed entry of the whole history: shown as the last dose.
    bool latestDose = false;
    // "Triagem", "Evolução", "Registro" with their texts, only the written ones.
    QList<std::pair<QString, QString>> sections;
    QStringList extraProcedures;
    QString justification;
    // Nothing written, dosed or added: the record says so.
    bool unwritten = false;
};

ExecutionHistoryRecord executionHistoryRecord(
    const QJsonObject& entry, const JsonList& history, const JsonList& members);
// A number from the service as written text: 10 → "10", 2.5 → "2.5"; a text as it is.
QString executionNumberText(const QJsonValue& value);

} // namespace oravela
