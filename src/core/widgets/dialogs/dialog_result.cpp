#include "core/widgets/dialogs/dialog_result.h"

#include <QCoreApplication>

namespace oravela {

DialogFinished::DialogFinished(QDialog* dialog)
    : m_state(std::make_shared<State>())
{
    m_state->dialog = dialog;
}

void DialogFinished::await_suspend(std::coroutine_handle<> waiting)
{
    const std::shared_ptr<State> state = m_state;
    state->finished = QObject::connect(
        state->dialog.data(), &QDialog::finished, [state, waiting](int result) { finish(state, waiting, result); });
    state->destroyed = QObject::connect(
        state->dialog.data(), &QObject::destroyed, [state, waiting] { finish(state, waiting, std::nullopt); });
}

void DialogFinished::finish(
    const std::shared_ptr<State>& state, std::coroutine_handle<> waiting, std::optional<int> result)
{
    QObject::disconnect(state->finished);
    QObject::disconnect(state->destroyed);
    state->result = result;
    // Resume outside the dialog's own signal emission, so the continuation may delete the dialog.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<std::optional<int>> openDialog(QDialog* dialog)
{
    if ((dialog->windowFlags() & Qt::WindowType_Mask) == Qt::Popup)
        dialog->show();
    else
        dialog->open();
    co_return co_await DialogFinished(dialog);
}

} // namespace oravela
