/*
 * Paints a fixed-size search button by hand in two forms. setCompact is the one place that changes
 * the form: it stores the flag, fixes the size from sizeHint and asks for a repaint, and
 * paintEvent branches on the same flag. Clicks and focus come from QAbstractButton.
 */
#include "features/home/global_search_bar_button.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int searchButtonHeight = 36;
constexpr int searchIconSize = 20;

} // namespace

GlobalSearchBarButton::GlobalSearchBarButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("globalSearchBarButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("Buscar (Ctrl K)"));
    setAccessibleName(QStringLiteral("Buscar"));
    // m_compact is already false; the call is here to fix the initial size.
    setCompact(false);
}

void GlobalSearchBarButton::setCompact(bool compact)
{
    m_compact = compact;
    // sizeHint reads m_compact, so the flag has to be set first.
    setFixedSize(sizeHint());
    update();
}

QSize GlobalSearchBarButton::sizeHint() const
{
    return m_compact ? QSize(40, 40) : QSize(fullWidth, searchButtonHeight);
}

void GlobalSearchBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor muted = appColors().inkMuted;
    if (m_compact) {
        // Centres the icon: (40 - 20) / 2 puts it 10 in from the left and the top.
        const QPoint corner((width() - searchIconSize) / 2, (height() - searchIconSize) / 2);
        painter.drawPixmap(corner, iconPixmap(QStringLiteral("search"), appColors().inkSoft, searchIconSize));
        paintFocusRing(painter, *this, QRectF(rect()), height() / 2.0, currentAccent().focus);
        return;
    }
    // A 1 pixel pen is centred on its path, so the half-pixel inset keeps the border inside the
    // widget and sharp: at full width, x runs from 0.5 to 209.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(underMouse() ? appColors().inkMuted : appColors().border, 1));
    painter.setBrush(appColors().background);
    painter.drawRoundedRect(frame, 10, 10);
    painter.drawPixmap(QPoint(12, (height() - 18) / 2), iconPixmap(QStringLiteral("search"), muted, 18));
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(muted);
    painter.drawText(QRect(38, 0, width() - 38, height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Buscar"));
    font.setPixelSize(11);
    painter.setFont(font);
    const QString keys = QStringLiteral("Ctrl K");
    // The cap grows with its text and is anchored to the right edge. Keys 40 wide give a cap of 52
    // that starts at 210 - 52 - 8 = 150.
    const int capWidth = QFontMetrics(font).horizontalAdvance(keys) + 12;
    const QRectF cap(width() - capWidth - 8, (height() - 20) / 2.0, capWidth, 20);
    painter.setPen(QPen(appColors().border, 1));
    painter.setBrush(appColors().surface);
    painter.drawRoundedRect(cap, 5, 5);
    painter.setPen(muted);
    painter.drawText(cap, Qt::AlignCenter, keys);
    paintFocusRing(painter, *this, QRectF(rect()), 10, currentAccent().focus);
}

} // namespace oravela

#include "moc_global_search_bar_button.cpp"
