#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class SaveAction;
struct NpsTemplate;

// Creates or edits an NPS survey: name, status, the 0-to-10 question, thank-you message, kiosk reset and
// the extra questions, a new one from a template; an edit sends only what changed. Closes with true once
// the service stored it; a refused save keeps everything typed.
class NpsSurveyDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("nps_survey");

    NpsSurveyDialog(QWidget* context, std::optional<QJsonObject> existing);
    ~NpsSurveyDialog() override;

    bool isEditing() const { return m_existing.has_value(); }
    const JsonList& questions() const { return m_questions; }
    void applyTemplate(const NpsTemplate& chosen);
    // The survey as it would be sent; none while a field refuses it (its message shown).
    std::optional<QJsonObject> body();
    // Set once a save's answer was lost: the survey may be stored though the dialog is then left.
    std::shared_ptr<bool> answerLost() const { return m_answerLost; }

private:
    void addFields();
    void addQuestionsSection();
    void showQuestions();
    void editQuestion(int index);
    void addQuestion();
    void save();
    QJsonObject typedSurvey() const;

    std::optional<QJsonObject> m_existing;
    // The survey as the dialog opened: an edit sends what differs from it.
    QJsonObject m_opened;
    JsonList m_questions;
    QLineEdit* m_name = nullptr;
    AppFieldFrame* m_nameFrame = nullptr;
    AppSelectField* m_status = nullptr;
    QPlainTextEdit* m_question = nullptr;
    QLineEdit* m_thankYou = nullptr;
    QLineEdit* m_kiosk = nullptr;
    AppFieldFrame* m_kioskFrame = nullptr;
    QLabel* m_questionsHeading = nullptr;
    QVBoxLayout* m_questionRows = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
};

// True once saved; false when left after a save whose answer was lost (the survey may be stored); nullopt when
// closed otherwise.
QCoro::Task<std::optional<bool>> showNpsSurveyDialog(QWidget* context, std::optional<QJsonObject> existing);

} // namespace oravela
