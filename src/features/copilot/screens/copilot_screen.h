#pragma once

#include "core/conversation/unanswered_sends.h"
#include "features/copilot/models/copilot_conversation.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class CopilotTurnView;
class PageScaffold;
class VoiceDictationButton;

// "Copiloto": a chat in which the user asks for things to be looked up or done in the system; replies come
// with the operations carried out, reports and, before any change, a request for authorisation. The
// conversation lives only in this page.
class CopilotScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CopilotScreen(QWidget* parent = nullptr);
    ~CopilotScreen() override;

    PageScaffold* scaffold() const { return m_scaffold; }
    QPlainTextEdit* input() const { return m_input; }
    const QList<CopilotTurn>& turns() const { return m_turns; }
    const ConciergeAttachments& attachments() const { return m_attachments; }
    bool isSending() const { return m_sending; }
    bool isUnavailable() const { return m_unavailableMessage.has_value(); }

    // Sends a message of its own (nothing while another is on its way); what is typed stays in the field.
    void send(const QString& text);
    // Sends what is typed, as the send button does.
    void sendInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildChat();
    QWidget* buildWelcome();
    QWidget* buildInputBar();
    QCoro::Task<> probe();
    QCoro::Task<> sendMessage(QString text, bool fromInput);
    QCoro::Task<> pickAttachments();
    void sendFailed(std::exception_ptr error, const QString& text, const ConciergeAttachments& attachments);
    void retryLast();
    void startOver();
    void appendTurn(CopilotTurn turn);
    void removeFailureTurns();
    void removeTurnAt(qsizetype index);
    void redrawAttachments();
    void refresh();

    QList<CopilotTurn> m_turns;
    QList<CopilotTurnView*> m_views;
    ConciergeAttachments m_attachments;
    bool m_probing = true;
    bool m_sending = false;
    QString m_unavailableTitle;
    std::optional<QString> m_unavailableMessage;
    std::optional<QString> m_lastFailedText;
    ConciergeAttachments m_lastFailedAttachments;
    // A question whose answer was lost goes again under its first keys: what it asked the copilot to do is
    // done once.
    UnansweredSends m_sends;

    PageScaffold* m_scaffold;
    AppIconButton* m_startOver;
    QWidget* m_welcome = nullptr;
    QList<QPushButton*> m_suggestions;
    QScrollArea* m_conversation = nullptr;
    QVBoxLayout* m_turnColumn = nullptr;
    QWidget* m_working = nullptr;
    QWidget* m_inputBar = nullptr;
    QWidget* m_attachmentRow = nullptr;
    AppIconButton* m_attach = nullptr;
    QPlainTextEdit* m_input = nullptr;
    VoiceDictationButton* m_dictation = nullptr;
    QPushButton* m_send = nullptr;
};

} // namespace oravela
