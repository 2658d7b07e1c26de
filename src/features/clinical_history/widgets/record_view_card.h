#pragma once

#include "features/clinical_history/models/history_entries.h"
#include "features/medical_records/medical_record_slots.h"

#include <QFrame>

namespace oravela {

// A history entry read beside the timeline while the composer steps aside: title, meta line, body and files,
// with copy, PDF and chat at the foot.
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
