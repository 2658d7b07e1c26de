#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;

namespace oravela {

class SaveAction;

// Cancels the appointment once the user said yes (`waitlist`: the box was ticked); the question stays
// open until it succeeded.
using AppointmentCancelSave = std::function<QCoro::Task<>(bool waitlist)>;

// The cancellation question, with the offer to keep the patient on the waiting list when it applies.
class AppointmentCancelDialog final : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is whether the waiting-list box was ticked (a yes), nothing for a no.
    static inline const QString dialogKey = QStringLiteral("appointment_cancel");

    AppointmentCancelDialog(QWidget* context, const QJsonObject& appointment, AppointmentCancelSave save = {});

    // Nothing when the user kept the appointment; otherwise whether the patient goes on the waiting list,
    // once `save` cancelled it. An answer given for the dialog (ModalAnswers) is saved like a yes.
    static QCoro::Task<std::optional<bool>> ask(
        QWidget* context, QJsonObject appointment, AppointmentCancelSave save = {});

private:
    void confirm();

    QCheckBox* m_waitlist = nullptr;
    AppointmentCancelSave m_save;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
