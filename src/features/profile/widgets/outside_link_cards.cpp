/*
 * Two cards show whether the user's account is linked to an outside service and offer to link or
 * unlink it. Each starts hidden, asks the service from its constructor, stores the answer and
 * draws it in render(). The disconnect handlers and connectCalendar() raise m_busy and draw before
 * sending, then lower it and draw again. The coroutines hold a QPointer to their card, because it
 * may be destroyed while they wait. Addresses from the service reach the browser through
 * openOutsideServiceAddress().
 */
#include "features/profile/widgets/outside_link_cards.h"

#include "core/api/academy/academy_api.h"
#include "core/api/profile/profile_api.h"
#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* outsideCardTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    return title;
}

// The layout installs itself on the card, so a card must have no other layout when this is called.
QVBoxLayout* outsideCardColumn(QWidget* card)
{
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(8);
    return column;
}

const QString sncrLoginName = QStringLiteral("gov.br");

} // namespace

// Returns false without opening anything when the address fails a check; otherwise the result is
// that of openServiceLink(). Blanks around the text are trimmed before parsing.
bool openOutsideServiceAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // QUrl lowercases the scheme while parsing, so `HTTPS` passes as well. The user part covers a
    // name with or without a password.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    return openServiceLink(url.toString());
}

SncrCard::SncrCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sncrCard"));
    QVBoxLayout* column = outsideCardColumn(this);
    column->addWidget(outsideCardTitle(QStringLiteral("Anvisa (SNCR)"), this));
    m_text = makeWrappedLabel(QString(), this, "muted");
    column->addWidget(m_text);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_connect = makeOutlinedButton(QString(), this);
    connect(m_connect, &QPushButton::clicked, this, &SncrCard::connectAccount);
    actions->addWidget(m_connect);
    m_refresh = makeTextButton(QStringLiteral("Atualizar"), this);
    connect(m_refresh, &QPushButton::clicked, this, [this] { load(); });
    actions->addWidget(m_refresh);
    m_disconnect = makeTextButton(QStringLiteral("Desconectar"), this);
    connect(m_disconnect, &QPushButton::clicked, this, [this] { disconnectAccount(); });
    actions->addWidget(m_disconnect);
    actions->addStretch(1);
    column->addLayout(actions);
    // Hidden until an answer says the feature is enabled, so a failed first read leaves no
    // half-filled card on the page.
    hide();
    load();
}

// Runs at once up to its co_await and goes on by itself when the caller drops the task, as the
// constructor and "Atualizar" do. disconnectAccount() awaits it instead, to draw the new state
// before the buttons come back.
QCoro::Task<> SncrCard::load()
{
    const QPointer<SncrCard> self(this);
    try {
        auto asked = readProvider(profileApiProvider).getMySncr();
        const QJsonObject status = co_await std::move(asked);
        // The card may have been destroyed during the wait; past this point members are touched,
        // so a null `self` must leave first.
        if (!self)
            co_return;
        m_status = status;
        render();
    } catch (...) {
        // The reserve on screen stays as it was.
    }
}

void SncrCard::render()
{
    const QJsonObject status = m_status.value_or(QJsonObject());
    // Compared with a real JSON true: a missing key, null or the number 1 keeps the card hidden.
    setVisible(status.value(u"enabled") == QJsonValue(true));
    // An unreadable count becomes 0 and gives the invitation to connect. With 12 left, the text
    // names 12 and the button says "Reconectar gov.br"; with 0 it says "Conectar gov.br".
    const qint64 left = jsonWholePart(status.value(u"numbers_left")).value_or(0);
    const bool connected = status.value(u"connected") == QJsonValue(true);
    m_text->setText(left < 1
            ? QStringLiteral("A receita de controle especial precisa do número da Anvisa. Conecte o seu ")
                + sncrLoginName + QStringLiteral(" uma vez por mês e a numeração fica reservada.")
            : QStringLiteral("Numeração do mês reservada: ") + QString::number(left)
                + QStringLiteral(" receitas de controle especial ainda saem com o número da Anvisa. O sistema pede "
                                 "para conectar de novo quando acabar ou virar o mês."));
    m_connect->setText((left < 1 ? QStringLiteral("Conectar ") : QStringLiteral("Reconectar ")) + sncrLoginName);
    m_connect->setEnabled(!m_busy);
    // Refresh and disconnect take turns by `connected`, which is independent of the count: a
    // connected account with 0 left still gets "Desconectar".
    m_refresh->setVisible(!connected);
    m_refresh->setEnabled(!m_busy);
    m_disconnect->setVisible(connected);
    m_disconnect->setEnabled(!m_busy);
}

// Uses the link in the last stored answer and sends no request. Before the first answer, or when
// it holds no link, a click does nothing.
void SncrCard::connectAccount()
{
    const std::optional<QString> address = m_status ? readOptionalText(*m_status, u"connect_url") : std::nullopt;
    if (!address)
        return;
    if (!openOutsideServiceAddress(*address))
        AppNotice::error(this, QStringLiteral("Não foi possível abrir o ") + sncrLoginName + u'.');
}

QCoro::Task<> SncrCard::disconnectAccount()
{
    const QPointer<SncrCard> self(this);
    // Raised before the first wait, so render() disables the buttons and a second click can't send
    // the request twice.
    m_busy = true;
    render();
    try {
        auto sent = readProvider(profileApiProvider).disconnectMySncr();
        co_await std::move(sent);
        if (!self)
            co_return;
        // load() swallows its own errors, so the catch below speaks for the disconnection and not
        // for a failed reload.
        auto reloaded = load();
        co_await std::move(reloaded);
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::error(
            this, messageFromError(std::current_exception(), QStringLiteral("Não consegui desconectar agora.")));
    }
    // load() also returns normally when the card is gone, so `self` has to be checked again before
    // m_busy is written.
    if (!self)
        co_return;
    m_busy = false;
    render();
}

GoogleCalendarCard::GoogleCalendarCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("googleCalendarCard"));
    QVBoxLayout* column = outsideCardColumn(this);
    column->addWidget(outsideCardTitle(QStringLiteral("Agenda do Google"), this));
    m_text = makeWrappedLabel(QString(), this, "muted");
    // The account address and the error text come from the service; plain text keeps Qt from
    // drawing anything in them as markup.
    m_text->setTextFormat(Qt::PlainText);
    column->addWidget(m_text);
    m_error = makeWrappedLabel(QString(), this, "error");
    m_error->setTextFormat(Qt::PlainText);
    column->addWidget(m_error);
    m_synced = makeWrappedLabel(QString(), this, "muted");
    column->addWidget(m_synced);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_connect = makeOutlinedButton(QString(), this);
    connect(m_connect, &QPushButton::clicked, this, [this] { connectCalendar(); });
    actions->addWidget(m_connect);
    m_disconnect = makeTextButton(QStringLiteral("Desconectar"), this);
    connect(m_disconnect, &QPushButton::clicked, this, [this] { disconnectCalendar(); });
    actions->addWidget(m_disconnect);
    actions->addStretch(1);
    column->addLayout(actions);
    hide();
    load();
}

QCoro::Task<> GoogleCalendarCard::load()
{
    const QPointer<GoogleCalendarCard> self(this);
    try {
        auto asked = readProvider(academyApiProvider).getGoogleCalendarConnection();
        const QJsonObject status = co_await std::move(asked);
        if (!self)
            co_return;
        m_available = status.value(u"available") == QJsonValue(true);
        // Only a JSON object counts as a connection; null or a missing key leaves m_connection
        // alone, and render() reads an empty one as not connected.
        if (status.value(u"connection").isObject())
            m_connection = status.value(u"connection").toObject();
    } catch (...) {
        // The card stays hidden.
    }
    // Stands after the try because the catch falls through to here, and the card may be gone in
    // that case too.
    if (!self)
        co_return;
    // Set after a failure as well; visibility then rests on m_available, which the catch doesn't
    // change.
    m_loaded = true;
    render();
}

void GoogleCalendarCard::render()
{
    setVisible(m_loaded && m_available);
    // Without a connection the empty object makes the reads below find no error and no reading
    // time, so both labels hide.
    const QJsonObject connection = m_connection.value_or(QJsonObject());
    m_text->setText(m_connection
            ? QStringLiteral("Conectada em ") + readText(connection, u"google_email") + u'.'
            : QStringLiteral("Ligue a sua agenda do Google e os seus compromissos de fora aparecem como horário "
                             "ocupado na agenda da clínica. A gente só lê: nada é criado nem alterado no Google."));
    const QString lastError = readText(connection, u"last_error");
    m_error->setVisible(!lastError.isEmpty());
    m_error->setText(lastError);
    // An error takes the place of the last reading: with `last_error` filled, the time stays
    // hidden even if the service sent one.
    const bool synced = lastError.isEmpty() && connection.contains(u"last_synced_at")
        && !connection.value(u"last_synced_at").isNull();
    m_synced->setVisible(synced);
    if (synced) {
        const std::optional<QDateTime> at = serviceClinicTime(connection.value(u"last_synced_at"));
        m_synced->setText(
            QStringLiteral("Última leitura: ") + (at ? at->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString()));
    }
    m_connect->setText(m_connection ? QStringLiteral("Reconectar") : QStringLiteral("Conectar agenda do Google"));
    m_connect->setIcon(themedIcon(m_connection ? u"refresh" : u"calendar_month", appColors().sage700));
    m_connect->setEnabled(!m_busy);
    m_disconnect->setVisible(m_connection.has_value());
    m_disconnect->setEnabled(!m_busy);
}

// Asks for a new address on each click, where SncrCard::connectAccount() uses a stored one.
// m_connection isn't changed here: the method ends once the browser has been asked to open.
QCoro::Task<> GoogleCalendarCard::connectCalendar()
{
    const QPointer<GoogleCalendarCard> self(this);
    m_busy = true;
    render();
    try {
        // The service sends the browser back to the web dashboard once Google answered.
        const QString returnTo = BuildConfig::webOrigin();
        auto started = readProvider(academyApiProvider).startGoogleCalendarConnection(returnTo);
        const QString address = co_await std::move(started);
        if (!self)
            co_return;
        if (!openOutsideServiceAddress(address))
            AppNotice::error(this, QStringLiteral("Não foi possível abrir a tela do Google."));
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::error(
            this, messageFromError(std::current_exception(), QStringLiteral("Não consegui abrir a tela do Google.")));
    }
    m_busy = false;
    render();
}

QCoro::Task<> GoogleCalendarCard::disconnectCalendar()
{
    const QPointer<GoogleCalendarCard> self(this);
    const ConfirmOptions question { .title = QStringLiteral("Desconectar a agenda do Google?"),
        .message = QStringLiteral("Os compromissos do Google somem da agenda da clínica. Nada é apagado no Google."),
        .confirmLabel = QStringLiteral("Desconectar") };
    auto asked = confirmAction(this, question);
    const bool confirmed = co_await std::move(asked);
    // A declined question leaves before m_busy is raised, so there is nothing to undo.
    if (!self || !confirmed)
        co_return;
    m_busy = true;
    render();
    try {
        auto sent = readProvider(academyApiProvider).disconnectGoogleCalendar();
        co_await std::move(sent);
        if (!self)
            co_return;
        // Dropping the stored connection is enough for render() to go back to the invitation,
        // without another read. After a failure it is kept, and "Desconectar" stays on offer.
        m_connection.reset();
        AppNotice::success(this, QStringLiteral("Agenda do Google desconectada."));
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::error(
            this, messageFromError(std::current_exception(), QStringLiteral("Não consegui desconectar agora.")));
    }
    m_busy = false;
    render();
}

} // namespace oravela

#include "moc_outside_link_cards.cpp"
