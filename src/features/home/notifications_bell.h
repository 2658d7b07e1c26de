#pragma once

#include <QAbstractButton>

namespace oravela {

class NotificationsController;

// The top bar's bell: filled while something is unread or the panel is open, with the unread count on it;
// a press opens or closes the notifications panel.
class NotificationsBell : public QAbstractButton
{
    Q_OBJECT

public:
    explicit NotificationsBell(QWidget* parent = nullptr);

    // The badge's text: the count, "99+" from 100 up, nothing at 0.
    static QString badgeText(int unreadCount);
    QString shownBadge() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    NotificationsController& m_controller;
};

} // namespace oravela
