/*
 * Paints expected and paid totals per month as paired bars on a shared scale. The totals arrive in
 * cents and are fixed at construction; `paintEvent` derives the scale and all positions from them
 * and the current size each time.
 */
#include "features/patient_financial/widgets/monthly_payments_chart.h"

#include "core/theme/app_colors.h"

#include <QPainter>

#include <algorithm>

namespace oravela {

namespace {

constexpr int axisWidth = 56;
constexpr int monthRowHeight = 20;
constexpr int gridLines = 4;

} // namespace

MonthlyPaymentsChart::MonthlyPaymentsChart(QList<MonthTotals> months, QWidget* parent)
    : QWidget(parent)
    , m_months(std::move(months))
{
    setObjectName(QStringLiteral("monthlyPaymentsChart"));
    setMinimumHeight(200);
}

// Thousands are rounded to the nearest: 999 gives "R$999", 1499 gives "R$1k" and 1500 gives
// "R$2k".
QString MonthlyPaymentsChart::axisLabel(qint64 reais)
{
    if (reais >= 1000)
        return QStringLiteral("R$%1k").arg((reais + 500) / 1000);
    return QStringLiteral("R$%1").arg(reais);
}

void MonthlyPaymentsChart::paintEvent(QPaintEvent*)
{
    qint64 largest = 0;
    for (const MonthTotals& month : m_months)
        largest = std::max({ largest, month.expectedCents, month.paidCents });
    // Nothing is drawn, not even the grid, without a positive total. This also keeps the divisions
    // by `top` and by the month count below from dividing by zero.
    if (largest <= 0 || m_months.isEmpty())
        return;
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot(axisWidth, 8, width() - axisWidth - 8, height() - monthRowHeight - 16);
    // The scale ends a fifth above the largest total, in whole reais.
    const double top = double(largest) * 1.2 / 100.0;
    painter.setPen(colors.border);
    // With a largest total of 100000 cents, `top` is 1200 reais and the five lines read R$0,
    // R$300, R$600, R$900 and R$1k. The pen changes to the text colour for each label and back for
    // the next line.
    for (int line = 0; line <= gridLines; ++line) {
        const double y = plot.bottom() - plot.height() * line / gridLines;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(colors.inkMuted);
        const qint64 value = qint64(top * line / gridLines + 0.5);
        painter.drawText(QRectF(0, y - 8, axisWidth - 6, 16), Qt::AlignRight | Qt::AlignVCenter, axisLabel(value));
        painter.setPen(colors.border);
    }
    const double group = plot.width() / m_months.size();
    // A bar takes at most a third of its group, and never more than 18 pixels, so the pair and its
    // gap fit when there are many months.
    const double bar = std::min(18.0, group / 3);
    for (int index = 0; index < m_months.size(); ++index) {
        const MonthTotals& month = m_months.at(index);
        const double centre = plot.left() + group * (index + 0.5);
        const std::pair<qint64, QColor> bars[]
            = { { month.expectedCents, colors.gold400 }, { month.paidCents, colors.sage800 } };
        for (int which = 0; which < 2; ++which) {
            const double height = plot.height() * (double(bars[which].first) / 100.0) / top;
            // With 18 pixel bars the pair spans centre-19 to centre-1 and centre+1 to centre+19,
            // leaving a gap of two pixels.
            const QRectF rect(centre - bar - 1 + which * (bar + 2), plot.bottom() - height, bar, height);
            painter.fillRect(rect, bars[which].second);
        }
        painter.setPen(colors.inkMuted);
        painter.drawText(QRectF(centre - group / 2, plot.bottom() + 4, group, monthRowHeight), Qt::AlignCenter,
            shortMonthName(month.month.month()));
    }
}

} // namespace oravela

#include "moc_monthly_payments_chart.cpp"
