/*
 * Paints eleven fixed-height rows, one per score from 10 down to 0, each with the score, a bar and
 * the count. The largest count is found once at construction and scales the bars through fillOf(),
 * so other counts need a new widget.
 */
#include "features/marketing/widgets/nps_distribution_view.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oravela {

namespace {

constexpr int npsRowHeight = 24;
constexpr int npsScoreWidth = 28;
constexpr int npsCountWidth = 48;

} // namespace

QColor npsBandColor(NpsBand band)
{
    switch (band) {
    case NpsBand::promoter:
        return appColors().success;
    case NpsBand::passive:
        return appColors().gold600;
    case NpsBand::detractor:
        break;
    }
    return appColors().danger;
}

NpsDistributionView::NpsDistributionView(std::array<qint64, 11> counts, QWidget* parent)
    : QWidget(parent)
    , m_counts(counts)
    , m_largest(*std::max_element(counts.begin(), counts.end()))
{
    setObjectName(QStringLiteral("npsDistribution"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// `score` is used as an index unchecked and must be 0 to 10. With a largest count of 40, a score
// with 10 answers fills 0.25. Without any answers the early return avoids dividing by zero.
double NpsDistributionView::fillOf(int score) const
{
    if (m_largest <= 0)
        return 0;
    return std::clamp(double(m_counts[std::size_t(score)]) / double(m_largest), 0.0, 1.0);
}

QSize NpsDistributionView::sizeHint() const { return { 320, npsRowHeight * 11 }; }

QSize NpsDistributionView::minimumSizeHint() const { return { 200, npsRowHeight * 11 }; }

void NpsDistributionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int barLeft = npsScoreWidth + 8;
    // At a width of 320 the bar starts at 36 and is 320 - 36 - 48 - 8 = 228 wide. A very narrow
    // widget gets 0 rather than a negative width.
    const int barWidth = std::max(0, width() - barLeft - npsCountWidth - 8);
    for (int row = 0; row < 11; ++row) {
        const int score = 10 - row;
        const int top = row * npsRowHeight;
        const QColor color = npsBandColor(npsScoreBand(score));
        painter.setPen(appColors().ink);
        painter.drawText(
            QRect(0, top, npsScoreWidth, npsRowHeight), Qt::AlignVCenter | Qt::AlignRight, QString::number(score));
        // Centres a bar 10 high in the row: 24 / 2 - 5 puts it 7 below the row's top.
        const QRectF bar(barLeft, top + npsRowHeight / 2.0 - 5, barWidth, 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(color, 0.12));
        painter.drawRoundedRect(bar, 5, 5);
        // A score without answers shows just the pale track.
        if (const double fill = fillOf(score); fill > 0) {
            painter.setBrush(color);
            painter.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * fill, bar.height()), 5, 5);
        }
        painter.setPen(appColors().inkMuted);
        painter.drawText(QRect(width() - npsCountWidth, top, npsCountWidth, npsRowHeight),
            Qt::AlignVCenter | Qt::AlignRight, QString::number(m_counts[std::size_t(score)]));
    }
}

} // namespace oravela

#include "moc_nps_distribution_view.cpp"
