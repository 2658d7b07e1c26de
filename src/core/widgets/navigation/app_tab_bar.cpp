/*
 * Shows tabs in a sideways scrolling strip above a divider, with two arrow buttons laid over its
 * edges. A new list goes through setTabs, which keeps the leading tabs it can and builds the rest
 * through addTab; m_icons and m_iconNames follow the tabs index by index for that comparison.
 * Changes of tab, resizes and shows lead to revealCurrent, which moves the strip, while the
 * strip's overflowChanged updates the arrows.
 */
#include "core/widgets/navigation/app_tab_bar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_count.h"
#include "core/widgets/navigation/app_tab_scroll_arrow.h"
#include "core/widgets/navigation/batched_tab_bar.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"

#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {
constexpr int kTabHeight = 40;
}

AppTabBar::AppTabBar(const QList<AppTab>& tabs, QWidget* parent)
    : QWidget(parent)
    , m_strip(new HorizontalDragScrollView(this))
    , m_tabs(new BatchedTabBar(m_strip->contentParent()))
    , m_divider(new DividerLine(this, 0, &AppColorsExt::border))
    , m_left(new AppTabScrollArrow(AppIconKind::chevronLeft, QStringLiteral("Mostrar abas anteriores"), this))
    , m_right(new AppTabScrollArrow(AppIconKind::chevronRight, QStringLiteral("Mostrar mais abas"), this))
{
    setObjectName(QStringLiteral("appTabBar"));
    m_tabs->setObjectName(QStringLiteral("appTabBarTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setDrawBase(false);
    m_tabs->setIconSize(QSize(18, 18));
    m_strip->setEdgeMarksEnabled(false);
    m_strip->setContent(m_tabs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_strip);
    column->addWidget(m_divider);
    m_left->hide();
    m_right->hide();
    // Slots run in the order they are connected, so the counts are marked again before the owner
    // hears of the change.
    connect(m_tabs, &QTabBar::currentChanged, this, &AppTabBar::markSelectedCount);
    connect(m_tabs, &QTabBar::currentChanged, this, &AppTabBar::currentChanged);
    // A tab chosen by the keyboard, or from outside (an address naming it), never stays hidden off an edge: at once,
    // as a strip still sliding would leave the arrows half drawn for whoever looks meanwhile.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { revealCurrent(0); });
    // Nor when the tabs grow (a count comes) or the bar's width changes.
    m_tabs->installEventFilter(this);
    connect(m_tabs, &QTabBar::tabBarClicked, this, &AppTabBar::tabClicked);
    connect(m_strip, &HorizontalDragScrollView::overflowChanged, this, &AppTabBar::updateArrows);
    connect(m_left, &AppTabScrollArrow::clicked, this, [this] { scrollStep(-1); });
    connect(m_right, &AppTabScrollArrow::clicked, this, [this] { scrollStep(1); });
    setTabs(tabs);
}

void AppTabBar::setTabs(const QList<AppTab>& tabs)
{
    // The rebuild would otherwise emit currentChanged for passing states. The owner hears nothing
    // of the move to tab 0, and the counts are marked by hand below.
    const QSignalBlocker blocker(m_tabs);
    // Only the bar's own switch is put back: updates an ancestor holds off (a stacked page being shown) would
    // otherwise stay off for good once that ancestor turns them on again.
    const bool updates = !m_tabs->testAttribute(Qt::WA_ForceUpdatesDisabled);
    m_tabs->setUpdatesEnabled(false);
    m_tabs->beginBatch();
    // Tabs that read the same are kept rather than rebuilt.
    const qsizetype kept = keptTabCount(tabs);
    // Removed from the end, so the kept tabs hold their indexes: 5 tabs with 3 kept lose 4, then
    // 3.
    while (m_tabs->count() > kept)
        m_tabs->removeTab(m_tabs->count() - 1);
    m_icons.resize(kept);
    m_iconNames.resize(kept);
    for (qsizetype i = 0; i < kept; ++i) {
        setTabCount(int(i), std::nullopt);
        if (m_tabs->tabText(int(i)) != tabs.at(i).label)
            m_tabs->setTabText(int(i), tabs.at(i).label);
    }
    for (qsizetype i = kept; i < tabs.size(); ++i)
        addTab(tabs.at(i));
    // A new list starts at its first tab, as when every tab was built anew; the owner moves it after.
    if (m_tabs->count() > 0)
        m_tabs->setCurrentIndex(0);
    markSelectedCount();
    m_tabs->endBatch();
    m_tabs->setMinimumHeight(kTabHeight);
    m_tabs->setUpdatesEnabled(updates);
    m_tabs->adjustSize();
    updateArrows();
}

// Counts from the front and stops at the first tab that cannot stay, so all behind it is rebuilt
// even where it matches: kinds A, B, C against A, D, C keep 1. Labels are not compared, as setTabs
// rewrites them in place. An icon is painted in one fixed colour, so its tab stays only while
// inkSoft is unchanged; tabs without icons survive a new palette.
qsizetype AppTabBar::keptTabCount(const QList<AppTab>& tabs) const
{
    qsizetype kept = 0;
    const qsizetype shown = std::min<qsizetype>(m_tabs->count(), tabs.size());
    while (kept < shown && !tabs.at(kept).child && !m_tabs->tabButton(int(kept), QTabBar::LeftSide)
        && tabs.at(kept).icon == m_icons.value(kept) && tabs.at(kept).iconName == m_iconNames.value(kept)
        && ((!tabs.at(kept).icon && tabs.at(kept).iconName.isEmpty()) || m_iconColor == appColors().inkSoft))
        ++kept;
    return kept;
}

void AppTabBar::addTab(const AppTab& tab)
{
    // A child wins over everything, then a name the registry knows, then the kind; an unknown name
    // falls back to the kind or to the bare label.
    const bool named = !tab.child && !tab.iconName.isEmpty() && hasIcon(tab.iconName);
    int index = 0;
    if (tab.child || (!tab.icon && !named))
        index = m_tabs->addTab(tab.child ? QString() : tab.label);
    else if (named)
        index = m_tabs->addTab(themedIcon(tab.iconName, appColors().inkSoft), tab.label);
    else
        index = m_tabs->addTab(appIcon(*tab.icon, appColors().inkSoft, 18), tab.label);
    if (tab.child)
        m_tabs->setTabButton(index, QTabBar::LeftSide, tab.child);
    m_icons.append(tab.child || named ? std::nullopt : tab.icon);
    m_iconNames.append(named ? tab.iconName : QString());
    // One colour stands for all icons shown: once inkSoft changes, keptTabCount stops at the first
    // tab with an icon, so none in the old colour is left here.
    m_iconColor = appColors().inkSoft;
}

QTabBar* AppTabBar::tabBar() const { return m_tabs; }

void AppTabBar::setTabCount(int index, std::optional<qsizetype> count)
{
    auto* shown = qobject_cast<AppTabCount*>(m_tabs->tabButton(index, QTabBar::RightSide));
    if (!count) {
        // Taken off the tab before the delete, so the tab bar is not left with a dead widget.
        if (shown)
            m_tabs->setTabButton(index, QTabBar::RightSide, nullptr);
        delete shown;
        return;
    }
    if (shown) {
        shown->setCount(*count);
        // The tab is measured again with the new width of its number.
        m_tabs->setTabButton(index, QTabBar::RightSide, shown);
    } else {
        shown = new AppTabCount(*count, m_tabs);
        // No currentChanged comes for a count added to the tab already selected, so it is told
        // here.
        shown->setSelected(index == m_tabs->currentIndex());
        m_tabs->setTabButton(index, QTabBar::RightSide, shown);
    }
    m_tabs->adjustSize();
}

std::optional<QString> AppTabBar::tabCountText(int index) const
{
    const auto* shown = qobject_cast<const AppTabCount*>(m_tabs->tabButton(index, QTabBar::RightSide));
    return shown ? std::optional(shown->text()) : std::nullopt;
}

void AppTabBar::markSelectedCount()
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (auto* shown = qobject_cast<AppTabCount*>(m_tabs->tabButton(i, QTabBar::RightSide)))
            shown->setSelected(i == m_tabs->currentIndex());
    }
}

void AppTabBar::setShowDivider(bool show) { m_divider->setVisible(show); }

void AppTabBar::setShowScrollArrows(bool show)
{
    m_showArrows = show;
    updateArrows();
}

void AppTabBar::setCurrentIndex(int index) { m_tabs->setCurrentIndex(index); }

int AppTabBar::currentIndex() const { return m_tabs->currentIndex(); }

// isHidden gives the arrow's own state, as updateArrows set it, even while the whole bar is off
// screen, where isVisible would be false.
bool AppTabBar::leftArrowVisible() const { return !m_left->isHidden(); }

bool AppTabBar::rightArrowVisible() const { return !m_right->isHidden(); }

// 260 px gives 187; 100 px would give 72 and is raised to 120, 400 px would give 288 and is cut to
// 240. AppSegmentedBar steps by this too.
int AppTabBar::stepFor(int visibleWidth) { return std::clamp(int(visibleWidth * 0.72), 120, 240); }

void AppTabBar::scrollStep(int direction)
{
    m_strip->scrollToOffset(m_strip->offset() + stepFor(m_strip->viewport()->width()) * direction, 180);
}

void AppTabBar::updateArrows()
{
    const bool tabs = m_tabs->count() > 0;
    m_left->setVisible(m_showArrows && tabs && m_strip->canScrollLeft());
    m_right->setVisible(m_showArrows && tabs && m_strip->canScrollRight());
    placeArrows();
}

void AppTabBar::placeArrows()
{
    // The arrows are in no layout, so they are centred on the strip by hand; one taller than the
    // strip starts at 0 instead of above the bar.
    const int y = (m_strip->height() - m_left->height()) / 2;
    m_left->move(0, std::max(0, y));
    m_right->move(width() - m_right->width(), std::max(0, y));
    m_left->raise();
    m_right->raise();
}

void AppTabBar::revealCurrent(int durationMs)
{
    const int index = m_tabs->currentIndex();
    const int visible = m_strip->viewport()->width();
    if (index < 0 || visible <= 0)
        return;
    const QRect tab = m_tabs->tabRect(index);
    // A tab under an arrow is as good as hidden.
    const int margin = m_showArrows ? m_right->width() : 0;
    const int offset = m_strip->offset();
    int wanted = offset;
    // Moves no further than needed. With 300 px visible, offset 0 and a margin of 30, a tab from
    // 280 to 379 needs 410, so the strip goes to 110 and the tab ends 30 px short of the edge. The
    // + 1 is there because QRect::right() is the last pixel inside.
    if (tab.left() - margin < offset)
        wanted = tab.left() - margin;
    else if (tab.right() + 1 + margin > offset + visible)
        wanted = tab.right() + 1 + margin - visible;
    if (wanted != offset)
        m_strip->scrollToOffset(wanted, durationMs);
}

void AppTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeArrows();
    // Once the strip inside has taken its new width.
    QMetaObject::invokeMethod(
        this, [this] { revealCurrent(0); }, Qt::QueuedConnection);
}

bool AppTabBar::eventFilter(QObject* watched, QEvent* event)
{
    // Blocked signals do not stop events, so a resize made by setTabs also gets here. Queued on
    // this, the call is dropped if the bar is destroyed first.
    if (watched == m_tabs && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this, [this] { revealCurrent(0); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void AppTabBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches a tab chosen while the bar was hidden; queued, it runs once the show event has been
    // handled.
    QMetaObject::invokeMethod(
        this, [this] { revealCurrent(0); }, Qt::QueuedConnection);
}

} // namespace oravela

#include "moc_app_tab_bar.cpp"
