#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One line of the clinical history. Records, documents, prescriptions and form answers each number their
// ids on their own, so an entry is told apart by its kind and id together (`key`), never by the id alone.
struct HistoryEntry
{
    QString key;
    QJsonObject record;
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
QString recordTypeLabel(const std::optional<QString>& type);

QJsonObject prescriptionHistoryEntry(const QJsonObject& prescription);
// Only answered forms with answers become entries.
std::optional<QJsonObject> formularioHistoryEntry(const QJsonObject& response);

// The four sources as one list: records, documents, prescriptions, answered forms. The loaded lists are
// left as they are; every call makes fresh copies.
QList<HistoryEntry> mergeClinicalHistory(
    const JsonList& records, const JsonList& documents, const JsonList& prescriptions, const JsonList& formularios);

// The kind part of an entry's key: "record", "document", "prescription" or "form".
QString historyEntryKind(const HistoryEntry& entry);

} // namespace oravela
