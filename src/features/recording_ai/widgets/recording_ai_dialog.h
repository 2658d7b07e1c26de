#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/recording_ai/models/recording_ai_state.h"
#include "features/recording_ai/recording_ai_dialog.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppIconButton;
class AppSegmentedBar;
class ClockTimer;
class RecordingAnalysisTab;
class RecordingChatTab;
class RecordingSummaryTab;
class RecordingTranscriptTab;

// The recording and AI dialog: the frame (title, author, duration, the deletion request, tabs, the text
// chosen for the note) and the state its tabs share, with the loop that follows the AI outputs.
class RecordingAiDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("recordingAi");

    RecordingAiDialog(QWidget* context, bool canWrite, QString patientId, QJsonObject session);
    ~RecordingAiDialog() override;
    void done(int result) override;

    const RecordingAiState& state() const { return m_state; }
    bool canWrite() const { return m_canWrite; }
    const QString& patientId() const { return m_patientId; }
    QPlainTextEdit* summaryEditor() const;
    QPlainTextEdit* transcriptEditor() const;
    // The choice the add button would answer now.
    std::optional<RecordingAiChoice> pick() const;

    void setTab(RecordingTab tab);
    void toggleEditingSummary();
    void toggleEditingTranscript();
    void selectStyle(std::optional<QString> promptId);
    // Redraws the frame and every tab from the state.
    void render();
    // The footer alone, as the user types in an editor.
    void renderFooter();

    QCoro::Task<> loadOutputs();
    // Saves one field of the session; the other editor keeps what the user typed in it.
    QCoro::Task<> saveField(QString key, QString value);
    void copyText(const QString& text, const QString& name);
    QCoro::Task<> generateSummary();
    QCoro::Task<> refineSummary(QString request);
    QCoro::Task<> showSummaryVersions();
    QCoro::Task<> transcribe();
    QCoro::Task<> send(QString text);
    QCoro::Task<> openPromptForm(std::optional<QJsonObject> prompt);
    QCoro::Task<> deletePrompt(QJsonObject prompt);
    QCoro::Task<> runAnalyses(std::optional<QStringList> kinds);
    QCoro::Task<> decidePendingDeletion(bool approve);

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildBanner();
    QWidget* buildFooter();
    void renderHeader();
    void showPostVisit();
    // Takes a session the service answered. The editor of `savedKey` takes its text; the other keeps the
    // user's unsaved edits and follows the service only while it still shows the previous text.
    void applySession(const QJsonObject& session, const QString& savedKey);
    void scheduleOutputsPoll();
    QCoro::Task<> loadPrompts();
    QCoro::Task<> saveTitle();
    QCoro::Task<std::optional<QJsonObject>> fetchFresh();
    bool cameForPostVisit() const;
    bool hasUnsavedEdits() const;
    QCoro::Task<> leave(std::optional<RecordingAiChoice> choice);

    QString m_patientId;
    bool m_canWrite;
    RecordingAiState m_state;
    bool m_sessionOver = false;
    bool m_leaving = false;
    bool m_handedOver = false;
    // The AI requests whose answer was lost: the same request asked again keeps its keys, so the service
    // does not do it twice.
    UnansweredSends m_aiSends;
    int m_outputsTicket = 0;
    int m_appliedTicket = 0;
    std::unique_ptr<ClockTimer> m_outputsPoll;
    QLineEdit* m_titleEdit = nullptr;
    QLabel* m_titleLabel = nullptr;
    AppIconButton* m_close = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerText = nullptr;
    QPushButton* m_deny = nullptr;
    QPushButton* m_approve = nullptr;
    AppSegmentedBar* m_tabs = nullptr;
    QStackedWidget* m_body = nullptr;
    RecordingSummaryTab* m_summaryTab = nullptr;
    RecordingTranscriptTab* m_transcriptTab = nullptr;
    RecordingChatTab* m_chatTab = nullptr;
    RecordingAnalysisTab* m_analysisTab = nullptr;
    QWidget* m_postVisitPage = nullptr;
    QLabel* m_footerHint = nullptr;
    QPushButton* m_later = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace oravela
