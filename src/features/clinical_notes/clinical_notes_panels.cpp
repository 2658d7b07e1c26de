/*
 * Entry points that build the record page's note widgets and pass text on to the note composer.
 * Each one hands the caller's record or arguments to a widget or to the composer registry, and
 * nothing is kept here between calls.
 */
#include "features/clinical_notes/clinical_notes_panels.h"

#include "core/state/provider_scope.h"
#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_notes/widgets/evolution_composer.h"
#include "features/clinical_notes/widgets/evolution_composer_registry.h"
#include "features/clinical_notes/widgets/history_with_notes.h"
#include "features/clinical_notes/widgets/new_note_card.h"

namespace oravela {

QWidget* createNewNoteCard(const MedicalRecordPanelContext& record, bool expandEditor, QWidget* parent)
{
    // The bare widget still belongs to `parent`, so callers can lay out the result without a null
    // check.
    if (!record.rights.canCompose())
        return new QWidget(parent);
    return new NewNoteCard(record, expandEditor, parent);
}

QWidget* createHistoryWithNoteComposer(const MedicalRecordPanelContext& record, QWidget* parent)
{
    // Captures `record` by reference, so the factory is valid only while the caller's object
    // lives.
    const auto makeHistory = [&record](QWidget* split) { return createClinicalHistoryPanel(record, split); };
    return new HistoryWithNotes(record, makeHistory, parent);
}

void appendToNoteComposer(
    const QString& patientId, const QString& text, const QString& label, const std::optional<QDateTime>& recordedAt)
{
    readProvider(evolutionComposerRegistryProvider).appendWhenOpen(patientId, text, label, recordedAt);
}

} // namespace oravela
