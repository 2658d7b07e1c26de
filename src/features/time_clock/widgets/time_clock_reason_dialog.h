#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

class SaveAction;

// What one correction of the report asks and sends: the words of its dialog and the request made with the
// trimmed reason.
struct TimeClockReasonAsk
{
    QString title;
    QString text;
    QString hint;
    QString confirm;
    QString emptyNotice;
    QString fallback;
    std::function<QCoro::Task<>(QString reason)> send;
};

// A correction that needs a reason ("Motivo (obrigatório)"): it sends from the dialog and closes only once
// the service accepted; a refusal keeps the reason typed.
class TimeClockReasonDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("time_clock_reason");

    TimeClockReasonDialog(QWidget* context, TimeClockReasonAsk ask);

    QPlainTextEdit* reasonField() const { return m_reason; }
    QPushButton* confirmButton() const { return m_confirm; }

    // A try whose answer was lost: the correction may be stored though the dialog was left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void confirm();

    TimeClockReasonAsk m_ask;
    QPlainTextEdit* m_reason;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    SaveAction* m_saveAction;
};

// True once the correction was accepted.
QCoro::Task<FormDialogEnd> showTimeClockReasonDialog(QWidget* context, TimeClockReasonAsk ask);

} // namespace oravela
