#pragma once

#include "core/api/write_action.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AuthErrorBanner;
class GoldGradientButton;

// The page behind a survey link ("/pesquisa/:token"): the visitor picks a mark on the 0–10 scale, may add a
// remark, and the answer leaves with no session attached. A stale or used link ends on its own message.
class PublicSurveyScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PublicSurveyScreen(QString token, QWidget* parent = nullptr);

    void load();
    void chooseScore(int score);
    void send();
    std::optional<int> score() const { return m_score; }
    QPlainTextEdit* commentField() const { return m_comment; }

private:
    QWidget* buildForm();
    QWidget* buildEnd();
    void redraw();

    QString m_token;
    bool m_loading = true;
    bool m_sending = false;
    // Kept while the answer of a send is unknown: sent again, the answer counts once.
    WriteAction m_writes;
    bool m_done = false;
    bool m_notFound = false;
    std::optional<int> m_score;
    QString m_error;
    QJsonObject m_survey;
    QStackedWidget* m_views = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_endView = nullptr;
    QWidget* m_retryView = nullptr;
    QWidget* m_formView = nullptr;
    QLabel* m_endTitle = nullptr;
    QLabel* m_endText = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_question = nullptr;
    QLabel* m_followUp = nullptr;
    AuthErrorBanner* m_formError = nullptr;
    AuthErrorBanner* m_retryError = nullptr;
    QList<QPushButton*> m_chips;
    QPlainTextEdit* m_comment = nullptr;
    GoldGradientButton* m_send = nullptr;
};

} // namespace oravela
