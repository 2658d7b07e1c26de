#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/clinical_history/models/document_deletion.h"
#include "features/clinical_history/models/history_entries.h"
#include "features/medical_records/medical_record_slots.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

class QScrollArea;
class QHBoxLayout;

namespace oravela {

// One history entry in full: when and by whom, its content, its answers or attachments, and what may be
// done with it. A reload of the record hands the dialog the entry of the same kind and id again.
class RecordViewDialog : public AppDialog
{
    Q_OBJECT

public:
    RecordViewDialog(QWidget* context, HistoryEntry entry, MedicalRecordPanelContext record);

    const HistoryEntry& entry() const { return m_entry; }
    void setEntry(HistoryEntry entry);

private:
    void rebuild();
    QWidget* buildContent();
    QWidget* buildAttachments(QWidget* parent);
    QWidget* buildAnswers(QWidget* parent);
    void rebuildActions();
    void addAction(const QString& label, const char* name, void (RecordViewDialog::*run)());
    QString recordId() const;
    void exportPdf();
    void archive();
    void attach();
    void copyContent();
    void edit();
    void correctSupplies();
    void showVersions();
    void deleteRecord();
    DocumentDeletion deletionOffer() const;
    void addDocumentDeletion();
    void deleteDocument();
    void requestDeletion();
    void moveDocument();

    HistoryEntry m_entry;
    MedicalRecordPanelContext m_record;
    QScrollArea* m_scroll;
    QHBoxLayout* m_actions;
    QHBoxLayout* m_closingActions;
    bool m_attaching = false;
    bool m_archiving = false;
    DocumentDeletion m_shownDeletion = DocumentDeletion::none;
};

} // namespace oravela
