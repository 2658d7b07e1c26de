/*
 * Switches between an invitation to pick a conversation and the conversation itself: header,
 * thread and composer. Those parts are built by makeConversation on first need, and the accessors
 * build them too. Three signals of SocialInboxState drive it: selectionChanged picks the page and
 * puts another thread into the view, threadChanged refreshes the messages shown, and flagsChanged
 * picks the face of the thread area and updates the controls. m_shownId remembers which
 * conversation the view holds.
 */
#include "features/marketing/social/social_chat_panel.h"

#include "core/api/file/file_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/marketing/social/filling_face_stack.h"
#include "features/marketing/social/social_chat_header.h"
#include "features/marketing/social/social_composer.h"
#include "features/marketing/social/social_inbox_adapters.h"
#include "features/marketing/social/social_inbox_state.h"

#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The thread shows no stored file inline, so no address is ever asked for.
QCoro::Task<QString> socialNoMediaAddress(QString) { co_return QString(); }

} // namespace

SocialChatPanel::SocialChatPanel(SocialInboxState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_pages(new FillingFaceStack(this))
    , m_none(new EmptyState(QStringLiteral("Selecione uma conversa"),
          QStringLiteral("Escolha uma conversa à esquerda para ver o histórico."), PageStateIconKind::inbox, m_pages))
{
    setObjectName(QStringLiteral("socialChatPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    m_pages->addWidget(m_none);
    connect(&m_state, &SocialInboxState::selectionChanged, this, &SocialChatPanel::selectionChanged);
    connect(&m_state, &SocialInboxState::threadChanged, this, &SocialChatPanel::threadChanged);
    connect(&m_state, &SocialInboxState::flagsChanged, this, &SocialChatPanel::flagsChanged);
    // The state may already hold a selection, and no signal would come for it.
    selectionChanged();
}

// Builds once; later calls return at the guard. flagsChanged takes a set m_conversation as the
// sign that all the parts exist, so its call has to stay after they are made.
void SocialChatPanel::makeConversation()
{
    if (m_conversation)
        return;
    m_conversation = new QWidget(m_pages);
    m_header = new SocialChatHeader(m_state, m_conversation);
    m_threadPages = new FillingFaceStack(m_conversation);
    m_spinner = new BusySpinner(28, appColors().sage700, m_threadPages);
    m_error = new ErrorState(QStringLiteral("Não foi possível carregar as mensagens."), m_threadPages);
    m_noMessages
        = new EmptyState(QStringLiteral("Sem mensagens ainda."), QString(), PageStateIconKind::inbox, m_threadPages);
    // The channel is read when the adapter asks for it, not once here, so the same view serves
    // conversations of different channels.
    m_thread = new MessageThreadView(
        socialMessageBubbleAdapter([this] { return readText(m_state.selected().value_or(QJsonObject()), u"channel"); }),
        socialNoMediaAddress, MessageThreadLook { appColors().sage700 }, m_threadPages);
    m_composer = new SocialComposer(m_state, m_conversation);
    m_pages->addWidget(m_conversation);
    auto* column = new QVBoxLayout(m_conversation);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(new DividerLine(m_conversation));
    m_threadPages->addWidget(m_spinner);
    m_threadPages->addWidget(m_error);
    m_threadPages->addWidget(m_noMessages);
    m_threadPages->addWidget(m_thread);
    column->addWidget(m_threadPages, 1);
    column->addWidget(new DividerLine(m_conversation));
    column->addWidget(m_composer);
    // setCompact may have been called before the header existed; its last value is applied now.
    m_header->setCompact(m_compact);
    connect(m_error, &ErrorState::retryRequested, this, [this] { m_state.thread().reload(); });
    connect(m_thread, &MessageThreadView::olderRequested, this, [this] { m_state.thread().loadOlder(); });
    connect(m_thread, &MessageThreadView::footerActionRequested, this,
        [this](const QJsonObject& message) { m_state.composer().retry(message); });
    connect(m_thread, &MessageThreadView::attachmentRequested, this, &SocialChatPanel::openAttachment);
    connect(m_thread, &MessageThreadView::bubbleClicked, this, &SocialChatPanel::openEmail);
    connect(m_thread, &MessageThreadView::linkActivated, this,
        [this](const QString& address) { openLinkOrNotice(this, address); });
    connect(&m_state, &SocialInboxState::draftReplaced, m_composer, &SocialComposer::rebuildEditor);
    // Made later than the page around it, the conversation's controls would come last in the Tab order.
    keepTabStopsInPlace(this, m_conversation);
    fitBubbles();
    flagsChanged();
}

void SocialChatPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitBubbles();
}

// A bubble grows up to three fifths of the window: a long e-mail reads in lines, not in a narrow column.
void SocialChatPanel::fitBubbles()
{
    // Measured on the window, not the panel: 1200 pixels wide allows bubbles of 720. The
    // multiplication has to come first, as 3 / 5 in integers is 0.
    if (m_thread)
        m_thread->setMaxBubbleWidth(window()->width() * 3 / 5);
}

void SocialChatPanel::setCompact(bool compact)
{
    m_compact = compact;
    if (m_header)
        m_header->setCompact(compact);
}

// Builds the conversation if needed, so the pointer can be used even with nothing selected.
SocialChatHeader* SocialChatPanel::header()
{
    makeConversation();
    return m_header;
}

MessageThreadView* SocialChatPanel::thread()
{
    makeConversation();
    return m_thread;
}

SocialComposer* SocialChatPanel::composer()
{
    makeConversation();
    return m_composer;
}

ErrorState* SocialChatPanel::threadError()
{
    makeConversation();
    return m_error;
}

// The face that flagsChanged chose last; makeConversation ends with that call, so one is chosen
// even on a fresh build.
QWidget* SocialChatPanel::threadFace()
{
    makeConversation();
    return m_threadPages->currentWidget();
}

void SocialChatPanel::selectionChanged()
{
    const std::optional<QJsonObject>& selected = m_state.selected();
    // Has to come before the page switch, which needs m_conversation to exist.
    if (selected)
        makeConversation();
    m_pages->setCurrentWidget(selected ? m_conversation : static_cast<QWidget*>(m_none));
    const QString id = selected ? jsonIdAsString(selected->value(u"id")).value_or(QString()) : QString();
    // Only another id reloads the view and rebuilds the editor, so news about the same
    // conversation does neither. m_thread exists here: an id means makeConversation has run, and
    // going back to no id means a conversation was shown before.
    if (id != m_shownId) {
        m_shownId = id;
        m_thread->showThread(selected ? std::optional<QString>(id) : std::nullopt, m_state.messages());
        m_composer->rebuildEditor();
    }
    // Runs even for the same id, because the assignee, tags or status may have changed.
    if (selected)
        m_header->refresh();
    flagsChanged();
}

void SocialChatPanel::threadChanged()
{
    // An empty id means no thread is shown, and m_thread may still be null.
    if (!m_shownId.isEmpty())
        m_thread->refresh(m_shownId, m_state.messages(), true);
    flagsChanged();
}

void SocialChatPanel::flagsChanged()
{
    if (!m_conversation)
        return;
    // The order decides: loading comes before failure and failure before emptiness, so a thread
    // with no messages yet shows the spinner while it loads, not the notice that there are none.
    if (m_state.threadLoading())
        m_threadPages->setCurrentWidget(m_spinner);
    else if (m_state.thread().hasFailed())
        m_threadPages->setCurrentWidget(m_error);
    else if (m_state.messages().isEmpty())
        m_threadPages->setCurrentWidget(m_noMessages);
    else
        m_threadPages->setCurrentWidget(m_thread);
    m_thread->setOlder(m_state.thread().hasOlder(), m_state.thread().isLoadingOlder());
    // Blocked while a status change runs, so a second click cannot toggle it back.
    m_header->statusButton()->setEnabled(!m_state.isChangingStatus());
    m_composer->refresh();
}

void SocialChatPanel::openAttachment(const QJsonObject& message, int attachment)
{
    const JsonList files = readList(message, u"attachments");
    // The index comes from the view, so it is checked against the message's own list before use.
    if (attachment < 0 || attachment >= files.size())
        return;
    const QString id = jsonIdAsString(files.at(attachment).value(u"id")).value_or(QString());
    // Attachments with no id, or with one that starts with temp_, are passed over in silence: no
    // request and no notice.
    if (id.isEmpty() || id.startsWith(u"temp_"))
        return;
    whileAlive(
        this, readProvider(fileApiProvider).getStoredFileDownloadUrl(id),
        [this](QJsonObject answer) {
            // Two failures get their own notice: an address that came but could not be opened,
            // here, and a request that failed, in the handler below.
            if (!openServiceLink(readText(answer, u"download_url")))
                AppNotice::show(this, QStringLiteral("Não foi possível abrir o anexo."));
        },
        [this](std::exception_ptr) { AppNotice::show(this, QStringLiteral("Anexo indisponível.")); });
}

void SocialChatPanel::openEmail(const QJsonObject& message)
{
    // Bubble clicks land here whatever the message holds, so those without an HTML body are
    // filtered out first.
    if (!socialHasHtmlBody(message))
        return;
    auto* dialog = new AppDialog(dialogParentFor(this));
    dialog->setObjectName(QStringLiteral("socialEmailView"));
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(this, 640)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    auto* title = new AppDialogTitle(QStringLiteral("E-mail"), dialog);
    title->setShowCloseButton(true);
    title->setCloseAction([dialog] { dialog->reject(); });
    column->addWidget(title);
    auto* scroll = new QScrollArea(dialog);
    // The content takes the width of the area and scrolls within it; the area itself stays between
    // 240 and 480 pixels high.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(240);
    scroll->setMaximumHeight(480);
    // The reader of stored rich text drops scripts and remote pictures and opens only safe links.
    scroll->setWidget(new RichContentPreview(readText(message, u"body_html"), QJsonValue(), std::nullopt, scroll));
    column->addWidget(scroll, 1);
    auto* close = makeTextButton(QStringLiteral("Fechar"), dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
    // The dialog only shows the message, so its result is dropped.
    whileAlive(this, runAppDialog(dialog, QStringLiteral("social_email_view")), [](std::optional<QVariant>) {});
}

} // namespace oravela

#include "moc_social_chat_panel.cpp"
