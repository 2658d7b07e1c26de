#pragma once

#include "features/clinical_notes/clinical_notes_panels.h"
#include "features/medical_records/medical_record_slots.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QSplitter;

namespace oravela {

// The "Histórico" tab: the history beside the new-note card for those who may write notes (one over the
// other under 900 px), and the history as a spreadsheet.
class HistoryWithNotes : public QWidget
{
    Q_OBJECT

public:
    HistoryWithNotes(MedicalRecordPanelContext record, QWidget* history, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> openSheet();
    QCoro::Task<> runSheetAction(EvolutionSheetAction chosen);

    MedicalRecordPanelContext m_record;
    QSplitter* m_split;
};

} // namespace oravela
