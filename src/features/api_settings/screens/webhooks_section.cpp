/*
 * Lists the clinic's webhooks and lets the user create, edit, test and remove them, read their
 * deliveries and change their secret. fetchLists() brings the webhooks and the event catalogue
 * together, loaded() stores them in m_lists, and redraw() rebuilds the body from m_loads, m_lists,
 * m_busy and m_testing. Changes are coroutines that share m_busy, so one runs at a time, while
 * tests are tracked by webhook id and may overlap. After a wait, each coroutine that uses the
 * section checks a QPointer first, since the section may have been destroyed.
 */
#include "features/api_settings/screens/webhooks_section.h"

#include "core/api/integration/integration_api.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/api_settings/models/webhook_display.h"
#include "features/api_settings/widgets/one_time_secret_dialog.h"
#include "features/api_settings/widgets/webhook_deliveries_dialog.h"
#include "features/api_settings/widgets/webhook_form_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

namespace {

// QCoro tasks start when they are called, so both requests are under way before the first wait and
// the total is about the slower one, not the sum. If either fails, its exception leaves through
// co_await and no half-filled pair is returned.
QCoro::Task<WebhookLists> fetchLists()
{
    const IntegrationApi& api = readProvider(integrationApiProvider);
    QCoro::Task<JsonList> webhooks = api.getWebhooks();
    QCoro::Task<JsonList> events = api.getWebhookEvents();
    WebhookLists lists;
    auto awaitedWebhooks = co_await std::move(webhooks);
    lists.webhooks = std::move(awaitedWebhooks);
    auto awaitedEvents = co_await std::move(events);
    lists.events = std::move(awaitedEvents);
    co_return lists;
}

// The same text form is used for the API calls and for m_testing, so a test is found again by its
// webhook. A numeric 7 and the text "7" both give "7", and a missing id gives empty text.
QString idOf(const QJsonObject& webhook) { return webhook.value(u"id").toVariant().toString(); }

QString quotedName(const QJsonObject& webhook)
{
    return QStringLiteral("\"") + webhook.value(u"name").toString() + QStringLiteral("\"");
}

} // namespace

// Only the header is built here; the body first appears with the load in showEvent(). Until then
// the create button is off, because the form needs the event list.
WebhooksSection::WebhooksSection(QWidget* parent)
    : QWidget(parent)
    , m_create(new AppCreateButton(
          QStringLiteral("Novo aviso"), AppIconKind::add, AppCreateButtonStyle::primary, true, this))
    , m_column(new QVBoxLayout(this))
    , m_error(nullptr)
{
    setObjectName(QStringLiteral("webhooksSection"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_column->addWidget(header());
    m_create->setEnabled(false);
    connect(m_create, &QAbstractButton::clicked, this, [this] { create(); });
}

WebhooksSection::~WebhooksSection() = default;

// Loads on the first show and not in the constructor, so a section that is never shown makes no
// request. m_started keeps later shows, such as coming back to the page, from loading again.
void WebhooksSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        load();
    }
}

// Also the slot of the retry button. The request is started before the redraw, so that the body
// reflects the new attempt.
void WebhooksSection::load()
{
    loadInto(this, m_loads, fetchLists(), [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

// Both lists are replaced together, and only on success. After an error m_lists keeps the earlier
// pair, which redraw() hides behind the error state.
void WebhooksSection::loaded(std::exception_ptr error)
{
    if (!error)
        m_lists = *m_loads.value();
    redraw();
}

// The menus read m_busy only while they are built, so the flag must change through here for the
// rows to follow it.
void WebhooksSection::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

void WebhooksSection::redraw()
{
    // Creating needs a known event list, so the button stays off before the first load and after a
    // failed one. During a reload the earlier events are still there and it stays on, unless a
    // change is running.
    m_create->setEnabled(!m_busy && !m_lists.events.isEmpty() && m_loads.status() != LoadStatus::failed);
    // Later: a row's buttons may still be inside their click.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // The previous error widget, if there was one, is the body just scheduled for deletion, so the
    // pointer must not outlive this redraw.
    m_error = nullptr;
    // Failure comes first and wins over older lists. The placeholder is tied to the events and not
    // to the webhooks: with ten events and no webhooks, a reload keeps the empty card and does not
    // flash the placeholder.
    if (m_loads.status() == LoadStatus::failed) {
        m_error = new ErrorState(QString::fromUtf8("Não foi possível carregar os avisos."), this);
        connect(m_error, &ErrorState::retryRequested, this, &WebhooksSection::load);
        m_body = m_error;
    } else if (m_loads.isLoading() && m_lists.events.isEmpty()) {
        // Only the first load shows the placeholder; later ones keep the list on screen.
        m_body = LoadingState::list(6, true, this);
    } else {
        m_body = listCard();
    }
    // The body is the last item of the column, so appending keeps it under the header. The old
    // body may still be in the layout, but it is hidden and takes no room.
    m_column->addWidget(m_body);
    m_body->show();
}

QWidget* WebhooksSection::header()
{
    auto* headerRow = new QWidget(this);
    auto* row = new QHBoxLayout(headerRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(QString::fromUtf8("Avisos automáticos"), headerRow, "subtitle"));
    texts->addWidget(makeWrappedLabel(
        QString::fromUtf8("Escolha o que o outro sistema deve saber no instante em que acontece aqui: paciente novo, "
                          "conta paga, movimentação de estoque, aniversário do paciente. Marque aniversário e o seu "
                          "CRM recebe o aviso no dia, para disparar a mensagem por lá."),
        headerRow, "caption"));
    row->addLayout(texts, 1);
    // The header row is built once and stays through the redraws, so the button is not deleted
    // while its own click is being handled.
    m_create->setParent(headerRow);
    row->addWidget(m_create, 0, Qt::AlignTop);
    return headerRow;
}

QWidget* WebhooksSection::listCard()
{
    auto* card = new AppSurfaceCard(this);
    card->setObjectName(QStringLiteral("webhooksCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_lists.webhooks.isEmpty())
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Nenhum aviso configurado. Crie um para o seu sistema receber o que acontece aqui."), body));
    for (qsizetype index = 0; index < m_lists.webhooks.size(); ++index) {
        // Divides neighbours only: four webhooks get three lines, one webhook gets none.
        if (index > 0)
            column->addWidget(new DividerLine(body));
        column->addWidget(webhookRow(m_lists.webhooks.at(index), body));
    }
    card->setContent(body);
    return card;
}

QWidget* WebhooksSection::webhookRow(const QJsonObject& webhook, QWidget* parent)
{
    auto* rowWidget = new QWidget(parent);
    rowWidget->setObjectName(QStringLiteral("webhookRow"));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    auto* first = new QHBoxLayout;
    // Name and address on one line each, cut with an ellipsis (the whole text as a hint).
    auto* name = new ElidedLabel(webhook.value(u"name").toString(), rowWidget);
    name->setObjectName(QStringLiteral("webhookName"));
    // The stretch gives the name the free width, which pushes the badge to the right edge of the
    // text column.
    first->addWidget(name, 1);
    const WebhookDisplay::Badge badge = WebhookDisplay::badge(webhook);
    first->addWidget(new StatusBadge(badge.label, badge.tone, {}, rowWidget));
    texts->addLayout(first);
    auto* subtitle = new ElidedLabel(WebhookDisplay::subtitle(webhook), rowWidget);
    subtitle->setObjectName(QStringLiteral("webhookSubtitle"));
    QFont small = subtitle->font();
    small.setPixelSize(12);
    subtitle->setFont(small);
    subtitle->setColor(appColors().inkMuted);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    row->addWidget(actionsMenu(webhook, rowWidget));
    return rowWidget;
}

// Builds the menu of one row from the state at this moment; it is never updated in place, so
// changes to m_busy or m_testing need a redraw. The actions keep their own copy of the webhook,
// because a reload may replace m_lists before one is chosen.
AppIconButton* WebhooksSection::actionsMenu(const QJsonObject& webhook, QWidget* row)
{
    auto* button = new AppIconButton(AppIconKind::description, QStringLiteral("Ações"), row);
    button->setIconName(QStringLiteral("more_vert"));
    button->setObjectName(QStringLiteral("webhookActions"));
    button->setEnabled(!m_busy);
    // As a child of the button, the menu is deleted along with its row at the next redraw.
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("webhookActionsMenu"));
    connect(menu->addAction(QStringLiteral("Editar")), &QAction::triggered, this, [this, webhook] { edit(webhook); });
    QAction* testing = menu->addAction(QStringLiteral("Enviar um teste"));
    // A test already on its way is not sent twice.
    testing->setEnabled(!m_testing.contains(idOf(webhook)));
    connect(testing, &QAction::triggered, this, [this, webhook] { test(webhook); });
    connect(menu->addAction(QStringLiteral("Ver envios")), &QAction::triggered, this,
        [this, webhook] { showWebhookDeliveriesDialog(this, webhook, m_lists.events); });
    connect(menu->addAction(QStringLiteral("Gerar nova senha")), &QAction::triggered, this,
        [this, webhook] { rollSecret(webhook); });
    connect(
        menu->addAction(QStringLiteral("Remover")), &QAction::triggered, this, [this, webhook] { remove(webhook); });
    // The whole menu waits while a change runs (the button and, for keyboard use, its entries).
    for (QAction* entry : menu->actions())
        entry->setEnabled(entry->isEnabled() && !m_busy);
    // popup() returns at once, unlike exec(), so no nested event loop runs inside the click. The
    // point is the button's lower left corner in screen coordinates, which opens the menu right
    // under it.
    connect(button, &AppIconButton::clicked, menu,
        [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

// Used after a creation and after a new secret. An empty secret opens nothing, so a reply without
// one does not lead to an empty dialog.
void WebhooksSection::showSecret(const QString& secret)
{
    if (secret.isEmpty())
        return;
    OneTimeSecretDialog::open(this,
        OneTimeSecret { QStringLiteral("Senha deste aviso"),
            QString::fromUtf8("Guarde agora: esta senha não aparece de novo. Mande para o TI do outro sistema, é com "
                              "ela que ele confere que o aviso saiu mesmo do Oravela (assinatura HMAC no header "
                              "X-OVL-Signature)."),
            secret, QStringLiteral("Senha copiada.") });
}

// Repeats the tests behind the button's enabled state, as the form cannot work without events.
// m_busy stays up while the form is open, which keeps the row menus disabled.
QCoro::Task<> WebhooksSection::create()
{
    if (m_busy || m_lists.events.isEmpty())
        co_return;
    QPointer<WebhooksSection> self(this);
    setBusy(true);
    // A reload still running may replace m_lists while the form is open. This copy lives in the
    // coroutine's frame, so the form's list does not change under it.
    const JsonList events = m_lists.events;
    QCoro::Task<WebhookFormEnd> asking = showWebhookFormDialog(this, events);
    const WebhookFormEnd ended = co_await std::move(asking);
    if (!self)
        co_return;
    // Over the window and before the reload: neither a slow list nor leaving the page loses it.
    if (ended.end == FormDialogEnd::saved)
        showSecret(ended.secret);
    // Lowered before the end is examined, so a form that was left does not keep the section
    // disabled.
    setBusy(false);
    // Left after a lost answer the webhook may exist: it is listed, so it can be removed.
    if (ended.end != FormDialogEnd::left)
        load();
}

// Takes the webhook by value, since setBusy() redraws and the row whose menu held the original is
// deleted while the dialog is open. Leaving the dialog changes nothing on screen; any other end
// reads the lists again, and only a saved one brings the notice.
QCoro::Task<> WebhooksSection::edit(QJsonObject webhook)
{
    if (m_busy)
        co_return;
    QPointer<WebhooksSection> self(this);
    setBusy(true);
    const JsonList events = m_lists.events;
    QCoro::Task<FormDialogEnd> editing = showWebhookEditDialog(this, events, webhook);
    const FormDialogEnd end = co_await std::move(editing);
    if (!self)
        co_return;
    setBusy(false);
    if (end == FormDialogEnd::left)
        co_return;
    load();
    if (end == FormDialogEnd::saved)
        AppNotice::info(this, QStringLiteral("Aviso atualizado."));
}

// Asks the question and, on a yes, raises m_busy for the caller. True therefore means the caller
// must lower it again with setBusy(false); false means this call did not raise it and the caller
// can simply return. The flag is not held while the question is open, which is why it is tested
// again after the answer.
QCoro::Task<bool> WebhooksSection::askFirst(ConfirmOptions question)
{
    QPointer<WebhooksSection> self(this);
    QCoro::Task<bool> asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    // Another change may have started while the question was open.
    if (!self || !confirmed || self->m_busy)
        co_return false;
    setBusy(true);
    co_return true;
}

QCoro::Task<> WebhooksSection::remove(QJsonObject webhook)
{
    if (m_busy)
        co_return;
    QPointer<WebhooksSection> self(this);
    ConfirmOptions question;
    question.title = QStringLiteral("Remover aviso");
    question.message = QStringLiteral("Remover ") + quotedName(webhook)
        + QStringLiteral("? O outro sistema para de ser avisado na hora.");
    question.confirmLabel = QStringLiteral("Remover");
    question.destructive = true;
    QCoro::Task<bool> asking = askFirst(question);
    // askFirst() also gives false when the section is gone, and the QPointer is tested once more
    // before the members are used.
    if (!co_await std::move(asking) || !self)
        co_return;
    try {
        QCoro::Task<> removing = readProvider(integrationApiProvider).deleteWebhook(idOf(webhook));
        co_await std::move(removing);
        if (!self)
            co_return;
        // Runs with m_busy still up, so the rows drawn here stay disabled until setBusy(false)
        // below, which both success and failure reach.
        load();
        AppNotice::info(this, QStringLiteral("Aviso removido."));
    } catch (...) {
        if (!self)
            co_return;
        // Kept in a variable because it is used twice: for the text of the notice and to decide
        // whether to reload. An error with a known outcome leaves the list as it is.
        const std::exception_ptr error = std::current_exception();
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao remover"), error));
        // No answer came back: the webhook may be gone already, so the list is read again to say which.
        if (isOutcomeUnknown(error))
            load();
    }
    setBusy(false);
}

// Follows the same steps as remove(), with askFirst() raising m_busy and the last line lowering
// it. The new secret is taken straight from the reply to the dialog and is not kept in the
// section, and the lists are not read again.
QCoro::Task<> WebhooksSection::rollSecret(QJsonObject webhook)
{
    if (m_busy)
        co_return;
    QPointer<WebhooksSection> self(this);
    ConfirmOptions question;
    question.title = QStringLiteral("Gerar nova senha");
    question.message = QStringLiteral("A senha atual de ") + quotedName(webhook)
        + QStringLiteral(" deixa de valer e o outro sistema precisa passar a usar a nova. Continuar?");
    question.confirmLabel = QStringLiteral("Gerar");
    QCoro::Task<bool> asking = askFirst(question);
    if (!co_await std::move(asking) || !self)
        co_return;
    try {
        QCoro::Task<QJsonObject> rolling = readProvider(integrationApiProvider).rollWebhookSecret(idOf(webhook));
        const QJsonObject reply = co_await std::move(rolling);
        if (!self)
            co_return;
        showSecret(reply.value(u"secret").toString());
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::info(this, errorNotice(QStringLiteral("Erro"), std::current_exception()));
    }
    setBusy(false);
}

// Runs outside m_busy, so a test blocks neither changes nor the tests of other webhooks. With 3
// and 5 both on their way, m_testing holds both ids and only those two rows have the test entry
// disabled.
QCoro::Task<> WebhooksSection::test(QJsonObject webhook)
{
    const QString id = idOf(webhook);
    if (m_testing.contains(id))
        co_return;
    QPointer<WebhooksSection> self(this);
    m_testing.insert(id);
    // Rebuilds the menus so that this webhook's test entry is disabled. It runs while the menu's
    // action is still being handled, which is one reason redraw() deletes the old rows later.
    redraw();
    QString notice;
    try {
        QCoro::Task<> testing = readProvider(integrationApiProvider).testWebhook(id);
        co_await std::move(testing);
        notice = QStringLiteral("Teste enviado. Veja o resultado em \"Ver envios\".");
    } catch (...) {
        // Neither branch touches the section; each only fills in the local text. One check after
        // the try block therefore covers success and failure.
        notice = errorNotice(QStringLiteral("Erro ao testar"), std::current_exception());
    }
    if (!self)
        co_return;
    // The id must come out after a failure too, or this webhook could not be tested again while
    // the section lives. The redraw then enables its entry.
    m_testing.remove(id);
    redraw();
    AppNotice::info(this, notice);
}

} // namespace oravela

#include "moc_webhooks_section.cpp"
