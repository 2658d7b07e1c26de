/*
 * Fills the base empty state with fixed wording, an icon and one filled button, whose click is
 * passed on to the callback given at construction.
 */
#include "features/payment_account/widgets/patient_payments_setup_state.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QPushButton>

namespace oravela {

PatientPaymentsSetupState::PatientPaymentsSetupState(std::function<void()> onConfigure, QWidget* parent)
    : EmptyState(QStringLiteral("Configure sua conta de recebimento"),
        QStringLiteral(
            "Conecte a conta usada para receber dos pacientes antes de consultar saldo, repasses e contestações."),
        PageStateIconKind::inbox, parent)
{
    setObjectName(QStringLiteral("patientPaymentsSetupState"));
    setIconName(QStringLiteral("account_balance"));
    QPushButton* configure = makeFilledButton(QStringLiteral("Configurar recebimentos"));
    configure->setIcon(themedIcon(u"settings", appColors().surface));
    // The callback is moved into the connection, which lasts as long as this widget. It is tested
    // on each click because calling an empty std::function throws std::bad_function_call.
    connect(configure, &QPushButton::clicked, this, [onConfigure = std::move(onConfigure)] {
        if (onConfigure)
            onConfigure();
    });
    setAction(configure);
}

} // namespace oravela

#include "moc_patient_payments_setup_state.cpp"
