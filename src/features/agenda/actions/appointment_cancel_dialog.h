#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;

namespace oravela {

// The cancellation question, with the offer to keep the patient on the waiting list when it applies.
class AppointmentCancelDialog final : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is whether the waiting-list box was ticked (a yes), nothing for a no.
    static inline const QString dialogKey = QStringLiteral("appointment_cancel");

    AppointmentCancelDialog(QWidget* context, const QJsonObject& appointment);

    // Nothing when the user kept the appointment; otherwise whether the patient goes on the waiting list.
    static QCoro::Task<std::optional<bool>> ask(QWidget* context, QJsonObject appointment);

    QCheckBox* waitlistBox() const { return m_waitlist; }

private:
    QCheckBox* m_waitlist = nullptr;
};

} // namespace oravela
