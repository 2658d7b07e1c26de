#pragma once

#include <QFrame>
#include <QJsonObject>
#include <QList>

#include <functional>

namespace oravela {

class PatientTranscriptionSessionsPanel;

// One recorded consultation in the recordings tab: title, status and badges, its actions and, opened, the
// dates, the linked note, the failure, the audio part by part, the summary and the transcript.
class TranscriptionSessionCard : public QFrame
{
    Q_OBJECT

public:
    TranscriptionSessionCard(PatientTranscriptionSessionsPanel& panel, QJsonObject session, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildRow();
    QWidget* buildBadges(QWidget* parent);
    QWidget* buildTrailing(QWidget* parent);
    QWidget* buildDetails();
    void addParts(class QVBoxLayout* column, QWidget* parent);
    void openMenu(class QAbstractButton* opener);
    struct WordedLabels
    {
        QString text;
        QString tooltip;
        QString iconName;
        bool wideWindowsOnly = false;
    };
    void addWordedButton(class QHBoxLayout* row, const WordedLabels& labels, std::function<void()> run);
    void fitWordedButtons();

    PatientTranscriptionSessionsPanel& m_panel;
    QJsonObject m_session;
    QString m_id;
    // Buttons shown worded where there is room, else as their icon: the recovery's and the AI assistant's.
    struct WordedButton
    {
        QWidget* worded = nullptr;
        QWidget* icon = nullptr;
        bool wideWindowsOnly = false;
    };
    QList<WordedButton> m_worded;
};

} // namespace oravela
