/*
 * Paints photos as tiles or rows and turns left-button releases into a signal naming the part that
 * was hit. Painting and hit testing share the same rectangle helpers, so a mark or menu is clicked
 * where it is drawn. Both looks draw their picture through paintImage(), which asks scaledImage()
 * for a reduced copy of what the shared image cache holds. A picture not there yet is requested
 * and shown as a refresh icon, and the cache's later signal is passed on as imageArrived. A double
 * click is noted in eventFilter() and used up by the next left release in editorEvent().
 */
#include "features/clinical_media/widgets/clinical_photo_delegate.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "features/clinical_media/models/clinical_photo_gallery.h"
#include "features/clinical_media/widgets/clinical_photo_list_model.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <utility>

namespace oravela {

namespace {

constexpr int rowHeight = 64;
constexpr int thumbSize = 48;
// Twice the 48 px drawn, which leaves a row's thumbnail two image pixels per logical pixel across
// its width.
constexpr int rowThumbDecode = 96;
constexpr int markRadius = 12;

QRect markRect(const QRect& tile) { return { tile.left() + 6, tile.top() + 6, 2 * markRadius, 2 * markRadius }; }
// QRect::right() is the last column inside: a tile 160 wide at x = 0 has right() = 159, so the
// menu covers columns 129 to 154.
QRect tileMenuRect(const QRect& tile) { return { tile.right() - 30, tile.top() + 4, 26, 26 }; }
QRect rowMenuRect(const QRect& row) { return { row.right() - 40, row.center().y() - 16, 32, 32 }; }

// The pill hangs from its top right corner and grows to the left: text 30 px wide gives a pill 42
// px wide. Font, pen and brush stay changed afterwards; the save and restore in paint() undo that.
void paintPill(QPainter* painter, const QString& text, const QPoint& topRight)
{
    if (text.isEmpty())
        return;
    QFont font = painter->font();
    font.setWeight(QFont::DemiBold);
    font.setPixelSize(11);
    painter->setFont(font);
    const int width = QFontMetrics(font).horizontalAdvance(text) + 12;
    const QRect pill(topRight.x() - width, topRight.y(), width, 20);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 168));
    painter->drawRoundedRect(pill, 6, 6);
    painter->setPen(Qt::white);
    painter->drawText(pill, Qt::AlignCenter, text);
}

void paintCentredIcon(QPainter* painter, const QRect& rect, AppIconKind icon, const QColor& color, int size)
{
    painter->drawPixmap(QRect(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size),
        appIconPixmap(icon, color, size));
}

} // namespace

ClinicalPhotoDelegate::ClinicalPhotoDelegate(Look look, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_look(look)
    , m_scaled(48 * 1024)
{
    // Without a cache no image can arrive. The signal does not say which photo it concerns, so it
    // is passed on for any image the cache reports.
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, [this] { Q_EMIT imageArrived(); });
}

ClinicalPhotoDelegate::Part ClinicalPhotoDelegate::partAt(const QRect& rect, const QPoint& pos) const
{
    // Rows have no selection mark, and a hidden menu counts as body.
    if (m_look == Look::row)
        return m_rowMenu && rowMenuRect(rect).contains(pos) ? Part::menu : Part::body;
    // The mark reacts 4 px beyond its 24 px square, so 32 by 32 in all. It is tested before the
    // menu and wins where the two overlap on a very narrow tile.
    if (markRect(rect).adjusted(-4, -4, 4, 4).contains(pos))
        return Part::mark;
    return m_tileMenu && tileMenuRect(rect).contains(pos) ? Part::menu : Part::body;
}

QSize ClinicalPhotoDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    if (m_look == Look::tile)
        return m_tileSize;
    return { option.rect.width(), rowHeight };
}

bool ClinicalPhotoDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The first press of a double click comes before the double-click event, so the filter is in
    // place in time. Installing it again on later presses does not add a second one.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        view && event->type() == QEvent::MouseButtonPress)
        view->viewport()->installEventFilter(this);
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The sequence press, release, double click, release gives one clicked signal: the second
    // release finds the flag set, clears it and stops. A release of another button returns before
    // the flag is touched.
    if (mouse->button() != Qt::LeftButton || std::exchange(m_doubleClicked, false))
        return false;
    Q_EMIT clicked(index.row(), partAt(option.rect, mouse->position().toPoint()), mouse->globalPosition().toPoint());
    return true;
}

// Only the viewport is watched (the photos have no editors): nothing is taken from it.
bool ClinicalPhotoDelegate::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        m_doubleClicked = true;
    return false;
}

// The caller tells three results apart: nullopt for an address that is not viewable, a missing
// cache or a failed load; a null image while loading; otherwise the picture.
std::optional<QImage> ClinicalPhotoDelegate::scaledImage(const QJsonObject& photo, int width) const
{
    const std::optional<QUrl> url = viewableImageUrl(QUrl(readText(photo, u"download_url")));
    NetworkImageCache* cache = currentImageCache();
    if (!url || url->isEmpty() || !cache)
        return std::nullopt;
    // The width is part of the key because it can change: the same photo at 160 and at 96 makes
    // two entries, and an old width is never served for a new one.
    const QString key = url->toString() + QLatin1Char('@') + QString::number(width);
    if (const QImage* scaled = m_scaled.object(key))
        return *scaled;
    const std::optional<QImage> full = cache->imageFor(*url);
    if (!full) {
        cache->request(*url);
        return QImage();
    }
    if (full->isNull())
        return std::nullopt;
    // Images are only reduced: one 4000 px wide becomes 160 px at that width, while one of 120 px
    // stays as it is.
    auto* scaled = new QImage(full->width() > width ? full->scaledToWidth(width, Qt::SmoothTransformation) : *full);
    // At 4 bytes a pixel, 160 by 120 takes 76800 bytes, or 75 KiB, and costs 76. The added 1 keeps
    // tiny images from costing nothing.
    const auto cost = qsizetype(scaled->sizeInBytes() / 1024) + 1;
    // QCache owns the inserted object and deletes it at once if its cost exceeds the whole limit,
    // so the result is copied first. QImage shares its pixels, so the copy is cheap.
    const QImage copy = *scaled;
    m_scaled.insert(key, scaled, cost);
    return copy;
}

void ClinicalPhotoDelegate::paintImage(
    QPainter* painter, const QRect& rect, const QJsonObject& photo, int decodeWidth) const
{
    painter->fillRect(rect, QColor(0, 0, 0, 31));
    const QColor muted = appColors().inkMuted;
    const int icon = std::min(32, rect.width() / 2);
    // Checked before scaledImage(), which would answer nullopt here too and make a photo without
    // an address look like a failed one.
    if (readText(photo, u"download_url").isEmpty()) {
        paintCentredIcon(painter, rect, AppIconKind::image, muted, icon);
        return;
    }
    const std::optional<QImage> image = scaledImage(photo, decodeWidth);
    if (!image) {
        paintCentredIcon(painter, rect, AppIconKind::block, muted, icon);
        return;
    }
    if (image->isNull()) {
        paintCentredIcon(painter, rect, AppIconKind::refresh, muted, std::min(20, icon));
        return;
    }
    // Cover: the shorter side fills the rectangle, the longer one is cut evenly.
    const QSize cover = image->size().scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    // The picture can reach outside the rectangle, so callers set a clip first. A 400 by 300 image
    // in a 160 by 188 tile is drawn 250 by 188, losing about 45 px on each side.
    painter->drawImage(QRect(rect.center().x() - cover.width() / 2, rect.center().y() - cover.height() / 2,
                           cover.width(), cover.height()),
        *image);
}

void ClinicalPhotoDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject photo = index.data(ClinicalPhotoListModel::RecordRole).toJsonObject();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The view paints many items with one painter; restoring it keeps fonts, pens and hints from
    // leaking into the next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_look == Look::tile)
        paintTile(painter, option.rect.adjusted(0, 0, 0, 0), photo,
            index.data(ClinicalPhotoListModel::SelectedRole).toBool(), ratio);
    else
        paintRow(painter, option.rect, photo, ratio);
    // Where the keyboard stands: a dark line on a light one, seen over any photo.
    if (option.state & QStyle::State_HasFocus) {
        const QRectF ring = QRectF(option.rect).adjusted(4, 4, -4, -4);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::white, 4));
        painter->drawRoundedRect(ring, 6, 6);
        // Drawn second and thinner, the dark line leaves 1 px of white on either side.
        painter->setPen(QPen(appColors().ink, 2));
        painter->drawRoundedRect(ring, 6, 6);
    }
    painter->restore();
}

void ClinicalPhotoDelegate::paintTile(
    QPainter* painter, const QRect& rect, const QJsonObject& photo, bool selected, qreal) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect), 8, 8);
    painter->save();
    painter->setClipPath(shape);
    paintImage(painter, rect, photo, m_decodeWidth);
    const QString caption = clinicalPhotoTileCaption(photo);
    if (!caption.isEmpty()) {
        QFont font = painter->font();
        font.setPixelSize(11);
        painter->setFont(font);
        const int lineHeight = QFontMetrics(font).lineSpacing();
        // Room for two lines of text. With a line height of 14 in a tile 188 high at y = 0, the
        // band starts at 187 - 28 - 8 = 151 and is 37 high, so it ends exactly on the last row,
        // 187.
        const QRect band(rect.left(), rect.bottom() - 2 * lineHeight - 8, rect.width(), 2 * lineHeight + 9);
        painter->fillRect(band, QColor(0, 0, 0, 168));
        painter->setPen(Qt::white);
        const QRect text = band.adjusted(6, 4, -6, -4);
        // The text wraps onto two lines, so it is cut to twice the line width, less 8 px for what
        // wrapping between words wastes. A 160 px tile has 148 px lines and allows 288 px.
        const QString elided = QFontMetrics(font).elidedText(caption, Qt::ElideRight, text.width() * 2 - 8);
        painter->drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, elided);
    }
    // Ends the rounded clip, so the border, mark, pill and menu are drawn uncut.
    painter->restore();
    if (selected) {
        painter->setPen(QPen(currentAccent().primary, 3));
        painter->setBrush(Qt::NoBrush);
        // Inset by half the 3 px pen, so the stroke stays within the tile.
        painter->drawRoundedRect(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
    }
    const QRect mark = markRect(rect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 110));
    painter->drawEllipse(mark);
    if (selected) {
        painter->setBrush(currentAccent().primary);
        painter->drawEllipse(mark.adjusted(2, 2, -2, -2));
        painter->drawPixmap(mark.adjusted(4, 4, -4, -4), appIconPixmap(AppIconKind::check, Qt::white, 16));
    } else {
        painter->setPen(QPen(Qt::white, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(mark.adjusted(4, 4, -4, -4));
    }
    // With a menu the pill ends 2 px short of it, as tileMenuRect() starts 30 px before the right
    // edge.
    paintPill(painter, beforeAfterLabel(photo), QPoint(rect.right() - (m_tileMenu ? 32 : 4), rect.top() + 4));
    if (m_tileMenu) {
        const QRect menu = tileMenuRect(rect);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 110));
        painter->drawEllipse(menu);
        painter->drawPixmap(menu.adjusted(3, 3, -3, -3), iconPixmap(u"more_vert", Qt::white, 20));
    }
}

void ClinicalPhotoDelegate::paintRow(QPainter* painter, const QRect& rect, const QJsonObject& photo, qreal) const
{
    const QRect thumb(rect.left() + 12, rect.center().y() - thumbSize / 2, thumbSize, thumbSize);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(thumb), 6, 6);
    painter->save();
    painter->setClipPath(shape);
    paintImage(painter, thumb, photo, rowThumbDecode);
    painter->restore();
    const QString description = readText(photo, u"description").trimmed();
    // The width leaves room for the menu whether or not it is shown. In a row 400 wide at x = 0
    // the text covers 71 to 342, and the menu would start at 359.
    const QRect text(thumb.right() + 12, rect.top() + 10, rect.width() - thumbSize - 80, rect.height() - 20);
    QFont font = painter->font();
    font.setPixelSize(14);
    painter->setFont(font);
    painter->setPen(appColors().ink);
    // Both lines use the same rectangle, this one held to its top and the subtitle to its bottom.
    // Each is shortened with the metrics of its own font size.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop,
        QFontMetrics(font).elidedText(
            description.isEmpty() ? QStringLiteral("Sem descrição") : description, Qt::ElideRight, text.width()));
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(appColors().inkMuted);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
        QFontMetrics(font).elidedText(clinicalPhotoRowSubtitle(photo), Qt::ElideRight, text.width()));
    if (m_rowMenu)
        painter->drawPixmap(
            rowMenuRect(rect).adjusted(6, 6, -6, -6), iconPixmap(u"more_vert", appColors().inkSoft, 20));
    painter->setPen(appColors().borderSoft);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}

} // namespace oravela

#include "moc_clinical_photo_delegate.cpp"
