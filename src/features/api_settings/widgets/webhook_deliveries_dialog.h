#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace oravela {

class BusySpinner;

// "Envios · <name>": the webhook's recent deliveries, asked for once when it opens.
class WebhookDeliveriesDialog : public AppDialog
{
    Q_OBJECT

public:
    WebhookDeliveriesDialog(QWidget* context, const QJsonObject& webhook, JsonList events);

    QLabel* stateLabel() const { return m_state; }
    // Turning while the deliveries are asked for.
    const BusySpinner* spinner() const { return m_spinner; }

private:
    static QCoro::Task<> fetch(QPointer<WebhookDeliveriesDialog> self, QString id);
    void showDeliveries(const JsonList& deliveries);
    QWidget* deliveryRow(const QJsonObject& delivery);

    JsonList m_events;
    QLabel* m_state;
    BusySpinner* m_spinner;
    QVBoxLayout* m_rows;
};

void showWebhookDeliveriesDialog(QWidget* context, const QJsonObject& webhook, JsonList events);

} // namespace oravela
