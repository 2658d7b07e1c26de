/*
 * Builds the warning card by handing icon, title and text to PatientRecordNotice, then adds one
 * button that runs the caller's callback.
 */
#include "features/patient_record/widgets/whatsapp_refused_notice.h"

#include "core/theme/accent_palette.h"
#include "core/time/clinic_time.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPushButton>

namespace oravela {

// refusedAt goes through clinicTimeOfInstant before formatting, so the card shows the clinic's day
// and hour rather than the raw instant, as in "05/03 às 14:30".
WhatsAppRefusedNotice::WhatsAppRefusedNotice(const QDateTime& refusedAt, std::function<void()> onFix, QWidget* parent)
    : PatientRecordNotice(QStringLiteral("phonelink_erase"), QStringLiteral("O número deste paciente não tem WhatsApp"),
        { QStringLiteral("O WhatsApp recusou o envio em ")
            + clinicTimeOfInstant(refusedAt).toString(QStringLiteral("dd/MM 'às' HH:mm"))
            + QStringLiteral(". Confirmação e lembrete não saem para ele até o telefone ser corrigido no cadastro.") },
        parent)
{
    setObjectName(QStringLiteral("whatsappRefusedNotice"));
    QPushButton* fix = addButton(QStringLiteral("Corrigir o telefone"), false, true);
    fix->setIcon(appIcon(AppIconKind::edit, currentAccent().primary, 18));
    // onFix is called without a check, so the caller must pass a callable function.
    connect(fix, &QPushButton::clicked, this, [onFix = std::move(onFix)] { onFix(); });
}

} // namespace oravela

#include "moc_whatsapp_refused_notice.cpp"
