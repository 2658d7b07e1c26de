/*
 * Measures and paints a short code in a bordered monospace box. The size hints and the painting
 * share codeFont() and padding(), which keeps the measured width equal to the drawn one.
 */
#include "core/widgets/data/app_entity_code_badge.h"

#include "core/theme/app_colors.h"

#include <QFontDatabase>
#include <QPainter>

namespace oravela {

AppEntityCodeBadge::AppEntityCodeBadge(QString code, bool dense, QWidget* parent)
    : QWidget(parent)
    , m_code(std::move(code))
    , m_dense(dense)
{
    setAccessibleName(m_code);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QFont AppEntityCodeBadge::codeFont() const
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(m_dense ? 10 : 11);
    return mono;
}

QMargins AppEntityCodeBadge::padding() const { return m_dense ? QMargins(6, 2, 6, 2) : QMargins(8, 3, 8, 3); }

QSize AppEntityCodeBadge::sizeHint() const
{
    const QFontMetrics metrics(codeFont());
    const QMargins space = padding();
    // The 2 added each way is the 1 px border on both sides. A normal badge whose code is 40 wide
    // asks for 8 + 8 + 40 + 2 = 58.
    return { space.left() + space.right() + metrics.horizontalAdvance(m_code) + 2,
        space.top() + space.bottom() + metrics.height() + 2 };
}

QSize AppEntityCodeBadge::minimumSizeHint() const
{
    const QMargins space = padding();
    // Leaves room for the ellipsis alone, at the full height, so only the width can shrink.
    return { space.left() + space.right() + QFontMetrics(codeFont()).horizontalAdvance(QStringLiteral("…")) + 2,
        sizeHint().height() };
}

void AppEntityCodeBadge::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.borderSoft, 1));
    painter.setBrush(colors.background);
    const qreal radius = m_dense ? 8 : 10;
    // A 1 px pen is centred on its path, so the half pixel inset puts the border on whole pixels
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // Undoes the sums of sizeHint(): a box 58 wide loses 16 of padding and 2 of border, leaving 40
    // for the code.
    const QRect content = rect().marginsRemoved(padding()).adjusted(1, 1, -1, -1);
    painter.setFont(codeFont());
    painter.setPen(colors.inkMuted);
    // The size hint gives the code its whole advance: measured the same way, it is never cut by a fraction.
    const QFontMetrics metrics = painter.fontMetrics();
    const bool fits = metrics.horizontalAdvance(m_code) <= content.width();
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter,
        fits ? m_code : metrics.elidedText(m_code, Qt::ElideRight, content.width()));
}

} // namespace oravela

#include "moc_app_entity_code_badge.cpp"
