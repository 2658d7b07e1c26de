#include "core/widgets/navigation/app_tab_scroll_arrow.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

namespace {
constexpr int kArrowSize = 32;
}

AppTabScrollArrow::AppTabScrollArrow(AppIconKind icon, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("appTabScrollArrow"));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    // No Tab stop: the strip's own entries are, each scrolled into view as the focus reaches it, while an arrow
    // comes and goes with the scroll and would drop the focus as it hides.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kArrowSize + 4, kArrowSize + 4);
}

QSize AppTabScrollArrow::sizeHint() const { return { kArrowSize + 4, kArrowSize + 4 }; }

void AppTabScrollArrow::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(2, 1, kArrowSize, kArrowSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(colors.sage900, 0.10));
    painter.drawEllipse(circle.translated(0, 1.5));
    painter.setBrush(isDown() ? colors.sage50 : colors.surface);
    painter.setPen(QPen(colors.borderSoft, 1));
    painter.drawEllipse(circle);
    painter.drawPixmap(QRectF(circle.center().x() - 10, circle.center().y() - 10, 20, 20).toRect(),
        appIconPixmap(m_icon, colors.inkSoft, 20));
}

} // namespace oravela

#include "moc_app_tab_scroll_arrow.cpp"
