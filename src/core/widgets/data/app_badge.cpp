#include "core/widgets/data/app_badge.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int paddingX = 12;
constexpr int paddingY = 6;
constexpr int iconSize = 14;
constexpr int iconGap = 6;

} // namespace

AppBadge::AppBadge(QString label, BadgeTone tone, QIcon icon, QWidget* parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_tone(tone)
    , m_icon(std::move(icon))
{
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QFont AppBadge::labelFont() const
{
    QFont pill = font();
    pill.setPixelSize(12);
    pill.setWeight(QFont::DemiBold);
    return pill;
}

QSize AppBadge::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    const int iconWidth = m_icon.isNull() ? 0 : iconSize + iconGap;
    return {2 * paddingX + iconWidth + metrics.horizontalAdvance(m_label), 2 * paddingY + metrics.height()};
}

QSize AppBadge::minimumSizeHint() const
{
    const int iconWidth = m_icon.isNull() ? 0 : iconSize + iconGap;
    return {2 * paddingX + iconWidth + QFontMetrics(labelFont()).horizontalAdvance(QStringLiteral("…")),
            sizeHint().height()};
}

void AppBadge::paintEvent(QPaintEvent*)
{
    const BadgeColors colors = badgeColors(m_tone);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.fill);
    const QRectF pill = rect();
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);

    QRect content = rect().adjusted(paddingX, paddingY, -paddingX, -paddingY);
    if (!m_icon.isNull()) {
        // The icon takes the tone's text colour, like the label.
        QPixmap glyph = m_icon.pixmap(QSize(iconSize, iconSize), devicePixelRatioF());
        QPainter tint(&glyph);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(glyph.rect(), colors.text);
        tint.end();
        painter.drawPixmap(QRect(QPoint(content.left(), content.center().y() - iconSize / 2), QSize(iconSize, iconSize)),
                           glyph);
        content.setLeft(content.left() + iconSize + iconGap);
    }
    painter.setFont(labelFont());
    painter.setPen(colors.text);
    const QString text = painter.fontMetrics().elidedText(m_label, Qt::ElideRight, content.width());
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace oravela
