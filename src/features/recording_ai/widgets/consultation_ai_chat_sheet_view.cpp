/*
 * Shows a chat about one patient's record in a resizable sheet and sends its questions to the
 * transcription service. The turns in m_messages are the source of the screen: send() appends the
 * question, render() rebuilds the list from the turns, and the reply or the error text is appended
 * and rendered the same way. m_sending allows one question at a time. An answer is split into text
 * and citations, and clicking a citation closes the sheet and opens the item on the record page.
 */
#include "features/recording_ai/widgets/consultation_ai_chat_sheet_view.h"

#include "core/api/transcription/transcription_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/glide_to_end.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/record_citations.h"
#include "features/recording_ai/consultation_ai_chat_sheet.h"

#include <QBuffer>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The fallback wording for a failed question; send() puts it through refusedOrUnconfirmed() and
// shows the result as a turn of the assistant.
const QString chatErrorTurn = QStringLiteral("Erro ao contatar o assistente. Tente novamente.");

// A cited item as the kit's chip (a north-east arrow and its label in the primary colour), drawn into an image
// that stands in the answer's line: a wrapped label cannot hold a widget between its words.
QString citationChipImage(const QString& label, qreal ratio)
{
    // The chip is a local widget that is never shown and has no layout around it, so it must be
    // given its size by hand before it is drawn.
    AppActionChip chip(label, AppIconKind::send, currentAccent().primary);
    chip.setIconName(QStringLiteral("north_east"));
    chip.setTinted(true);
    const QSize size = chip.sizeHint();
    chip.resize(size);
    // The pixmap holds device pixels while the tag below gives logical ones, which keeps the chip
    // sharp on a scaled screen: a 120 by 28 chip at ratio 1.5 is drawn into 180 by 42 pixels and
    // shown as 120 by 28.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the transparent fill visible around the
    // chip, so the bubble's own colour shows through.
    chip.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The label is filled in last, so a percent sign and digit inside it are not taken for a
    // placeholder. Escaping also covers quotes, which would otherwise end the title attribute.
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\" align=\"middle\" "
                          "title=\"%4\">")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(size.width())
        .arg(size.height())
        .arg(label.toHtmlEscaped());
}

} // namespace

// The order matters: render() touches m_list, m_sendingRow and m_send, so it comes after the
// scroll area, the waiting row and buildInput() have created them.
ConsultationAiChatSheet::ConsultationAiChatSheet(QWidget* context, MedicalRecordPanelContext record)
    : AppDialog(dialogParentFor(context))
    , m_record(std::move(record))
{
    setObjectName(QStringLiteral("consultationAiChatSheet"));
    // A conversation, not a form: what was asked is already sent.
    setAsksBeforeDroppingChanges(false);
    setWindowTitle(QStringLiteral("Assistente de Prontuário"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->addWidget(buildHeader());
    m_scroll = new QScrollArea(this);
    // The list fills the viewport even when it has few turns, which gives the stretch at its end
    // room to push them to the top.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(16, 16, 16, 16);
    m_list->setSpacing(12);
    m_scroll->setWidget(list);
    column->addWidget(m_scroll, 1);
    m_sendingRow = new QWidget(this);
    auto* sending = new QHBoxLayout(m_sendingRow);
    sending->setContentsMargins(0, 0, 0, 0);
    auto* spark = new QLabel(m_sendingRow);
    spark->setPixmap(iconPixmap(u"auto_awesome", appColors().sage600, 14));
    sending->addWidget(spark);
    auto* analysing = new QLabel(QStringLiteral("Analisando…"), m_sendingRow);
    analysing->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().sage700.name()));
    sending->addWidget(analysing, 1);
    column->addWidget(m_sendingRow);
    column->addWidget(buildInput());
    placeAtBottom(m_fraction);
    render();
}

QWidget* ConsultationAiChatSheet::buildHeader()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    auto* handle = new QFrame(header);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(appColors().border.name()));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    auto* spark = new QLabel(header);
    spark->setPixmap(iconPixmap(u"auto_awesome", appColors().sage600, 22));
    row->addWidget(spark);
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Assistente de Prontuário"), header);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    titles->addWidget(title);
    const QString name = m_record.state->patient().value(u"full_name").toString();
    auto* patient = new QLabel(name.isEmpty() ? QStringLiteral("Paciente") : name, header);
    // A name is data, so characters such as < in it are shown as they are and not read as markup.
    patient->setTextFormat(Qt::PlainText);
    patient->setProperty("textRole", QStringLiteral("caption"));
    titles->addWidget(patient);
    row->addLayout(titles, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    row->addWidget(close);
    column->addLayout(row);
    return header;
}

QWidget* ConsultationAiChatSheet::buildInput()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("chatSheetInputBar"));
    bar->setStyleSheet(
        QStringLiteral("#chatSheetInputBar { border-top: 1px solid %1; }").arg(appColors().borderSoft.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 8, 0, 0);
    m_input = new QPlainTextEdit(bar);
    m_input->setObjectName(QStringLiteral("chatSheetInput"));
    m_input->setPlaceholderText(QStringLiteral("Pergunte sobre o prontuário…"));
    m_input->setTabChangesFocus(true);
    // A pill: its ends fully round.
    m_input->setProperty("pill", true);
    // Gives the field the height of its text, from one to four lines. With a line spacing of 17,
    // three lines give 48 + 2 * 17 = 82 pixels; a fifth line no longer adds height and brings the
    // scroll bar instead.
    const auto fit = [this] {
        // A plain text area's document counts its height in lines, wrapped ones included.
        const int lines = std::clamp(int(m_input->document()->size().height()), 1, 4);
        // One line is as high as every field of the program; each further line adds its own height.
        m_input->setFixedHeight(48 + (lines - 1) * m_input->fontMetrics().lineSpacing());
        m_input->setVerticalScrollBarPolicy(
            m_input->document()->size().height() > 4 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    };
    connect(m_input, &QPlainTextEdit::textChanged, this, fit);
    // textChanged has not fired yet, so the empty field gets its one-line height here.
    fit();
    // The field would take Enter as a new line, so eventFilter() has to see the key first.
    m_input->installEventFilter(this);
    row->addWidget(m_input, 1, Qt::AlignBottom);
    m_send = makeFilledIconButton(AppIconKind::send, QStringLiteral("Enviar"), bar);
    m_send->setObjectName(QStringLiteral("chatSheetSend"));
    // The returned task is not awaited: send() runs on by itself after its first suspension and
    // guards against the sheet being gone.
    connect(m_send, &QAbstractButton::clicked, this, [this] { send(m_input->toPlainText()); });
    row->addWidget(m_send, 0, Qt::AlignBottom);
    return bar;
}

// Enter sends and is consumed, so no line break is added; Shift+Enter goes on to the field and
// breaks the line. While a reply is awaited Enter is still consumed, but send() returns at once
// and the typed text stays.
bool ConsultationAiChatSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            send(m_input->toPlainText());
            return true;
        }
    }
    return AppDialog::eventFilter(watched, event);
}

// Sets the sheet's size from a share of the window's height. In a window of 1366 by 768 the
// starting 0.7 gives 900 by 537: the width is capped at 900 and the fraction of a pixel is cut. A
// window 800 wide gives 768, keeping 32 pixels free.
void ConsultationAiChatSheet::placeAtBottom(double fraction)
{
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = window ? window->geometry() : QRect(0, 0, 1366, 768);
    // The clamped value is stored, so dragging past a limit does not pile up and the way back
    // responds at once.
    m_fraction = std::clamp(fraction, 0.4, 0.95);
    const int width = std::min(area.width() - 32, 900);
    setFixedSize(width, int(area.height() * m_fraction));
}

void ConsultationAiChatSheet::mousePressEvent(QMouseEvent* event)
{
    // A press in the top 24 pixels starts a drag and any other press ends it with -1. The position
    // is kept in global coordinates, because the sheet's own change while it is resized under the
    // pointer.
    m_dragFrom = event->position().y() < 24 ? int(event->globalPosition().y()) : -1;
    AppDialog::mousePressEvent(event);
}

void ConsultationAiChatSheet::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragFrom < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    // Dragging the handle makes the sheet taller (up) or shorter (down), between 40 % and 95 % of the window.
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    // The same 768 stands in for a missing window as in placeAtBottom(), so pointer distance and
    // sheet height keep the same scale.
    const int height = window ? window->height() : 768;
    const int now = int(event->globalPosition().y());
    // In a window 800 high, moving up by 40 pixels adds 0.05, so 0.7 becomes 0.75.
    placeAtBottom(m_fraction + double(m_dragFrom - now) / height);
    // Each move is measured from the previous one, since m_fraction already includes the earlier
    // steps.
    m_dragFrom = now;
}

// Rebuilds the whole list and the sending state from m_messages and m_sending, so it has to follow
// any change to either. The suggestions appear while there are no turns and go away with the first
// question.
void ConsultationAiChatSheet::render()
{
    emptyLayout(m_list);
    QWidget* list = m_list->parentWidget();
    if (m_messages.isEmpty()) {
        auto* icon = new QLabel(list);
        icon->setPixmap(iconPixmap(u"auto_awesome", appColors().sage300, 48));
        m_list->addWidget(icon, 0, Qt::AlignHCenter);
        auto* ask = new QLabel(QStringLiteral("Pergunte sobre o prontuário"), list);
        m_list->addWidget(ask, 0, Qt::AlignHCenter);
        auto* chips = new QWidget(list);
        auto* flow = new FlowLayout(chips, 8, 8, Qt::AlignHCenter);
        for (const QString& suggestion :
            { QStringLiteral("Resuma as últimas consultas"), QStringLiteral("Quais foram as queixas principais?"),
                QStringLiteral("Quais medicamentos foram prescritos?"), QStringLiteral("Há alergias registradas?") }) {
            auto* chip = new AppActionChip(suggestion, AppIconKind::search, {}, chips);
            chip->setIconShown(false);
            chip->setObjectName(QStringLiteral("chatSheetSuggestion"));
            // The suggestion is captured by value, because the loop's list no longer exists when
            // the chip is clicked.
            connect(chip, &QPushButton::clicked, this, [this, suggestion] { send(suggestion); });
            flow->addWidget(chip);
        }
        m_list->addWidget(chips);
    }
    for (const QJsonObject& message : std::as_const(m_messages))
        m_list->addWidget(bubble(message, list));
    // Kept at the top by a stretch, not by the layout's alignment: an aligned layout gives the wrapped
    // suggestions their one-row height and cuts the second row.
    m_list->addStretch(1);
    m_sendingRow->setVisible(m_sending);
    m_send->setEnabled(!m_sending);
}

// Draws one turn as a row. Any role other than "user" is drawn as the assistant's, with the avatar
// on the left. The stretch factors 4 and 1 leave about a fifth of the row free on the side away
// from the speaker.
QWidget* ConsultationAiChatSheet::bubble(const QJsonObject& message, QWidget* parent)
{
    const bool mine = message.value(u"role").toString() == u"user";
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, mine ? 8 : 0, 0);
    auto* box = new QFrame(row);
    // The name is also the selector of the style sheet below, which keeps the background and
    // corners on the box and off the widgets inside it.
    box->setObjectName(mine ? QStringLiteral("sheetUserBubble") : QStringLiteral("sheetAssistantBubble"));
    // The corner nearest the speaker is the sharp one.
    box->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border-top-left-radius: 10px; border-top-right-radius: 10px; "
                       "border-bottom-left-radius: %3px; border-bottom-right-radius: %4px; }")
            .arg(box->objectName(), (mine ? appColors().sage100 : appColors().surface).name())
            .arg(mine ? 16 : 4)
            .arg(mine ? 4 : 16));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(14, 10, 14, 10);
    const QString content = message.value(u"content").toString();
    if (mine) {
        inside->addWidget(makeWrappedLabel(content, box));
        line->addStretch(1);
        line->addWidget(box, 4);
    } else {
        auto* avatar = new QLabel(row);
        avatar->setFixedSize(28, 28);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setPixmap(iconPixmap(u"auto_awesome", appColors().sage700, 14));
        avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(appColors().sage100.name()));
        line->addWidget(avatar, 0, Qt::AlignTop);
        inside->addWidget(answerContent(content, box));
        line->addWidget(box, 4);
        line->addStretch(1);
    }
    return row;
}

QWidget* ConsultationAiChatSheet::answerContent(const QString& answer, QWidget* parent)
{
    // One flowing text: every stretch of the answer is escaped, and only the cited items become links of
    // ours ("cite:N"), each drawn as a chip standing in the line, so nothing the service wrote is read as markup.
    QString html;
    // Position N in this list is the target of the link "cite:N"; the link's number is taken
    // before its citation is appended, so the first one is "cite:0".
    QList<RecordCitation> cited;
    QStringList chips;
    for (const RecordAnswerPart& part : splitRecordCitations(answer)) {
        if (!part.citation) {
            // Escaping comes before the line breaks are put in; the other way round the <br> tags
            // would be escaped too and appear as text.
            html += part.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
            continue;
        }
        // The page is asked for the item's own label first; without one, the default label for
        // that kind of item is used.
        const QString label = m_record.page->citationLabel(part.citation->kind, part.citation->id)
                                  .value_or(citationDefaultLabel(part.citation->kind));
        html += QStringLiteral("<a href=\"cite:%1\" style=\"text-decoration:none\">%2</a>")
                    .arg(cited.size())
                    .arg(citationChipImage(label, parent ? parent->devicePixelRatioF() : 1.0));
        cited.append(*part.citation);
        chips.append(label);
    }
    auto* text = new QLabel(parent);
    text->setObjectName(QStringLiteral("assistantAnswer"));
    text->setProperty("citationChips", chips);
    text->setWordWrap(true);
    // QLabel emits linkActivated for a clicked link only while it does not open links by itself.
    text->setOpenExternalLinks(false);
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    showOwnMarkup(text, html);
    // The citations are copied into the handler, so every answer on screen resolves its numbers
    // against its own list.
    connect(text, &QLabel::linkActivated, this, [this, cited](const QString& link) {
        // The five characters of "cite:" are cut off, so "cite:2" gives 2; the prefix and the
        // range are checked before the number is used as an index.
        const int index = link.mid(5).toInt();
        if (!link.startsWith(u"cite:") || index < 0 || index >= cited.size())
            return;
        // The page and the target are copied to locals before reject(), so nothing after the
        // closing reads the sheet or this handler's captures.
        MedicalRecordPageMoves* page = m_record.page;
        const RecordCitation target = cited[index];
        reject();
        page->openCitation(target.kind, target.id);
    });
    return text;
}

// Sends one question and shows its outcome; a failure becomes a turn of the assistant and is not
// thrown to the caller. The text is taken by value because the coroutine outlives the click that
// started it. A failed question returns to the field unless the user has typed something else
// meanwhile.
QCoro::Task<> ConsultationAiChatSheet::send(QString text)
{
    // The sheet can be closed while the reply is awaited, and the coroutine still resumes
    // afterwards.
    const QPointer<ConsultationAiChatSheet> self(this);
    text = text.trimmed();
    if (text.isEmpty() || m_sending)
        co_return;
    // The history is copied before the question is appended, because the question goes to the
    // service as an argument of its own and would otherwise be sent twice.
    const JsonList history = m_messages;
    m_input->clear();
    m_messages.append(QJsonObject { { "role", "user" }, { "content", text } });
    // Set before render() and before the first suspension, so a second click or Enter finds it
    // true and returns.
    m_sending = true;
    render();
    scrollToBottom();
    QString reply;
    std::exception_ptr failure;
    const QString patientId = m_record.state->patientId();
    // Patient and text together identify the question for m_sends, so the same text asked again
    // for the same patient counts as the same content.
    const QByteArray content = unansweredSendContent({ patientId, text });
    try {
        // Capturing by reference holds across the wait, since patientId, history and text live in
        // the coroutine's frame until it ends.
        auto asked = m_sends.send<QString>(content,
            [&] { return readProvider(transcriptionApiProvider).chatConsultationAi(patientId, history, text); });
        QString answered = co_await std::move(asked);
        reply = std::move(answered);
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked before any member is touched; a reply that comes after the sheet has gone is
    // dropped.
    if (!self)
        co_return;
    const bool failed = failure != nullptr;
    m_messages.append(QJsonObject {
        { "role", "assistant" }, { "content", failed ? refusedOrUnconfirmed(failure, chatErrorTurn) : reply } });
    // The question goes back into the field, so it can be sent again as typed.
    if (failed && m_input->toPlainText().trimmed().isEmpty())
        m_input->setPlainText(text);
    // Cleared before render(), which hides the waiting row and enables the send button from this
    // flag.
    m_sending = false;
    render();
    scrollToBottom();
}

void ConsultationAiChatSheet::scrollToBottom() { glideToEnd(m_scroll); }

// Finishes when the sheet closes; its result is discarded, as the conversation lives no longer
// than the sheet.
QCoro::Task<> showConsultationAiChatSheet(QWidget* context, MedicalRecordPanelContext record)
{
    auto shown
        = runAppDialog(new ConsultationAiChatSheet(context, std::move(record)), ConsultationAiChatSheet::dialogKey);
    co_await std::move(shown);
}

} // namespace oravela

#include "moc_consultation_ai_chat_sheet_view.cpp"
