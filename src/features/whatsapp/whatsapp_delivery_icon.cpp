/*
 * Turns a message's delivery status into an icon, a colour and an explanation, and paints the
 * first two as a small mark. The widget stores only the status: the tooltip is set once in the
 * constructor, while icon and colour are looked up again at each paint, so the muted colour is the
 * theme's at that moment.
 */
#include "features/whatsapp/whatsapp_delivery_icon.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"

#include <QPainter>

namespace oravela {

WhatsAppDeliveryLook whatsAppDeliveryLook(const QString& status)
{
    const QColor muted = appColors().inkMuted;
    if (status == u"pending")
        return { AppIconKind::clock, muted, QStringLiteral("Pendente — aguardando confirmação de envio") };
    if (status == u"delivered")
        return { AppIconKind::doneAll, muted, QStringLiteral("Entregue ao destinatário") };
    // Shares its icon with "delivered", so only the fixed blue and the tooltip tell the two apart.
    if (status == u"read")
        return { AppIconKind::doneAll, QColor::fromRgba(0xFF53BDEB), QStringLiteral("Lida pelo destinatário") };
    if (status == u"failed")
        return { AppIconKind::errorOutline, QColor::fromRgba(0xFFF44336),
            QStringLiteral("Falha no envio — o número pode não ter WhatsApp ou a conexão do número da clínica "
                           "caiu") };
    // An empty or unknown status ends here too, so a new one shows a single check until it has its
    // own branch.
    return { AppIconKind::check, muted,
        QStringLiteral("Enviada — ainda não entregue ao destinatário. Se não progredir, o número pode não ter "
                       "WhatsApp ou estar sem conexão.") };
}

WhatsAppDeliveryIcon::WhatsAppDeliveryIcon(const QString& status, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
{
    setObjectName(QStringLiteral("whatsAppDeliveryIcon"));
    setFixedSize(12, 12);
    setToolTip(whatsAppDeliveryLook(status).tooltip);
}

void WhatsAppDeliveryIcon::paintEvent(QPaintEvent*)
{
    const WhatsAppDeliveryLook look = whatsAppDeliveryLook(m_status);
    QPainter painter(this);
    painter.drawPixmap(rect(), appIconPixmap(look.icon, look.color, 12));
}

} // namespace oravela

#include "moc_whatsapp_delivery_icon.cpp"
