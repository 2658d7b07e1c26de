#pragma once

#include "features/clinical_history/models/document_deletion.h"
#include "features/clinical_history/models/history_entries.h"

#include <QList>
#include <QString>

namespace oravela {

// What the user may do on the record, as the history's entry controls read it.
struct RecordActionRights
{
    bool canWrite = false; // "medical_records.write"
    bool canEditEvolution = false; // medical_records.evolutions / update
    bool canDeleteRecords = false; // medical_records / delete
    bool canUseWhatsApp = false; // the quick chat may reach this patient
};

// One line of an entry's "Mais ações" menu; `value` names what choosing it does, a disabled line only
// informs.
struct RecordActionItem
{
    QString value;
    QString label;
    bool enabled = true;
    bool operator==(const RecordActionItem&) const = default;
};

// Why a record that the service has closed offers no edit or deletion; empty when the user may change
// nothing anyway, for documents and prescriptions, and for records still open.
QString recordEditWindowClosedHint(const HistoryEntry& entry, bool userMayChange);

// The pencil beside an entry's title: editable records, for those who may write or correct evolutions.
bool recordOffersEditButton(const HistoryEntry& entry, const RecordActionRights& rights);
// Whether the entry has a "Mais ações" menu at all (answered forms keep their own buttons).
bool recordOffersActionsMenu(const HistoryEntry& entry);

// The menu's lines in the order shown; `deletion` is what documentDeletionAction gave for the entry.
QList<RecordActionItem> recordActionItems(
    const HistoryEntry& entry, const RecordActionRights& rights, DocumentDeletion deletion);

} // namespace oravela
