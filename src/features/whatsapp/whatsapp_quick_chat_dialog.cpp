/*
 * Shows a short WhatsApp conversation in a dialog and sends text messages into it. The target
 * names a conversation or a patient; loadQuickChat() finds the conversation and its messages, and
 * loadInto() keeps the result in m_thread, from which the redraw methods rebuild header, body and
 * send button. Sending waits for a finished load, then goes through sendQuickChat(), which opens a
 * conversation for the patient when there is none. m_conversationId carries the known conversation
 * from load to send and from a failed send to the next. Both requests are coroutines kept free of
 * references to the dialog.
 */
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/inbox/inbox_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "features/whatsapp/models/whatsapp_quick_chat_rules.h"
#include "features/whatsapp/widgets/whatsapp_quick_chat_bubble.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>

namespace oravela {

namespace {

const QString quickChatLoadFailed = QStringLiteral("Não foi possível carregar a conversa.");
const QString quickChatSendFailed = QStringLiteral("Não foi possível enviar a mensagem.");
const QColor quickChatBrandGreen(0x25, 0xD3, 0x66);

// What a finished send gives back: the message as the service stored it, and the conversation it
// went into, which may have been opened by that same send.
struct QuickChatSent
{
    QString conversationId = {};
    QJsonObject message = {};
};

// A given conversation is used as it is; otherwise the patient's latest WhatsApp conversation is
// looked up.
QCoro::Task<WhatsAppQuickChatThread> loadQuickChat(
    std::optional<QString> patientId, std::optional<QString> conversationId)
{
    InboxApi& inbox = readProvider(inboxApiProvider);
    WhatsAppQuickChatThread loaded;
    loaded.conversationId = conversationId;
    if (!loaded.conversationId) {
        ConversationFilter filter;
        filter.patientId = patientId;
        auto listTask = inbox.getAtendimentoConversations(QStringLiteral("whatsapp"), filter);
        const JsonList conversations = co_await std::move(listTask);
        // Finding none is a success, not an error: the thread comes back empty and without an id,
        // the dialog becomes ready, and the first send may open the conversation.
        loaded.conversationId = latestPatientConversationId(conversations, patientId.value_or(QString()));
        if (!loaded.conversationId)
            co_return loaded;
    }
    auto pageTask = inbox.getAtendimentoMessages(*loaded.conversationId, quickChatMessageLimit, true);
    InboxThreadPage page = co_await std::move(pageTask);
    loaded.conversation = std::move(page.conversation);
    loaded.messages = std::move(page.messages);
    co_return loaded;
}

// Creates the patient's conversation only when none is known yet (told to `opened`, so that a text whose post
// fails goes into it next time), then posts the text. A write whose answer was lost is the same write when the
// text is sent again: one conversation, one message.
QCoro::Task<QuickChatSent> sendQuickChat(UnansweredSends sends, std::optional<QString> conversationId,
    std::optional<QString> patientId, QString text, std::function<void(QString)> opened)
{
    // The parameters are taken by value because this coroutine can go on after the dialog that
    // started it is gone.
    const InboxApi& inbox = readProvider(inboxApiProvider);
    if (!conversationId && patientId) {
        const QJsonObject conversation { { "channel", QStringLiteral("whatsapp") }, { "patient_id", *patientId } };
        // The leading word sets this content apart from that of a message, which is built from a
        // conversation id and the text.
        const QByteArray opening = unansweredSendContent({ QStringLiteral("conversation"), *patientId });
        // The lambda may capture by reference because the locals live in the coroutine's frame,
        // which lasts through the await below.
        auto createTask
            = sends.send<QJsonObject>(opening, [&] { return inbox.createAtendimentoConversation(conversation); });
        const QJsonObject created = co_await std::move(createTask);
        conversationId = jsonIdAsString(created.value(u"id"));
        if (conversationId)
            opened(*conversationId);
    }
    // Covers two cases: neither a conversation nor a patient was given, or the service answered
    // the creation without a usable id. Past this line the id can be dereferenced freely.
    if (!conversationId)
        throw PlainFailure(quickChatSendFailed);
    OutgoingInboxMessage outgoing;
    outgoing.body = text;
    // The content depends on conversation and text only, so the same text sent again to the same
    // conversation gives equal content, while an edited text counts as a new message.
    const QByteArray content = unansweredSendContent({ *conversationId, text });
    auto postTask
        = sends.send<QJsonObject>(content, [&] { return inbox.createAtendimentoMessage(*conversationId, outgoing); });
    QuickChatSent sent;
    auto awaitedMessage = co_await std::move(postTask);
    sent.message = std::move(awaitedMessage);
    sent.conversationId = *conversationId;
    co_return sent;
}

QLabel* quickChatLogo(QWidget* parent)
{
    constexpr int size = 36;
    // Drawn at 72 × 72 real pixels with a ratio of 2, so the painter works in 36 × 36 units and
    // the logo stays sharp on dense screens. The 20-unit icon is centred by (36 − 20) / 2 = 8.
    QPixmap logo(size * 2, size * 2);
    logo.setDevicePixelRatio(2);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(quickChatBrandGreen);
    painter.drawEllipse(QRectF(0, 0, size, size));
    painter.drawPixmap(QRectF(8, 8, 20, 20), iconPixmap(u"chat", Qt::white, 20, 2), QRectF());
    // The painter has to let go of the pixmap before the label takes it.
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(logo);
    return label;
}

QLabel* quickChatMutedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setProperty("textRole", QStringLiteral("muted"));
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// One number of the header: its arrow, then the text on one line, cut with "…" when the header is narrow.
QWidget* quickChatNumberLine(QStringView icon, const QString& text, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* arrow = new QLabel(line);
    arrow->setPixmap(iconPixmap(icon, appColors().inkMuted, 12));
    row->addWidget(arrow);
    auto* label = new ElidedLabel(text, line);
    label->setObjectName(QStringLiteral("whatsAppQuickChatNumber"));
    label->setColor(appColors().inkMuted);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    row->addWidget(label, 1);
    return line;
}

} // namespace

// The order counts: the header creates m_numbers, the scroll area takes the body, and the composer
// creates its field and send button. load() comes last because it redraws at once and uses all of
// them.
WhatsAppQuickChatDialog::WhatsAppQuickChatDialog(QWidget* context, WhatsAppQuickChatTarget target)
    : AppDialog(dialogParentFor(context))
    , m_target(std::move(target))
{
    setObjectName(QStringLiteral("whatsAppQuickChatDialog"));
    setWindowTitle(m_target.title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 460)));
    setMaximumHeight(600);
    resize(width(), 600);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new DividerLine(this));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("whatsAppQuickChatBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setMinimumHeight(320);
    column->addWidget(m_scroll, 1);
    column->addWidget(new DividerLine(this));
    column->addWidget(buildComposer());
    // Set after buildComposer() has connected textChanged, so an initial message of several lines
    // also grows the field.
    m_composer->setPlainText(m_target.initialMessage);
    redrawNumbers();
    load();
}

QWidget* WhatsAppQuickChatDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(10);
    row->addWidget(quickChatLogo(header));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(m_target.title, header);
    title->setObjectName(QStringLiteral("whatsAppQuickChatTitle"));
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    texts->addWidget(title);
    // Stays empty here; redrawNumbers() fills it and replaces its content after each load.
    m_numbers = new QWidget(header);
    m_numbers->setObjectName(QStringLiteral("whatsAppQuickChatNumbers"));
    auto* numbersColumn = new QVBoxLayout(m_numbers);
    numbersColumn->setContentsMargins(0, 0, 0, 0);
    numbersColumn->setSpacing(0);
    texts->addWidget(m_numbers);
    row->addLayout(texts, 1);
    auto* full = new AppIconButton(AppIconKind::openInNew, QStringLiteral("Abrir conversa completa"), header);
    connect(full, &AppIconButton::clicked, this, &WhatsAppQuickChatDialog::openFullModule);
    row->addWidget(full);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    connect(close, &AppIconButton::clicked, this, &WhatsAppQuickChatDialog::reject);
    row->addWidget(close);
    return header;
}

QWidget* WhatsAppQuickChatDialog::buildComposer()
{
    auto* composer = new QWidget(this);
    auto* row = new QHBoxLayout(composer);
    row->setContentsMargins(12, 8, 12, 12);
    row->setSpacing(8);
    m_composer = new QPlainTextEdit(composer);
    m_composer->setObjectName(QStringLiteral("whatsAppQuickChatComposer"));
    m_composer->setPlaceholderText(QStringLiteral("Escreva uma mensagem…"));
    // Tab moves on to the send button instead of typing a tab character into the message.
    m_composer->setTabChangesFocus(true);
    // Lets eventFilter() see Enter before the field turns it into a line break.
    m_composer->installEventFilter(this);
    connect(m_composer, &QPlainTextEdit::textChanged, this, &WhatsAppQuickChatDialog::fitComposer);
    row->addWidget(m_composer, 1);
    m_send = makeFilledIconButton(AppIconKind::send, QStringLiteral("Enviar"), composer);
    m_send->setObjectName(QStringLiteral("whatsAppQuickChatSend"));
    m_sendBusy = new BusyButtonIcon(m_send, currentAccent().onSecondary);
    connect(m_send, &QPushButton::clicked, this, &WhatsAppQuickChatDialog::send);
    row->addWidget(m_send, 0, Qt::AlignBottom);
    // Both need the field, the button and its busy icon to exist. Nothing is loaded yet, so the
    // send button starts disabled.
    fitComposer();
    redrawComposer();
    return composer;
}

// One to four lines: the field grows with what is typed, then scrolls. Its padding comes from the style
// sheet, known once the field is polished (see showEvent).
void WhatsAppQuickChatDialog::fitComposer()
{
    // An empty field counts as one line and seven lines are held at four. With a line spacing of
    // 17 and a document margin of 4, three lines take 3 × 17 + 2 × 4 = 59 pixels plus the padding.
    const int lines = std::clamp(int(m_composer->document()->lineCount()), 1, 4);
    const int lineHeight = m_composer->fontMetrics().lineSpacing();
    const QMargins padding = m_composer->contentsMargins();
    const int documentMargins = 2 * int(std::ceil(m_composer->document()->documentMargin()));
    m_composer->setFixedHeight(lines * lineHeight + documentMargins + padding.top() + padding.bottom());
    // Below four lines everything shows: no scroll bar.
    m_composer->setVerticalScrollBarPolicy(
        m_composer->document()->lineCount() < 4 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void WhatsAppQuickChatDialog::showEvent(QShowEvent* event)
{
    AppDialog::showEvent(event);
    // Measured again here because the height worked out in the constructor may have used margins
    // from before the style sheet was applied.
    fitComposer();
}

bool WhatsAppQuickChatDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_composer && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Shift+Enter passes through and breaks the line. Plain Enter is swallowed even when
        // send() declines, for instance during another send, so it does not leave a stray line
        // break.
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            send();
            return true;
        }
    }
    return AppDialog::eventFilter(watched, event);
}

// Runs from the constructor and from the retry button. The task is created under the guard, which
// ends before the task is handed over.
void WhatsAppQuickChatDialog::load()
{
    std::optional<QCoro::Task<WhatsAppQuickChatThread>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(loadQuickChat(m_target.patientId, m_target.conversationId));
    }
    loadInto(this, m_thread, std::move(*task), [this](std::exception_ptr error) {
        // The id may be empty even on success, when the patient has no conversation yet. After a
        // failure the id known before is kept.
        if (!error)
            m_conversationId = m_thread.value()->conversationId;
        redrawNumbers();
        redrawBody();
        redrawComposer();
        if (!error)
            scrollToBottom();
    });
    // Draws the waiting state: a spinner in the body and a disabled send button until the callback
    // above redraws them.
    redrawBody();
    redrawComposer();
}

// True only after a successful load, so it tells "this patient has no conversation" apart from
// "not known yet".
bool WhatsAppQuickChatDialog::isReady() const { return m_thread.status() == LoadStatus::ready; }

void WhatsAppQuickChatDialog::send()
{
    // The untrimmed text is kept beside the trimmed one: the trimmed text is posted, while
    // clearSentText() needs the exact characters that stood in the field.
    const QString typed = m_composer->toPlainText();
    const QString text = typed.trimmed();
    // Before the conversation is known, a send could open a second conversation for the same patient.
    if (text.isEmpty() || m_sending || !isReady())
        return;
    // Set before the request starts, so a second click or Enter during the send is turned away by
    // the check above.
    m_sending = true;
    redrawComposer();
    // m_conversationId goes first because it may hold a conversation opened by an earlier send
    // whose message failed.
    std::optional<QString> conversationId = m_conversationId ? m_conversationId : m_target.conversationId;
    std::optional<QCoro::Task<QuickChatSent>> task;
    {
        const RequestOwnerGuard owner(this);
        // The callback is called from inside the coroutine, which may outlive the dialog, so it
        // holds a guarded pointer instead of this.
        const QPointer<WhatsAppQuickChatDialog> self(this);
        task.emplace(sendQuickChat(m_sends, conversationId, m_target.patientId, text, [self](QString opened) {
            if (self)
                self->m_conversationId = std::move(opened);
        }));
    }
    whileAlive(
        this, std::move(*task),
        [this, typed](QuickChatSent sent) {
            m_conversationId = sent.conversationId;
            // The stored message is appended to the loaded thread, so it appears without loading
            // the conversation again.
            if (WhatsAppQuickChatThread* thread = m_thread.edit())
                thread->messages.append(sent.message);
            clearSentText(typed);
            m_sending = false;
            redrawBody();
            redrawComposer();
            scrollToBottom();
        },
        [this](std::exception_ptr error) { sendFailed(error); });
}

// What was typed while the message travelled stays for the next one.
void WhatsAppQuickChatDialog::clearSentText(const QString& sent)
{
    const QString now = m_composer->toPlainText();
    // If the beginning was changed meanwhile, it is unclear which part was sent, so the whole text
    // stays.
    if (!now.startsWith(sent))
        return;
    // With "Oi" sent and "Oi", a line break and "Tudo bem?" now in the field, end moves from 2 to
    // 3 over the break, and "Tudo bem?" is left.
    qsizetype end = sent.size();
    while (end < now.size() && now.at(end).isSpace())
        ++end;
    QTextCursor cursor(m_composer->document());
    // A new cursor stands at position 0, so keeping the anchor selects everything from the start
    // up to end.
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void WhatsAppQuickChatDialog::sendFailed(std::exception_ptr error)
{
    // Cleared before the redraw, which would otherwise leave the button busy. The text remains in
    // the field and can be sent again.
    m_sending = false;
    redrawComposer();
    AppNotice::error(this, refusedOrUnconfirmed(error, messageFromError(error, quickChatSendFailed)));
}

// Call it after any change to m_sending or to the load status; it does not follow them by itself.
void WhatsAppQuickChatDialog::redrawComposer()
{
    m_sendBusy->setBusy(m_sending);
    m_send->setEnabled(!m_sending && isReady());
}

void WhatsAppQuickChatDialog::redrawNumbers()
{
    // Only direct children are deleted here: each line deletes its own arrow and label, and
    // listing those too would delete them twice. A deleted widget also leaves the layout.
    qDeleteAll(m_numbers->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* column = static_cast<QVBoxLayout*>(m_numbers->layout());
    // Before the load, after a failed first one or without a conversation, the numbers are worked
    // out from an empty object.
    const QuickChatNumbers numbers = quickChatNumbers(
        m_thread.hasValue() ? m_thread.value()->conversation.value_or(QJsonObject {}) : QJsonObject {});
    if (numbers.sender.isEmpty() && numbers.recipient.isEmpty()) {
        QLabel* label = quickChatMutedLabel(QStringLiteral("WhatsApp"), m_numbers);
        column->addWidget(label);
        // Shown now rather than when the layout gets round to it.
        label->show();
        return;
    }
    // Used when just one number is known: the other line shows a dash, as in "Recebe: —", so both
    // directions stay visible.
    const auto shown = [](const QString& number) { return number.isEmpty() ? QStringLiteral("—") : number; };
    for (QWidget* line :
        { quickChatNumberLine(u"north_east", QStringLiteral("Envia: ") + shown(numbers.sender), m_numbers),
            quickChatNumberLine(u"south_west", QStringLiteral("Recebe: ") + shown(numbers.recipient), m_numbers) }) {
        column->addWidget(line);
        line->show();
    }
}

// Builds the whole content anew for one of four states. Loading is tested first, so a retry shows
// the spinner instead of the old error; an empty list means "no messages" only once loading and
// failure are ruled out.
void WhatsAppQuickChatDialog::redrawBody()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("whatsAppQuickChatContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    const JsonList messages = m_thread.hasValue() ? m_thread.value()->messages : JsonList {};
    if (m_thread.isLoading()) {
        column->addWidget(new BusySpinner(28, appColors().sage600, content), 0, Qt::AlignCenter);
    } else if (m_thread.status() == LoadStatus::failed) {
        column->addStretch();
        auto* error = new QLabel(quickChatLoadFailed, content);
        error->setAlignment(Qt::AlignCenter);
        error->setWordWrap(true);
        column->addWidget(error);
        QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), content);
        connect(retry, &QPushButton::clicked, this, &WhatsAppQuickChatDialog::load);
        column->addWidget(retry, 0, Qt::AlignCenter);
        column->addStretch();
    } else if (messages.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("Nenhuma mensagem ainda.\nEnvie a primeira abaixo."), content);
        empty->setProperty("textRole", QStringLiteral("muted"));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty, 1, Qt::AlignCenter);
    } else {
        // The stretch takes up the free height, so a few messages sit at the bottom, next to the
        // composer.
        column->addStretch();
        for (const QJsonObject& message : quickChatShownMessages(messages)) {
            auto* bubble = new WhatsAppQuickChatBubble(message, content);
            column->addWidget(bubble, 0, bubble->outgoing() ? Qt::AlignRight : Qt::AlignLeft);
        }
    }
    // The scroll area takes ownership of the new content and deletes the previous one, so no
    // pointer to a bubble or label in it may be kept across a redraw.
    m_scroll->setWidget(content);
    // A retry drawn after a failed load is reached above the composer, where it stands.
    keepTabStopsInPlace(m_scroll);
}

void WhatsAppQuickChatDialog::scrollToBottom()
{
    // The scroll bar's maximum is right only after the new content was laid out. Read directly
    // after redrawBody(), it could still belong to the old content.
    afterNextFrame(this, [this] { m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum()); });
}

void WhatsAppQuickChatDialog::openFullModule()
{
    // Every dialog open over the page closes with this one: the WhatsApp page takes the page's place.
    goClosingModals(quickChatFullModuleLocation(m_target.patientId));
}

// Opens the chat by patient: with no conversation id in the target, the load looks for the latest
// one and a send may create the first. The task ends when the dialog closes, and its closing value
// is not used.
QCoro::Task<> WhatsAppQuickChatDialog::show(QWidget* context, QString patientId, QString title, QString initialMessage)
{
    WhatsAppQuickChatTarget target;
    target.patientId = std::move(patientId);
    target.title = std::move(title);
    target.initialMessage = std::move(initialMessage);
    auto task = runAppDialog(new WhatsAppQuickChatDialog(context, std::move(target)), dialogKey);
    const std::optional<QVariant> closed = co_await std::move(task);
    Q_UNUSED(closed)
}

// Opens one known conversation. No patient is set, so neither the lookup nor the creation of a
// conversation takes place, and the composer starts empty.
QCoro::Task<> WhatsAppQuickChatDialog::showForConversation(QWidget* context, QString title, QString conversationId)
{
    WhatsAppQuickChatTarget target;
    target.title = std::move(title);
    target.conversationId = std::move(conversationId);
    auto task = runAppDialog(new WhatsAppQuickChatDialog(context, std::move(target)), dialogKey);
    const std::optional<QVariant> closed = co_await std::move(task);
    Q_UNUSED(closed)
}

} // namespace oravela

#include "moc_whatsapp_quick_chat_dialog.cpp"
