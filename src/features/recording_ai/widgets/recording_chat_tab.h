#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class ConversationComposer;
class RecordingAiDialog;

// "Conversação": the chat with the AI about the consultation, with the saved prompts beside it (a column
// on wide windows, a strip of chips above the chat on narrow ones).
class RecordingChatTab : public QWidget
{
    Q_OBJECT

public:
    RecordingChatTab(RecordingAiDialog& dialog, QWidget* parent);

    QPlainTextEdit* input() const;
    void clearInput();
    void restoreInput(const QString& text);
    void scrollToBottom();
    void render();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildPromptsColumn();
    QWidget* buildChat();
    void renderPrompts();
    void renderChips();
    void renderTurns();
    QWidget* promptRow(const QJsonObject& prompt, QWidget* parent);
    bool wide() const;

    RecordingAiDialog& m_dialog;
    QWidget* m_column = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_promptsSpinner = nullptr;
    QLabel* m_promptsHint = nullptr;
    QVBoxLayout* m_promptRows = nullptr;
    QScrollArea* m_chips = nullptr;
    QLabel* m_noTranscript = nullptr;
    QStackedWidget* m_body = nullptr;
    QScrollArea* m_turnsArea = nullptr;
    QVBoxLayout* m_turns = nullptr;
    QWidget* m_sendingRow = nullptr;
    ConversationComposer* m_composer = nullptr;
    QString m_promptsShown;
    QString m_chipsShown;
    QString m_turnsShown;
    bool m_wideShown = false;
};

} // namespace oravela
