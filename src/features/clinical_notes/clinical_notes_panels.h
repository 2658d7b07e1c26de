#pragma once

#include "features/medical_records/medical_record_slots.h"

class QWidget;

namespace oravela {

// Where a new clinical note is written on the record page: the note composer, or the card that says it
// is open in the floating editor and brings it back. Users who may not write notes get an empty widget.
QWidget* createNewNoteCard(const MedicalRecordPanelContext& record, bool expandEditor, QWidget* parent);

// The record page's "Histórico" tab with the new-note card beside the history (stacked on narrow pages).
QWidget* createHistoryWithNoteComposer(const MedicalRecordPanelContext& record, QWidget* parent);

} // namespace oravela
