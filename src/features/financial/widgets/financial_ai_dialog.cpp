/*
 * Runs a chat in which the user asks about the finances or requests a forecast. m_conversation
 * holds the messages and decides whether a new question is accepted, and render() rebuilds the
 * message area from it. Questions and forecasts take the same path: the conversation records the
 * request, render() shows the waiting state, the reply or a failure text goes back into the
 * conversation, and render() draws it. The insights are loaded once at construction, with
 * m_insightsLoading marking the wait.
 */
#include "features/financial/widgets/financial_ai_dialog.h"

#include "core/api/financial_report/financial_report_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/glide_to_end.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/financial/financial_notices.h"
#include "features/financial/models/financial_notice_rules.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

// The size is fixed here from the parent window, with 1280 by 800 assumed when there is none; it
// does not follow later changes of that window.
FinancialAiDialog::FinancialAiDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("financialAiDialog"));
    const QWidget* window = dialogParentFor(context);
    const int windowWidth = window ? window->width() : 1280;
    const int windowHeight = window ? window->height() : 800;
    // Kept for bubble(), which limits a message by the window's width as well as the dialog's.
    m_windowWidth = windowWidth;
    setFixedWidth(std::min(560, int(DialogMetrics::dialogWidth(windowWidth, 560))));
    setFixedHeight(int(DialogMetrics::dialogHeight(windowHeight, windowWidth, 0.8)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("aiConversation"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_messages = new QWidget(m_scroll);
    m_messagesLayout = new QVBoxLayout(m_messages);
    m_messagesLayout->setContentsMargins(0, 0, 0, 0);
    m_messagesLayout->setSpacing(8);
    m_scroll->setWidget(m_messages);
    column->addWidget(m_scroll, 1);
    m_sending = new BusySpinner(18, appColors().sage600, this);
    m_sending->setObjectName(QStringLiteral("aiSending"));
    column->addWidget(m_sending, 0, Qt::AlignLeft);
    m_forecast = new AppActionChip(QStringLiteral("Previsão de receita (30d)"), AppIconKind::arrowUp, {}, this);
    m_forecast->setObjectName(QStringLiteral("aiForecast"));
    m_forecast->setIconName(QStringLiteral("trending_up"));
    column->addWidget(m_forecast, 0, Qt::AlignLeft);
    auto* inputRow = new QHBoxLayout;
    m_input = new QPlainTextEdit(this);
    m_input->setObjectName(QStringLiteral("aiInput"));
    m_input->setPlaceholderText(QStringLiteral("Pergunte sobre suas finanças..."));
    // Tab would otherwise be typed into the question, and the keyboard could not leave the field.
    m_input->setTabChangesFocus(true);
    m_input->installEventFilter(this);
    connect(m_input, &QPlainTextEdit::textChanged, this, &FinancialAiDialog::fitInput);
    // No textChanged has come for the empty field yet, so its first height is set by hand.
    fitInput();
    m_send = makeFilledButton(QStringLiteral("Enviar"), this);
    m_send->setObjectName(QStringLiteral("aiSend"));
    inputRow->addWidget(m_input, 1);
    inputRow->addWidget(m_send);
    column->addLayout(inputRow);

    connect(m_forecast, &QAbstractButton::clicked, this, &FinancialAiDialog::askForecast);
    connect(m_send, &QPushButton::clicked, this, [this] { send(m_input->toPlainText()); });
    // render() uses the scroll area, the spinner, the forecast chip and the send button, so it
    // must come after all of them are made. m_insightsLoading starts as true, which makes this
    // first drawing the waiting row.
    render();
    loadInsights();
}

bool FinancialAiDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and the keypad's Enter count alike. Returning true below keeps the key from the
        // editor, which would add a line break to the field. This path does not look at the send
        // button's state, so only ask() in send() can turn the question down.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            send(m_input->toPlainText());
            return true;
        }
    }
    return AppDialog::eventFilter(watched, event);
}

void FinancialAiDialog::fitInput()
{
    // A plain text document gives its height in lines, not pixels. The block count is a lower
    // bound for it, since a wrapped paragraph takes at least one line.
    const int wrapped = int(m_input->document()->size().height());
    const int needed = std::max(wrapped, m_input->document()->blockCount());
    const int lines = std::clamp(needed, 1, 3);
    // The style's padding (7 px above and below) and border, and the document's own margin.
    const int chrome = 2 * int(m_input->document()->documentMargin()) + 16;
    // For example, five lines are clamped to three; with a line spacing of 16 and a document
    // margin of 4 the height is 3 * 16 + 24 = 72.
    m_input->setFixedHeight(lines * m_input->fontMetrics().lineSpacing() + chrome);
    // Past three lines the field scrolls; until then everything typed shows.
    m_input->setVerticalScrollBarPolicy(needed > 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QWidget* FinancialAiDialog::buildHeader()
{
    auto* header = new AppDialogTitle(QStringLiteral("IA financeira"), this);
    header->setNamedIcon(QStringLiteral("auto_awesome"), currentAccent().primary);
    header->setCloseAction([this] { reject(); });
    return header;
}

// Does not hold up the chat: once a question has put a message into the conversation, render()
// draws that instead of the waiting row.
void FinancialAiDialog::loadInsights()
{
    whileAlive(
        this, readProvider(financialReportApiProvider).getFinancialInsights(),
        [this](QString insights) {
            m_conversation.insightsArrived(insights);
            // Cleared before render() in both outcomes, or an empty conversation would go on
            // showing the waiting row.
            m_insightsLoading = false;
            render();
        },
        [this](std::exception_ptr) {
            // The insights are a courtesy: without them the conversation simply starts empty.
            m_insightsLoading = false;
            render();
        });
}

// Shared by the button, the Enter key and the suggestion chips. When ask() returns nothing the
// method stops before clearing the field, so the typed text stays.
void FinancialAiDialog::send(const QString& text)
{
    const std::optional<QJsonArray> history = m_conversation.ask(text);
    if (!history)
        return;
    m_input->clear();
    render();
    const QString question = text.trimmed();
    // Made from the question alone, without the history, so the same question asked again after a
    // lost answer still matches although the conversation has grown.
    const QByteArray content = unansweredSendContent({ question });
    whileAlive(
        this,
        m_sends.send<QString>(
            content, [&] { return readProvider(financialReportApiProvider).askFinancialAi(question, *history); }),
        [this](QString reply) {
            m_conversation.answered(reply);
            render();
        },
        [this](std::exception_ptr error) {
            // The failure text takes the place of the reply, through the same answered() call, so
            // it is drawn as a message and needs no separate notice.
            m_conversation.answered(
                financialAiFailureText(error, QStringLiteral("Não consegui responder agora. Tente novamente."),
                    QStringLiteral("Erro ao consultar a IA.")));
            render();
        });
}

// Works like send() but without m_sends: the request carries no question that a repeated attempt
// would have to match.
void FinancialAiDialog::askForecast()
{
    // On false no request goes out, and there is nothing new to draw.
    if (!m_conversation.askForecast())
        return;
    render();
    whileAlive(
        this, readProvider(financialReportApiProvider).getFinancialForecast(),
        [this](QString forecast) {
            m_conversation.forecastArrived(forecast);
            render();
        },
        [this](std::exception_ptr error) {
            m_conversation.answered(financialAiFailureText(error,
                QStringLiteral("Não consegui gerar a previsão agora."), QStringLiteral("Erro ao gerar a previsão.")));
            render();
        });
}

// Draws the messages afresh each time, so callers change m_conversation first and then call this.
// It is also the one place that enables or disables the chips and the send button; a new request
// path has to end here, or they would keep their old state.
void FinancialAiDialog::render()
{
    // Items taken from the layout do not own their widgets, so each is deleted separately.
    while (QLayoutItem* item = m_messagesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointers belonged to the rows just deleted; suggestionsBlock() fills the list again if
    // it is drawn.
    m_suggestionChips.clear();
    const bool sending = m_conversation.isSending();
    // The waiting row needs an empty conversation. With only the insights there, their bubble is
    // followed by the suggestions; from the user's first message on, the suggestions are left out.
    if (m_insightsLoading && m_conversation.messages().isEmpty()) {
        auto* waiting = new QWidget(m_messages);
        auto* row = new QHBoxLayout(waiting);
        row->addWidget(new BusySpinner(18, appColors().sage600, waiting));
        auto* text = new QLabel(QStringLiteral("Gerando insights do mês..."), waiting);
        text->setProperty("textRole", QStringLiteral("muted"));
        row->addWidget(text, 1);
        m_messagesLayout->addWidget(waiting);
    } else {
        for (const FinancialAiMessage& message : m_conversation.messages())
            m_messagesLayout->addWidget(bubble(message, m_messages));
        if (!m_conversation.hasUserMessage())
            m_messagesLayout->addWidget(suggestionsBlock(m_messages));
    }
    // Takes up the spare height, so a few messages stay together at the top instead of being
    // spread out.
    m_messagesLayout->addStretch(1);
    m_sending->setVisible(sending);
    m_forecast->setEnabled(!sending);
    m_send->setEnabled(!sending);
    for (AppActionChip* chip : std::as_const(m_suggestionChips))
        chip->setEnabled(!sending);
    scrollToEnd();
}

QWidget* FinancialAiDialog::bubble(const FinancialAiMessage& message, QWidget* parent) const
{
    // Any role other than "user" is drawn as the assistant's, on the left.
    const bool mine = message.role == u"user";
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(message.content, line);
    text->setObjectName(mine ? QStringLiteral("aiUserBubble") : QStringLiteral("aiAssistantBubble"));
    // Questions and replies appear as written; markup in them is not interpreted.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A wrapping label asks for little width; the bubble takes what its text needs, up to 70 % of the window
    // and never past the conversation's side margins and scroll bar.
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right() - 16;
    // In a 560 px dialog over a 1280 px window, room is 560 - 20 - 20 - 16 = 504 and 70 % of the
    // window is 896, so 504 is the limit.
    const int widest = std::min(int(m_windowWidth * 0.7), room);
    int needed = 0;
    for (const QString& line : message.content.split(u'\n'))
        needed = std::max(needed, text->fontMetrics().horizontalAdvance(line));
    // The 40 px cover the 26 px of side padding and border with some to spare. With a limit of
    // 504, a longest line of 200 px gives a minimum of 240, and one of 700 px is held to 504 and
    // wraps.
    text->setMinimumWidth(std::min(needed + 40, widest));
    text->setMaximumWidth(widest);
    const QColor fill = mine ? currentAccent().primaryContainer : appColors().surface;
    text->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 12px; "
                                       "padding: 8px 12px; }")
                            .arg(fill.name(), appColors().borderSoft.name()));
    // The stretch goes before the user's text and after the assistant's, which pushes them to
    // opposite sides.
    if (mine)
        row->addStretch(1);
    row->addWidget(text);
    if (!mine)
        row->addStretch(1);
    return line;
}

QWidget* FinancialAiDialog::suggestionsBlock(QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 0);
    auto* intro = new QLabel(
        QStringLiteral("Pergunte em linguagem natural — a IA consulta os seus lançamentos. Experimente:"), block);
    intro->setProperty("textRole", QStringLiteral("muted"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* chips = new QWidget(block);
    auto* flow = new FlowLayout(chips, 8, 8);
    for (const QString& question : FinancialAiConversation::suggestions()) {
        auto* chip = new AppActionChip(question, AppIconKind::search, {}, chips);
        chip->setIconShown(false);
        chip->setObjectName(QStringLiteral("aiSuggestion"));
        // Captured by value, since the click comes after the loop's reference has ended. The
        // question then takes the same way as a typed one.
        connect(chip, &QAbstractButton::clicked, this, [this, question] { send(question); });
        flow->addWidget(chip);
        m_suggestionChips.append(chip);
    }
    column->addWidget(chips);
    return block;
}

// Called at the end of each render(), so the newest message comes into view.
void FinancialAiDialog::scrollToEnd() { glideToEnd(m_scroll); }

QCoro::Task<> showFinancialAiDialog(QWidget* context)
{
    co_await runAppDialog(new FinancialAiDialog(context), financialAiDialogKey);
}

} // namespace oravela

#include "moc_financial_ai_dialog.cpp"
