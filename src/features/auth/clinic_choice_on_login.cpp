#include "features/auth/clinic_choice_on_login.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/dialogs/prompt_turns.h"
#include "features/auth/choose_clinic_dialog.h"

#include <QEvent>
#include <QWidget>

namespace oravela {

ClinicChoiceOnLogin::ClinicChoiceOnLogin(QWidget* shell)
    : QObject(shell)
    , m_shell(shell)
    , m_auth(readProvider(authProvider))
    , m_due(m_auth.askClinicOnLogin())
{
    if (m_due)
        readProvider(promptTurnsProvider).hold(this);
    connect(&m_auth, &Notifier::changed, this, &ClinicChoiceOnLogin::askWhenDue);
    // Over the shell, once it shows.
    shell->installEventFilter(this);
    afterNextFrame(shell, [this] { askWhenDue(); });
}

bool ClinicChoiceOnLogin::eventFilter(QObject* watched, QEvent* event)
{
    // A shell hidden at its first frame (the window minimised) asks once it shows.
    if (watched == m_shell && event->type() == QEvent::Show && m_due && !m_asking)
        afterNextFrame(this, [this] { askWhenDue(); });
    return QObject::eventFilter(watched, event);
}

void ClinicChoiceOnLogin::askWhenDue()
{
    if (m_asking)
        return;
    // The question went with its session, or the clinic was chosen another way meanwhile.
    if (!m_auth.isAuthenticated() || !m_auth.askClinicOnLogin()) {
        settle();
        return;
    }
    if (!m_shell->isVisible())
        return;
    if (!m_due) {
        m_due = true;
        readProvider(promptTurnsProvider).hold(this);
    }
    m_asking = true;
    whileAlive(
        this, showChooseClinicDialog(m_shell),
        [this] {
            m_asking = false;
            settle();
        },
        // The shell must not wait on a question that broke: its page comes, and the fault is reported.
        [this](std::exception_ptr error) {
            m_asking = false;
            settle();
            reportUnexpectedError(error);
        });
}

void ClinicChoiceOnLogin::settle()
{
    if (!std::exchange(m_due, false))
        return;
    readProvider(promptTurnsProvider).release(this);
    Q_EMIT settled();
}

} // namespace oravela

#include "moc_clinic_choice_on_login.cpp"
