#include "features/clinical_notes/clinical_notes_panels.h"

#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_notes/widgets/new_note_card.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSplitter>

namespace oravela {

QWidget* createNewNoteCard(const MedicalRecordPanelContext& record, bool expandEditor, QWidget* parent)
{
    if (!record.rights.canWrite)
        return new QWidget(parent);
    return new NewNoteCard(record, expandEditor, parent);
}

QWidget* createHistoryWithNoteComposer(const MedicalRecordPanelContext& record, QWidget* parent)
{
    QWidget* history = createClinicalHistoryPanel(record, nullptr);
    if (!record.rights.canWrite) {
        history->setParent(parent);
        return history;
    }
    auto* split = new QSplitter(Qt::Horizontal, parent);
    split->setObjectName(QStringLiteral("historyNoteSplit"));
    split->setChildrenCollapsible(false);
    split->addWidget(history);
    split->addWidget(createNewNoteCard(record, true, split));
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    return split;
}

} // namespace oravela
