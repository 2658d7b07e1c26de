#pragma once

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

class AppSwitch;

// "Autoanálise da consulta": which private analyses the AI writes about the user's recordings, with
// which instructions, and whether they run by themselves. True once a save succeeded, or when it was left
// after a save whose answer was lost (it may be stored): the caller reads the settings again.
QCoro::Task<bool> showRecordingAnalysesSettings(QWidget* context);

// The profile page's card: the analyses in one sentence, the way to their settings and the switch that
// prepares the post-visit documents after each recording. Shows nothing until the settings are read.
class RecordingAnalysesCard : public QWidget
{
    Q_OBJECT

public:
    explicit RecordingAnalysesCard(QWidget* parent = nullptr);

    AppSwitch* postVisitSwitch() const { return m_postVisit; }

private:
    QCoro::Task<> load();
    QCoro::Task<> configure();
    QCoro::Task<> setPostVisit(bool value);
    void render();

    std::optional<QJsonObject> m_settings;
    bool m_saving = false;
    QLabel* m_analysesText = nullptr;
    QPushButton* m_configure = nullptr;
    AppSwitch* m_postVisit = nullptr;
};

} // namespace oravela
