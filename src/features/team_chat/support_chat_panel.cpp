/*
 * Builds the chat's widgets once and then redraws them from the controller: its changed signal
 * runs render, which picks the body page, refreshes the thread and goes on to renderStatus and
 * renderInput. Input travels the other way, from the composer or a button to a controller call,
 * whose effects come back through the same signal. A failed send also returns its text to the
 * field. The constructor must have made the widgets before the first render, since that call
 * already uses them.
 */
#include "features/team_chat/support_chat_panel.h"

#include "core/async/while_alive.h"
#include "core/audio/voice_dictation_button.h"
#include "core/desktop/desktop_service.h"
#include "core/routing/app_router.h"
#include "core/routing/link_target.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/support_ticket_launcher.h"
#include "features/team_chat/support_tickets_dialog.h"
#include "features/team_chat/widgets/support_chat_bubbles.h"
#include "features/team_chat/widgets/support_typing_bubble.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Indexes into m_body. The constructor has to add the pages in exactly this order, or render would
// show the wrong one.
enum SupportBodyPage { loadingPage, errorPage, welcomePage, threadPage };

struct SupportStatusLook
{
    QString text;
    BadgeTone tone;
    QString icon;
};

// A status other than these three, even one not known here, falls through to the last look, the
// talk with the AI.
SupportStatusLook supportStatusLook(const QString& status)
{
    if (status == u"waiting_agent")
        return { QStringLiteral("Aguardando atendente"), BadgeTone::gold, QStringLiteral("hourglass") };
    if (status == u"agent_active")
        return { QStringLiteral("Atendente conectado"), BadgeTone::success, QStringLiteral("support_agent") };
    if (status == u"closed")
        return { QStringLiteral("Encerrado"), BadgeTone::neutral, QStringLiteral("check_circle") };
    return { QStringLiteral("Conversando com IA"), BadgeTone::info, QStringLiteral("smart_toy") };
}

QLabel* supportLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The controller's error text is shown in such a label too; as plain text, any markup in it
    // appears as written instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

SupportChatPanel::SupportChatPanel(QWidget* parent)
    : QWidget(parent)
    , m_controller(readProvider(supportChatProvider))
{
    setObjectName(QStringLiteral("supportChatPanel"));
    setFixedWidth(panelWidth);
    // A child widget paints no background of its own by default, and whatever lies beneath would
    // show through.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingRow = new QHBoxLayout(loading);
    loadingRow->addWidget(new BusySpinner(28, currentAccent().primary, loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_body->addWidget(buildError());
    m_body->addWidget(buildWelcome());
    MessageThreadLook look { currentAccent().primary };
    // The user's words on the primary colour, support's at the left with no avatar, each up to 92 % wide.
    look.outgoingFill = currentAccent().primary;
    look.outgoingInk = currentAccent().onPrimary;
    look.bubbleRadius = 10;
    look.tailRadius = 6;
    look.maxBubbleShare = 0.92;
    look.avatarSlot = false;
    m_thread = new MessageThreadView(
        supportChatBubble, [](QString) -> QCoro::Task<QString> { co_return QString(); }, look, m_body);
    m_thread->setObjectName(QStringLiteral("supportChatThread"));
    connect(m_thread, &MessageThreadView::linkActivated, this,
        [this](const QString& route) { openSupportLink(route, this); });
    m_body->addWidget(m_thread);
    column->addWidget(m_body, 1);

    m_typing = new SupportTypingBubble(this);
    column->addWidget(m_typing);
    // Availability is asked only while building, here and in buildHeader. Without a launcher the
    // band is not made, m_ticketInvite stays null and renderStatus passes over it.
    if (readProvider(supportTicketLauncherProvider).isAvailable())
        column->addWidget(buildTicketInvite());

    // The controller's send takes nothing but a text, so attachments and voice notes are switched
    // off.
    ConversationComposerOptions options;
    options.placeholder = QStringLiteral("Digite sua mensagem…");
    options.attachments = false;
    options.voiceNotes = false;
    options.accent = currentAccent().primary;
    options.maxLines = 4;
    m_composer = new ConversationComposer(options, this);
    m_composer->setObjectName(QStringLiteral("supportChatComposer"));
    m_dictation = new VoiceDictationButton(m_composer->editor(), QStringLiteral("Ditar mensagem"), m_composer);
    m_composer->addBeforeFieldWidget(m_dictation);
    connect(m_composer, &ConversationComposer::sendRequested, this, &SupportChatPanel::send);
    column->addWidget(m_composer);

    // With the panel as receiver, Qt drops this connection when the panel is destroyed, while the
    // controller can live on. From here each change redraws the panel.
    connect(&m_controller, &Notifier::changed, this, &SupportChatPanel::render);
    render();
    // Text left for the chat before this panel existed goes into the field now.
    takeDraft();
    // Marks the current draft as handled, so render reacts only to a later one.
    m_draftVersion = m_controller.draftVersion();
}

QWidget* SupportChatPanel::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("supportChatHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 8, 10);
    // The icon buttons carry their own room: without gaps between them the longest status fits under the title.
    row->setSpacing(0);
    auto* icon = new QLabel(header);
    icon->setObjectName(QStringLiteral("supportChatHeaderIcon"));
    icon->setPixmap(iconPixmap(u"headset", currentAccent().primary, 24));
    row->addWidget(icon);
    row->addSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = supportLabel(QStringLiteral("Suporte Oravela"), header);
    // font() gives a copy: the changes count only once setFont hands it back, and the family stays
    // that of the label.
    QFont font = title->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    titles->addWidget(title);
    // Holds the spinner and, once there is a session, the status badge. renderStatus casts this
    // widget's layout to QHBoxLayout, so another kind of layout here needs a change there too.
    m_badgeSlot = new QWidget(header);
    auto* badgeRow = new QHBoxLayout(m_badgeSlot);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    m_headerSpinner = new BusySpinner(14, currentAccent().primary, m_badgeSlot);
    badgeRow->addWidget(m_headerSpinner);
    badgeRow->addStretch();
    titles->addWidget(m_badgeSlot);
    row->addLayout(titles, 1);
    if (readProvider(supportTicketLauncherProvider).isAvailable()) {
        auto* open = new AppIconButton(AppIconKind::close, QStringLiteral("Abrir chamado"), header);
        open->setIconName(QStringLiteral("add_comment"));
        open->setObjectName(QStringLiteral("supportChatOpenTicket"));
        connect(open, &QAbstractButton::clicked, this, &SupportChatPanel::openTicket);
        row->addWidget(open);
    }
    auto* tickets = new AppIconButton(AppIconKind::close, QStringLiteral("Meus chamados"), header);
    tickets->setIconName(QStringLiteral("confirmation_number"));
    tickets->setObjectName(QStringLiteral("supportChatTickets"));
    connect(tickets, &QAbstractButton::clicked, this, [this] { showSupportTicketsDialog(this); });
    row->addWidget(tickets);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    close->setObjectName(QStringLiteral("supportChatClose"));
    // Only tells the controller. The panel does not hide itself; taking it off the screen is left
    // to whoever follows isOpen.
    connect(close, &QAbstractButton::clicked, this, [this] { m_controller.close(); });
    row->addWidget(close);
    return header;
}

QWidget* SupportChatPanel::buildTicketInvite()
{
    m_ticketInvite = new QWidget(this);
    m_ticketInvite->setObjectName(QStringLiteral("supportChatTicketInvite"));
    m_ticketInvite->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the background and the top border do not spread to
    // the label and button inside.
    m_ticketInvite->setStyleSheet(
        // On the surface, not a warm tint: the tonal button's own container must stand out from the band.
        QStringLiteral("#supportChatTicketInvite { background: %1; border-top: 1px solid %2; }")
            .arg(appColors().surface.name(), appColors().borderSoft.name()));
    auto* row = new QHBoxLayout(m_ticketInvite);
    row->setContentsMargins(16, 8, 12, 8);
    row->addWidget(
        supportLabel(QStringLiteral("Prefere registrar como chamado? Vai com o print da tela."), m_ticketInvite), 1);
    QPushButton* open = makeTonalButton(QStringLiteral("Abrir chamado"), m_ticketInvite);
    open->setObjectName(QStringLiteral("supportChatInviteTicket"));
    connect(open, &QPushButton::clicked, this, &SupportChatPanel::openTicket);
    row->addWidget(open);
    // Hidden until renderStatus finds a session that waits for an agent.
    m_ticketInvite->hide();
    return m_ticketInvite;
}

// Shared by the header button and the band, which both exist only when a launcher was available at
// building time. The launcher gets the top-level window, not the narrow panel.
void SupportChatPanel::openTicket()
{
    readProvider(supportTicketLauncherProvider).open(window(), SupportTicketStart {});
}

// The label starts empty and render fills it from the controller's error. Besides a failed start,
// this page also shows a refused first message, since dropping its echo leaves no messages.
QWidget* SupportChatPanel::buildError()
{
    auto* page = new QWidget(m_body);
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    m_errorText = supportLabel(QString(), page);
    m_errorText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_errorText);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), page);
    retry->setIcon(themedIcon(u"refresh", currentAccent().primary));
    retry->setObjectName(QStringLiteral("supportChatRetry"));
    // retry clears the error and starts again, so with no messages the body moves from this page
    // to the loading page.
    connect(retry, &QPushButton::clicked, this, [this] { whileAlive(this, m_controller.retry(), [] {}); });
    column->addWidget(retry, 0, Qt::AlignCenter);
    column->addStretch();
    return page;
}

QWidget* SupportChatPanel::buildWelcome()
{
    auto* page = new QWidget(m_body);
    page->setObjectName(QStringLiteral("supportChatWelcome"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->addStretch();
    auto* hello = supportLabel(QStringLiteral("Olá! Como podemos ajudar?"), page);
    QFont font = hello->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    hello->setFont(font);
    hello->setAlignment(Qt::AlignCenter);
    column->addWidget(hello);
    auto* hint = supportLabel(QStringLiteral("Escreva sua dúvida abaixo ou toque em um exemplo:"), page);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    auto* chips = new QWidget(page);
    auto* flow = new FlowLayout(chips, 8, 8, Qt::AlignHCenter);
    for (const QString& example :
        { QStringLiteral("Como cadastro um paciente?"), QStringLiteral("Como marco uma consulta na agenda?"),
            QStringLiteral("Como cobro um paciente?"), QStringLiteral("Como envio mensagem pelo WhatsApp?") }) {
        auto* chip = new AppActionChip(example, AppIconKind::close, QColor(), chips);
        chip->setIconShown(false);
        chip->setObjectName(QStringLiteral("supportChatExample"));
        // The text is captured by value, because the list the loop runs over is gone by the time a
        // chip is clicked.
        connect(chip, &QAbstractButton::clicked, this, [this, example] { useExample(example); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    column->addStretch();
    return page;
}

// Safe to repeat at any time: it derives what is shown from the controller's present state and
// keeps only the last count, sending flag and draft version to notice changes.
void SupportChatPanel::render()
{
    const QList<SupportChatMessage> messages = m_controller.messages();
    // Messages win over the other states: with three messages a retry or an error keeps the thread
    // in view. Without any, loading comes before the error and the error before the welcome.
    int page = threadPage;
    if (m_controller.isInitializing() && messages.isEmpty())
        page = loadingPage;
    else if (m_controller.error() && messages.isEmpty())
        page = errorPage;
    else if (messages.isEmpty())
        page = welcomePage;
    m_errorText->setText(m_controller.error().value_or(QString()));
    m_body->setCurrentIndex(page);
    const std::optional<SupportChatSession>& session = m_controller.session();
    const JsonList records = supportChatThreadRecords(messages);
    const QString threadId = session ? session->id : QString();
    if (!m_thread->refresh(threadId, records, true))
        m_thread->showThread(threadId, records);
    const bool sending = m_controller.isSending();
    // The count starts at -1, so the first render scrolls even for an empty chat. Sending as the
    // fifth message goes from 4 to 5 and scrolls; when the stored message then replaces the echo
    // the count is still 5, and the user's place is kept.
    if (messages.size() != m_shownCount || (sending && !m_wasSending))
        m_thread->scrollToNewest();
    m_shownCount = messages.size();
    m_wasSending = sending;
    m_typing->setVisible(sending);
    renderStatus();
    renderInput();
    // Catches a draft that arrives while the panel is already up. The version is compared because
    // the draft itself can be taken just once.
    if (m_controller.draftVersion() != m_draftVersion) {
        m_draftVersion = m_controller.draftVersion();
        takeDraft();
    }
}

void SupportChatPanel::renderStatus()
{
    const std::optional<SupportChatSession>& session = m_controller.session();
    m_headerSpinner->setVisible(!session && m_controller.isInitializing());
    // The badge is rebuilt on each render. Deleting a widget also takes it out of its layout, and
    // deleting null the first time does nothing. The pointer must be cleared, since without a
    // session the method returns early and the next render would delete the same badge again.
    delete m_badge;
    m_badge = nullptr;
    // The band follows the status both ways: it appears for waiting_agent and goes again once an
    // agent joins, the chat ends or there is no session.
    if (m_ticketInvite)
        m_ticketInvite->setVisible(session && session->status == u"waiting_agent");
    if (!session)
        return;
    const SupportStatusLook look = supportStatusLook(session->status);
    m_badge = new StatusBadge(look.text, look.tone, themedIcon(look.icon, appColors().ink), m_badgeSlot);
    m_badge->setObjectName(QStringLiteral("supportChatStatus"));
    // Position 0 puts the badge before the spinner and the stretch, so it stays at the left under
    // the title.
    static_cast<QHBoxLayout*>(m_badgeSlot->layout())->insertWidget(0, m_badge);
}

void SupportChatPanel::renderInput()
{
    const std::optional<SupportChatSession>& session = m_controller.session();
    // False without a session too, so a chat still starting has its field disabled but keeps the
    // usual placeholder, not the one for an ended conversation.
    const bool closed = session && session->isClosed();
    m_composer->setSending(m_controller.isSending());
    // Without a session there is nothing to send to; a closed one takes no more messages.
    m_composer->setEnabled(session && !closed);
    m_dictation->setDictationEnabled(session && !closed);
    m_composer->editor()->setPlaceholderText(
        closed ? QStringLiteral("Conversa encerrada") : QStringLiteral("Digite sua mensagem…"));
}

// With no draft waiting, the field is left alone, so this can be called without losing what the
// user is typing.
void SupportChatPanel::takeDraft()
{
    if (const std::optional<QString> draft = m_controller.takeDraft())
        m_composer->setText(*draft);
}

// Empties the field as the message leaves and gives the text back if the controller answers false.
void SupportChatPanel::send()
{
    const QString text = m_composer->text().trimmed();
    const std::optional<SupportChatSession>& session = m_controller.session();
    // Checked before the field is cleared: a send that cannot start must leave the typed text
    // where it is. The controller repeats most of these tests, but the closed session is asked
    // about only here.
    if (text.isEmpty() || m_controller.isSending() || !session || session->isClosed())
        return;
    m_composer->clear();
    // The text is captured by value, as the answer may come long after this method has returned.
    whileAlive(this, m_controller.send(text), [this, text](bool sent) {
        if (sent)
            return;
        m_composer->giveBack(text);
        // Over the messages the error page stays hidden, so the reason needs a notice.
        const std::optional<QString>& error = m_controller.error();
        // A refused first message leaves the thread empty, and the error page already gives the
        // reason. With earlier messages the thread stays in view, so the notice tells it. The
        // error may also be empty, as when the controller turned the send down before trying.
        if (error && m_body->currentIndex() != errorPage)
            AppNotice::error(this, *error);
    });
}

void SupportChatPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The panel may be shown in another window than before, so the filter moves along with it.
    // m_window is a QPointer and turns null if the old window was destroyed, in which case there
    // is no filter to remove.
    if (window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    // The filter reports only later resizes, so the width at the time of showing is applied here.
    fitComposerRow();
}

bool SupportChatPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        fitComposerRow();
    // The resize is only observed: the base class decides the result, and the window still handles
    // its own event.
    return QWidget::eventFilter(watched, event);
}

void SupportChatPanel::fitComposerRow()
{
    // Below 960 px the team chat's floating button sits over the row's right end.
    const bool narrow = m_window && m_window->width() < 960;
    // At 959 px the right margin is 63, at 960 px it is 8. Before the panel is first shown
    // m_window is null and the small margin applies.
    m_composer->setRowMargins(QMargins(12, 8, narrow ? 63 : 8, 8));
}

// Only fills the field and puts the cursor there; nothing is sent until the user does so, and the
// example can be edited first.
void SupportChatPanel::useExample(const QString& text)
{
    m_composer->setText(text);
    m_composer->focusEditor();
}

// Static, so it works without a panel. With a context a browser address goes through
// openUrlOrNotice; without one it goes straight to the desktop service and there is nowhere to
// show a notice. A link of any other kind matches no branch and does nothing.
void SupportChatPanel::openSupportLink(const QString& route, QWidget* context)
{
    const LinkTarget target = classifyLink(route);
    if (target.kind == LinkTarget::Kind::inApp)
        readProvider(appRouterProvider).go(target.location);
    else if (target.kind == LinkTarget::Kind::browser && context)
        openUrlOrNotice(context, target.url);
    else if (target.kind == LinkTarget::Kind::browser)
        readProvider(desktopServiceProvider).openInBrowser(target.url);
}

} // namespace oravela

#include "moc_support_chat_panel.cpp"
