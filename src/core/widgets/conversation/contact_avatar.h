#pragma once

#include <QCache>
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QPainter;

namespace oravela {

class NetworkImageCache;

// The round picture of a conversation's contact. Tried in turn: the contact's own picture, the linked
// person's photo, then a drawn stand-in — groups get the group icon, bare numbers (or a face asking for it) the
// person icon, names their initials — whose colour is picked from the name, so a contact keeps its colour everywhere.
struct ContactAvatarFace
{
    QString label;
    // Tried first, then `photoUrl`; only https or the service's own addresses are fetched.
    QString pictureUrl;
    QString photoUrl;
    double radius = 20;
    // False: the neutral grey pair (a closed conversation, say).
    bool colored = true;
    // A thin translucent white ring (on a coloured header).
    bool outlined = false;
    bool group = false;
    // The person icon even for a name (a member's own photo slot).
    bool person = false;

    bool operator==(const ContactAvatarFace&) const = default;
};

struct ContactAvatarColors
{
    QColor background;
    QColor foreground;

    bool operator==(const ContactAvatarColors&) const = default;
};

// At least 8 digits and, trimmed, nothing but digits, blanks, "(", ")", "-" and "+".
bool isPhoneLabel(const QString& label);
// "?" for a blank label; the first letters of the first and last words of two or more, else the first two
// characters; upper-cased.
QString initialsForLabel(const QString& label);
// The one-at-a-time hash of the label's UTF-16 units, kept to 30 bits and never 0.
quint32 contactLabelHash(const QString& label);
// Grey when not coloured; green for a number; else one of eight pairs picked by the trimmed, lower-cased
// label's hash.
ContactAvatarColors contactAvatarColors(const QString& label, bool colored);

// Draws avatars, keeping the pictures scaled for them; the pictures come from the scope's image cache and
// a picture that failed lately gives way to the next source.
class ContactAvatarPainter
{
public:
    explicit ContactAvatarPainter(NetworkImageCache* images);

    // The avatar's circle fills `box` (a square of twice the radius); asks the cache for a picture not
    // fetched yet.
    void paint(QPainter& painter, const QRectF& box, const ContactAvatarFace& face);
    // The address drawn now (loaded or on its way); none for the placeholder.
    std::optional<QUrl> activeAddress(const ContactAvatarFace& face) const;

private:
    void paintPlaceholder(QPainter& painter, const QRectF& box, const ContactAvatarFace& face) const;
    std::optional<QPixmap> loadedPicture(const QUrl& address, int side, qreal ratio);

    NetworkImageCache* m_images;
    QCache<QString, QPixmap> m_scaled;
};

// One avatar as a widget (the chat header): repaints when its picture arrives.
class ContactAvatar : public QWidget
{
    Q_OBJECT

public:
    explicit ContactAvatar(QWidget* parent = nullptr);

    void setFace(const ContactAvatarFace& face);
    const ContactAvatarFace& face() const { return m_face; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ContactAvatarFace m_face;
    ContactAvatarPainter m_painter;
};

} // namespace oravela
