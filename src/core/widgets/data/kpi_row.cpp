/*
 * Takes ready-made cards as its children and moves the same ones between an equal-width row and a
 * sideways strip. The constructor lays out the plain row, and each resize then picks the
 * arrangement by the row's own width. Nothing is rebuilt unless that choice changes.
 */
#include "core/widgets/data/kpi_row.h"

#include "core/widgets/data/kpi_card.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"

#include <QHBoxLayout>
#include <QResizeEvent>

namespace oravela {

namespace {
constexpr int kKpiGap = 16;
}

KpiRow::KpiRow(QList<KpiCard*> cards, QWidget* parent)
    : QWidget(parent)
    , m_cards(std::move(cards))
{
    setObjectName(QStringLiteral("kpiRow"));
    for (KpiCard* card : m_cards)
        card->setParent(this);
    arrange(false);
}

void KpiRow::arrange(bool scrolling)
{
    if (m_arranged && scrolling == m_scrolling)
        return;
    m_arranged = true;
    m_scrolling = scrolling;
    // The cards come back to the row before the strip is deleted: they are children of its content
    // and would be destroyed with it.
    for (KpiCard* card : m_cards)
        card->setParent(this);
    delete m_strip;
    m_strip = nullptr;
    delete layout();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(kKpiGap);
    if (!scrolling) {
        for (KpiCard* card : m_cards) {
            card->setCardWidth(-1);
            card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            outer->addWidget(card, 1);
            // Changing a widget's parent hides it, so each card is shown again.
            card->show();
        }
        return;
    }
    m_strip = new HorizontalDragScrollView(this);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kKpiGap);
    for (KpiCard* card : m_cards) {
        // Undoes the -1 of the plain row, so the card has its default width again.
        card->setCardWidth(0);
        row->addWidget(card);
        card->show();
    }
    m_strip->setContent(content);
    outer->addWidget(m_strip);
}

void KpiRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width() < compactBelow);
}

} // namespace oravela

#include "moc_kpi_row.cpp"
