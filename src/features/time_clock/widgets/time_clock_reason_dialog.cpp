/*
 * Collects a mandatory reason and passes its trimmed text to the request that the caller supplied
 * in the ask. confirm() stops on an empty reason and otherwise runs the request through the
 * SaveAction, which also gets the failure wording and the widgets to lock meanwhile.
 * showTimeClockReasonDialog() wraps this in a coroutine that creates the dialog, runs it and
 * returns how it ended.
 */
#include "features/time_clock/widgets/time_clock_reason_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/time_clock/models/time_clock_error_text.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace oravela {

// Initialisation order matters: the base class reads ask.title before ask is moved, and m_ask is
// declared ahead of m_confirm, whose label must come from m_ask because ask has been moved from by
// then.
TimeClockReasonDialog::TimeClockReasonDialog(QWidget* context, TimeClockReasonAsk ask)
    : AppFormDialog(context, ask.title, Sizing { .baseWidth = 420, .cap = 420 })
    , m_ask(std::move(ask))
    , m_reason(new QPlainTextEdit)
    , m_cancel(makeTextButton(QStringLiteral("Cancelar")))
    , m_confirm(makeFilledButton(m_ask.confirm))
{
    setObjectName(QStringLiteral("timeClockReasonDialog"));
    if (!m_ask.text.isEmpty())
        fields()->addField(makeWrappedLabel(m_ask.text, this));
    m_reason->setObjectName(QStringLiteral("time-clock-reason"));
    m_reason->setPlaceholderText(m_ask.hint);
    // Without this, Tab would insert a tab character instead of moving on to the next widget.
    m_reason->setTabChangesFocus(true);
    // Room for two lines plus 20 px: a line spacing of 17 gives a height of 54.
    m_reason->setFixedHeight(QFontMetrics(m_reason->font()).lineSpacing() * 2 + 20);
    fields()->addField(new AppFieldFrame(QStringLiteral("Motivo (obrigatório)"), m_reason));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &TimeClockReasonDialog::confirm);
    setActions({ m_cancel, m_confirm });
    m_saveAction = new SaveAction(this, m_confirm, m_ask.fallback);
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording(
        [fallback = m_ask.fallback](std::exception_ptr failure) { return timeClockErrorText(failure, fallback); });
    m_saveAction->lockWhileSaving({ m_cancel, m_reason });
    // The zero timer waits for the event loop, after construction has finished. With m_reason as
    // its context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_reason, [reason = m_reason] { reason->setFocus(Qt::OtherFocusReason); });
}

void TimeClockReasonDialog::confirm()
{
    // Spaces and line breaks alone count as no reason: they bring up the notice and send nothing.
    const QString reason = m_reason->toPlainText().trimmed();
    if (reason.isEmpty()) {
        AppNotice::info(this, m_ask.emptyNotice);
        return;
    }
    // The closure holds its own copies of send and the reason, so the request carries the text as
    // it stood when confirmed.
    m_saveAction->run([send = m_ask.send, reason]() -> QCoro::Task<> {
        QCoro::Task<> sending = send(reason);
        co_await std::move(sending);
    });
}

std::shared_ptr<const bool> TimeClockReasonDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showTimeClockReasonDialog(QWidget* context, TimeClockReasonAsk ask)
{
    auto* dialog = new TimeClockReasonDialog(context, std::move(ask));
    // Taken before the dialog runs: the shared pointer keeps the flag readable even if the dialog
    // is gone by then.
    std::shared_ptr<const bool> answerLost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, TimeClockReasonDialog::dialogKey, std::move(answerLost));
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_time_clock_reason_dialog.cpp"
