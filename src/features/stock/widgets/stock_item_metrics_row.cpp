/*
 * Lays out titled boxes of figures in a row or a column, depending on the widget's own width. The
 * constructor builds the boxes and collects one grid per box in m_grids, then arrange places the
 * figures for the wide form. From then on resizeEvent calls arrange only when the width crosses
 * `stackBelow`, and the same widgets are moved rather than built again.
 */
#include "features/stock/widgets/stock_item_metrics_row.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "features/stock/widgets/stock_view_parts.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>

namespace oravela {

StockItemMetricsRow::StockItemMetricsRow(const QList<Box>& boxes, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (const Box& box : boxes)
        m_layout->addWidget(buildBox(box), 1);
    // Has to follow the loop, because arrange works on the grids that buildBox collects.
    arrange(false);
}

QWidget* StockItemMetricsRow::buildBox(const Box& box)
{
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setObjectName(box.objectName);
    // Every box bordered alike, on its own background or the surface.
    const QColor background = box.background.isValid() ? box.background : appColors().surface;
    // The object name becomes the selector, so it must be a valid, non-empty style sheet id; it
    // also keeps the border off the labels inside. HexArgb preserves a translucent background.
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: 12px; }")
            .arg(box.objectName, background.name(QColor::HexArgb), appColors().border.name()));
    // Equal shares of the row, whatever the texts inside.
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(frame);
    column->addWidget(stockViewText(box.title, QStringLiteral("caption")));
    auto* grid = new QGridLayout;
    for (const auto& [label, value] : box.figures) {
        auto* figure = new QWidget;
        auto* stack = new QVBoxLayout(figure);
        stack->setContentsMargins(0, 0, 0, 0);
        if (!label.isEmpty())
            stack->addWidget(stockViewText(label, QStringLiteral("caption")));
        QLabel* shown = stockViewText(value);
        shown->setObjectName(QStringLiteral("stockViewFigure"));
        QFont font = scaledFont(shown->font(), 1.4);
        font.setBold(true);
        shown->setFont(font);
        stack->addWidget(shown);
        stack->addStretch(1);
        // The count is read before the figure is added, so figures land in columns 0, 1, 2 and so
        // on until arrange places them.
        grid->addWidget(figure, 0, grid->count());
    }
    column->addLayout(grid);
    column->addStretch(1);
    m_grids.append(grid);
    return frame;
}

void StockItemMetricsRow::arrange(bool stacked)
{
    m_stacked = stacked;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    for (QGridLayout* grid : std::as_const(m_grids)) {
        QList<QWidget*> figures;
        // Deleting the item frees only the layout's entry; the figure widget stays a child of its
        // box and is added again below.
        while (QLayoutItem* item = grid->takeAt(0)) {
            figures.append(item->widget());
            delete item;
        }
        // With three figures, stacked gives 2 per line and the third goes to row 1, column 0; side
        // by side gives 3 per line, all in row 0.
        const int perLine = stacked ? 2 : std::max<int>(1, int(figures.size()));
        for (int index = 0; index < figures.size(); ++index)
            grid->addWidget(figures.at(index), index / perLine, index % perLine);
        // A grid keeps its column count after its items are taken out, so going from three columns
        // to two must clear the third one's stretch or it would still claim width.
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->setColumnStretch(column, column < perLine ? 1 : 0);
    }
}

void StockItemMetricsRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of 599 stacks and 600 does not. Comparing with m_stacked avoids laying the grids out
    // again at every resize step.
    const bool stacked = event->size().width() < stackBelow;
    if (stacked != m_stacked)
        arrange(stacked);
}

} // namespace oravela

#include "moc_stock_item_metrics_row.cpp"
