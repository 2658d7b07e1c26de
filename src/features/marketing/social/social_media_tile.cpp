/*
 * Shows one square of the media row and turns clicks and drags on it into requests. The
 * constructor settles what the square holds: a video mark, a picture decoded from bytes, or a
 * child thumbnail that loads the address. paintEvent() draws the first two and leaves the third to
 * the child. The tile changes no list itself: removal and moves go out as signals, and a drag
 * carries the row number as text for the drop target to read.
 */
#include "features/marketing/social/social_media_tile.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/marketing/models/social_media_list.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace oravela {

namespace {

constexpr int tileSide = 96;
constexpr qreal tileRadius = 8;

// A dark round holding the button, so its white mark reads over any picture beneath it.
AppIconButton* cornerButton(AppIconKind kind, const QString& tip, QWidget* parent, QPoint at)
{
    // The button is a child of the round, so moving, hiding or deleting the round takes the button
    // along.
    auto* round = new QLabel(parent);
    round->setFixedSize(22, 22);
    round->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 160); border-radius: 11px;"));
    round->move(at);
    auto* button = new AppIconButton(kind, tip, round, 14, 22);
    button->setIconColor(Qt::white);
    return button;
}

} // namespace

SocialMediaTile::SocialMediaTile(int row, const QJsonObject& item, const QByteArray& uploaded, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
    , m_video(SocialMediaList::isVideo(item))
{
    setObjectName(QStringLiteral("socialMediaTile"));
    setFixedSize(tileSide, tileSide);
    setCursor(Qt::OpenHandCursor);
    const QString path = readText(item, u"path");
    setToolTip(path);
    if (!m_video && !uploaded.isEmpty())
        m_picture = QImage::fromData(uploaded);
    // Bytes that can't be decoded leave a null image, so such a picture falls back to its address
    // just as one without bytes does.
    if (!m_video && m_picture.isNull()) {
        // An address only, fetched through the program's image cache; never read as a file on this computer.
        auto* remote = new RemoteImageThumbnail(QUrl(path), tileSide, this);
        // Presses and moves must reach the tile underneath, or a drag could not start on the
        // picture.
        remote->setAttribute(Qt::WA_TransparentForMouseEvents);
        remote->setFocusPolicy(Qt::NoFocus);
    }
    auto* remove = cornerButton(AppIconKind::close, QStringLiteral("Remover"), this, { tileSide - 26, 4 });
    remove->setObjectName(QStringLiteral("socialMediaRemove"));
    connect(remove, &AppIconButton::clicked, this, [this] { Q_EMIT removeRequested(m_row); });
    m_earlier
        = cornerButton(AppIconKind::chevronLeft, QStringLiteral("Mover para a esquerda"), this, { 4, tileSide - 26 });
    m_earlier->setObjectName(QStringLiteral("socialMediaEarlier"));
    // The target row isn't checked here: on row 0 this would ask for row -1, so setMovable() has
    // to hide the arrow at either end.
    connect(m_earlier, &AppIconButton::clicked, this, [this] { Q_EMIT moveRequested(m_row, m_row - 1); });
    m_later = cornerButton(
        AppIconKind::chevronRight, QStringLiteral("Mover para a direita"), this, { tileSide - 26, tileSide - 26 });
    m_later->setObjectName(QStringLiteral("socialMediaLater"));
    connect(m_later, &AppIconButton::clicked, this, [this] { Q_EMIT moveRequested(m_row, m_row + 1); });
    for (QWidget* child :
        { static_cast<QWidget*>(remove), static_cast<QWidget*>(m_earlier), static_cast<QWidget*>(m_later) })
        child->raise();
}

void SocialMediaTile::setMovable(bool earlier, bool later)
{
    // Hides the dark round and not just the button in it, which would leave an empty disc on the
    // picture.
    m_earlier->parentWidget()->setVisible(earlier);
    m_later->parentWidget()->setVisible(later);
}

void SocialMediaTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), tileRadius, tileRadius);
    painter.setClipPath(shape);
    if (m_video) {
        painter.fillRect(rect(), appColors().borderSoft);
        painter.drawPixmap(QRect(30, 30, 36, 36), iconPixmap(u"videocam", appColors().inkMuted, 36));
    } else if (!m_picture.isNull()) {
        // Fills the square and cuts the overflow evenly: a 200 × 100 picture scales to 192 × 96
        // and is drawn from x = -48.
        const QSize cover = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(
            QRect((width() - cover.width()) / 2, (height() - cover.height()) / 2, cover.width(), cover.height()),
            m_picture);
    }
}

void SocialMediaTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void SocialMediaTile::mouseMoveEvent(QMouseEvent* event)
{
    // Small jitters during a click don't drag: with a start distance of 10, a move of (6, 3) is
    // ignored and (6, 4) starts one.
    if (!(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(dragFormat, QByteArray::number(m_row));
    drag->setMimeData(mime);
    drag->setPixmap(grab().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    drag->exec(Qt::MoveAction);
}

} // namespace oravela

#include "moc_social_media_tile.cpp"
