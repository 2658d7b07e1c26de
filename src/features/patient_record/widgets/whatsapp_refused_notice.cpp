#include "features/patient_record/widgets/whatsapp_refused_notice.h"

#include "core/time/clinic_time.h"

#include <QPushButton>

namespace oravela {

WhatsAppRefusedNotice::WhatsAppRefusedNotice(const QDateTime& refusedAt, std::function<void()> onFix, QWidget* parent)
    : PatientRecordNotice(AppIconKind::errorOutline, QStringLiteral("O número deste paciente não tem WhatsApp"),
        { QStringLiteral("O WhatsApp recusou o envio em ")
            + clinicTimeOfInstant(refusedAt).toString(QStringLiteral("dd/MM 'às' HH:mm"))
            + QStringLiteral(". Confirmação e lembrete não saem para ele até o telefone ser corrigido no cadastro.") },
        parent)
{
    setObjectName(QStringLiteral("whatsappRefusedNotice"));
    connect(addButton(QStringLiteral("Corrigir o telefone"), false, true), &QPushButton::clicked, this,
        [onFix = std::move(onFix)] { onFix(); });
}

} // namespace oravela

#include "moc_whatsapp_refused_notice.cpp"
