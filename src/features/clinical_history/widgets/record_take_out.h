#pragma once

#include "features/clinical_history/models/history_entries.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

class MedicalRecordState;

// Taking one history entry out of the record: to the clipboard, to a PDF, to the patient. The viewer
// dialog and the view card both offer these; `state` is the record page's and outlives `context`.
void copyRecordContent(QWidget* context, const HistoryEntry& entry);
QCoro::Task<> sendRecordToPatient(QPointer<QWidget> context, HistoryEntry entry, MedicalRecordState* state);
// The preview's "Enviar ao paciente" closes it, then asks how the entry goes.
QCoro::Task<> exportRecordOfferingSending(QPointer<QWidget> context, HistoryEntry entry, MedicalRecordState* state);

// The WhatsApp quick chat is offered only where the user may use the module and the patient has a number.
bool canWhatsAppRecordPatient(const QJsonObject& patient);
void openRecordWhatsApp(QWidget* context, const HistoryEntry& entry, const MedicalRecordState& state);

} // namespace oravela
