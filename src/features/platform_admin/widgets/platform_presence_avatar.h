#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;

namespace oravela {

class BusySpinner;

// One user's avatar with a dot for being online, the name and presence line as tooltip. Clickable only with
// `clickable` set and while not busy, then also reached with Tab and pressed with Enter/Space; a busy
// avatar shows a spinner over it.
class PlatformPresenceAvatar : public QWidget
{
    Q_OBJECT

public:
    PlatformPresenceAvatar(const QJsonObject& user, int size, QWidget* parent = nullptr);

    const QJsonObject& user() const { return m_user; }
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable && !m_busy; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QJsonObject m_user;
    int m_size;
    bool m_clickable = false;
    bool m_busy = false;
    BusySpinner* m_spinner = nullptr;
    // Over the photo, which would hide a ring painted by the avatar itself.
    QWidget* m_ring = nullptr;
};

} // namespace oravela
