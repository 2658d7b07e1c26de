#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace oravela {

class AppSwitch;
class TeamChatNotificationPreferences;

// The chat panel's "Configurações": how new messages are announced, whether a tone plays, and a test of the
// tone. Every control is off while the choice loads or saves, while a test runs and after a failed read
// (until "Tentar novamente" reads it).
class TeamChatNotificationSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit TeamChatNotificationSettingsTab(QWidget* parent = nullptr);

    QRadioButton* modeButton(int index) const;
    AppSwitch* soundSwitch() const { return m_sound; }
    QPushButton* testButton() const { return m_test; }
    QLabel* status() const { return m_status; }

private:
    void followChoice();
    void redraw();
    void chooseMode(int index);
    void soundToggled(bool on);
    void testSound(bool thenTurnOn);
    TeamChatNotificationPreferences& preferences() const;

    QProgressBar* m_progress;
    QWidget* m_failure;
    QLabel* m_error;
    QPushButton* m_retry;
    QButtonGroup* m_modes;
    AppSwitch* m_sound;
    QPushButton* m_test;
    QLabel* m_status;
    QPointer<TeamChatNotificationPreferences> m_watched;
    std::optional<QString> m_testError;
    bool m_testing = false;
    bool m_tested = false;
};

} // namespace oravela
