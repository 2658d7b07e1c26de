#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// The patient's forms tab (sending forms, deliveries, answers) as a panel other pages hold; it loads its
// own data.
QWidget* createPatientFormsPanel(const QString& patientId, QWidget* parent);

// The answers of one form a patient filled ("question", "answer"), titled `title`. With the send's id it
// offers "Salvar ou imprimir" (the form's PDF in the print preview); with `onGoToFormularios`, "Ir para
// Formulários", run once the dialog closed. Ends when the dialog (or the preview) closed.
QCoro::Task<> showFormularioAnswersDialog(QWidget* context, JsonList answers, std::optional<QString> formularioId,
    QString patientId, QString title, std::function<void()> onGoToFormularios = {});

} // namespace oravela
