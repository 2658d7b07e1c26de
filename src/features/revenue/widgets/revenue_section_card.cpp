/*
 * Styles a frame and gives it the single column its content goes into.
 */
#include "features/revenue/widgets/revenue_section_card.h"

#include "core/theme/app_colors.h"

#include <QVBoxLayout>

namespace oravela {

RevenueSectionCard::RevenueSectionCard(QWidget* parent)
    : QFrame(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("revenueSectionCard"));
    const AppColorsExt& colors = appColors();
    // The selector names this card, so frames and labels placed inside, which are QFrames as well,
    // don't inherit the background and border.
    setStyleSheet(QStringLiteral("QFrame#revenueSectionCard { background: %1; border: 1px solid %2; border-radius: "
                                 "12px; }")
                      .arg(colors.sage50.name(), colors.borderSoft.name()));
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(10);
}

} // namespace oravela

#include "moc_revenue_section_card.cpp"
