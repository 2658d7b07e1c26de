#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/financial/models/financial_ai_conversation.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppActionChip;
class BusySpinner;

// "IA financeira": a chat with the service's financial assistant. The month's insights open it; questions
// are sent with the conversation so far; the 30-day forecast has its own chip. Failures answer in the chat.
class FinancialAiDialog : public AppDialog
{
    Q_OBJECT

public:
    explicit FinancialAiDialog(QWidget* context);

    const FinancialAiConversation& conversation() const { return m_conversation; }
    QPlainTextEdit* input() const { return m_input; }
    QPushButton* sendButton() const { return m_send; }
    AppActionChip* forecastChip() const { return m_forecast; }

    void send(const QString& text);
    void askForecast();

private:
    QWidget* buildHeader();
    void loadInsights();
    void render();
    QWidget* bubble(const FinancialAiMessage& message, QWidget* parent) const;
    QWidget* suggestionsBlock(QWidget* parent);
    void scrollToEnd();
    // One to three lines high, as the question needs.
    void fitInput();

protected:
    // Enter sends the question; Shift+Enter breaks the line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FinancialAiConversation m_conversation;
    // A question whose answer was lost goes again under its first keys.
    UnansweredSends m_sends;
    bool m_insightsLoading = true;
    int m_windowWidth = 0;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_messages = nullptr;
    QVBoxLayout* m_messagesLayout = nullptr;
    BusySpinner* m_sending = nullptr;
    AppActionChip* m_forecast = nullptr;
    QPlainTextEdit* m_input = nullptr;
    QPushButton* m_send = nullptr;
    QList<AppActionChip*> m_suggestionChips;
};

} // namespace oravela
