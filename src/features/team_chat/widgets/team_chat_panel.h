#pragma once

#include <QWidget>

class QLabel;
class QListView;
class QPushButton;
class QStackedLayout;

namespace oravela {

class AppTabBar;
class BusySpinner;
class TeamChatNotificationSettingsTab;
class TeamChatPanelModel;

// The list of the user's team-chat conversations: the general room, the groups and the contacts with
// their unread counts. A click opens the conversation in the dock and closes the panel. It keeps nothing of
// its own: it redraws from the conversations controller.
class TeamChatPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TeamChatPanel(QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    AppTabBar* tabs() const { return m_tabs; }
    TeamChatNotificationSettingsTab* settings() const { return m_settings; }
    const TeamChatPanelModel& model() const { return *m_model; }
    // What a click on the row titled `title` does (false: no such row).
    bool activate(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void activateRow(int row);
    void createGroup();

    TeamChatPanelModel* m_model;
    AppTabBar* m_tabs;
    QStackedLayout* m_pages;
    TeamChatNotificationSettingsTab* m_settings;
    QStackedLayout* m_stack;
    QListView* m_list;
    BusySpinner* m_spinner;
    QWidget* m_failure;
    QLabel* m_error;
    // One dialog or direct conversation asked at a time: a double click, or a click the desktop also counts
    // as an activation, asks once.
    bool m_creatingGroup = false;
    bool m_openingDirect = false;
};

} // namespace oravela
