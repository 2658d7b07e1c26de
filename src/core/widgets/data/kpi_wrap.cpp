/*
 * Lays the same cards out either as wrapping lines or as one scrolling strip, chosen by the size
 * of the window rather than by its own width. The constructor arranges once directly and gives the
 * watcher a callback for later changes. A call that finds the same choice returns at once.
 */
#include "core/widgets/data/kpi_wrap.h"

#include "core/theme/app_breakpoints.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"

#include <QHBoxLayout>

namespace oravela {

KpiWrap::KpiWrap(QList<KpiCard*> cards, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_cards(std::move(cards))
    , m_spacing(spacing)
{
    setObjectName(QStringLiteral("kpiWrap"));
    new WindowResizeWatcher(this, [this] { arrange(); });
    arrange();
}

void KpiWrap::arrange()
{
    const bool strip = AppBreakpoints::isCompact(WindowResizeWatcher::decidingWindow(this));
    if (m_arranged && strip == m_strip)
        return;
    m_arranged = true;
    m_strip = strip;
    // Takes the cards out of the old strip's content first, or they would be deleted along with
    // it.
    for (KpiCard* card : m_cards)
        card->setParent(this);
    // This runs before a new strip is made, so only an old one is found. It is deleted once
    // control is back in the event loop.
    for (auto* old : findChildren<HorizontalDragScrollView*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    delete layout();
    if (!strip) {
        auto* flow = new FlowLayout(this, m_spacing, m_spacing);
        for (KpiCard* card : m_cards) {
            flow->addWidget(card);
            card->show();
        }
        return;
    }
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new HorizontalDragScrollView(this);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_spacing);
    for (KpiCard* card : m_cards) {
        row->addWidget(card);
        card->show();
    }
    scroller->setContent(content);
    outer->addWidget(scroller);
}

} // namespace oravela

#include "moc_kpi_wrap.cpp"
