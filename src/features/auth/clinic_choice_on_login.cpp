#include "features/auth/clinic_choice_on_login.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "features/auth/choose_clinic_dialog.h"

#include <QWidget>

namespace oravela {

ClinicChoiceOnLogin::ClinicChoiceOnLogin(QWidget* shell)
    : QObject(shell)
    , m_shell(shell)
    , m_auth(readProvider(authProvider))
{
    connect(&m_auth, &Notifier::changed, this, &ClinicChoiceOnLogin::askWhenDue);
    // Over the shell, once it shows.
    afterNextFrame(shell, [this] { askWhenDue(); });
}

void ClinicChoiceOnLogin::askWhenDue()
{
    if (m_asking || !m_auth.askClinicOnLogin() || !m_shell->isVisible())
        return;
    m_asking = true;
    whileAlive(this, showChooseClinicDialog(m_shell), [this] { m_asking = false; });
}

} // namespace oravela

#include "moc_clinic_choice_on_login.cpp"
