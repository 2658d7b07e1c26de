#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

class QScrollArea;
class QShowEvent;

namespace oravela {

// "Qual clínica você quer abrir?": one row per clinic of the user; a click closes it with that clinic's id.
class ChooseClinicDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the clinic's id as text.
    static inline const QString dialogKey = QStringLiteral("choose_clinic");

    ChooseClinicDialog(QWidget* context, const JsonList& clinics, const QString& currentClinicId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QScrollArea* m_rows;
};

// Asks which clinic to open and moves the session there; a failure is told on `context` while it exists.
// Whatever the outcome, the session stops asking for a clinic after this login.
QCoro::Task<void> showChooseClinicDialog(QPointer<QWidget> context);

} // namespace oravela
