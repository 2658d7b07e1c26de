/*
 * Draws a checkable card with a preview on top and a title and caption below. The thumbnail is
 * decoded once in the constructor, and painting picks between that picture, a plain tile for the
 * blank start and a gradient tile for a template without a usable picture. The card's height
 * follows from its width, and the same ratio and text height are used for the size and for
 * painting, so the two have to change together.
 */
#include "features/marketing/widgets/landing_template_card.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {

// Height of the strip under the preview; heightForWidth() reserves it and paintEvent() lays the
// texts out in it.
constexpr int landingCardTextHeight = 52;

} // namespace

// Splits at the first comma and decodes what follows. The declared type in front is not read: Qt
// recognises the image format from the bytes.
QImage landingThumbnailImage(const QString& thumbnail)
{
    const qsizetype comma = thumbnail.indexOf(u',');
    if (!thumbnail.startsWith(u"data:") || comma < 0)
        return {};
    // Decoding stops at the first invalid character instead of skipping it, so damaged data gives
    // a null image and the card falls back to its tile.
    const auto decoded
        = QByteArray::fromBase64Encoding(thumbnail.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return QImage::fromData(*decoded);
}

LandingTemplateCard::LandingTemplateCard(
    QString title, QString caption, bool blank, const QString& thumbnail, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(std::move(title))
    , m_caption(std::move(caption))
    , m_blank(blank)
    , m_thumbnail(blank ? QImage() : landingThumbnailImage(thumbnail))
{
    setObjectName(QStringLiteral("landingTemplateCard"));
    setCheckable(true);
    // Exclusivity works among buttons with the same parent, so cards that form one choice must
    // share theirs.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_title);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Lets a layout ask heightForWidth() for the height, which keeps the preview's proportions
    // when a column changes width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize LandingTemplateCard::sizeHint() const { return { 200, heightForWidth(200) }; }

// A width of 200 gives 125 for the preview plus 52 for the texts, 177 in total.
int LandingTemplateCard::heightForWidth(int width) const { return int(width / 1.6) + landingCardTextHeight; }

void LandingTemplateCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free on each side so that the two-pixel outline of a checked card is not
    // cut off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(frame, 8, 8);
    painter.fillPath(shape, appColors().surface);
    const QRectF preview(frame.left(), frame.top(), frame.width(), frame.width() / 1.6);
    // The rounded clip applies to the preview alone; restore() lifts it before the texts and the
    // outline are drawn.
    painter.save();
    painter.setClipPath(shape);
    paintPreview(painter, preview);
    painter.restore();
    const QRectF text
        = QRectF(frame.left(), preview.bottom(), frame.width(), landingCardTextHeight).adjusted(8, 8, -8, -8);
    QFont titleFont = font();
    titleFont.setWeight(QFont::DemiBold);
    painter.setFont(titleFont);
    painter.setPen(appColors().ink);
    const QFontMetrics titleMetrics(titleFont);
    painter.drawText(QRectF(text.left(), text.top(), text.width(), titleMetrics.height()), Qt::AlignLeft,
        titleMetrics.elidedText(m_title, Qt::ElideRight, int(text.width())));
    QFont captionFont = font();
    captionFont.setPixelSize(12);
    painter.setFont(captionFont);
    painter.setPen(appColors().inkMuted);
    const QFontMetrics captionMetrics(captionFont);
    painter.drawText(QRectF(text.left(), text.top() + titleMetrics.height() + 2, text.width(), captionMetrics.height()),
        Qt::AlignLeft, captionMetrics.elidedText(m_caption, Qt::ElideRight, int(text.width())));
    // The outline comes after the preview, which would otherwise cover its inner half.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(isChecked() ? QPen(appColors().gold600, 2) : QPen(appColors().border, 1));
    painter.drawPath(shape);
    // Inside the outline: a chosen card reached by Tab shows both.
    paintFocusRing(painter, *this, frame.adjusted(2, 2, -2, -2), 6, currentAccent().focus);
}

void LandingTemplateCard::paintPreview(QPainter& painter, const QRectF& area) const
{
    if (!m_thumbnail.isNull()) {
        // Covers the area, anchored at the top centre.
        const QSizeF scaled = QSizeF(m_thumbnail.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        // An 800 by 400 picture in an area of 198 by 123.75 scales to 247.5 by 123.75 and starts
        // 24.75 left of the area, so both sides lose the same amount. A tall picture loses its
        // bottom instead.
        const QRectF target(area.center().x() - scaled.width() / 2, area.top(), scaled.width(), scaled.height());
        // Intersecting keeps the rounded clip set by paintEvent(); replacing it would give the
        // picture square corners.
        painter.setClipRect(area, Qt::IntersectClip);
        painter.drawImage(target, m_thumbnail);
        return;
    }
    QColor iconColor = Qt::white;
    if (m_blank) {
        painter.fillRect(area, appColors().background);
        iconColor = appColors().inkMuted;
    } else {
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        gradient.setColorAt(0, appColors().sage500);
        gradient.setColorAt(1, appColors().gold500);
        painter.fillRect(area, gradient);
    }
    const QPixmap icon = iconPixmap(m_blank ? u"add" : u"web", iconColor, 28);
    // Half of the icon's 28 pixels is taken off the centre to place its top left corner.
    painter.drawPixmap(QPointF(area.center().x() - 14, area.center().y() - 14), icon);
}

} // namespace oravela

#include "moc_landing_template_card.cpp"
