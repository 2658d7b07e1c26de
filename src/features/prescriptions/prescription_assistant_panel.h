#pragma once

#include "features/prescriptions/models/assistant_conversation.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;
class PrescriptionMedicationsController;
class VoiceDictationButton;

struct PrescriptionAssistantInputs
{
    QString patientId;
    // The composer's medications: ticked suggestions are carried into it, and it goes with each question.
    PrescriptionMedicationsController* medications = nullptr;
    // Given, the panel writes a text (a report, or an exam request with `exam`) for the host's editor.
    std::function<void(const QString& text)> onInsertText;
    std::function<QString()> currentText;
    bool exam = false;
};

// A chat with the service's AI next to a composer. For a prescription its answers suggest medications
// that can be ticked and taken into the composer; for a report or an exam request they bring a text to
// insert. Earlier turns of the patient, per kind, come back from the service when the panel opens.
class PrescriptionAssistantPanel : public QFrame
{
    Q_OBJECT

public:
    explicit PrescriptionAssistantPanel(PrescriptionAssistantInputs inputs, QWidget* parent = nullptr);

    AssistantKind kind() const;
    // Off while the host is busy: nothing can be asked, ticked, carried or inserted.
    void setAssistantEnabled(bool enabled);
    bool isBusy() const { return m_busy; }
    const QList<AssistantMessage>& conversation() const { return m_conversation; }
    const QStringList& prompts() const { return m_prompts; }
    const QString& error() const { return m_error; }
    QPlainTextEdit* input() const { return m_input; }

    // A prompt chip's text, or the input's when none is given.
    void ask(const QString& text = {});
    void setTicked(int messageIndex, int suggestion, bool ticked);
    void take(int messageIndex);
    void insert(int messageIndex);
    void newConversation();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void answered(const QJsonObject& reply);
    void failed(std::exception_ptr error, const QString& question, bool fromField);
    void redraw();
    void redrawPrompts();
    QWidget* entry(int index, QWidget* parent);
    QWidget* answerBlock(int index, QWidget* parent);
    void toBottom();
    bool canAct() const { return m_enabled && !m_busy; }

    PrescriptionAssistantInputs m_inputs;
    QList<AssistantMessage> m_conversation;
    QStringList m_prompts;
    bool m_busy = false;
    bool m_enabled = true;
    QString m_error;
    QPushButton* m_newConversation;
    QWidget* m_promptsHost;
    QScrollArea* m_scroll;
    QVBoxLayout* m_entries = nullptr;
    QLabel* m_errorLabel;
    QPlainTextEdit* m_input;
    VoiceDictationButton* m_dictation;
    QPushButton* m_askButton;
    BusyButtonIcon* m_askBusy;
};

} // namespace oravela
