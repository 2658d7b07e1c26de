/*
 * Loads one support ticket, shows it as a scrolling conversation and sends replies to it. m_ticket
 * holds the load's state, and render() turns that state into one of three stacked pages, so code
 * that changes the ticket has to call render() afterwards. A reply takes a second path: send()
 * locks the field through setSending(), and on success puts the ticket from the answer into
 * m_ticket without a new load. The reply row is built once and lies outside the part filled from
 * the ticket, so a reload keeps the text being written.
 */
#include "features/team_chat/widgets/support_ticket_thread.h"

#include "core/api/academy/academy_api.h"
#include "core/async/load_into.h"
#include "core/audio/voice_dictation_button.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/fields/trailing_text_area.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/team_chat/widgets/support_ticket_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// These are indexes into m_pages and must follow the order in which the constructor adds the
// pages.
enum ThreadPage { threadLoadingPage, threadErrorPage, threadContentPage };

// Ticket texts are written by people. Plain format shows a typed "<b>" as it is, where QLabel's
// default would guess whether the text is rich.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The id is taken by value so the coroutine keeps its own copy while it is suspended. An empty
// answer is turned into an exception, so it ends as a failed load and shows the error page, not a
// blank ticket.
QCoro::Task<QJsonObject> loadTicket(QString ticketId)
{
    const QJsonObject ticket = co_await readProvider(academyApiProvider).getSupportTicket(ticketId);
    if (ticket.isEmpty())
        throw std::runtime_error("Chamado não encontrado.");
    co_return ticket;
}

// A missing name falls back to the side that wrote the comment.
QString commentAuthor(const QJsonObject& comment, bool fromClinic)
{
    const QString name = readText(comment, u"author_name");
    if (!name.isEmpty())
        return name;
    return fromClinic ? QStringLiteral("Você") : QStringLiteral("Suporte Oravela");
}

} // namespace

SupportTicketThread::SupportTicketThread(
    QString ticketId, UnansweredSends sends, std::function<void()> onReplied, QWidget* parent)
    : QWidget(parent)
    , m_ticketId(std::move(ticketId))
    , m_onReplied(std::move(onReplied))
    , m_sends(std::move(sends))
{
    setObjectName(QStringLiteral("supportTicketThread"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(LoadingState::list(4, false, m_pages));
    auto* error = new ErrorState(QStringLiteral("Não foi possível carregar. Tente novamente."), m_pages);
    connect(error, &ErrorState::retryRequested, this, &SupportTicketThread::reload);
    m_pages->addWidget(error);
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(20, 16, 20, 16);
    scroll->setWidget(m_content);
    // Only the ticket scrolls: the divider and the reply row sit under the scroll area, so the
    // field stays in reach however long the thread is.
    auto* content = new QWidget(m_pages);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->addWidget(scroll, 1);
    auto* divider = new DividerLine(content);
    contentColumn->addWidget(divider);
    contentColumn->addWidget(buildReplyRow());
    m_pages->addWidget(content);
    column->addWidget(m_pages);
    // Comes last because reload() renders at once, which needs the pages and the content column to
    // exist.
    reload();
}

QWidget* SupportTicketThread::buildReplyRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 12);
    m_reply = new TrailingTextArea(row);
    m_reply->setObjectName(QStringLiteral("supportTicketReply"));
    m_reply->setPlaceholderText(QStringLiteral("Responder…"));
    m_reply->setTabChangesFocus(true);
    // The field grows from one line to four: with a line spacing of 16 px that is 34 to 82 px, the
    // 18 px being added to both limits.
    const int line = m_reply->fontMetrics().lineSpacing();
    m_reply->setMinimumHeight(line + 18);
    m_reply->setMaximumHeight(line * 4 + 18);
    layout->addWidget(m_reply, 1);
    m_dictation = new VoiceDictationButton(m_reply, QStringLiteral("Ditar a resposta"), m_reply);
    m_reply->setTrailing(m_dictation);
    m_send = makeFilledButton(QStringLiteral("Enviar resposta"), row);
    m_send->setIcon(themedIcon(u"send", Qt::white));
    m_send->setObjectName(QStringLiteral("supportTicketSend"));
    m_sendBusy = new BusyButtonIcon(m_send, Qt::white);
    // Inside a QDialog push buttons are auto-default, so Enter pressed in another field could send
    // the reply. Both flags are turned off to prevent that.
    m_send->setDefault(false);
    m_send->setAutoDefault(false);
    connect(m_send, &QPushButton::clicked, this, &SupportTicketThread::send);
    layout->addWidget(m_send, 0, Qt::AlignBottom);
    return row;
}

void SupportTicketThread::reload()
{
    // The callback ignores its exception because render() reads the failure from m_ticket. The
    // direct call below shows the state right after the load was started, without waiting for the
    // answer.
    loadInto(this, m_ticket, loadTicket(m_ticketId), [this](std::exception_ptr) { render(); });
    render();
}

void SupportTicketThread::render()
{
    // Loading is tested first, so a ticket being read again gives way to the loading page even if
    // an earlier value is still held.
    if (m_ticket.isLoading()) {
        m_pages->setCurrentIndex(threadLoadingPage);
        return;
    }
    // This also guards the dereference below: past it, a value is present.
    if (m_ticket.status() == LoadStatus::failed || !m_ticket.hasValue()) {
        m_pages->setCurrentIndex(threadErrorPage);
        return;
    }
    fillContent(*m_ticket.value());
    m_pages->setCurrentIndex(threadContentPage);
}

void SupportTicketThread::fillContent(const QJsonObject& ticket)
{
    while (QLayoutItem* item = m_contentColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ClinicClock& clock = readProvider(clinicClockProvider);
    auto* titleRow = new QHBoxLayout;
    auto* subject = plainLabel(readText(ticket, u"subject"), m_content);
    subject->setObjectName(QStringLiteral("ticketSubject"));
    QFont font = subject->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    subject->setFont(font);
    titleRow->addWidget(subject, 1);
    titleRow->addWidget(ticketStatusBadge(readText(ticket, u"status"), m_content), 0, Qt::AlignTop);
    m_contentColumn->addLayout(titleRow);

    // Number 12 with created_by 7 reads "12 · aberto em … por 7", and the last part is left out
    // when the key is absent.
    QString opened = ticketNumberText(ticket.value(u"number")) + QStringLiteral(" · aberto em ")
        + formatTicketDate(ticket.value(u"created_at"), clock);
    if (ticket.contains(u"created_by"))
        opened += QStringLiteral(" por ") + jsonIdAsString(ticket.value(u"created_by")).value_or(QString());
    auto* openedLabel = plainLabel(opened, m_content);
    openedLabel->setObjectName(QStringLiteral("ticketOpened"));
    m_contentColumn->addWidget(openedLabel);
    auto* description = plainLabel(readText(ticket, u"description"), m_content);
    description->setObjectName(QStringLiteral("ticketDescription"));
    m_contentColumn->addWidget(description);
    // The image itself is not shown here, only a line saying that one was sent.
    if (readBool(ticket, u"has_screenshot")) {
        auto* shot = new QWidget(m_content);
        auto* shotRow = new QHBoxLayout(shot);
        shotRow->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel(shot);
        icon->setPixmap(iconPixmap(u"image", appColors().inkMuted, 18));
        shotRow->addWidget(icon);
        shotRow->addWidget(plainLabel(QStringLiteral("Print da tela enviado com o chamado"), shot), 1);
        m_contentColumn->addWidget(shot);
    }
    const JsonList comments = readList(ticket, u"comments");
    if (comments.isEmpty())
        m_contentColumn->addWidget(plainLabel(
            QStringLiteral("Sem respostas ainda. Você é avisado por aqui quando a equipe responder."), m_content));
    for (const QJsonObject& comment : comments)
        m_contentColumn->addWidget(commentBubble(comment, m_content));
    // The scroll area stretches the content to at least its own height; this takes up the spare
    // room so a short ticket stays at the top.
    m_contentColumn->addStretch(1);
}

QWidget* SupportTicketThread::commentBubble(const QJsonObject& comment, QWidget* parent) const
{
    const bool fromClinic = readBool(comment, u"from_clinic");
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 4, 0, 4);
    auto* bubble = new QFrame(holder);
    bubble->setObjectName(QStringLiteral("ticketComment"));
    bubble->setProperty("fromClinic", fromClinic);
    bubble->setMaximumWidth(480);
    const QColor fill = fromClinic ? currentAccent().primaryContainer : appColors().borderSoft;
    // The selector names the object because QLabel is a QFrame too: a plain "QFrame" rule would
    // also paint the labels inside the bubble. HexArgb keeps the colour's alpha.
    bubble->setStyleSheet(
        QStringLiteral("QFrame#ticketComment { background: %1; border-radius: 8px; }").arg(fill.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(bubble);
    column->setContentsMargins(12, 8, 12, 8);
    auto* author = plainLabel(commentAuthor(comment, fromClinic) + QStringLiteral(" · ")
            + formatTicketDate(comment.value(u"created_at"), readProvider(clinicClockProvider)),
        bubble);
    author->setObjectName(QStringLiteral("ticketCommentAuthor"));
    QFont small = author->font();
    small.setPixelSize(11);
    author->setFont(small);
    author->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    column->addWidget(author);
    auto* body = plainLabel(readText(comment, u"body"), bubble);
    body->setObjectName(QStringLiteral("ticketCommentBody"));
    column->addWidget(body);
    // The empty stretch goes before the clinic's bubble and after support's, which puts them right
    // and left. At 3 to 1, a 400 px row gives the bubble about 300 px; wide rows stop at its 480
    // px maximum.
    if (fromClinic)
        row->addStretch(1);
    row->addWidget(bubble, 3);
    if (!fromClinic)
        row->addStretch(1);
    return holder;
}

void SupportTicketThread::send()
{
    // Spaces alone count as no reply, and m_sending stops a second click from sending twice.
    const QString text = m_reply->toPlainText().trimmed();
    if (text.isEmpty() || m_sending)
        return;
    setSending(true);
    // Built from the ticket and the trimmed text, so the same reply to the same ticket gives the
    // same content when sent again, while an edited one counts as a new reply.
    const QByteArray content = unansweredSendContent({ m_ticketId, text });
    whileAlive(
        this,
        m_sends.send<QJsonObject>(
            content, [&] { return readProvider(academyApiProvider).createSupportTicketComment(m_ticketId, text); }),
        [this](QJsonObject ticket) {
            setSending(false);
            m_reply->clear();
            // The answer is the ticket itself, so it is stored as a finished load and drawn
            // without another request. An empty answer leaves the ticket on screen as it was.
            if (!ticket.isEmpty()) {
                const auto generation = m_ticket.begin();
                m_ticket.succeed(generation, std::move(ticket));
                render();
            }
            // Calling an empty std::function throws, so an owner that passed no callback is
            // skipped.
            if (m_onReplied)
                m_onReplied();
        },
        [this](std::exception_ptr error) {
            // Unlocks the field but does not clear it, so the user can try again with the same
            // text.
            setSending(false);
            AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível responder"), error));
            // The reply may be stored though its answer was lost: the thread is read again, the text kept.
            if (isOutcomeUnknown(error))
                reload();
        });
}

QString SupportTicketThread::replyText() const { return m_reply->toPlainText(); }

void SupportTicketThread::setReplyText(const QString& text) { m_reply->setPlainText(text); }

void SupportTicketThread::setSending(bool sending)
{
    m_sending = sending;
    // What is typed meanwhile would be cleared with the reply sent.
    m_reply->setReadOnly(sending);
    m_send->setEnabled(!sending);
    m_dictation->setEnabled(!sending);
    m_sendBusy->setBusy(sending);
    // Emitted last, so a listener that asks isSending() gets the new value and finds the controls
    // already switched.
    Q_EMIT sendingChanged();
}

} // namespace oravela
