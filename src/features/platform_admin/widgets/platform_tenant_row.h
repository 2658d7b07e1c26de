#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

namespace oravela {

class PlatformPresenceAvatar;

// One clinic of the console: name (slug as tooltip), owner, last activity, up to six presence avatars with
// the rest counted, and the number of users. A click outside the avatars, or Enter/Space on the focused row,
// opens the clinic's users.
class PlatformTenantRow : public QWidget
{
    Q_OBJECT

public:
    // Widths of the columns after the first, which takes the rest.
    static constexpr int ownerWidth = 200;
    static constexpr int lastSeenWidth = 150;
    static constexpr int onlineWidth = 230;
    static constexpr int usersWidth = 80;

    PlatformTenantRow(const QJsonObject& tenant, const QString& enteringId, QWidget* parent = nullptr);

    const QJsonObject& tenant() const { return m_tenant; }
    const QList<PlatformPresenceAvatar*>& avatars() const { return m_avatars; }

Q_SIGNALS:
    void opened();
    void avatarClicked(const QJsonObject& user);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* presenceCell(const QString& enteringId);

    QJsonObject m_tenant;
    QList<PlatformPresenceAvatar*> m_avatars;
};

} // namespace oravela
