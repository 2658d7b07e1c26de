#pragma once

#include <QDialog>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>

namespace oravela {

// Waits for a dialog opened with open() to finish. Resumes (on a later turn of the event loop) with the
// dialog's result code, or with nullopt when the dialog was destroyed before it finished, so no waiting
// coroutine is left behind when a dialog's parent goes away.
class DialogFinished
{
public:
    explicit DialogFinished(QDialog* dialog);

    bool await_ready() const noexcept { return m_state->dialog.isNull(); }
    void await_suspend(std::coroutine_handle<> waiting);
    std::optional<int> await_resume() const { return m_state->result; }

private:
    struct State
    {
        QPointer<QDialog> dialog;
        std::optional<int> result;
        QMetaObject::Connection finished;
        QMetaObject::Connection destroyed;
    };

    static void finish(const std::shared_ptr<State>& state, std::coroutine_handle<> waiting, std::optional<int> result);

    std::shared_ptr<State> m_state;
};

// Opens the dialog without blocking (QDialog::open, never exec; a popup is just shown) and answers its
// result code; nullopt when it was destroyed first. The caller keeps ownership of the dialog.
QCoro::Task<std::optional<int>> openDialog(QDialog* dialog);

} // namespace oravela
