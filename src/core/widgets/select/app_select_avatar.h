#pragma once

#include <QUrl>
#include <QWidget>

namespace oravela {

// A person's round avatar: the photo when its address loads, else the initials of the name on a light
// sage circle.
class AppSelectAvatar : public QWidget
{
    Q_OBJECT

public:
    AppSelectAvatar(const QString& name, const QString& avatarUrl, int size, QWidget* parent = nullptr);

    void setPerson(const QString& name, const QString& avatarUrl);
    QString initials() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QUrl m_url;
    int m_size;
};

// Paints the photo at `photoUrl` clipped to the circle of `rect` when the image cache holds it (asking for it
// otherwise); false when nothing was painted.
bool paintRoundPhoto(QPainter& painter, const QRectF& rect, const QString& photoUrl);
// Paints an avatar into `rect` (shared by the avatar widget and the option list's rows). Without a photo it
// shows `iconName` (an icon of the registry) when given, else the name's initials.
void paintAvatar(
    QPainter& painter, const QRectF& rect, const QString& name, const QString& avatarUrl, const QString& iconName = {});

} // namespace oravela
