#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class NotificationRow;
class NotificationsController;

// The shell's side panel of notifications, shown while the controller's panel is open: "Marcar todas como
// lidas" while something is unread, the rows newest first; a click on a row marks it read, opens what it
// points to and closes the panel.
class NotificationsPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 380;

    explicit NotificationsPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void renderRows();
    void activate(const NotificationRow* row);

    NotificationsController& m_controller;
    QPushButton* m_markAll;
    QLabel* m_empty;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    QList<QJsonObject> m_shown;
    bool m_rendered = false;
};

} // namespace oravela
