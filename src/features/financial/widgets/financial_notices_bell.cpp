#include "features/financial/widgets/financial_notices_bell.h"

#include "core/theme/app_colors.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int bellBadgeHeight = 16;

} // namespace

FinancialNoticesBell::FinancialNoticesBell(QWidget* parent)
    : AppIconButton(AppIconKind::search, QStringLiteral("Avisos do financeiro"), parent)
{
    setObjectName(QStringLiteral("financialNoticesBell"));
    // The kind is only the fallback: the registry's bell is drawn.
    setIconName(QStringLiteral("notifications"));
}

void FinancialNoticesBell::setCount(qint64 count)
{
    if (count == m_count)
        return;
    m_count = count;
    update();
}

QString FinancialNoticesBell::countText() const
{
    if (m_count <= 0)
        return {};
    return m_count > 99 ? QStringLiteral("99+") : QString::number(m_count);
}

void FinancialNoticesBell::paintEvent(QPaintEvent* event)
{
    AppIconButton::paintEvent(event);
    const QString text = countText();
    if (text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QRect icon = iconRect();
    const int badgeWidth = std::max(bellBadgeHeight, QFontMetrics(font).horizontalAdvance(text) + 8);
    const QRectF pill(icon.center().x() + 2, icon.top() - 4, badgeWidth, bellBadgeHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors().danger);
    painter.drawRoundedRect(pill, bellBadgeHeight / 2.0, bellBadgeHeight / 2.0);
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, text);
}

} // namespace oravela

#include "moc_financial_notices_bell.cpp"
