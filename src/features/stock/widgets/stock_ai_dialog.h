#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/stock/models/stock_ai_chat.h"

#include <QSet>

class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class AppTabChip;
class BusySpinner;
class ConversationComposer;

// "Revezazu DE": the service's findings over the clinic's stock, and a chat answered from its own stock
// records, with the saved conversations beside it on wide windows.
class StockAiDialog : public AppDialog
{
    Q_OBJECT

public:
    explicit StockAiDialog(QWidget* context);
    static QCoro::Task<> show(QWidget* context);

    const StockAiChat& chat() const { return m_chat; }
    const JsonList& insights() const { return m_insights; }
    const JsonList& conversations() const { return m_conversations; }
    int currentTab() const { return m_tab; }
    bool isHistoryShown() const { return m_historyShown; }
    QPlainTextEdit* questionField() const;

    void send(const QString& text);
    void loadInsights();
    void openConversation(const QString& id);
    void deleteConversation(const QString& id);
    void newConversation();

private:
    QWidget* buildHeader();
    QWidget* buildTabRow();
    QWidget* buildChatPage();
    void selectTab(int tab);
    void loadConversations();
    void renderTabRow();
    void renderInsights();
    void renderChat();
    void renderHistory();
    // Lets go of the keyboard when it is inside `area`; answers whether it was.
    static bool letGoOfKeyboardIn(const QWidget* area);
    QWidget* insightCard(const QJsonObject& insight, QWidget* parent) const;
    QWidget* insightTable(const StockInsightTable& table, QWidget* parent) const;
    QWidget* insightCompactList(const StockInsightTable& table, QWidget* parent) const;
    QWidget* bubble(const StockAiMessage& message, QWidget* parent) const;
    QWidget* chatEmpty(QWidget* parent);
    QWidget* historyRow(const QJsonObject& conversation, QWidget* parent);
    void scrollToEnd();

    StockAiChat m_chat;
    // A question whose answer was lost goes again under its first keys: the conversation holds it once.
    UnansweredSends m_sends;
    JsonList m_insights;
    JsonList m_conversations;
    bool m_insightsLoading = true;
    QString m_insightsError;
    int m_insightsTicket = 0;
    int m_openTicket = 0;
    // The history read at opening may answer after the one read once a question was answered.
    int m_historyTicket = 0;
    // Conversations whose deletion is on its way: a second click would ask for a record already going.
    QSet<QString> m_deleting;
    int m_tab = 0;
    bool m_historyShown = true;
    bool m_wide = false;
    int m_windowWidth = 0;

    AppTabChip* m_insightsChip = nullptr;
    AppTabChip* m_chatChip = nullptr;
    AppIconButton* m_recalculate = nullptr;
    AppIconButton* m_newConversation = nullptr;
    AppIconButton* m_historyToggle = nullptr;
    QStackedWidget* m_pages = nullptr;
    QVBoxLayout* m_insightsLayout = nullptr;
    QWidget* m_insightsBody = nullptr;
    QWidget* m_history = nullptr;
    QVBoxLayout* m_historyLayout = nullptr;
    QWidget* m_historyDivider = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_messages = nullptr;
    QVBoxLayout* m_messagesLayout = nullptr;
    BusySpinner* m_sending = nullptr;
    ConversationComposer* m_composer = nullptr;
};

} // namespace oravela
