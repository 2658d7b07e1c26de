#pragma once

#include "features/clinical_history/models/history_entries.h"
#include "features/medical_records/medical_record_slots.h"

#include <QPointer>
#include <QStackedWidget>

#include <functional>

namespace oravela {

class ClinicalHistoryPanel;
class RecordViewCard;

// Beside the history: the new-note composer, or the view card of the entry the history opened large. The
// card follows its entry across reloads and goes back to the composer once the entry is gone or closed.
class RecordCardSlot : public QStackedWidget
{
    Q_OBJECT

public:
    // The composer is made in the slot: made apart and moved in, it would be styled all over again.
    RecordCardSlot(MedicalRecordPanelContext record, ClinicalHistoryPanel* history,
        const std::function<QWidget*(QWidget*)>& makeComposer, QWidget* parent = nullptr);

    RecordViewCard* card() const { return m_card; }
    void showEntry(const HistoryEntry& entry);
    void showComposer();

private:
    void followReload();

    MedicalRecordPanelContext m_record;
    QPointer<ClinicalHistoryPanel> m_history;
    QWidget* m_composer;
    RecordViewCard* m_card = nullptr;
};

} // namespace oravela
