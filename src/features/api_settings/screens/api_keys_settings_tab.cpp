/*
 * Builds the page where a clinic creates and revokes the access keys of outside programs, with the
 * webhooks section underneath. The list travels from the integration API through load() and
 * loaded() into m_keys, and redraw() then replaces the keys' area with one built from m_loads,
 * m_keys and m_busy. create() and revoke() are coroutines that hold m_busy while they work, so one
 * change runs at a time, and they read the list again when it may have changed. After a wait they
 * check a QPointer before touching the page, which may have been destroyed meanwhile.
 */
#include "features/api_settings/screens/api_keys_settings_tab.h"

#include "core/api/integration/integration_api.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/api_settings/models/api_key_display.h"
#include "features/api_settings/models/api_manual_links.h"
#include "features/api_settings/screens/webhooks_section.h"
#include "features/api_settings/widgets/api_manual_callout.h"
#include "features/api_settings/widgets/new_api_key_dialog.h"
#include "features/api_settings/widgets/one_time_secret_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

// load() has to come last: it redraws at once, and redraw() inserts at a fixed index that counts
// on the callout and the keys' header being in the column already. m_create begins as a child of
// the page and moves into the header row in keysHeader().
ApiKeysSettingsTab::ApiKeysSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
    , m_create(new AppCreateButton(
          QStringLiteral("Nova chave"), AppIconKind::add, AppCreateButtonStyle::primary, true, this))
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("apiKeysSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QString::fromUtf8("Saída"));
    header->setSubtitle(QString::fromUtf8(
        "Libere seus dados para um sistema de fora usar. A chave deixa ele consultar o que precisar, e os avisos "
        "automáticos contam para ele, na hora, o que aconteceu aqui."));
    m_scaffold->setHeader(header);
    m_create->setObjectName(QStringLiteral("apiKeysCreate"));
    connect(m_create, &QAbstractButton::clicked, this, [this] { create(); });
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_column->addWidget(manualCallout());
    m_column->addWidget(keysHeader());
    m_webhooks = new WebhooksSection(m_content);
    m_column->addSpacing(12);
    m_column->addWidget(new DividerLine(m_content));
    m_column->addWidget(m_webhooks);
    m_column->addStretch(1);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_content);
    // The scaffold is left on data whatever happens to the keys. Loading and failure are drawn
    // inside the keys' area, so a failed key list does not take the manual or the webhooks off the
    // screen.
    m_scaffold->setStatus(PageStatus::data);
    load();
}

ApiKeysSettingsTab::~ApiKeysSettingsTab() = default;

// Serves the first load, the reloads after a change and the retry button. The redraw follows the
// start of the request, so that it draws the new attempt and not the failure before it.
void ApiKeysSettingsTab::load()
{
    loadInto(this, m_loads, readProvider(integrationApiProvider).getApiKeys(),
        [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

// On an error m_keys keeps the last list that arrived. keysArea() shows the failure in its place,
// and the older list can come back on screen while a retry runs.
void ApiKeysSettingsTab::loaded(std::exception_ptr error)
{
    if (!error)
        m_keys = *m_loads.value();
    redraw();
}

// The rows take their enabled state from m_busy only when they are built, so a change of the flag
// has to be followed by a redraw. Setting m_busy directly would leave the buttons as they were.
void ApiKeysSettingsTab::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

// The keys' area is replaced whole, never updated row by row. The old one stays in the layout
// until the event loop deletes it, so it is hidden first, as a hidden widget takes no room. The
// callout is at index 0 and the header at 1, so inserting at 2 puts the new area above the old one
// and the webhooks.
void ApiKeysSettingsTab::redraw()
{
    m_create->setEnabled(!m_busy);
    // Later: the rows' buttons (or the retry) may still be inside their click.
    if (m_keysArea) {
        m_keysArea->hide();
        m_keysArea->deleteLater();
    }
    m_keysArea = keysArea();
    // Under the keys' header (after the manual); the manual and the webhooks stay whatever the keys' state.
    m_column->insertWidget(2, m_keysArea);
    m_keysArea->show();
}

// Sets m_keysStatus together with the widget it describes, so keysStatus() agrees with the screen
// after a redraw. Failure is tested first and wins over an older list: with two keys held and a
// failed reload, the error is shown and not the two rows. A finished load with no keys counts as
// data and gives the card with its empty message.
QWidget* ApiKeysSettingsTab::keysArea()
{
    if (m_loads.status() == LoadStatus::failed) {
        m_keysStatus = PageStatus::error;
        auto* error = new ErrorState(QString::fromUtf8("Não foi possível carregar as chaves de API."), m_content);
        error->setObjectName(QStringLiteral("apiKeysError"));
        connect(error, &ErrorState::retryRequested, this, &ApiKeysSettingsTab::load);
        return error;
    }
    // A reload after a creation or a revocation keeps the list on screen.
    if (m_loads.isLoading() && m_keys.isEmpty()) {
        // Depends on m_keys being empty and not on this being the first load, so a clinic without
        // keys sees the placeholder on a reload too.
        m_keysStatus = PageStatus::loading;
        return LoadingState::list(6, true, m_content);
    }
    m_keysStatus = PageStatus::data;
    return keysCard();
}

QWidget* ApiKeysSettingsTab::manualCallout()
{
    auto openManual = [this] { openLinkOrNotice(this, ApiManualLinks::manualAddress()); };
    auto downloadOpenApi = [this] { openLinkOrNotice(this, ApiManualLinks::openApiAddress()); };
    // The notice appears only when copyToClipboard() returns true, so it does not announce a copy
    // that was not made.
    auto copyLink = [this] {
        if (copyToClipboard(ApiManualLinks::manualAddress(), this))
            AppNotice::info(this, QStringLiteral("Link do manual copiado."));
    };
    return new ApiManualCallout(openManual, downloadOpenApi, copyLink, m_content);
}

QWidget* ApiKeysSettingsTab::keysHeader()
{
    auto* headerRow = new QWidget(m_content);
    auto* row = new QHBoxLayout(headerRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(QStringLiteral("Chaves de acesso"), headerRow, "subtitle"));
    texts->addWidget(makeWrappedLabel(
        QString::fromUtf8("Crie uma chave para cada sistema que vai consultar seus dados. Com ela o outro sistema só "
                          "lê pacientes, financeiro, estoque e prontuário: não altera nada aqui."),
        headerRow, "caption"));
    row->addLayout(texts, 1);
    // The header row is not rebuilt by redraw(), so the button survives the redraw that its own
    // click sets off through setBusy().
    m_create->setParent(headerRow);
    row->addWidget(m_create, 0, Qt::AlignTop);
    return headerRow;
}

QWidget* ApiKeysSettingsTab::keysCard()
{
    auto* card = new AppSurfaceCard(m_content);
    card->setObjectName(QStringLiteral("apiKeysCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_keys.isEmpty())
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Nenhuma chave criada ainda. Gere uma chave e entregue para quem vai integrar."), body));
    for (qsizetype index = 0; index < m_keys.size(); ++index) {
        // The line goes before each row but the first: three keys get two dividers, and none hangs
        // under the last row.
        if (index > 0)
            column->addWidget(new DividerLine(body));
        column->addWidget(keyRow(m_keys.at(index), body));
    }
    card->setContent(body);
    return card;
}

// A revoked key stays in the list with a badge and gets no button, so revoke() cannot be started
// for it from here. A missing name reads as empty text.
QWidget* ApiKeysSettingsTab::keyRow(const QJsonObject& key, QWidget* parent)
{
    auto* rowWidget = new QWidget(parent);
    rowWidget->setObjectName(QStringLiteral("apiKeyRow"));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    auto* first = new QHBoxLayout;
    auto* name = new ElidedLabel(key.value(u"name").toString(), rowWidget);
    name->setObjectName(QStringLiteral("apiKeyName"));
    first->addWidget(name);
    const bool revoked = ApiKeyDisplay::isRevoked(key);
    if (revoked)
        first->addWidget(new StatusBadge(QStringLiteral("Desativada"), BadgeTone::danger, {}, rowWidget));
    first->addStretch(1);
    texts->addLayout(first);
    auto* subtitle = new QLabel(ApiKeyDisplay::subtitle(key, readProvider(clinicClockProvider)), rowWidget);
    // QLabel guesses the format by default and could read text with tags as rich text. Plain text
    // shows the characters as they are.
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("role", "caption");
    subtitle->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    if (!revoked) {
        auto* revokeButton = new AppIconButton(AppIconKind::block, QStringLiteral("Desativar"), rowWidget);
        revokeButton->setIconColor(appColors().danger);
        revokeButton->setEnabled(!m_busy);
        // The lambda holds its own copy of the key, since a reload can replace m_keys while the
        // row is still on screen.
        connect(revokeButton, &QAbstractButton::clicked, this, [this, key] { revoke(key); });
        row->addWidget(revokeButton);
    }
    return rowWidget;
}

// Nobody awaits the task: the click starts it and it runs on to its end. m_busy is raised before
// the dialog opens, so the revoke buttons are disabled for as long as it is open.
QCoro::Task<> ApiKeysSettingsTab::create()
{
    if (m_busy)
        co_return;
    QPointer<ApiKeysSettingsTab> self(this);
    setBusy(true);
    QCoro::Task<NewApiKeyEnd> asking = showNewApiKeyDialog(this);
    const NewApiKeyEnd ended = co_await std::move(asking);
    if (!self)
        co_return;
    // Refers into ended, which lives in the coroutine's frame until the end, so the plain key is
    // not stored in a member of the page.
    const CreatedApiKey& created = ended.key;
    // Shown before the reload and over the window, so neither a slow list nor leaving this page loses it.
    if (ended.end == FormDialogEnd::saved && !created.plainKey.isEmpty())
        OneTimeSecretDialog::open(this,
            OneTimeSecret { QStringLiteral("Chave criada"),
                QStringLiteral("Copie a chave \"") + created.name
                    + QString::fromUtf8(
                        "\" agora e guarde: por segurança ela não aparece de novo. Se perder, é só gerar outra."),
                created.plainKey, QStringLiteral("Chave copiada.") });
    // Lowered on every way the dialog can end, also when it was left; otherwise the buttons would
    // stay disabled.
    setBusy(false);
    // Left after a lost answer a key may exist: it is listed, so it can be switched off.
    if (ended.end != FormDialogEnd::left)
        load();
}

// The key is taken by value because a redraw may delete the row, and with it the lambda holding
// the original, while this waits. A reference would then dangle.
QCoro::Task<> ApiKeysSettingsTab::revoke(QJsonObject key)
{
    if (m_busy)
        co_return;
    QPointer<ApiKeysSettingsTab> self(this);
    ConfirmOptions question;
    question.title = QStringLiteral("Desativar chave de acesso");
    question.message = QStringLiteral("A chave \"") + key.value(u"name").toString()
        + QString::fromUtf8(
            "\" para de funcionar na hora e o sistema que usa ela perde o acesso aos seus dados. Continuar?");
    question.confirmLabel = QStringLiteral("Desativar");
    QCoro::Task<bool> asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    // m_busy is not raised while the question is open, so another change may have started since
    // the first test. The page is tested first, because m_busy can be read only while it exists.
    if (!self || !confirmed || m_busy)
        co_return;
    setBusy(true);
    try {
        // Going through QVariant accepts both kinds of id: the number 42 and the text "42" both
        // give "42". QJsonValue::toString() alone would give empty text for the number.
        const QString id = key.value(u"id").toVariant().toString();
        QCoro::Task<> revoking = readProvider(integrationApiProvider).revokeApiKey(id);
        co_await std::move(revoking);
        if (!self)
            co_return;
        // The reload starts with m_busy still set, so the rows it draws stay disabled until
        // setBusy(false) at the end.
        load();
        AppNotice::info(this, QStringLiteral("Chave desativada."));
    } catch (...) {
        // The failure may arrive after the page is gone. Nothing can be awaited in a handler, so
        // the reload below is started and left to finish by itself.
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao desativar"), error));
        // No answer came back: the key may be off already, so the list is read again to say which.
        if (isOutcomeUnknown(error))
            load();
    }
    // Reached after success and after failure alike. The returns above that skip it after a wait
    // are those where the page no longer exists.
    setBusy(false);
}

} // namespace oravela

#include "moc_api_keys_settings_tab.cpp"
