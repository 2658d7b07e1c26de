/*
 * Lists the inbound integrations with their state and a shortcut to their screen, above a card for
 * requesting another one. load() starts the request and redraws at once; loaded() takes over the
 * list and redraws again, and redraw() chooses placeholder, error or list from the state in
 * m_loads. The request card is built once and stays, while the list card is replaced at each
 * redraw that has data. requestIntegration() runs independently of loading, with m_sending as the
 * state it shares with redraw().
 */
#include "features/api_settings/screens/api_inbound_section.h"

#include "core/api/integration/integration_api.h"
#include "core/async/load_into.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/api_settings/models/inbound_integration_display.h"
#include "features/api_settings/widgets/inbound_icon_badge.h"
#include "features/api_settings/widgets/integration_request_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

ApiInboundSection::ApiInboundSection(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("apiInboundSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Entrada"));
    header->setSubtitle(QString::fromUtf8(
        "Sistemas de fora que alimentam o Oravela: a informação nasce lá e entra aqui. Cada conexão é feita na "
        "tela do próprio recurso — os atalhos abaixo levam até ela."));
    m_scaffold->setHeader(header);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    // This sets m_request, which redraw() dereferences, so it must come before the load() at the
    // end of the constructor. The list card is later inserted above it at position 0.
    m_column->addWidget(requestCard());
    m_column->addStretch(1);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_content);
    m_scaffold->setBodyGap(24);
    m_scaffold->setErrorMessage(QString::fromUtf8("Não foi possível carregar as integrações."));
    connect(m_scaffold, &PageScaffold::retryRequested, this, &ApiInboundSection::load);
    load();
}

ApiInboundSection::~ApiInboundSection() = default;

void ApiInboundSection::load()
{
    // The answer arrives in loaded(); the redraw below runs without waiting for it and puts up the
    // placeholder, also when the user retries.
    loadInto(this, m_loads, readProvider(integrationApiProvider).getInboundIntegrations(),
        [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

void ApiInboundSection::loaded(std::exception_ptr error)
{
    // The value is read only on success. After a failure m_integrations keeps the previous list,
    // but redraw() shows the error state instead of it.
    if (!error)
        m_integrations = *m_loads.value();
    redraw();
}

void ApiInboundSection::redraw()
{
    // Done before the early returns, so the button follows m_sending in every page state. A load
    // that finishes while the request dialog is open does not enable it again.
    m_request->setEnabled(!m_sending);
    // Every load, a retry included, shows the placeholder; a failure shows nothing of the list.
    if (m_loads.isLoading()) {
        m_scaffold->setStatus(PageStatus::loading);
        return;
    }
    if (m_loads.status() == LoadStatus::failed) {
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    // The old card is hidden right away and deleted only when control returns to the event loop,
    // so the two cards are not seen together and a handler still running in the old one keeps its
    // widgets.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
    }
    m_card = integrationsCard();
    // Position 0 keeps the list above the request card and the closing stretch.
    m_column->insertWidget(0, m_card);
    m_card->show();
    m_scaffold->setStatus(PageStatus::data);
}

// Builds the whole card anew from m_integrations. An empty list gives a card with an empty body.
QWidget* ApiInboundSection::integrationsCard()
{
    auto* card = new AppSurfaceCard(m_content);
    card->setObjectName(QStringLiteral("inboundIntegrationsCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    for (qsizetype index = 0; index < m_integrations.size(); ++index) {
        // Dividers go between tiles only: three integrations get two lines, a single one gets
        // none.
        if (index > 0)
            column->addWidget(new DividerLine(body));
        column->addWidget(tile(m_integrations.at(index), body));
    }
    card->setContent(body);
    return card;
}

// One row: icon, then the texts, then the shortcut when there is one. The key drives icon and
// route, while the status drives the badge and the wording of the button.
QWidget* ApiInboundSection::tile(const QJsonObject& integration, QWidget* parent)
{
    auto* tileWidget = new QWidget(parent);
    tileWidget->setObjectName(QStringLiteral("inboundTile"));
    auto* row = new QHBoxLayout(tileWidget);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    const QString key = integration.value(u"key").toString();
    row->addWidget(new InboundIconBadge(InboundIntegrationDisplay::iconName(key),
                       InboundIntegrationDisplay::isConnected(integration), tileWidget),
        0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* first = new QHBoxLayout;
    auto* label = new ElidedLabel(integration.value(u"label").toString(), tileWidget);
    label->setObjectName(QStringLiteral("inboundTileLabel"));
    label->setColor(appColors().ink);
    // The label can be elided, so a minimum keeps 200 pixels of the name beside the badge in a
    // narrow row.
    label->setMinimumWidth(200);
    first->addWidget(label);
    const InboundIntegrationDisplay::Badge badge = InboundIntegrationDisplay::badge(integration);
    first->addWidget(new StatusBadge(badge.label, badge.tone, {}, tileWidget));
    first->addStretch(1);
    texts->addLayout(first);
    texts->addWidget(makeWrappedLabel(integration.value(u"summary").toString(), tileWidget, "caption"));
    const QString detail = integration.value(u"detail").toString();
    // The remark is optional; skipping an empty one avoids a blank line under the summary.
    if (!detail.isEmpty()) {
        QLabel* remark = makeWrappedLabel(detail, tileWidget, "caption");
        QFont font = remark->font();
        font.setItalic(true);
        remark->setFont(font);
        texts->addWidget(remark);
    }
    // The texts take all the spare width, which keeps the shortcut at the right edge.
    row->addLayout(texts, 1);

    const std::optional<QString> shortcut = InboundIntegrationDisplay::shortcutLabel(integration);
    if (shortcut) {
        auto* button = makeTextButton(*shortcut, tileWidget);
        // Dereferenced without a test because shortcutLabel() gives a text only when route() has a
        // value for this same key.
        const QString route = *InboundIntegrationDisplay::route(key);
        // The route is captured by value, since the click comes long after this function has
        // returned.
        connect(button, &QPushButton::clicked, this, [route] { readProvider(appRouterProvider).go(route); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    return tileWidget;
}

// Called once, from the constructor. It also stores the button in m_request for redraw() and
// requestIntegration().
QWidget* ApiInboundSection::requestCard()
{
    auto* card = new AppSurfaceCard(m_content);
    card->setObjectName(QStringLiteral("inboundRequestCard"));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(QString::fromUtf8("Não achou o seu sistema?"), body, "subtitle"));
    texts->addWidget(makeWrappedLabel(
        QString::fromUtf8("Diga qual é e o que precisa trocar com ele. Avaliamos e respondemos pelo chamado."), body,
        "caption"));
    row->addLayout(texts, 1);
    m_request = makeOutlinedButton(QString::fromUtf8("Solicitar integração"), body);
    m_request->setIcon(themedIcon(u"add_link", appColors().inkSoft));
    // The returned task is dropped on purpose: a QCoro task starts at the call and its coroutine
    // runs on to the end without an owner.
    connect(m_request, &QPushButton::clicked, this, [this] { requestIntegration(); });
    row->addWidget(m_request, 0, Qt::AlignVCenter);
    card->setContent(body);
    return card;
}

// Opens the request dialog and waits for its outcome. m_sending is set before the wait and cleared
// after it, so a second call in between returns at once.
QCoro::Task<> ApiInboundSection::requestIntegration()
{
    if (m_sending)
        co_return;
    // The section can be destroyed while the dialog is open, for example when the user leaves the
    // screen. The pointer then becomes null, and no member may be touched after the wait until it
    // has been checked.
    QPointer<ApiInboundSection> self(this);
    m_sending = true;
    m_request->setEnabled(false);
    QCoro::Task<std::optional<QString>> asking = showIntegrationRequestDialog(this);
    const std::optional<QString> reply = co_await std::move(asking);
    if (!self)
        co_return;
    m_sending = false;
    m_request->setEnabled(true);
    // No reply means no notice. An empty reply still means the request was registered and gets the
    // standard sentence; any other text is shown as it came.
    if (reply)
        AppNotice::info(this, reply->isEmpty() ? QStringLiteral("Solicitação registrada.") : *reply);
}

} // namespace oravela

#include "moc_api_inbound_section.cpp"
