#pragma once

#include "features/clinical_history/models/history_entries.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

class MedicalRecordState;

// What the viewer and the history's entry menu both do to one entry. Each tells its outcome over `view`
// and reloads `state` (the record page's, which outlives `view`) once the service agreed; nothing more
// happens when `view` is gone meanwhile.

// "Editar registro", then "Registro atualizado" and a reload once it was saved.
void editHistoryRecord(QWidget* view, MedicalRecordState* state, const QJsonObject& record);
// Picks files and links them to the record; true when any upload was tried.
QCoro::Task<bool> attachFilesToRecord(QPointer<QWidget> view, MedicalRecordState* state, QString recordId);
// True once archived.
QCoro::Task<bool> archiveHistoryRecord(QPointer<QWidget> view, MedicalRecordState* state, QString recordId);
// A prescription or a document, after asking; true once it is gone.
QCoro::Task<bool> deleteDocumentEntryAfterAsking(QPointer<QWidget> view, HistoryEntry entry, MedicalRecordState* state);
// The deletion request of a document or a prescription, with its reason; reloads when it was sent.
void requestEntryDeletion(QWidget* view, const HistoryEntry& entry, MedicalRecordState* state);
// Moves a document to another documents tab; reloads when it moved.
void moveDocumentEntry(QWidget* view, const HistoryEntry& entry, MedicalRecordState* state);

} // namespace oravela
