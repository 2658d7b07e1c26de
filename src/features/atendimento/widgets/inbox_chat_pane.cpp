/*
 * Shows the selected conversation with its header, message thread and composer, or a hint when
 * none is selected. The pane keeps no conversation data of its own and draws from InboxState:
 * selectionChanged sets the title, the badges and what a group hides, messagesChanged feeds the
 * thread, and redraw sets the busy flags and the thread's face. Sending, suggesting, retrying and
 * changing the status go to the state. Reminders, ready messages and the contact panel leave as
 * signals.
 */
#include "features/atendimento/widgets/inbox_chat_pane.h"

#include "core/api/file/file_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/error_state.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/screens/inbox_state.h"
#include "features/atendimento/widgets/inbox_adapters.h"
#include "features/atendimento/widgets/sender_instance_selector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int inboxBubbleWidth = 480;

// The id is taken by value because the coroutine then keeps its own copy across the wait, where a
// reference could outlive the caller's string. A reply without a text under download_url gives an
// empty address.
QCoro::Task<QString> inboxFetchAddress(QString storedFileId)
{
    QCoro::Task<QJsonObject> asking = readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId);
    const QJsonObject reply = co_await std::move(asking);
    co_return reply.value(u"download_url").toString();
}

QWidget* inboxDivider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(appColors().border.name()));
    return line;
}

} // namespace

InboxChatPane::InboxChatPane(InboxState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("inboxChatPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Page 0 is the hint and page 1 the chat, in the order they are added; redrawSelection selects
    // them by these numbers.
    m_pages = new QStackedWidget(this);
    auto* none = new QLabel(QStringLiteral("Selecione uma conversa"), m_pages);
    none->setAlignment(Qt::AlignCenter);
    none->setProperty("textRole", QStringLiteral("muted"));
    m_pages->addWidget(none);
    auto* chat = new QWidget(m_pages);
    auto* column = new QVBoxLayout(chat);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(inboxDivider(chat));
    column->addWidget(buildThread(), 1);
    column->addWidget(inboxDivider(chat));
    column->addWidget(buildComposer());
    m_pages->addWidget(chat);
    layout->addWidget(m_pages);
    connect(&m_state, &InboxState::changed, this, &InboxChatPane::redraw);
    connect(&m_state, &InboxState::selectionChanged, this, &InboxChatPane::redrawSelection);
    connect(&m_state, &InboxState::messagesChanged, this, &InboxChatPane::redrawMessages);
    // Text asked for by the state replaces what is in the field, unlike the returned text below,
    // which is joined with it.
    connect(&m_state, &InboxState::composerTextRequested, this, [this](const QString& text) {
        m_composer->setText(text);
        m_composer->focusEditor();
    });
    connect(&m_state, &InboxState::composerTextReturned, this, [this](const QString& text) {
        const QString typed = m_composer->text();
        // A blank return must not wipe what is in the field.
        if (text.trimmed().isEmpty() && !typed.isEmpty())
            return;
        // Returned text goes ahead of newer typing: "Olá" returned over "tudo bem" gives the two
        // on separate lines in that order, while a blank field takes the returned text alone.
        m_composer->setText(typed.trimmed().isEmpty() ? text : text + u'\n' + typed);
        m_composer->focusEditor();
    });
    // Runs last because it uses widgets from all three build methods; it also picks up a selection
    // made before the pane existed.
    redrawSelection();
}

QWidget* InboxChatPane::buildHeader()
{
    auto* header = new QWidget(this);
    m_headerColumn = new QVBoxLayout(header);
    m_headerColumn->setContentsMargins(12, 10, 12, 10);
    m_headerColumn->setSpacing(6);
    m_headerRow = new QHBoxLayout;
    m_headerColumn->addLayout(m_headerRow);
    QHBoxLayout* row = m_headerRow;
    m_back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar"), header);
    m_back->setIconName(QStringLiteral("arrow_back"));
    connect(m_back, &AppIconButton::clicked, &m_state, &InboxState::clearSelection);
    row->addWidget(m_back);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("inboxChatTitle"));
    // The subject is data: a QLabel left to detect the format itself could read markup in it as
    // rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setProperty("textRole", QStringLiteral("title"));
    m_title->setWordWrap(true);
    // Ignored drops the title's width hint, so a long subject wraps in the room there is instead
    // of widening the pane.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    // The badge and the actions: beside the title when wide, wrapped under it and to the end when compact.
    m_headerActions = new QWidget(header);
    m_headerActions->setObjectName(QStringLiteral("inboxHeaderActions"));
    auto* actions = new FlowLayout(m_headerActions, 8, 4, Qt::AlignRight);
    actions->setContentsMargins(0, 0, 0, 0);
    // Both badges exist from the start; redrawSelection shows one and hides the other.
    m_openBadge = new AppBadge(QStringLiteral("Aberta"), BadgeTone::success, {}, m_headerActions);
    actions->addWidget(m_openBadge);
    m_closedBadge = new AppBadge(QStringLiteral("Fechada"), BadgeTone::neutral, {}, m_headerActions);
    actions->addWidget(m_closedBadge);
    m_reminders = makeTextButton(QStringLiteral("Lembretes"), m_headerActions);
    m_reminders->setObjectName(QStringLiteral("atendimento-reminders"));
    m_reminders->setIcon(QIcon(iconPixmap(u"alarm", appColors().sage600, 18)));
    connect(m_reminders, &QPushButton::clicked, this, &InboxChatPane::remindersRequested);
    actions->addWidget(m_reminders);
    m_showPanel = new AppIconButton(AppIconKind::viewColumn, QStringLiteral("Painel do contato"), m_headerActions);
    m_showPanel->setIconName(QStringLiteral("view_sidebar"));
    m_showPanel->setObjectName(QStringLiteral("atendimento-show-panel"));
    m_showPanel->setVisible(false);
    connect(m_showPanel, &AppIconButton::clicked, this, &InboxChatPane::showPanelRequested);
    actions->addWidget(m_showPanel);
    m_statusButton = makeTextButton(QString(), m_headerActions);
    m_statusButton->setObjectName(QStringLiteral("inboxStatusButton"));
    connect(m_statusButton, &QPushButton::clicked, &m_state, [this] { m_state.toggleConversationStatus(); });
    actions->addWidget(m_statusButton);
    row->addWidget(m_headerActions);
    return header;
}

QWidget* InboxChatPane::buildThread()
{
    // The order of the pages matters: 0 is the spinner, 1 the thread and 2 the error, and redraw
    // selects them by these numbers.
    m_threadStack = new QStackedWidget(this);
    auto* loading = new QWidget(m_threadStack);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_threadStack->addWidget(loading);
    // The adapter gets a callback rather than a record, so this one view serves whichever
    // conversation is selected when a bubble is made; with none selected the callback gives an
    // empty object.
    m_thread = new MessageThreadView(
        inboxMessageBubbleAdapter([this] { return m_state.selected().value_or(QJsonObject()); }), inboxFetchAddress,
        MessageThreadLook { .accent = appColors().sage600, .maxBubbleWidth = inboxBubbleWidth }, m_threadStack);
    m_thread->setObjectName(QStringLiteral("inboxThread"));
    connect(m_thread, &MessageThreadView::olderRequested, &m_state, [this] { m_state.thread().loadOlder(); });
    m_threadStack->addWidget(m_thread);
    // A thread that would not load says so with a retry, never as a conversation without messages.
    m_threadError = new ErrorState(QStringLiteral("Não foi possível carregar as mensagens."), m_threadStack);
    m_threadError->setObjectName(QStringLiteral("inboxThreadError"));
    connect(m_threadError, &ErrorState::retryRequested, &m_state, [this] { m_state.thread().reload(); });
    m_threadStack->addWidget(m_threadError);
    return m_threadStack;
}

QWidget* InboxChatPane::buildComposer()
{
    ConversationComposerOptions options;
    options.placeholder = QStringLiteral("Digite uma mensagem ou / para as prontas");
    options.attachments = false;
    options.voiceNotes = false;
    options.accent = appColors().sage600;
    options.sendingTooltip = QStringLiteral("Enviando…");
    m_composer = new ConversationComposer(options, this);
    m_composer->setObjectName(QStringLiteral("inboxComposer"));
    m_sender = new SenderInstanceSelector(m_composer);
    // The choice is written to the state, and redraw sets the selector from there, so the state's
    // value is the one shown.
    connect(m_sender, &SenderInstanceSelector::instanceChosen, &m_state.composer(),
        &InboxComposerState::setSenderInstanceId);
    m_composer->addLeadingWidget(m_sender);
    m_readyMessages
        = new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Mensagens prontas (ou digite /)"), m_composer);
    m_readyMessages->setIconName(QStringLiteral("bolt"));
    m_readyMessages->setObjectName(QStringLiteral("inboxReadyMessages"));
    connect(m_readyMessages, &AppIconButton::clicked, this, &InboxChatPane::readyMessagesRequested);
    m_composer->addAfterFieldWidget(m_readyMessages);
    // The nesting is box, stack, button. redraw finds the stack as the button's parent and
    // redrawSelection finds the box as its grandparent, so another widget in between would break
    // both.
    auto* suggestBox = new QWidget(m_composer);
    auto* suggestStack = new QStackedWidget(suggestBox);
    auto* suggestLayout = new QHBoxLayout(suggestBox);
    suggestLayout->setContentsMargins(0, 0, 0, 0);
    suggestLayout->addWidget(suggestStack);
    m_suggest = new AppIconButton(AppIconKind::autoAwesome, QStringLiteral("Sugerir resposta com IA"), suggestStack);
    m_suggest->setObjectName(QStringLiteral("inboxSuggest"));
    connect(m_suggest, &AppIconButton::clicked, &m_state, [this] {
        // The state receives a function for reading the field, not the text itself. Should it be
        // called once the composer is gone, the QPointer is null and the answer is an empty
        // string.
        const QPointer<ConversationComposer> composer(m_composer);
        m_state.composer().suggestReply([composer] { return composer ? composer->text() : QString(); });
    });
    suggestStack->addWidget(m_suggest);
    m_suggestSpinner = new BusySpinner(18, appColors().sage600, suggestStack);
    suggestStack->addWidget(m_suggestSpinner);
    // The fixed size keeps the composer's row still when the button and the spinner change places.
    suggestBox->setFixedSize(40, 40);
    m_composer->addAfterFieldWidget(suggestBox);
    connect(m_composer, &ConversationComposer::sendRequested, &m_state,
        [this] { m_state.composer().sendMessage(m_composer->text()); });
    connect(m_composer, &ConversationComposer::textEdited, this, &InboxChatPane::composerEdited);
    return m_composer;
}

void InboxChatPane::composerEdited(const QString& text)
{
    // The field must hold exactly one slash: "oi /" and "/oi" stay as typed.
    if (text != u"/")
        return;
    // Cleared before the signal, so the slash is gone by the time a listener fills in a text. If
    // clearing reports an edit, the empty text stops at the test above.
    m_composer->clear();
    Q_EMIT readyMessagesRequested();
}

void InboxChatPane::setCompact(bool compact)
{
    m_compact = compact;
    m_back->setVisible(compact);
    // Taken out of both layouts, whichever holds it, so repeated calls with the same value still
    // leave one entry; removing from a layout that does not hold the widget does nothing.
    m_headerRow->removeWidget(m_headerActions);
    m_headerColumn->removeWidget(m_headerActions);
    if (compact)
        m_headerColumn->addWidget(m_headerActions);
    else
        m_headerRow->addWidget(m_headerActions);
    // A compact title is held to two lines, 44 px when a line is 20; QWIDGETSIZE_MAX lifts the
    // limit again.
    m_title->setMaximumHeight(compact ? m_title->fontMetrics().lineSpacing() * 2 + 4 : QWIDGETSIZE_MAX);
}

void InboxChatPane::setPanelToggle(bool offered) { m_showPanel->setVisible(offered); }

void InboxChatPane::redraw()
{
    m_composer->setSending(m_state.isSending());
    m_sender->setSelectedInstanceId(m_state.senderInstanceId());
    // The cast holds because buildComposer makes the button a page of this stack, at 0, with the
    // spinner at 1.
    auto* suggestStack = static_cast<QStackedWidget*>(m_suggest->parentWidget());
    suggestStack->setCurrentIndex(m_state.composer().isSuggesting() ? 1 : 0);
    m_suggest->setEnabled(!m_state.composer().isSuggesting());
    m_statusButton->setEnabled(!m_state.isChangingStatus());
    // Loading wins over a failure, so a retry shows the spinner instead of the old error.
    m_threadStack->setCurrentIndex(m_state.isLoadingMessages() ? 0 : (m_state.thread().hasFailed() ? 2 : 1));
    m_thread->setOlder(m_state.thread().hasOlder(), m_state.thread().isLoadingOlder());
}

void InboxChatPane::redrawSelection()
{
    const std::optional<QJsonObject>& selected = m_state.selected();
    m_pages->setCurrentIndex(selected ? 1 : 0);
    if (!selected) {
        // The thread is emptied too, so the last conversation's messages do not stay behind the
        // hint.
        m_thread->showThread(std::nullopt, {});
        return;
    }
    const std::optional<QString> subject = readOptionalText(*selected, u"subject");
    m_title->setText(subject && !subject->isEmpty() ? *subject : QStringLiteral("Conversa"));
    const bool open = inboxIsOpen(*selected);
    m_openBadge->setVisible(open);
    m_closedBadge->setVisible(!open);
    m_statusButton->setText(open ? QStringLiteral("Fechar conversa") : QStringLiteral("Reabrir conversa"));
    const bool group = inboxIsGroup(*selected);
    m_sender->setVisible(!group);
    // The whole box is hidden, not the button alone, because its fixed 40 px would otherwise stay
    // as a gap.
    m_suggest->parentWidget()->parentWidget()->setVisible(!group);
    redraw();
}

void InboxChatPane::redrawMessages(bool followNewest)
{
    const std::optional<QString> id = m_state.selectedId();
    if (!id) {
        m_thread->showThread(std::nullopt, {});
    } else if (!m_thread->refresh(*id, m_state.messages(), followNewest)) {
        // The thread is first asked to refresh under the selected id, and showing it anew is the
        // fallback when that answers false; followNewest plays no part then.
        m_thread->showThread(id, m_state.messages());
    }
    redraw();
}

} // namespace oravela
