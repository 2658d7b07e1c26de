/*
 * Runs a chat with the prescription assistant beside the document being written. ask() adds the
 * question to `m_conversation` and sends the history; answered() or failed() then ends the wait,
 * and redraw() rebuilds the visible list from that state. Entries refer to messages by position in
 * `m_conversation`, so a change to that list has to be followed by redraw(). From an answer,
 * take() carries suggestions into the medications composer and insert() hands the drafted text to
 * the owner.
 */
#include "features/prescriptions/prescription_assistant_panel.h"

#include "core/api/prescription/prescription_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/audio/voice_dictation_button.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/documents/prescription_medications_composer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString assistantFallback = QStringLiteral("Não consegui falar com a IA agora. Tente de novo.");

// The alpha is written into the name because a plain name() drops it and would give an opaque fill
// in the style sheet.
QString tinted(const QColor& color, double alpha)
{
    QColor copy = color;
    copy.setAlphaF(alpha);
    return copy.name(QColor::HexArgb);
}

} // namespace

PrescriptionAssistantPanel::PrescriptionAssistantPanel(PrescriptionAssistantInputs inputs, QWidget* parent)
    : QFrame(parent)
    , m_inputs(std::move(inputs))
    , m_newConversation(makeTextButton(QStringLiteral("Nova conversa"), this))
    , m_promptsHost(new QWidget(this))
    , m_scroll(new QScrollArea(this))
    , m_errorLabel(new QLabel(this))
    , m_input(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("prescriptionAssistantPanel"));
    setStyleSheet(QStringLiteral("#prescriptionAssistantPanel { border: 1px solid %1; border-radius: 8px; }")
                      .arg(appColors().border.name()));
    // The title, placeholder and footer are chosen once here, so the inputs that decide kind()
    // must be complete when the panel is constructed.
    const AssistantTexts texts = assistantTexts(kind());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* spark = new QLabel(this);
    spark->setPixmap(themedIcon(QStringLiteral("auto_awesome"), currentAccent().primary).pixmap(20, 20));
    header->addWidget(spark);
    auto* title = new QLabel(texts.title, this);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    header->addWidget(title, 1);
    m_newConversation->setIcon(themedIcon(QStringLiteral("refresh"), appColors().inkSoft));
    connect(m_newConversation, &QPushButton::clicked, this, &PrescriptionAssistantPanel::newConversation);
    header->addWidget(m_newConversation);
    column->addLayout(header);
    // The layout installs itself on the host, which is why the next line can reach it through
    // layout().
    new FlowLayout(m_promptsHost, 6, 6);
    m_promptsHost->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_promptsHost);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setObjectName(QStringLiteral("assistantConversation"));
    column->addWidget(m_scroll, 1);
    m_errorLabel->setObjectName(QStringLiteral("assistantError"));
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setProperty("textRole", QStringLiteral("error"));
    column->addWidget(m_errorLabel);
    auto* inputRow = new QHBoxLayout;
    m_input->setObjectName(QStringLiteral("assistantInput"));
    m_input->setPlaceholderText(texts.placeholder);
    m_input->setTabChangesFocus(true);
    // The field's height is bounded between about one and four text lines plus 16 pixels: with a
    // line spacing of 18 that is 34 to 88 pixels.
    const int line = m_input->fontMetrics().lineSpacing();
    m_input->setMinimumHeight(line + 16);
    m_input->setMaximumHeight(line * 4 + 16);
    // Key presses in the field reach eventFilter() through this, which is what makes Enter ask.
    m_input->installEventFilter(this);
    inputRow->addWidget(m_input, 1);
    m_dictation = new VoiceDictationButton(m_input, QStringLiteral("Ditar"), this);
    inputRow->addWidget(m_dictation, 0, Qt::AlignBottom);
    // A filled button of the wand alone; while the answer is awaited a small turning arc stands in its place.
    m_askButton = makeFilledButton(QString(), this);
    m_askButton->setObjectName(QStringLiteral("assistantAsk"));
    m_askButton->setToolTip(QStringLiteral("Perguntar"));
    m_askButton->setAccessibleName(QStringLiteral("Perguntar"));
    m_askButton->setIcon(themedIcon(QStringLiteral("auto_fix_high"), appColors().surface));
    m_askButton->setIconSize(QSize(18, 18));
    m_askBusy = new BusyButtonIcon(m_askButton, appColors().surface);
    connect(m_askButton, &QAbstractButton::clicked, this, [this] { ask(); });
    inputRow->addWidget(m_askButton, 0, Qt::AlignBottom);
    column->addLayout(inputRow);
    column->addWidget(makeWrappedLabel(texts.footer, this, "caption"));
    // Has to come after the dictation button, the ask button and its busy icon are created, since
    // redraw() uses all three. It also gives the scroll area its first content before the kept
    // turns are requested.
    redraw();
    load();
}

// The insert callback decides first: without it the panel is for a prescription and the `exam`
// flag is not looked at. With it, the flag chooses between exam and report.
AssistantKind PrescriptionAssistantPanel::kind() const
{
    if (!m_inputs.onInsertText)
        return AssistantKind::prescription;
    return m_inputs.exam ? AssistantKind::exam : AssistantKind::report;
}

// The ready prompts live outside the conversation list, so both redraws are needed for the whole
// panel to follow the flag.
void PrescriptionAssistantPanel::setAssistantEnabled(bool enabled)
{
    m_enabled = enabled;
    redrawPrompts();
    redraw();
}

void PrescriptionAssistantPanel::load()
{
    // The conversation kept by the service; a failure leaves the panel empty and usable.
    whileAlive(
        this,
        readProvider(prescriptionApiProvider)
            .getPrescriptionAssistantTurns(m_inputs.patientId, assistantKindName(kind())),
        [this](const QJsonObject& reply) {
            m_prompts.clear();
            for (const QJsonValue& prompt : reply.value(u"prompts").toArray())
                m_prompts.append(prompt.isString() ? prompt.toString() : prompt.toVariant().toString());
            QList<AssistantMessage> kept;
            for (const QJsonValue& value : reply.value(u"turns").toArray()) {
                const QJsonObject turn = value.toObject();
                kept.append(AssistantMessage::user(readText(turn, u"prompt")));
                // A kept turn is rebuilt in the shape of a live answer so that the same parser
                // serves both. Each turn becomes two messages: with two kept turns, a question
                // already asked moves from position 0 to 4, and the redraw below gives the entries
                // their new positions.
                kept.append(AssistantMessage::assistantFrom(QJsonObject { { "reply", turn.value(u"reply") },
                    { "suggestions", turn.value(u"suggestions") }, { "document", turn.value(u"document") } }));
            }
            // A question asked before the kept turns arrived stays after them.
            m_conversation = kept + m_conversation;
            redrawPrompts();
            redraw();
            toBottom();
        },
        [](std::exception_ptr) {});
}

// An empty `given` means the question comes from the field; otherwise it is the text of a ready
// prompt. The busy test allows one question at a time, which failed() relies on when it removes
// the last message.
void PrescriptionAssistantPanel::ask(const QString& given)
{
    const bool fromField = given.isEmpty();
    const QString text = (fromField ? m_input->toPlainText() : given).trimmed();
    if (text.isEmpty() || m_busy || !m_enabled)
        return;
    m_conversation.append(AssistantMessage::user(text));
    // Set before the redraws, which read it to disable the controls and show the waiting line.
    m_busy = true;
    m_error.clear();
    // A ready prompt is asked without taking what the field holds.
    if (fromField)
        m_input->clear();
    redrawPrompts();
    redraw();
    toBottom();
    PrescriptionAssistantQuestion question;
    question.kind = assistantKindName(kind());
    // Built after the append above, so the list it is given already ends with the new question.
    question.messages = assistantHistory(m_conversation);
    // The current medications go along only for a prescription, even if a composer was supplied
    // with another kind.
    if (m_inputs.medications && kind() == AssistantKind::prescription)
        question.currentMedications = m_inputs.medications->payload();
    if (m_inputs.currentText)
        question.currentText = m_inputs.currentText();
    whileAlive(
        this, readProvider(prescriptionApiProvider).askPrescriptionAssistant(m_inputs.patientId, question),
        [this](const QJsonObject& reply) { answered(reply); },
        [this, text, fromField](std::exception_ptr error) { failed(error, text, fromField); });
}

// The wait ends before the redraws, so the controls come back together with the answer.
void PrescriptionAssistantPanel::answered(const QJsonObject& reply)
{
    m_conversation.append(AssistantMessage::assistantFrom(reply));
    m_busy = false;
    redrawPrompts();
    redraw();
    toBottom();
}

// The question goes back to the field, as if it had not been asked; a ready prompt only into an empty field.
void PrescriptionAssistantPanel::failed(std::exception_ptr error, const QString& question, bool fromField)
{
    m_busy = false;
    try {
        // Rethrown to learn its type: a request failure is undone and explained in the panel,
        // while other exceptions go to the unexpected error report.
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        // The last message is the question that failed: no second one can be asked meanwhile,
        // "Nova conversa" is disabled while busy, and kept turns are added in front. The emptiness
        // test guards removeLast(), which must not be called on an empty list.
        if (!m_conversation.isEmpty())
            m_conversation.removeLast();
        if (fromField || m_input->toPlainText().trimmed().isEmpty())
            m_input->setPlainText(question);
        m_error = messageFromError(error, assistantFallback);
    } catch (...) {
        reportUnexpectedError(error);
    }
    redrawPrompts();
    redraw();
    toBottom();
}

// The call arrives queued, so the conversation may have changed since the click; the range test
// covers a message that is gone. Suggestions already carried stay as they are.
void PrescriptionAssistantPanel::setTicked(int messageIndex, int suggestion, bool ticked)
{
    if (messageIndex < 0 || messageIndex >= m_conversation.size() || !m_enabled)
        return;
    AssistantMessage& message = m_conversation[messageIndex];
    if (message.taken.contains(suggestion))
        return;
    if (ticked)
        message.selected.insert(suggestion);
    else
        message.selected.remove(suggestion);
    redraw();
}

void PrescriptionAssistantPanel::take(int messageIndex)
{
    if (messageIndex < 0 || messageIndex >= m_conversation.size() || !m_enabled)
        return;
    AssistantMessage& message = m_conversation[messageIndex];
    // Read before anything is marked as taken, and kept as a local list because the marks below
    // change the message.
    const QList<int> positions = message.toTake();
    if (positions.isEmpty())
        return;
    if (m_inputs.medications) {
        JsonList chosen;
        for (int position : positions)
            chosen.append(message.suggestions.at(position));
        m_inputs.medications->addAll(chosen);
    }
    // Carried positions are recorded so that their boxes stay ticked and disabled, and setTicked()
    // refuses them from then on.
    for (int position : positions)
        message.taken.insert(position);
    message.selected.clear();
    redraw();
}

// A drafted text is handed over once: `inserted` blocks a second call and also changes the
// button's label.
void PrescriptionAssistantPanel::insert(int messageIndex)
{
    if (messageIndex < 0 || messageIndex >= m_conversation.size() || !m_enabled)
        return;
    AssistantMessage& message = m_conversation[messageIndex];
    if (message.inserted || message.document.isEmpty())
        return;
    if (m_inputs.onInsertText)
        m_inputs.onInsertText(message.document);
    message.inserted = true;
    redraw();
}

// Only what is shown starts again: the service keeps its turns, which come back on the next opening.
void PrescriptionAssistantPanel::newConversation()
{
    // The ready prompts and whatever is typed in the field are left alone.
    m_conversation.clear();
    m_error.clear();
    redraw();
}

void PrescriptionAssistantPanel::redrawPrompts()
{
    // Deleting a layout item does not delete its widget, so both go, and the widget is fetched
    // while the item still exists.
    QLayout* flow = m_promptsHost->layout();
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& prompt : std::as_const(m_prompts)) {
        QPushButton* chip = makeOutlinedButton(prompt, m_promptsHost);
        chip->setObjectName(QStringLiteral("assistantPrompt"));
        chip->setEnabled(canAct());
        connect(chip, &QPushButton::clicked, this, [this, prompt] { ask(prompt); });
        flow->addWidget(chip);
    }
    m_promptsHost->setVisible(!m_prompts.isEmpty());
}

// Rebuilds the whole list instead of updating entries, so widgets inside it live only until the
// next call and should not be kept elsewhere. The header, input and error controls outlive it and
// are only updated.
void PrescriptionAssistantPanel::redraw()
{
    // Read before the list is swapped and put back afterwards, so ticking a suggestion is not
    // meant to move the reader; callers that want the end call toBottom() afterwards.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* list = new QWidget;
    m_entries = new QVBoxLayout(list);
    m_entries->setContentsMargins(0, 0, 4, 0);
    m_entries->setSpacing(8);
    if (m_conversation.isEmpty() && !m_busy) {
        QLabel* hint = makeWrappedLabel(assistantTexts(kind()).emptyHint, list, "muted");
        hint->setAlignment(Qt::AlignCenter);
        // Together with the stretch added after the list this centres the hint; a conversation
        // gets only the lower one and starts at the top.
        m_entries->addStretch(1);
        m_entries->addWidget(hint);
    } else {
        for (int i = 0; i < m_conversation.size(); ++i)
            m_entries->addWidget(entry(i, list));
        if (m_busy)
            m_entries->addWidget(makeWrappedLabel(QStringLiteral("Pensando na receita…"), list, "muted"));
    }
    m_entries->addStretch(1);
    // The scroll area owns its widget and deletes the previous list here, along with its buttons
    // and check boxes.
    m_scroll->setWidget(list);
    // A scroll area shows a widget given after it is on screen only when told.
    list->show();
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_newConversation->setVisible(!m_conversation.isEmpty());
    m_newConversation->setEnabled(!m_busy);
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
    m_input->setEnabled(canAct());
    m_dictation->setDictationEnabled(canAct());
    m_askButton->setEnabled(canAct());
    m_askBusy->setBusy(m_busy);
}

QWidget* PrescriptionAssistantPanel::entry(int index, QWidget* parent)
{
    const AssistantMessage& message = m_conversation.at(index);
    if (message.role == u"assistant")
        return answerBlock(index, parent);
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the question to the right, apart from the answers.
    row->addStretch(1);
    QLabel* bubble = makeWrappedLabel(message.text, holder);
    bubble->setObjectName(QStringLiteral("assistantQuestion"));
    bubble->setMaximumWidth(520);
    bubble->setContentsMargins(10, 8, 10, 8);
    bubble->setStyleSheet(QStringLiteral("#assistantQuestion { background: %1; border-radius: 8px; }")
                              .arg(tinted(currentAccent().primary, 0.10)));
    row->addWidget(bubble);
    return holder;
}

// Text, drafted document and suggestions are independent, so an answer may show any mix of them.
// The controls capture the message's position and not a reference, since the list can reallocate
// when messages are added.
QWidget* PrescriptionAssistantPanel::answerBlock(int index, QWidget* parent)
{
    const AssistantMessage& message = m_conversation.at(index);
    auto* block = new QFrame(parent);
    block->setObjectName(QStringLiteral("assistantAnswer"));
    block->setStyleSheet(
        QStringLiteral("#assistantAnswer { background: %1; border-radius: 8px; }").arg(tinted(appColors().ink, 0.04)));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    if (!message.text.isEmpty())
        column->addWidget(makeWrappedLabel(message.text, block));
    if (!message.document.isEmpty()) {
        QLabel* document = makeWrappedLabel(message.document, block, "caption");
        document->setObjectName(QStringLiteral("assistantDocument"));
        document->setContentsMargins(8, 8, 8, 8);
        document->setStyleSheet(QStringLiteral("#assistantDocument { background: %1; border: 1px solid %2; "
                                               "border-radius: 6px; }")
                                    .arg(appColors().surface.name(), appColors().border.name()));
        column->addWidget(document);
        const bool exam = kind() == AssistantKind::exam;
        QPushButton* insertButton = makeTonalButton(message.inserted
                ? (exam ? QStringLiteral("No pedido") : QStringLiteral("No laudo"))
                : (exam ? QStringLiteral("Inserir no pedido") : QStringLiteral("Inserir no laudo")),
            block);
        insertButton->setObjectName(QStringLiteral("assistantInsert"));
        insertButton->setIcon(themedIcon(QStringLiteral("note_add"), appColors().inkSoft));
        // Disabled once the text is in the document, when the label has also turned into "No
        // laudo" or "No pedido".
        insertButton->setEnabled(!message.inserted && m_enabled);
        connect(insertButton, &QPushButton::clicked, this, [this, index] { insert(index); });
        column->addWidget(insertButton, 0, Qt::AlignLeft);
    }
    for (int i = 0; i < message.suggestions.size(); ++i) {
        const QJsonObject& suggestion = message.suggestions.at(i);
        const bool carried = message.taken.contains(i);
        auto* box = new QCheckBox(assistantSuggestionTitle(suggestion), block);
        box->setObjectName(QStringLiteral("assistantSuggestion"));
        // Must come before the connection below. Otherwise restoring a selected suggestion would
        // emit toggled, setTicked() would redraw, and the new box would emit again without end.
        box->setChecked(carried || message.selected.contains(i));
        box->setEnabled(!carried && m_enabled);
        connect(box, &QCheckBox::toggled, this, [this, index, i](bool on) {
            // Queued because setTicked() redraws and so deletes this very box, which is still
            // emitting its signal. With the panel as context, the call is dropped if the panel is
            // destroyed first.
            QMetaObject::invokeMethod(
                this, [this, index, i, on] { setTicked(index, i, on); }, Qt::QueuedConnection);
        });
        column->addWidget(box);
        const QString details = assistantSuggestionDetails(suggestion, carried);
        if (!details.isEmpty()) {
            QLabel* label = makeWrappedLabel(details, block, "caption");
            label->setContentsMargins(24, 0, 0, 0);
            column->addWidget(label);
        }
    }
    if (!message.suggestions.isEmpty()) {
        // The same toTake() that take() uses on the click, so the count on the button matches what
        // will be carried; zero leaves it disabled.
        const int count = int(message.toTake().size());
        QPushButton* carry = makeTonalButton(assistantCarryLabel(count), block);
        carry->setObjectName(QStringLiteral("assistantCarry"));
        carry->setIcon(themedIcon(QStringLiteral("playlist_add"), appColors().inkSoft));
        carry->setEnabled(count > 0 && m_enabled);
        connect(carry, &QPushButton::clicked, this, [this, index] { take(index); });
        column->addWidget(carry, 0, Qt::AlignLeft);
    }
    return block;
}

// Queued so that the maximum is read after control returns to the event loop; right after a redraw
// the scroll range may not yet include the new entries.
void PrescriptionAssistantPanel::toBottom()
{
    QMetaObject::invokeMethod(
        this, [this] { m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum()); },
        Qt::QueuedConnection);
}

bool PrescriptionAssistantPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Enter asks; Shift+Enter starts a new line.
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the main Return key and the keypad's Enter count.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            ask();
            // The key is consumed even when ask() turns the question down, as with an empty field,
            // so no line break is left behind.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_prescription_assistant_panel.cpp"
