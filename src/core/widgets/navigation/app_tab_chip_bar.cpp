#include "core/widgets/navigation/app_tab_chip_bar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_scroll_arrow.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/navigation/horizontal_edge_fade.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace oravela {

AppTabChipBar::AppTabChipBar(const QList<AppTabChipItem>& items, QWidget* parent)
    : QWidget(parent)
    , m_strip(new HorizontalDragScrollView(this))
    , m_leftFade(new HorizontalEdgeFade(Qt::LeftEdge, this))
    , m_rightFade(new HorizontalEdgeFade(Qt::RightEdge, this))
    , m_left(new AppTabScrollArrow(AppIconKind::chevronLeft, QStringLiteral("Mostrar opções anteriores"), this))
    , m_right(new AppTabScrollArrow(AppIconKind::chevronRight, QStringLiteral("Mais opções à direita"), this))
{
    setObjectName(QStringLiteral("appTabChipBar"));
    m_strip->setEdgeMarksEnabled(false);
    auto* column = new QHBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_strip);
    for (HorizontalEdgeFade* fade : { m_leftFade, m_rightFade }) {
        fade->setColor(&AppColorsExt::surface);
        fade->setSolidFraction(0.55);
        fade->hide();
    }
    m_left->hide();
    m_right->hide();
    connect(m_strip, &HorizontalDragScrollView::overflowChanged, this, &AppTabChipBar::updateEdges);
    connect(m_left, &AppTabScrollArrow::clicked, this, [this] { scrollStep(-1); });
    connect(m_right, &AppTabScrollArrow::clicked, this, [this] { scrollStep(1); });
    setItems(items);
}

int AppTabChipBar::selectedIndex() const
{
    const auto it
        = std::find_if(m_items.begin(), m_items.end(), [](const AppTabChipItem& item) { return item.selected; });
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void AppTabChipBar::setItems(const QList<AppTabChipItem>& items)
{
    const int previousSelected = selectedIndex();
    const qsizetype previousCount = m_items.size();
    // The chips are made anew: a chip holding the focus hands it to the chip in its place.
    const qsizetype focused = m_chips.indexOf(QApplication::focusWidget());
    m_items = items;
    m_chips.clear();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    // Every chip, the last one too, keeps 8 px on its right: scrolled to the end, it does not touch the edge.
    row->setContentsMargins(0, 0, 8, 12);
    row->setSpacing(8);
    for (const AppTabChipItem& item : m_items) {
        auto* chip = new AppTabChip(item.label, item.selected, item.icon, content);
        if (!item.iconName.isEmpty())
            chip->setIconName(item.iconName);
        const auto onTap = item.onTap;
        connect(chip, &AppTabChip::clicked, this, [onTap] {
            if (onTap)
                onTap();
        });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    row->addStretch(1); // chips keep their own width on a wide page
    const int offset = m_strip->offset();
    m_strip->setContent(content);
    m_strip->scrollToOffset(offset, 0);
    // Chips made after the page would come after all of it in the Tab order.
    keepTabStopsInPlace(this);
    if (focused >= 0 && !m_chips.isEmpty())
        m_chips.at(std::min(focused, m_chips.size() - 1))->setFocus(Qt::TabFocusReason);
    if (!m_hasRevealed || selectedIndex() != previousSelected || m_items.size() != previousCount)
        scheduleReveal();
}

void AppTabChipBar::setMargins(const QMargins& margins) { layout()->setContentsMargins(margins); }

void AppTabChipBar::setScrollPadding(const QMargins& padding) { m_strip->setInsets(padding); }

bool AppTabChipBar::leftArrowVisible() const { return !m_left->isHidden(); }

bool AppTabChipBar::rightArrowVisible() const { return !m_right->isHidden(); }

void AppTabChipBar::scrollStep(int direction)
{
    const int step = std::clamp(int(m_strip->viewport()->width() * 0.72), 120, 240);
    m_strip->scrollToOffset(m_strip->offset() + step * direction, 180);
}

int AppTabChipBar::revealDelta(int x, int w, int view, int reserve)
{
    if (x < reserve)
        return x - reserve;
    if (x + w > view - reserve)
        return x + w - (view - reserve);
    return 0;
}

void AppTabChipBar::scheduleReveal()
{
    // Two turns of the event loop: the chips and the strip have their final sizes by then.
    const int generation = ++m_revealGeneration;
    QPointer<AppTabChipBar> self(this);
    QTimer::singleShot(0, this, [self, generation] {
        QTimer::singleShot(0, self, [self, generation] {
            if (self && generation == self->m_revealGeneration)
                self->revealSelected();
        });
    });
}

void AppTabChipBar::revealSelected()
{
    const int index = selectedIndex();
    if (index < 0 || index >= m_chips.size() || m_strip->viewport()->width() <= 0)
        return;
    AppTabChip* chip = m_chips.at(index);
    const int x = chip->mapTo(m_strip->widget(), QPoint(0, 0)).x() - m_strip->offset();
    const int reserve = m_strip->maximumOffset() > 0 ? edgeZone : 0;
    const int delta = revealDelta(x, chip->width(), m_strip->viewport()->width(), reserve);
    if (std::abs(delta) > 0)
        m_strip->scrollToOffset(m_strip->offset() + delta, m_hasRevealed ? 180 : 0);
    m_hasRevealed = true;
}

void AppTabChipBar::updateEdges(bool canScrollLeft, bool canScrollRight)
{
    m_canScrollLeft = canScrollLeft;
    m_canScrollRight = canScrollRight;
    if (m_painted) {
        showEdges();
        return;
    }
    // While a page's layouts settle before its first frame, the strip may overflow and fit again several times:
    // the arrows and fades are shown once, for the last state, as the bar's first frame begins (or in the next
    // turn, for a bar not painted yet), not shown and hidden at each step.
    if (m_edgesQueued)
        return;
    m_edgesQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_edgesQueued)
                showEdges();
        },
        Qt::QueuedConnection);
}

void AppTabChipBar::showEdges()
{
    m_edgesQueued = false;
    m_leftFade->setVisible(m_canScrollLeft);
    m_left->setVisible(m_canScrollLeft);
    m_rightFade->setVisible(m_canScrollRight);
    m_right->setVisible(m_canScrollRight);
    placeEdges();
}

bool AppTabChipBar::event(QEvent* event)
{
    // Before the children of the bar are drawn in this frame: the arrows shown here are drawn with it.
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        if (m_edgesQueued)
            showEdges();
    }
    return QWidget::event(event);
}

void AppTabChipBar::placeEdges()
{
    const QRect strip = m_strip->geometry();
    const int zoneHeight = std::max(0, strip.height() - 12);
    m_leftFade->setGeometry(strip.left(), strip.top(), edgeZone, zoneHeight);
    m_rightFade->setGeometry(strip.right() + 1 - edgeZone, strip.top(), edgeZone, zoneHeight);
    const int y = strip.top() + (zoneHeight - m_left->height()) / 2;
    m_left->move(strip.left(), y);
    m_right->move(strip.right() + 1 - m_right->width(), y);
    for (QWidget* widget : { static_cast<QWidget*>(m_leftFade), static_cast<QWidget*>(m_rightFade),
             static_cast<QWidget*>(m_left), static_cast<QWidget*>(m_right) })
        widget->raise();
}

void AppTabChipBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeEdges();
}

} // namespace oravela

#include "moc_app_tab_chip_bar.cpp"
