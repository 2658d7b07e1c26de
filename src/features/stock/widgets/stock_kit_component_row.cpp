#include "features/stock/widgets/stock_kit_component_row.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int oneLineFrom = 600;

} // namespace

StockKitComponentRow::StockKitComponentRow(
    QWidget* title, QWidget* quantityLabel, QWidget* quantity, QWidget* remove, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_top = new QHBoxLayout;
    m_top->addWidget(title, 1);
    m_bottom = new QHBoxLayout;
    column->addLayout(m_top);
    column->addLayout(m_bottom);
    // The controls move between the lines as one: a layout of their own, re-parented rather than rebuilt.
    m_controls = new QHBoxLayout;
    m_controls->setContentsMargins(0, 0, 0, 0);
    m_controls->addWidget(quantityLabel);
    m_controls->addWidget(quantity);
    m_controls->addStretch(0);
    m_controls->addWidget(remove);
    m_top->addLayout(m_controls);
}

void StockKitComponentRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool stacked = event->size().width() < oneLineFrom;
    if (stacked != m_stacked)
        arrange(stacked);
}

void StockKitComponentRow::arrange(bool stacked)
{
    m_stacked = stacked;
    QHBoxLayout* from = stacked ? m_top : m_bottom;
    QHBoxLayout* to = stacked ? m_bottom : m_top;
    from->removeItem(m_controls);
    to->addLayout(m_controls, stacked ? 1 : 0);
    // On its own line the remove button goes to the right end; beside the name nothing pushes it.
    m_controls->setStretch(2, stacked ? 1 : 0);
}

} // namespace oravela

#include "moc_stock_kit_component_row.cpp"
