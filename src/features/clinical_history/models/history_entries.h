#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// What the sub-tabs and the order read of an entry's record: its origin and its instant in milliseconds.
struct HistoryEntryReading
{
    QString origin;
    std::optional<qint64> instant;
};

// One line of the clinical history. Records, documents, prescriptions and form answers each number their
// ids on their own, so an entry is told apart by its kind and id together (`key`), never by the id alone.
struct HistoryEntry
{
    QString key;
    QJsonObject record;
    // Read once by mergeClinicalHistory, in the same runs as the keys; an entry made by hand reads its
    // record each time it is asked.
    std::optional<HistoryEntryReading> reading;
};

struct HistoryOrigin
{
    QString key;
    QString label;
};

// "medico", "triagem", "outros" in their display order.
const QList<HistoryOrigin>& historyOrigins();
QString historyOriginLabel(const QString& key);

// The origin an entry belongs to: its stored origin, else its triage text, else what kind of entry it is.
QString medicalRecordOrigin(const QJsonObject& entry);
HistoryEntryReading readHistoryRecord(const QJsonObject& record);
// The entry's origin and instant, from its reading when it has one.
QString historyEntryOrigin(const HistoryEntry& entry);
std::optional<qint64> historyEntryInstant(const HistoryEntry& entry);
QString recordTypeLabel(const std::optional<QString>& type);

QJsonObject prescriptionHistoryEntry(const QJsonObject& prescription);
// Only answered forms with answers become entries.
std::optional<QJsonObject> formularioHistoryEntry(const QJsonObject& response);

// The four sources as one list: records, documents, prescriptions, answered forms, each entry with its
// reading. The loaded lists are left as they are; every call makes fresh copies.
QList<HistoryEntry> mergeClinicalHistory(
    const JsonList& records, const JsonList& documents, const JsonList& prescriptions, const JsonList& formularios);
// How many entries mergeClinicalHistory gives, without merging.
qsizetype clinicalHistorySize(
    const JsonList& records, const JsonList& documents, const JsonList& prescriptions, const JsonList& formularios);

// The kind part of an entry's key: "record", "document", "prescription" or "form".
QString historyEntryKind(const HistoryEntry& entry);

} // namespace oravela
