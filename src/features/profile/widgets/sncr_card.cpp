/*
 * Shows the month's reserve of Anvisa numbers and lets the user connect, refresh or disconnect.
 * load() stores the newest answer in m_status, and render() draws the whole card from it together
 * with m_busy and m_narrow. Whatever changes one of these three must call render() afterwards.
 * disconnectAccount() stays busy until its reload is over, while connectAccount() just opens the
 * link already stored.
 */
#include "features/profile/widgets/sncr_card.h"

#include "core/api/academy/academy_api.h"
#include "core/api/profile/profile_api.h"
#include "core/api/write_action.h"
#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/profile/widgets/outside_service_address.h"
#include "features/profile/widgets/profile_card_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

const QString sncrLoginName = QStringLiteral("gov.br");
// Below this width the card's actions fold into a menu.
constexpr int sncrWideFrom = 420;

} // namespace

SncrCard::SncrCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sncrCard"));
    QVBoxLayout* column = profileCardColumn(this);
    column->addWidget(profileSectionTitle(QStringLiteral("Anvisa (SNCR)"), this));
    m_text = makeWrappedLabel(QString(), this, "caption");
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
    m_more = new AppIconButton(AppIconKind::tune, QStringLiteral("Mais ações"), this);
    m_more->setIconName(QStringLiteral("more_vert"));
    m_more->setObjectName(QStringLiteral("sncrMoreActions"));
    connect(m_more, &AppIconButton::clicked, this, &SncrCard::openMoreActions);
    actions->addWidget(m_more);
    actions->addStretch(1);
    column->addLayout(actions);
    hide();
    load();
}

QCoro::Task<> SncrCard::load()
{
    const QPointer<SncrCard> self(this);
    // Two quick refreshes take tickets 4 and 5. If 5 answers first, 4 finds the counter at 5 and
    // is dropped; it is dropped even when 5 fails.
    const quint64 ticket = ++m_loadTicket;
    try {
        auto asked = readProvider(profileApiProvider).getMySncr();
        const QJsonObject status = co_await std::move(asked);
        // An older read answering late would put back a reserve or a link already gone.
        if (!self || ticket != m_loadTicket)
            co_return;
        m_status = status;
        render();
    } catch (...) {
        // The reserve on screen stays as it was.
    }
}

void SncrCard::render()
{
    // A resize can lead here before the first answer; the empty object then reads as not enabled,
    // and the card stays hidden.
    const QJsonObject status = m_status.value_or(QJsonObject());
    setVisible(status.value(u"enabled") == QJsonValue(true));
    // A count that can't be read becomes 0. With 0 the text invites to connect and the button says
    // "Conectar gov.br"; with 7 the text names 7 and the button says "Conectar de novo".
    const qint64 left = jsonWholePart(status.value(u"numbers_left")).value_or(0);
    const bool connected = status.value(u"connected") == QJsonValue(true);
    m_text->setText(left < 1
            ? QStringLiteral("A receita de controle especial precisa do número da Anvisa. Conecte o seu ")
                + sncrLoginName + QStringLiteral(" uma vez por mês e a numeração fica reservada.")
            : QStringLiteral("Numeração do mês reservada: ") + QString::number(left)
                + QStringLiteral(" receitas de controle especial ainda saem com o número da Anvisa. O sistema pede "
                                 "para conectar de novo quando acabar ou virar o mês."));
    m_connect->setText(left < 1 ? QStringLiteral("Conectar ") + sncrLoginName : QStringLiteral("Conectar de novo"));
    const QColor ink = appColors().inkSoft;
    // The empty icon is set on purpose: without it, a card that turns narrow would keep the icon
    // from its wide state.
    m_connect->setIcon(m_narrow ? QIcon() : themedIcon(u"verified_user", ink));
    m_refresh->setIcon(m_narrow ? QIcon() : themedIcon(u"refresh", ink));
    m_disconnect->setIcon(themedIcon(u"link_off", ink));
    m_connect->setEnabled(!m_busy);
    // Wide: every action in a row; narrow: a connected card folds the other two into "Mais ações".
    m_refresh->setVisible(!m_narrow || !connected);
    m_refresh->setEnabled(!m_busy);
    // Connected and wide shows connect, refresh and disconnect; connected and narrow shows connect
    // and the menu button. Not connected shows connect and refresh at either width.
    m_disconnect->setVisible(!m_narrow && connected);
    m_disconnect->setEnabled(!m_busy);
    m_more->setVisible(m_narrow && connected);
    m_more->setEnabled(!m_busy);
}

void SncrCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // 419 is narrow, 420 is wide.
    const bool narrow = event->size().width() < sncrWideFrom;
    // Draws again only when the limit is crossed, so a resize caused by render() itself ends here
    // unless it changes sides.
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    render();
}

void SncrCard::openMoreActions()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("sncrMoreActionsMenu"));
    // The menu is a child of the card, so without this each opening would leave one more menu
    // alive until the card goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Atualizar")), &QAction::triggered, this, [this] { load(); });
    connect(menu->addAction(QStringLiteral("Desconectar")), &QAction::triggered, this, [this] { disconnectAccount(); });
    // popup() returns at once, and the menu opens from the button's lower left corner.
    menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height())));
}

// Sends no request: the link is the one from the last load(), and without it a click does nothing.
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
    m_busy = true;
    render();
    // C++ forbids co_await inside a catch handler, so this flag carries the case out to the reload
    // below.
    bool answerLost = false;
    try {
        // The task is started under the guard but awaited after its block, so the guard doesn't
        // stay in force while the coroutine is suspended.
        std::optional<QCoro::Task<>> sent;
        {
            const WriteActionGuard keys(m_disconnections.begin(true));
            sent.emplace(readProvider(profileApiProvider).disconnectMySncr());
        }
        co_await std::move(*sent);
        if (!self)
            co_return;
        // load() swallows its own errors. If one could escape, the catch would report a
        // disconnection that went through as failed.
        auto reloaded = load();
        co_await std::move(reloaded);
    } catch (...) {
        if (!self)
            co_return;
        m_disconnections.failed(true, std::current_exception());
        AppNotice::error(
            this, writeFailureText(std::current_exception(), QStringLiteral("Não consegui desconectar agora.")));
        // A failure with a known outcome leaves this false, and the card keeps the state it had
        // without asking again.
        answerLost = isOutcomeUnknown(std::current_exception());
    }
    if (self && answerLost) {
        // Perhaps disconnected though the answer was lost: the card shows what the service holds.
        auto reloaded = load();
        co_await std::move(reloaded);
    }
    // load() returns normally when the card is destroyed during the wait, so only this check keeps
    // the lines below from touching it.
    if (!self)
        co_return;
    // Lowered after the reload: its render() still draws disabled buttons, and they come back
    // together with the new state.
    m_busy = false;
    render();
}

} // namespace oravela

#include "moc_sncr_card.cpp"
