#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QColor>
#include <QWidget>

namespace oravela {

// How a delivery state is marked: the icon, its colour and the explanation.
struct WhatsAppDeliveryLook
{
    AppIconKind icon;
    QColor color;
    QString tooltip;
};

// "pending", "sent", "delivered", "read", "failed"; anything else looks like "sent".
WhatsAppDeliveryLook whatsAppDeliveryLook(const QString& status);

// The 12 px delivery mark of a WhatsApp message with its explanation as tooltip ("pending", "sent",
// "delivered", "read", "failed"; anything else looks like "sent").
class WhatsAppDeliveryIcon : public QWidget
{
    Q_OBJECT

public:
    explicit WhatsAppDeliveryIcon(const QString& status, QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 12, 12 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_status;
};

} // namespace oravela
