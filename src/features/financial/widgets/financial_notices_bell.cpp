/*
 * Draws a count over an icon button. setCount() stores the number and asks for a repaint, and
 * paintEvent() turns it into text through countText(), where an empty text means no pill.
 */
#include "features/financial/widgets/financial_notices_bell.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/count_pill.h"

#include <QPainter>

namespace oravela {

FinancialNoticesBell::FinancialNoticesBell(QWidget* parent)
    : AppIconButton(AppIconKind::search, QStringLiteral("Avisos do financeiro"), parent)
{
    setObjectName(QStringLiteral("financialNoticesBell"));
    // The kind is only the fallback: the registry's bell is drawn.
    setIconName(QStringLiteral("notifications"));
}

void FinancialNoticesBell::setCount(qint64 count)
{
    // An unchanged count costs no repaint.
    if (count == m_count)
        return;
    m_count = count;
    update();
}

QString FinancialNoticesBell::countText() const
{
    if (m_count <= 0)
        return {};
    // 99 reads "99" and 100 reads "99+", which bounds the pill's width.
    return m_count > 99 ? QStringLiteral("99+") : QString::number(m_count);
}

void FinancialNoticesBell::paintEvent(QPaintEvent* event)
{
    // The button is painted first, so that the pill lies over the icon.
    AppIconButton::paintEvent(event);
    const QString text = countText();
    if (text.isEmpty())
        return;
    QPainter painter(this);
    const QRect icon = iconRect();
    paintCountPill(painter, QPointF(icon.center().x() + 2, icon.top() - 4), text);
}

} // namespace oravela

#include "moc_financial_notices_bell.cpp"
