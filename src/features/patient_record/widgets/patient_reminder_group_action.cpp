/*
 * Keeps one outlined button in step with the signed-in user and turns its click into a dialog. The
 * constructor works out the visibility once and again whenever the auth state changes. A click
 * opens the dialog and waits for its bool, which decides whether a notice appears.
 */
#include "features/patient_record/widgets/patient_reminder_group_action.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patient_record/widgets/patient_reminder_group_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace oravela {

PatientReminderGroupAction::PatientReminderGroupAction(QString patientId, QString patientName, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = makeOutlinedButton(QStringLiteral("WhatsApp do paciente"), this);
    m_button->setIcon(themedIcon(u"chat", appColors().sage600));
    connect(m_button, &QPushButton::clicked, this, &PatientReminderGroupAction::open);
    layout->addWidget(m_button);
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PatientReminderGroupAction::redraw);
    redraw();
}

void PatientReminderGroupAction::redraw()
{
    const UserMap& user = readProvider(authProvider).user();
    // An empty patient id hides the widget before any permission is asked. Both permissions must
    // hold, so a user with just one of them sees no button.
    const bool allowed = !m_patientId.isEmpty() && hasTenantPermission(user, QStringLiteral("patients.read"))
        && hasTenantPermission(user, QStringLiteral("atendimento.read"));
    setVisible(allowed);
}

void PatientReminderGroupAction::open()
{
    // The answer arrives only when the dialog closes, and the callback then needs this widget for
    // the notice, so the widget is handed over as the one to watch. A false answer stays silent.
    whileAlive(this, PatientReminderGroupDialog::show(this, m_patientId, m_patientName), [this](bool changed) {
        if (changed)
            AppNotice::info(this, QStringLiteral("WhatsApp do paciente atualizado."));
    });
}

} // namespace oravela

#include "moc_patient_reminder_group_action.cpp"
