#pragma once

#include "features/clinical_history/models/history_entries.h"
#include "features/medical_records/medical_record_slots.h"

#include <QFrame>

namespace oravela {

// One history entry read in the main area, in place of the new-note composer: its heading, when and by
// whom, its content and attachments, and the ways to take it out of the record.
class RecordViewCard : public QFrame
{
    Q_OBJECT

public:
    RecordViewCard(HistoryEntry entry, MedicalRecordPanelContext record, QWidget* parent = nullptr);

    const HistoryEntry& entry() const { return m_entry; }

Q_SIGNALS:
    // "Fechar e voltar à nova anotação".
    void closeRequested();

private:
    QWidget* buildAttachments();

    HistoryEntry m_entry;
    MedicalRecordPanelContext m_record;
};

} // namespace oravela
