/*
 * Draws a table cell's text over at most two lines, measuring and painting with the same font,
 * padding and line limit so that the height asked for fits what is drawn.
 */
#include "features/stock/widgets/stock_two_line_cell.h"

#include "core/theme/app_colors.h"
#include "core/widgets/board/board_card_text.h"

#include <QFontMetrics>
#include <QPainter>

namespace oravela {

namespace {

constexpr int maxLines = 2;
// Room around the text, as the table's other cells have.
constexpr int padding = 6;

} // namespace

StockTwoLineCell::StockTwoLineCell(QString text, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_text);
    setToolTip(m_text);
}

int StockTwoLineCell::heightForWidth(int width) const
{
    // Empty text still counts as one line. With a font height of 16, two lines need 2 * 16 + 2 * 6
    // = 44.
    const int lines = std::max(1, boardCardTextLines(m_text, font(), width - 2 * padding, maxLines));
    return lines * QFontMetrics(font()).height() + 2 * padding;
}

QSize StockTwoLineCell::sizeHint() const
{
    // A long text asks for no more than 240 plus padding, so one 500 wide hints 252 and wraps.
    const int width = std::min(QFontMetrics(font()).horizontalAdvance(m_text), 240) + 2 * padding;
    return { width, heightForWidth(width) };
}

QSize StockTwoLineCell::minimumSizeHint() const { return { 40, QFontMetrics(font()).height() + 2 * padding }; }

void StockTwoLineCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(appColors().ink);
    painter.setFont(font());
    paintBoardCardText(painter, rect().adjusted(padding, padding, -padding, -padding), m_text, font(), maxLines);
}

} // namespace oravela

#include "moc_stock_two_line_cell.cpp"
