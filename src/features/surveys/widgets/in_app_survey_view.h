#pragma once

#include "core/api/retried_write.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/surveys/models/in_app_survey_answers.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class InAppSurveyView : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("in_app_survey");

    InAppSurveyView(QWidget* context, const QJsonObject& survey, std::function<QCoro::Task<>(QJsonObject)> answer,
        std::function<QCoro::Task<>()> later);

    const InAppSurveyAnswers& answers() const { return m_answers; }
    QPushButton* sendButton() const { return m_send; }
    void later();
    void reject() override;

private:
    QWidget* itemRow(const SurveyItem& item);
    void redrawRow(const SurveyItem& item);
    void submit();
    // The answer sent under the keys of its first try when that try's answer was lost.
    QCoro::Task<> startAnswer(const QJsonObject& body);

    InAppSurveyAnswers m_answers;
    std::function<QCoro::Task<>(QJsonObject)> m_answer;
    std::function<QCoro::Task<>()> m_later;
    QHash<QString, QWidget*> m_rows;
    QPlainTextEdit* m_liked = nullptr;
    QPlainTextEdit* m_suggestions = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_postpone = nullptr;
    bool m_sending = false;
    // A send whose answer was lost goes again under its first keys.
    RetriedWrite<QJsonObject> m_answerWrites;
};

} // namespace oravela
