/*
 * Wraps a page's content in a padded, rounded card with a soft shadow, painting the slightly
 * translucent fill and border itself from the current theme colours.
 */
#include "features/auth/widgets/auth_page_card.h"

#include "core/theme/app_colors.h"
#include "features/auth/widgets/drop_shadow_underlay.h"

#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

AuthPageCard::AuthPageCard(QWidget* content, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("authPageCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(content);
    QColor shadowColor = appColors().gold500;
    shadowColor.setAlphaF(0.2);
    new DropShadowUnderlay(
        this, DropShadowLook { .color = shadowColor, .offset = { 0, 4 }, .blurRadius = 16, .cornerRadius = 12 });
}

void AuthPageCard::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QColor fill = colors.surface;
    fill.setAlphaF(0.92);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(fill);
    // The half-pixel inset centres the 1-wide border on whole pixels and keeps it inside the
    // widget: a width of 100 is outlined from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace oravela

#include "moc_auth_page_card.cpp"
