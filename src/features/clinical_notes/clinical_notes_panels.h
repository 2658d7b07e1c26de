#pragma once

#include "features/medical_records/medical_record_slots.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Where a new clinical note is written on the record page: the note composer, or the card that says it
// is open in the floating editor and brings it back. Users who may not write notes get an empty widget.
QWidget* createNewNoteCard(const MedicalRecordPanelContext& record, bool expandEditor, QWidget* parent);

// The record page's "Histórico" tab: the history, the new-note card beside it (stacked on narrow pages) for
// those who may write notes, and the history as a spreadsheet.
QWidget* createHistoryWithNoteComposer(const MedicalRecordPanelContext& record, QWidget* parent);

// Appends a text to the patient's note composer (a labelled block when `label` is given; the consultation
// takes `recordedAt`), now or, when none is open yet, as soon as one opens in this session.
void appendToNoteComposer(
    const QString& patientId, const QString& text, const QString& label, const std::optional<QDateTime>& recordedAt);

// What the user chose on a row of the evolution sheet: "open", "focus", "edit" or "delete", and the note.
struct EvolutionSheetAction
{
    QString action;
    QString recordId;
};

// The patient's history as one table; answers the row action chosen, none when the sheet was closed.
QCoro::Task<std::optional<EvolutionSheetAction>> showEvolutionSheet(QWidget* context, QString patientId);

// "Configurações do prontuário" over the record of this patient; completes when it is closed.
QCoro::Task<> showMedicalRecordSettingsDialog(QWidget* context, QString patientId);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::EvolutionSheetAction)
