/*
 * Lists the deliveries of one webhook, fetched from the service while the dialog is being built.
 * The constructor lays out a title, a hidden state text, a spinner and a scroll area, then starts
 * fetch. That coroutine ends in showDeliveries on success or in an error text on failure, and both
 * paths hide the spinner. The event catalogue is kept because each row needs it to describe its
 * event.
 */
#include "features/api_settings/widgets/webhook_deliveries_dialog.h"

#include "core/api/integration/integration_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "features/api_settings/models/webhook_display.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

WebhookDeliveriesDialog::WebhookDeliveriesDialog(QWidget* context, const QJsonObject& webhook, JsonList events)
    : AppDialog(dialogParentFor(context))
    , m_events(std::move(events))
    , m_state(new QLabel)
    , m_spinner(new BusySpinner(28, appColors().inkMuted))
    , m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("webhookDeliveriesDialog"));
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QString::fromUtf8("Envios · ") + webhook.value(u"name").toString(), this));
    m_state->setTextFormat(Qt::PlainText);
    m_state->setAlignment(Qt::AlignCenter);
    // Stays hidden while loading; it appears only for an empty list or a failed load.
    m_state->hide();
    column->addWidget(m_state);
    m_spinner->setParent(this);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(420);
    auto* body = new QWidget;
    // The layout was created without a parent, so this hands it to body. It must happen before
    // setWidget, as QScrollArea requires.
    body->setLayout(m_rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    // Keeps the rows at the top when they do not fill the area; showDeliveries inserts them in
    // front of this stretch.
    m_rows->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, [this] { closeWith(true); });
    column->addWidget(close, 0, Qt::AlignRight);
    // Must stay last: the coroutine starts running inside this call and may touch the spinner,
    // state text and rows before it returns. Going through QVariant accepts an id sent as a number
    // or as text, so 42 and "42" both give "42".
    fetch(this, webhook.value(u"id").toVariant().toString());
}

// The dialog may be closed before the answer comes; self is then null and the result is dropped.
// The constructor does not await this task, so failures have to be handled here.
QCoro::Task<> WebhookDeliveriesDialog::fetch(QPointer<WebhookDeliveriesDialog> self, QString id)
{
    try {
        QCoro::Task<JsonList> asking = readProvider(integrationApiProvider).getWebhookDeliveries(id);
        const JsonList deliveries = co_await std::move(asking);
        if (self)
            self->showDeliveries(deliveries);
    } catch (...) {
        if (self) {
            self->m_spinner->hide();
            self->m_state->setText(QString::fromUtf8("Não foi possível carregar os envios."));
            self->m_state->show();
        }
    }
}

// Meant to run once per dialog: rows from an earlier call would not be removed.
void WebhookDeliveriesDialog::showDeliveries(const JsonList& deliveries)
{
    m_spinner->hide();
    m_state->setText(QStringLiteral("Nenhum envio ainda."));
    m_state->setVisible(deliveries.isEmpty());
    // Inserting by index keeps the service's order: two deliveries take positions 0 and 1 and push
    // the stretch to 2.
    for (qsizetype index = 0; index < deliveries.size(); ++index)
        m_rows->insertWidget(index, deliveryRow(deliveries.at(index)));
}

QWidget* WebhookDeliveriesDialog::deliveryRow(const QJsonObject& delivery)
{
    auto* rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("webhookDeliveryRow"));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 4, 0, 4);
    const bool delivered = WebhookDisplay::isDelivered(delivery);
    auto* icon = new QLabel(rowWidget);
    icon->setPixmap(appIconPixmap(delivered ? AppIconKind::check : AppIconKind::errorOutline,
        delivered ? appColors().success : appColors().danger, 20));
    // Keeps the icon beside the first line when the text below it wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* event = new QLabel(WebhookDisplay::deliveryEvent(delivery, m_events), rowWidget);
    event->setTextFormat(Qt::PlainText);
    texts->addWidget(event);
    auto* line = new QLabel(WebhookDisplay::deliveryLine(delivery, readProvider(clinicClockProvider)), rowWidget);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setProperty("role", "caption");
    texts->addWidget(line);
    row->addLayout(texts, 1);
    return rowWidget;
}

void showWebhookDeliveriesDialog(QWidget* context, const QJsonObject& webhook, JsonList events)
{
    auto* dialog = new WebhookDeliveriesDialog(context, webhook, std::move(events));
    // Nothing waits for it: it only shows.
    runAppDialog(dialog, QStringLiteral("webhook_deliveries"));
}

} // namespace oravela

#include "moc_webhook_deliveries_dialog.cpp"
