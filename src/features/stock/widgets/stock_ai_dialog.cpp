/*
 * Builds a two-page dialog, stock insights on one page and a chat with its saved conversations on
 * the other, and fills it from the stock assistant API. The load, send, open and delete methods
 * change the members and m_chat, then the render methods rebuild the affected part from that
 * state. Answers can arrive late or out of order, so insights, the conversation list and opened
 * conversations each have a counter whose value a request must still match. The constructor has to
 * create the widgets before the first render, because the renders use them unchecked. Rebuilding
 * deletes widgets, so the chat and history renders first release the keyboard focus and afterwards
 * place it again.
 */
#include "features/stock/widgets/stock_ai_dialog.h"

#include "core/api/stock_assistant/stock_assistant_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/markdown_to_html.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/glide_to_end.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_content_preview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int wideWindow = 900;
constexpr int tableWidth = 600;

// Anything other than "critical" and "ok", an unknown or empty severity included, counts as a
// warning and gets gold. severityIcon() falls back the same way, so colour and icon agree; a new
// severity needs a branch in both.
QColor severityColor(const QString& severity)
{
    if (severity == u"critical")
        return appColors().danger;
    if (severity == u"ok")
        return appColors().success;
    return appColors().gold600;
}

QString severityIcon(const QString& severity)
{
    if (severity == u"critical")
        return QStringLiteral("error_outline");
    if (severity == u"ok")
        return QStringLiteral("check_circle");
    return QStringLiteral("warning_amber");
}

// Style sheets need the alpha written out, since QColor::name() leaves it out by default. An alpha
// of 0.25 on pure red gives "rgba(255,0,0,0.25)".
QString rgba(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

QFrame* divider(QWidget* parent, QFrame::Shape shape = QFrame::HLine)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().borderSoft.name()));
    return line;
}

// Takes items from the front until takeAt() returns null. Deleting a layout item does not delete
// its widget, so both are deleted; for a stretch widget() is null and deleting null does nothing.
// Widgets inside a nested layout would not be reached, so callers add only widgets and stretches
// directly. Deletion is immediate, which is why keyboard focus has to be released beforehand.
void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// The style is bound to one object name. A bare "QFrame" rule would also reach the child labels,
// which are frames too, and draw a border around each of them.
QString boxStyle(const QString& name)
{
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
        .arg(name, appColors().surface.name(), appColors().borderSoft.name());
}

} // namespace

StockAiDialog::StockAiDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("stockAiDialog"));
    const QWidget* window = dialogParentFor(context);
    // With no parent window the sizes are worked out as if it were 1280 by 800.
    m_windowWidth = window ? window->width() : 1280;
    const int windowHeight = window ? window->height() : 800;
    // Decided once from the parent window's width, not the dialog's: 899 leaves the history and
    // its toggle hidden, 900 offers them. Resizing the window later does not change it.
    m_wide = m_windowWidth >= wideWindow;
    setFixedWidth(int(DialogMetrics::dialogWidth(m_windowWidth, 1080)));
    setFixedHeight(int(DialogMetrics::dialogHeight(windowHeight, m_windowWidth, 0.9)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    column->addWidget(buildTabRow());
    column->addWidget(divider(this));
    m_pages = new QStackedWidget(this);
    auto* insightsScroll = new QScrollArea(m_pages);
    insightsScroll->setObjectName(QStringLiteral("stockAiInsights"));
    insightsScroll->setFrameShape(QFrame::NoFrame);
    insightsScroll->setWidgetResizable(true);
    m_insightsBody = new QWidget(insightsScroll);
    m_insightsLayout = new QVBoxLayout(m_insightsBody);
    m_insightsLayout->setContentsMargins(0, 0, 0, 0);
    m_insightsLayout->setSpacing(16);
    insightsScroll->setWidget(m_insightsBody);
    // Page order is part of the contract: insights is index 0 and chat is index 1, and
    // renderTabRow() passes m_tab straight to setCurrentIndex().
    m_pages->addWidget(insightsScroll);
    m_pages->addWidget(buildChatPage());
    column->addWidget(m_pages, 1);

    // The renders need every widget built above, m_pages included, so they cannot move up into the
    // build methods. They give each part its initial look before any answer arrives; the two loads
    // then replace the content as their results come in.
    renderTabRow();
    renderInsights();
    renderChat();
    renderHistory();
    loadInsights();
    loadConversations();
}

QWidget* StockAiDialog::buildHeader()
{
    auto* header = new AppDialogTitle(QStringLiteral("Revezazu DE"), this);
    header->setNamedIcon(QStringLiteral("insights"), appColors().gold600);
    header->setCloseAction([this] { reject(); });
    return header;
}

QWidget* StockAiDialog::buildTabRow()
{
    auto* tabs = new QWidget(this);
    auto* row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_insightsChip = new AppTabChip(QStringLiteral("Insights"), true, std::nullopt, tabs);
    m_chatChip = new AppTabChip(QStringLiteral("Conversar"), false, std::nullopt, tabs);
    connect(m_insightsChip, &AppTabChip::clicked, this, [this] { selectTab(0); });
    connect(m_chatChip, &AppTabChip::clicked, this, [this] { selectTab(1); });
    row->addWidget(m_insightsChip);
    row->addWidget(m_chatChip);
    row->addStretch(1);
    m_recalculate = new AppIconButton(AppIconKind::refresh, QStringLiteral("Recalcular"), tabs);
    connect(m_recalculate, &AppIconButton::clicked, this, &StockAiDialog::loadInsights);
    m_newConversation = new AppIconButton(AppIconKind::add, QStringLiteral("Nova conversa"), tabs);
    connect(m_newConversation, &AppIconButton::clicked, this, &StockAiDialog::newConversation);
    m_historyToggle = new AppIconButton(AppIconKind::chat, QStringLiteral("Esconder histórico"), tabs);
    // Flipping the flag changes nothing on screen by itself: renderTabRow() updates the button's
    // tooltip and icon, and renderHistory() shows or hides the column.
    connect(m_historyToggle, &AppIconButton::clicked, this, [this] {
        m_historyShown = !m_historyShown;
        renderTabRow();
        renderHistory();
    });
    row->addWidget(m_recalculate);
    row->addWidget(m_newConversation);
    row->addWidget(m_historyToggle);
    return tabs;
}

// Lays out the history column and its divider on the left, and messages, spinner and composer on
// the right. The parts stay empty here: renderHistory() and renderChat() fill them and decide what
// is visible.
QWidget* StockAiDialog::buildChatPage()
{
    auto* page = new QWidget(m_pages);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* historyScroll = new QScrollArea(page);
    historyScroll->setObjectName(QStringLiteral("stockAiHistory"));
    historyScroll->setFrameShape(QFrame::NoFrame);
    historyScroll->setWidgetResizable(true);
    historyScroll->setFixedWidth(240);
    auto* historyBody = new QWidget(historyScroll);
    m_historyLayout = new QVBoxLayout(historyBody);
    m_historyLayout->setContentsMargins(0, 0, 8, 0);
    m_historyLayout->setSpacing(2);
    historyScroll->setWidget(historyBody);
    // The scroll area is kept, not its inner body, so hiding it hides the whole column and the
    // focus check in renderHistory() covers every row within it.
    m_history = historyScroll;
    m_historyDivider = divider(page, QFrame::VLine);
    row->addWidget(m_history);
    row->addWidget(m_historyDivider);

    auto* chat = new QWidget(page);
    auto* column = new QVBoxLayout(chat);
    column->setContentsMargins(12, 0, 0, 0);
    column->setSpacing(8);
    m_scroll = new QScrollArea(chat);
    m_scroll->setObjectName(QStringLiteral("stockAiMessages"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_messages = new QWidget(m_scroll);
    m_messagesLayout = new QVBoxLayout(m_messages);
    m_messagesLayout->setContentsMargins(0, 0, 0, 0);
    m_messagesLayout->setSpacing(8);
    m_scroll->setWidget(m_messages);
    column->addWidget(m_scroll, 1);
    m_sending = new BusySpinner(18, appColors().sage600, chat);
    column->addWidget(m_sending, 0, Qt::AlignLeft);
    column->addWidget(divider(chat));
    ConversationComposerOptions options;
    options.placeholder = QStringLiteral("Pergunte sobre o seu estoque…");
    options.attachments = false;
    options.voiceNotes = false;
    options.accent = currentAccent().primary;
    options.maxLines = 3;
    m_composer = new ConversationComposer(options, chat);
    m_composer->editor()->setObjectName(QStringLiteral("stockAiQuestion"));
    column->addWidget(m_composer);
    row->addWidget(chat, 1);
    // Typed questions and the suggestion buttons of chatEmpty() both end in send(), so the checks
    // there apply to either.
    connect(m_composer, &ConversationComposer::sendRequested, this, [this] { send(m_composer->text()); });
    return page;
}

QPlainTextEdit* StockAiDialog::questionField() const { return m_composer->editor(); }

void StockAiDialog::selectTab(int tab)
{
    // Leaving the chat drops a conversation that is still being fetched; otherwise its late answer
    // would set m_tab to 1 and pull the user back. Choosing the chat tab leaves the counter alone,
    // so a pending conversation can still open.
    if (tab != 1)
        ++m_openTicket;
    m_tab = tab;
    renderTabRow();
}

// Derives the whole tab row and the visible page from m_tab, m_wide, m_historyShown and
// m_insightsLoading. Call it after changing one of them, as nothing here listens for changes.
void StockAiDialog::renderTabRow()
{
    m_insightsChip->setSelected(m_tab == 0);
    m_chatChip->setSelected(m_tab == 1);
    m_pages->setCurrentIndex(m_tab);
    m_recalculate->setVisible(m_tab == 0);
    m_recalculate->setEnabled(!m_insightsLoading);
    m_newConversation->setVisible(m_tab == 1);
    m_historyToggle->setVisible(m_tab == 1 && m_wide);
    m_historyToggle->setToolTip(
        m_historyShown ? QStringLiteral("Esconder histórico") : QStringLiteral("Mostrar histórico"));
    m_historyToggle->setIconName(
        m_historyShown ? QStringLiteral("view_column") : QStringLiteral("view_column_outline"));
}

// The spinner is used only when there are no insights to show. On a recalculation the old cards
// stay up and the button stays enabled, so requests can overlap: a second press moves the ticket
// from 1 to 2, and the answer holding 1 is then ignored, whether it succeeded or failed.
void StockAiDialog::loadInsights()
{
    if (m_insights.isEmpty())
        m_insightsLoading = true;
    m_insightsError.clear();
    renderInsights();
    renderTabRow();
    // Only the newest request speaks: an older answer arriving late is dropped.
    const int ticket = ++m_insightsTicket;
    whileAlive(
        this, readProvider(stockAssistantApiProvider).getStockInsights(),
        [this, ticket](JsonList insights) {
            if (ticket != m_insightsTicket)
                return;
            m_insights = insights;
            m_insightsLoading = false;
            renderInsights();
            renderTabRow();
        },
        [this, ticket](std::exception_ptr) {
            if (ticket != m_insightsTicket)
                return;
            // m_insights keeps its earlier content, but the error text takes its place on screen.
            // The next loadInsights() clears the error, so those cards return while the new
            // request runs.
            m_insightsError = QStringLiteral("Não foi possível calcular os insights agora.");
            m_insightsLoading = false;
            renderInsights();
            renderTabRow();
        });
}

// The ticket matters because this runs at start, after each answered question and after a deletion
// with an unknown outcome, so two requests can be under way. On failure the list already held
// stays as it is.
void StockAiDialog::loadConversations()
{
    const int ticket = ++m_historyTicket;
    whileAlive(
        this, readProvider(stockAssistantApiProvider).getStockAiConversations(),
        [this, ticket](JsonList conversations) {
            if (ticket != m_historyTicket)
                return;
            m_conversations = conversations;
            renderHistory();
        },
        [](std::exception_ptr) {
            // The history is a convenience: without it the chat still works.
        });
}

// The order of the branches sets the priority: loading hides an error, an error hides existing
// cards, and the "nothing to correct" text appears only when a finished load really returned an
// empty list. The closing stretch keeps the content at the top of a tall page.
void StockAiDialog::renderInsights()
{
    clearLayout(m_insightsLayout);
    if (m_insightsLoading) {
        m_insightsLayout->addWidget(new BusySpinner(24, appColors().sage600, m_insightsBody), 0, Qt::AlignCenter);
    } else if (!m_insightsError.isEmpty()) {
        QLabel* error = makeWrappedLabel(m_insightsError, m_insightsBody);
        error->setAlignment(Qt::AlignCenter);
        m_insightsLayout->addWidget(error);
    } else if (m_insights.isEmpty()) {
        auto* icon = new QLabel(m_insightsBody);
        icon->setPixmap(iconPixmap(u"check_circle", appColors().success, 40));
        m_insightsLayout->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* title = makeWrappedLabel(QStringLiteral("Nada a corrigir por aqui"), m_insightsBody);
        title->setAlignment(Qt::AlignCenter);
        m_insightsLayout->addWidget(title);
        QLabel* about = makeWrappedLabel(QStringLiteral("Sem falta prevista, sem vencimento à vista e sem mínimo ou "
                                                        "máximo desalinhado com o consumo."),
            m_insightsBody, "muted");
        about->setAlignment(Qt::AlignCenter);
        m_insightsLayout->addWidget(about);
    } else {
        for (const QJsonObject& insight : std::as_const(m_insights))
            m_insightsLayout->addWidget(insightCard(insight, m_insightsBody));
    }
    m_insightsLayout->addStretch(1);
}

QWidget* StockAiDialog::insightCard(const QJsonObject& insight, QWidget* parent) const
{
    const QString severity = stockInsightSeverity(insight);
    const QColor color = severityColor(severity);
    auto* card = new QFrame(parent);
    // The name carries the severity and doubles as the style selector below, so the tint and
    // border apply to the card and not to its labels. Cards of equal severity share a name and
    // also the same style, so they do not conflict.
    card->setObjectName(QStringLiteral("stockInsight-") + severity);
    card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                            .arg(card->objectName(), rgba(color, 0.06), rgba(color, 0.25)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(iconPixmap(severityIcon(severity), color, 20));
    top->addWidget(icon);
    QLabel* title = makeWrappedLabel(insight.value(u"title").toString(), card);
    title->setProperty("textRole", QStringLiteral("semibold"));
    top->addWidget(title, 1);
    column->addLayout(top);
    column->addWidget(makeWrappedLabel(insight.value(u"message").toString(), card, "caption"));
    if (const std::optional<StockInsightTable> table = stockInsightTable(insight)) {
        // The card's text runs inside the dialog's margins and the card's own.
        const bool roomy = width() - 40 - 28 >= tableWidth;
        // The 40 is the dialog's two 20 pixel margins and the 28 the card's two of 14. A dialog
        // 668 wide leaves exactly 600 and gets the table; at 667 the remaining 599 gives the
        // compact list. The choice holds for the card's lifetime, as the dialog's width is fixed
        // in the constructor.
        column->addWidget(roomy ? insightTable(*table, card) : insightCompactList(*table, card));
    }
    return card;
}

// Makes a read-only table that shows its full height and leaves vertical scrolling to the page
// around it. Each cell is looked up by its column's key, so labels and keys must be in the same
// order.
QWidget* StockAiDialog::insightTable(const StockInsightTable& table, QWidget* parent) const
{
    auto* view = new QTableWidget(int(table.rows.size()), int(table.keys.size()), parent);
    view->setObjectName(QStringLiteral("stockInsightTable"));
    view->setHorizontalHeaderLabels(table.labels);
    // Set before the columns are measured, because bold header text is wider and would otherwise
    // be cut off.
    QFont bold = view->horizontalHeader()->font();
    bold.setBold(true);
    view->horizontalHeader()->setFont(bold);
    view->horizontalHeader()->setFixedHeight(38);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(36);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < table.rows.size(); ++row) {
        for (int column = 0; column < table.keys.size(); ++column)
            view->setItem(
                row, column, new QTableWidgetItem(stockInsightCellText(table.rows[row].value(table.keys[column]))));
    }
    view->resizeColumnsToContents();
    // The extra 24 pixels must be added after resizeColumnsToContents(), which would overwrite
    // them.
    for (int column = 0; column < table.keys.size(); ++column)
        view->setColumnWidth(column, view->columnWidth(column) + 24);
    // The vertical scroll bar is off, so the height has to hold every row or the last ones could
    // not be reached. Three rows take 38 + 108 = 146, plus both frame edges and 16 spare pixels,
    // which leave room when a horizontal scroll bar appears. The 38 and 36 must match the header
    // and row heights set above.
    view->setFixedHeight(38 + 36 * int(table.rows.size()) + 2 * view->frameWidth() + 16);
    view->setStyleSheet(QStringLiteral("QTableWidget { background: %1; border: 1px solid %2; border-radius: 8px; }")
                            .arg(appColors().surface.name(), appColors().borderSoft.name()));
    return view;
}

// The narrow form of insightTable(): each row becomes a bold line from the first column with the
// remaining columns as muted text beneath. It needs at least one key when there are rows, since
// first() has no fallback; with exactly one key the second line is left out.
QWidget* StockAiDialog::insightCompactList(const StockInsightTable& table, QWidget* parent) const
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("stockInsightList"));
    box->setStyleSheet(boxStyle(box->objectName()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    for (qsizetype index = 0; index < table.rows.size(); ++index) {
        const QJsonObject& row = table.rows[index];
        // Dividers go before every row but the first, so three rows get two lines and none at the
        // edges.
        if (index > 0)
            column->addWidget(divider(box));
        QLabel* first = makeWrappedLabel(stockInsightCellText(row.value(table.keys.first())), box);
        first->setProperty("textRole", QStringLiteral("semibold"));
        column->addWidget(first);
        if (table.keys.size() >= 2)
            column->addWidget(makeWrappedLabel(stockInsightCompactDetails(table, row), box, "muted"));
    }
    return box;
}

// Sends one question and shows it at once, before the answer. If m_chat refuses the text, nothing
// else happens: the composer keeps its content and a conversation being opened is not cancelled.
void StockAiDialog::send(const QString& text)
{
    const std::optional<StockAiQuestion> asked = m_chat.ask(text);
    if (!asked)
        return;
    // The question belongs to the conversation now on screen, so an earlier openConversation()
    // must no longer replace it.
    ++m_openTicket;
    m_composer->clear();
    renderChat();
    // Both callbacks capture this copy by value, since they run after send() has returned. It goes
    // back to m_chat with the outcome, so the answer or failure is tied to the question asked and
    // not to whatever is on screen by then.
    const StockAiQuestion question = *asked;
    // The content is built from conversation id and text, so the same words in two conversations
    // differ. A question that has no conversation yet uses an empty id.
    const QByteArray content = unansweredSendContent({ question.conversationId.value_or(QString()), question.text });
    whileAlive(
        this,
        m_sends.send<QJsonObject>(content,
            [&] { return readProvider(stockAssistantApiProvider).askStockAi(question.text, question.conversationId); }),
        [this, question](QJsonObject answer) {
            m_chat.answered(question, answer);
            renderChat();
            // Redrawn at once from the list already held, so the highlighted row follows m_chat;
            // loadConversations() then fetches the list again and redraws once more when it
            // arrives.
            renderHistory();
            loadConversations();
        },
        [this, question](std::exception_ptr error) {
            m_chat.failed(question, stockAiFailureText(error));
            renderChat();
        });
}

// Choosing A and then B gives them tickets 5 and 6, say; A's answer compares 5 with 6 and is
// dropped, even if it comes last. send(), newConversation() and leaving the chat tab raise the
// same counter.
void StockAiDialog::openConversation(const QString& id)
{
    // Nothing shows until the answer, so the user may have moved on: a question asked, another
    // conversation chosen, the chat left. Only the newest choice speaks.
    const int ticket = ++m_openTicket;
    whileAlive(
        this, readProvider(stockAssistantApiProvider).getStockAiConversation(id),
        [this, id, ticket](JsonList stored) {
            if (ticket != m_openTicket)
                return;
            m_chat.opened(id, stored);
            m_tab = 1;
            renderTabRow();
            renderChat();
            renderHistory();
        },
        [this, ticket](std::exception_ptr) {
            // A superseded request also fails silently, because an error about a conversation the
            // user has left would only confuse.
            if (ticket == m_openTicket)
                AppNotice::error(this, QStringLiteral("Erro ao abrir a conversa."));
        });
}

// The id stays in m_deleting while the request runs, so a second click on the same row sends
// nothing. Both outcomes must take it out again, or that conversation could not be deleted until
// the dialog is reopened. The row itself disappears only once the deletion has succeeded.
void StockAiDialog::deleteConversation(const QString& id)
{
    if (m_deleting.contains(id))
        return;
    m_deleting.insert(id);
    whileAlive(
        this, readProvider(stockAssistantApiProvider).deleteStockAiConversation(id),
        [this, id] {
            m_deleting.remove(id);
            m_conversations.removeIf([&id](const QJsonObject& c) { return jsonIdAsString(c.value(u"id")) == id; });
            // The messages are rebuilt only if m_chat reports that the removal affected it;
            // deleting another conversation leaves the chat and its scroll position alone.
            if (m_chat.removed(id))
                renderChat();
            renderHistory();
        },
        [this, id](std::exception_ptr error) {
            m_deleting.remove(id);
            AppNotice::error(this, refusedOrUnconfirmed(error, QStringLiteral("Erro ao excluir a conversa.")));
            // The conversation may be gone though the answer was lost: the history shows what is stored.
            if (isOutcomeUnknown(error))
                loadConversations();
        });
}

void StockAiDialog::newConversation()
{
    // Without this, a conversation still loading would replace the fresh chat when its answer
    // came.
    ++m_openTicket;
    m_chat.startNew();
    m_tab = 1;
    renderTabRow();
    renderChat();
    renderHistory();
}

// Rebuilds all messages from m_chat, and the spinner and composer follow its sending state. The
// order matters: focus is released before the widgets are deleted, the Tab order is repaired once
// the new ones exist, and scrolling comes last so that it covers the new content.
void StockAiDialog::renderChat()
{
    // A suggestion pressed from the keyboard goes with the rest: the keyboard moves on to the question field.
    const bool keyboardInMessages = letGoOfKeyboardIn(m_messages);
    clearLayout(m_messagesLayout);
    if (m_chat.messages().isEmpty())
        m_messagesLayout->addWidget(chatEmpty(m_messages));
    for (const StockAiMessage& message : m_chat.messages())
        m_messagesLayout->addWidget(bubble(message, m_messages));
    m_messagesLayout->addStretch(1);
    // The suggestions stand above the question field: so they do in the Tab order.
    keepTabStopsInPlace(m_scroll);
    m_sending->setVisible(m_chat.isSending());
    m_composer->setSending(m_chat.isSending());
    if (keyboardInMessages)
        m_composer->editor()->setFocus(Qt::TabFocusReason);
    scrollToEnd();
}

// Lays out one message: the user's own on the right, as wide as its text needs, and an answer on
// the left using most of the width. Widths are taken from the dialog, whose size is fixed, because
// the new bubble has no useful size yet.
QWidget* StockAiDialog::bubble(const StockAiMessage& message, QWidget* parent) const
{
    const bool mine = message.isMine();
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* bubble = new QFrame(line);
    bubble->setObjectName(mine ? QStringLiteral("stockAiUserBubble") : QStringLiteral("stockAiAnswerBubble"));
    const QColor fill = mine ? appColors().sage100 : appColors().surface;
    bubble->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                              .arg(bubble->objectName(), fill.name(), appColors().borderSoft.name()));
    auto* inside = new QVBoxLayout(bubble);
    inside->setContentsMargins(12, 8, 12, 8);
    const int widest = int(width() * (mine ? 0.6 : 0.86));
    if (mine) {
        QLabel* text = makeWrappedLabel(message.content, bubble);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inside->addWidget(text);
        // Measures the longest line between line breaks, not the whole text. In a dialog 1000 wide
        // the limit is 600: a longest line of 150 gives 150 + 24 + 4 = 178, while one of 700 is
        // held at 600 and wraps. The 24 is the two inner margins of 12.
        int longest = 0;
        for (const QString& part : message.content.split(u'\n'))
            longest = std::max(longest, text->fontMetrics().horizontalAdvance(part));
        bubble->setMaximumWidth(std::min(widest, longest + 24 + 4));
    } else {
        // The kit's writer escapes raw HTML; the preview loads no picture and opens links only after the
        // service-link check.
        auto* answer
            = new RichContentPreview(MarkdownToHtml::render(message.content), QJsonValue(), std::nullopt, bubble);
        answer->setObjectName(QStringLiteral("stockAiAnswer"));
        inside->addWidget(answer);
        bubble->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        bubble->setMaximumWidth(widest);
    }
    if (mine)
        row->addStretch(1);
    // A stretch of 100 against 1 lets the bubble grow to its maximum width before the spacer takes
    // a real share; the spacer then fills the rest and pushes the bubble to its side.
    row->addWidget(bubble, 100);
    if (!mine)
        row->addStretch(1);
    return line;
}

QWidget* StockAiDialog::chatEmpty(QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 0);
    column->addWidget(makeWrappedLabel(QStringLiteral("Pergunte em linguagem natural — a resposta vem dos seus "
                                                      "próprios lançamentos de estoque."),
        block, "muted"));
    auto* chips = new QWidget(block);
    auto* flow = new FlowLayout(chips, 8, 8);
    const QStringList suggestions { QStringLiteral("Qual o valor mais barato que já paguei na unidade de lidocaína?"),
        QStringLiteral("Quais insumos não duram os próximos 30 dias?"),
        QStringLiteral("Considerando 15 dias de entrega, qual mínimo e máximo você sugere para a lidocaína?") };
    for (const QString& suggestion : suggestions) {
        QPushButton* chip = makeOutlinedButton(suggestion, chips);
        chip->setObjectName(QStringLiteral("stockAiSuggestion"));
        // The text is captured by copy, since the loop's reference and the list are gone by the
        // time of a click. The click sends the question at once instead of placing it in the field
        // for editing.
        connect(chip, &QPushButton::clicked, this, [this, suggestion] { send(suggestion); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    return block;
}

// Rebuilds the history column from m_conversations, with the highlight taken from m_chat, so call
// it when either changes. The rows are rebuilt even while the column is hidden, so showing it
// again needs no new request.
void StockAiDialog::renderHistory()
{
    const bool shown = m_wide && m_historyShown;
    // Has to come before setVisible() as well as before the clearing, because Qt also moves the
    // focus away from a widget that is being hidden.
    const bool keyboardInHistory = letGoOfKeyboardIn(m_history);
    m_history->setVisible(shown);
    m_historyDivider->setVisible(shown);
    clearLayout(m_historyLayout);
    if (m_conversations.isEmpty())
        m_historyLayout->addWidget(makeWrappedLabel(
            QStringLiteral("Suas conversas aparecem aqui e ficam guardadas por 30 dias."), m_history, "caption"));
    for (const QJsonObject& conversation : std::as_const(m_conversations))
        m_historyLayout->addWidget(historyRow(conversation, m_history));
    m_historyLayout->addStretch(1);
    // Made after the question field, the rows would be reached only after it.
    keepTabStopsInPlace(m_history);
    if (!keyboardInHistory)
        return;
    // The row opened or deleted from the keyboard is made anew or gone: the current one takes the keyboard.
    QWidget* landing = m_historyToggle;
    // The first row found replaces the toggle as the target, and a current row replaces that. With
    // rows A, B and C and B current, the target goes from the toggle to A, then to B, and C leaves
    // it. With no current row it stays A, and with no rows it stays the toggle. Labels and the
    // stretch fail the cast and are skipped.
    for (int index = 0; index < m_historyLayout->count(); ++index) {
        auto* row = qobject_cast<QPushButton*>(m_historyLayout->itemAt(index)->widget());
        if (row && (landing == m_historyToggle || row->property("current").toBool()))
            landing = row;
    }
    landing->setFocus(Qt::TabFocusReason);
}

// Returns true only if the focus was on a widget inside the area, which tells the caller to place
// it again after rebuilding. Focus elsewhere, or on the area itself, is left untouched.
bool StockAiDialog::letGoOfKeyboardIn(const QWidget* area)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !area->isAncestorOf(focused))
        return false;
    // Before the parts go, or Qt hands the keyboard on to whatever follows them.
    focused->clearFocus();
    return true;
}

QWidget* StockAiDialog::historyRow(const QJsonObject& conversation, QWidget* parent)
{
    const QString id = jsonIdAsString(conversation.value(u"id")).value_or(QString());
    auto* row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("stockAiConversation"));
    row->setFlat(true);
    // Once clicked it would stay the dialog's default button: Enter in the question field would open it again.
    row->setAutoDefault(false);
    row->setCursor(Qt::PointingHandCursor);
    const bool current = m_chat.conversationId() == id;
    // renderHistory() reads this property back to find the row that should receive the keyboard.
    row->setProperty("current", current);
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 6px; "
                                      "background: %1; }")
                           .arg(current ? appColors().sage100.name() : QStringLiteral("transparent")));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    const QString titleText = conversation.value(u"title").toString();
    auto* title = new ElidedLabel(titleText.isEmpty() ? QStringLiteral("Conversa") : titleText, row);
    title->setObjectName(QStringLiteral("stockAiConversationTitle"));
    QFont small = title->font();
    small.setPixelSize(12);
    title->setFont(small);
    // At most two lines: a longer title ends in "…" rather than pushing the row's other texts.
    title->setMaxLines(2);
    title->setHeightFollowsText(true);
    title->setFixedWidth(180);
    // The label lies on top of the button and would otherwise take the mouse events; passing them
    // through makes a click on the text open the conversation. The delete button keeps its own
    // events, so pressing it does not open the row as well.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    const QString when = stockAiConversationWhen(conversation, readProvider(clinicClockProvider));
    if (!when.isEmpty()) {
        QLabel* subtitle = makeWrappedLabel(when, row, "muted");
        subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(subtitle);
    }
    line->addLayout(texts, 1);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Excluir"), row, 16, 28);
    remove->setIconName(QStringLiteral("delete"));
    connect(remove, &AppIconButton::clicked, this, [this, id] { deleteConversation(id); });
    line->addWidget(remove);
    // A QPushButton works out its size from its own text and icon, which are empty here, and not
    // from a layout placed inside it. The height is therefore copied from the layout, after
    // everything has been added to it.
    row->setFixedHeight(line->sizeHint().height());
    connect(row, &QPushButton::clicked, this, [this, id] { openConversation(id); });
    return row;
}

void StockAiDialog::scrollToEnd() { glideToEnd(m_scroll); }

// Creates a new dialog on each call, so nothing carries over from an earlier one, and the caller's
// await ends once runAppDialog() has finished.
QCoro::Task<> StockAiDialog::show(QWidget* context)
{
    auto* dialog = new StockAiDialog(context);
    co_await runAppDialog(dialog, QStringLiteral("stock_ai"));
}

} // namespace oravela

#include "moc_stock_ai_dialog.cpp"
