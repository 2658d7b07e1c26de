/*
 * Reads a task's comments, draws them as tiles in a scroll area and sends new ones from a rich
 * text composer. load() and send() can overlap: they set flags from which redraw() derives the
 * visible page and the button state, and take their answers in callbacks tied to the widget's
 * life. Numbered tickets drop the answers of superseded loads. Comments confirmed during a load
 * are also kept apart, so that listed() can merge them into its answer.
 */
#include "features/tasks/widgets/task_comments_section.h"

#include "core/api/request_owner.h"
#include "core/api/task/task_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/send_on_ctrl_enter.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/tasks/widgets/task_comment_tile.h"
#include "features/tasks/widgets/task_section_pages.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Holds the icon's place while the spinner is shown, so the button keeps its width and its label
// does not shift. The fill is needed because a new QPixmap starts with undefined pixels.
QIcon blankIcon(const QSize& size)
{
    QPixmap blank(size);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// When created_at yields no time the result is empty, which commentTile() takes as a sign to leave
// the time label out.
QString taskCommentTime(const QJsonObject& comment)
{
    const std::optional<QDateTime> when = serviceClinicTime(comment.value(u"created_at"));
    return when ? when->toString(QStringLiteral("dd/MM HH:mm")) : QString();
}

} // namespace

TaskCommentsSection::TaskCommentsSection(QString taskId, QWidget* parent)
    : QWidget(parent)
    , m_taskId(std::move(taskId))
    , m_draft(std::make_unique<RichTextController>())
{
    setObjectName(QStringLiteral("taskCommentsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(taskSectionHeader(QStringLiteral("chat"), QStringLiteral("Comentários"), this));

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("taskCommentsList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setMaximumHeight(200);
    m_states = new TaskSectionPages(QStringLiteral("Nenhum comentário ainda."),
        QStringLiteral("Não foi possível carregar os comentários."), m_scroll, this);
    connect(m_states, &TaskSectionPages::retryRequested, this, &TaskCommentsSection::load);
    column->addWidget(m_states);

    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Escreva um comentário…");
    options.minHeight = 64;
    options.denseToolbar = true;
    m_editor = new RichTextEditor(m_draft.get(), options, this);
    m_editor->setObjectName(QStringLiteral("taskCommentComposer"));
    sendOnCtrlEnter(m_editor->textEdit(), [this] { send(); });
    column->addWidget(m_editor);
    m_comment = makeFilledButton(QStringLiteral("Comentar"), this);
    m_comment->setObjectName(QStringLiteral("taskCommentSend"));
    m_sendIcon = themedIcon(u"send", currentAccent().onSecondary);
    m_comment->setIcon(m_sendIcon);
    m_spinner = new BusySpinner(16, currentAccent().onSecondary, m_comment);
    m_spinner->move(14, 12);
    m_spinner->hide();
    connect(m_comment, &QPushButton::clicked, this, &TaskCommentsSection::send);
    column->addWidget(m_comment, 0, Qt::AlignRight);
    // Loading comes last: its redraw() already touches the pages, the button, the spinner and the
    // composer built above.
    load();
}

// Defined here because the header only forward-declares RichTextController, and the unique_ptr
// needs the full type to delete it.
TaskCommentsSection::~TaskCommentsSection() = default;

// Starts a read, also for a retry. Comments already held stay on show meanwhile, since redraw()
// picks the loading page just for an empty list.
void TaskCommentsSection::load()
{
    m_loading = true;
    m_failed = false;
    m_sentDuringLoad.clear();
    // The latest load wins: if a second one starts while ticket 1 is open, m_loadTicket becomes 2
    // and the answer or error of ticket 1 is ignored.
    const quint64 ticket = ++m_loadTicket;
    redraw();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(taskApiProvider).getTaskComments(m_taskId),
        [this, ticket](JsonList comments) { listed(ticket, std::move(comments)); },
        [this, ticket](std::exception_ptr) {
            if (ticket != m_loadTicket)
                return;
            // Told in the section itself, with a retry.
            m_loading = false;
            m_failed = true;
            redraw();
        });
}

// The answer replaces m_comments as a whole, so comments sent during the load are first merged
// into it. With 1 and 2 in the answer and 2 and 3 sent meanwhile, 2 is found, 3 is appended and
// the list becomes 1, 2, 3.
void TaskCommentsSection::listed(quint64 ticket, JsonList comments)
{
    if (ticket != m_loadTicket)
        return;
    for (const QJsonObject& sent : std::as_const(m_sentDuringLoad)) {
        // A sent comment without a readable id cannot be matched, so it is appended rather than
        // lost.
        const std::optional<QString> id = jsonIdAsString(sent.value(u"id"));
        const bool listed = id && std::any_of(comments.cbegin(), comments.cend(), [&id](const QJsonObject& comment) {
            return jsonIdAsString(comment.value(u"id")) == id;
        });
        if (!listed)
            comments.append(sent);
    }
    m_sentDuringLoad.clear();
    m_comments = std::move(comments);
    m_loading = false;
    redraw();
}

// Loading is tested before failure, and both pages appear only while there is nothing to show: a
// failed reload leaves the earlier comments on screen.
void TaskCommentsSection::redraw()
{
    if (m_loading && m_comments.isEmpty()) {
        m_states->showPage(TaskSectionPages::Shown::loading);
    } else if (m_failed && m_comments.isEmpty()) {
        m_states->showPage(TaskSectionPages::Shown::failed);
    } else if (m_comments.isEmpty()) {
        m_states->showPage(TaskSectionPages::Shown::empty);
    } else {
        // The rows are built anew each time; setWidget() deletes the previous list, so no pointer
        // into the old rows may be kept.
        m_list = new QWidget;
        auto* rows = new QVBoxLayout(m_list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        for (const QJsonObject& comment : std::as_const(m_comments))
            rows->addWidget(commentTile(comment, m_list));
        rows->addStretch(1);
        // A long thread scrolls inside its 200 px, not the dialog.
        m_scroll->setWidget(m_list);
        // A short thread takes just its own height: a hint of 120 gives 120 px, one of 560 is cut
        // to 200.
        m_scroll->setFixedHeight(std::min(200, m_list->sizeHint().height()));
        m_states->showPage(TaskSectionPages::Shown::content);
    }
    m_comment->setEnabled(!m_sending);
    // The spinner takes the icon's place while the label stays.
    m_comment->setIcon(m_sending ? blankIcon(m_comment->iconSize()) : m_sendIcon);
    m_spinner->setVisible(m_sending);
    // The composer is emptied once its comment is stored, which would take along what was typed meanwhile.
    m_draft->setReadOnly(m_sending);
    m_editor->textEdit()->setReadOnly(m_sending);
}

QWidget* TaskCommentsSection::commentTile(const QJsonObject& comment, QWidget* parent)
{
    auto* tile = new TaskCommentTile(parent);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* author = new ElidedLabel(readText(comment, u"user_name", QStringLiteral("Usuário")), tile);
    QFont authorFont = author->font();
    authorFont.setPixelSize(13);
    authorFont.setWeight(QFont::DemiBold);
    author->setFont(authorFont);
    top->addWidget(author, 1);
    const QString time = taskCommentTime(comment);
    if (!time.isEmpty()) {
        auto* when = new QLabel(time, tile);
        when->setTextFormat(Qt::PlainText);
        when->setObjectName(QStringLiteral("taskCommentTime"));
        when->setProperty("textRole", QStringLiteral("caption"));
        top->addWidget(when);
    }
    QPushButton* copy = makeTextButton(QStringLiteral("Copiar"), tile);
    copy->setIcon(themedIcon(u"content_copy", appColors().inkMuted));
    copy->setObjectName(QStringLiteral("taskCommentCopy"));
    copy->setProperty("textRole", QStringLiteral("muted"));
    // The comment is captured by value: the reference points into m_comments, whose items may be
    // gone by the time of the click.
    connect(copy, &QPushButton::clicked, this, [this, comment] { copyComment(comment); });
    top->addWidget(copy);
    column->addLayout(top);
    column->addWidget(new RichContentPreview(readText(comment, u"body"), comment.value(u"body_delta"), {}, tile));
    return tile;
}

// Trimming makes a comment of blanks or line breaks count as empty, so it brings the notice and
// leaves the clipboard as it was.
void TaskCommentsSection::copyComment(const QJsonObject& comment)
{
    const QString text
        = RichTextContent::plainTextFromStored(comment.value(u"body_delta"), readText(comment, u"body")).trimmed();
    if (text.isEmpty()) {
        AppNotice::show(this, QStringLiteral("Este comentário não tem texto."));
        return;
    }
    if (copyToClipboard(text, this))
        AppNotice::show(this, QStringLiteral("Comentário copiado."));
}

// Reached from the button and from Ctrl+Enter, which does not pass through the disabled button, so
// a second send is stopped here by m_sending. An empty draft is ignored without a notice.
void TaskCommentsSection::send()
{
    const QString text = RichTextContent::plainTextFromController(*m_draft);
    if (text.isEmpty() || m_sending)
        return;
    setSending(true);
    const QJsonArray ops = m_draft->document().toJson();
    // The content names the send by task and formatted ops, so repeating an unchanged draft yields
    // the same bytes, while a change of formatting alone yields different ones.
    const QByteArray content
        = unansweredSendContent({ m_taskId, QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact)) });
    const RequestOwnerGuard owner(this);
    whileAlive(
        this,
        m_sends.send<QJsonObject>(
            content, [&] { return readProvider(taskApiProvider).addTaskComment(m_taskId, text, ops); }),
        [this](QJsonObject comment) {
            JsonList grown = m_comments;
            grown.append(comment);
            m_comments = std::move(grown);
            // The running load will replace m_comments, so the new comment is also kept for
            // listed() to add back.
            if (m_loading)
                m_sentDuringLoad.append(comment);
            Delta cleared;
            // The closing line break of the document stays: a draft of "Olá" has length 4, so 3
            // characters are removed.
            cleared.remove(m_draft->length() - 1);
            m_failed = false;
            setSending(false);
            m_draft->compose(cleared, TextSelection::collapsed(0));
        },
        [this](std::exception_ptr error) {
            setSending(false);
            AppNotice::show(this, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível enviar o comentário.")));
        });
}

// The signal goes out last: listeners read isSending(), as TaskEditDialog does, and must find the
// new value.
void TaskCommentsSection::setSending(bool sending)
{
    m_sending = sending;
    redraw();
    Q_EMIT sendingChanged();
}

} // namespace oravela

#include "moc_task_comments_section.cpp"
