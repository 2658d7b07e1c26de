#pragma once

#include <QPointer>
#include <QWidget>

class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class RecordingAiDialog;

// "Autoanálise": the private analyses of the consultation (commercial, medical conduct, legal), run on
// request, retried one by one, and the way to their settings.
class RecordingAnalysisTab : public QWidget
{
    Q_OBJECT

public:
    RecordingAnalysisTab(RecordingAiDialog& dialog, QWidget* parent);

    void render();

private:
    QWidget* buildHeader(QWidget* parent);
    QWidget* card(const QJsonObject& output, QWidget* parent);

    RecordingAiDialog& m_dialog;
    QStackedWidget* m_pages;
    QVBoxLayout* m_emptyColumn = nullptr;
    QProgressBar* m_emptyProgress = nullptr;
    QVBoxLayout* m_cards = nullptr;
    // The run and retry buttons on screen, enabled together.
    QList<QPointer<QPushButton>> m_runButtons;
    QString m_shown;
};

} // namespace oravela
