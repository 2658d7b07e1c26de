/*
 * Pairs a tab bar with a stack of bodies, where a tab's key, label and body share one index in
 * m_keys, m_labels and m_stack. A choice made on the bar or by key ends in show, which turns the
 * stack and emits currentChanged. The bar is filled late, by syncBar, so code that needs it goes
 * through setCurrentIndex or bar(), which bring it up to date first.
 */
#include "features/financial/widgets/financial_tab_panel.h"

#include "core/widgets/navigation/app_tab_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

FinancialTabPanel::FinancialTabPanel(QWidget* parent)
    : QWidget(parent)
    , m_bar(new AppTabBar({}, this))
    , m_barRow(new QHBoxLayout)
    , m_layout(new QVBoxLayout(this))
    , m_stack(new QStackedWidget(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_barRow->setContentsMargins(0, 0, 0, 0);
    m_barRow->addWidget(m_bar, 1);
    m_layout->addLayout(m_barRow);
    m_layout->addWidget(m_stack, 1);
    connect(m_bar, &AppTabBar::currentChanged, this, &FinancialTabPanel::show);
}

void FinancialTabPanel::addTab(const QString& key, const QString& label, QWidget* body)
{
    m_keys.append(key);
    m_labels.append(label);
    m_stack->addWidget(body);
    // A panel's tabs come one by one while it is built: the bar takes them in one go, once it is needed.
    m_barStale = true;
    if (m_polished && !isHidden())
        syncBar();
}

QWidget* FinancialTabPanel::bodyParent() const { return m_stack; }

void FinancialTabPanel::setTrailing(QWidget* trailing)
{
    m_barRow->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
}

// Index 1 lies between the bar's row at 0 and the stack.
void FinancialTabPanel::setBetween(QWidget* between) { m_layout->insertWidget(1, between, 0, Qt::AlignRight); }

bool FinancialTabPanel::setCurrentKey(const QString& key)
{
    const int index = static_cast<int>(m_keys.indexOf(key));
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

void FinancialTabPanel::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_keys.size())
        return;
    // First, because a stale bar doesn't know the newest tabs and its index would mean nothing
    // here.
    syncBar();
    // With the bar already on this tab there is no change for it to report, so show is called
    // directly; the stack follows and currentChanged is emitted all the same.
    if (m_bar->currentIndex() == index) {
        show(index);
        return;
    }
    m_bar->setCurrentIndex(index);
}

// Empty while there are no tabs: the stack's index is then -1, and value() gives an empty string
// for it.
QString FinancialTabPanel::currentKey() const { return m_keys.value(m_stack->currentIndex()); }

int FinancialTabPanel::currentIndex() const { return m_stack->currentIndex(); }

QWidget* FinancialTabPanel::body(const QString& key) const
{
    const int index = static_cast<int>(m_keys.indexOf(key));
    return index < 0 ? nullptr : m_stack->widget(index);
}

AppTabBar* FinancialTabPanel::bar() const
{
    syncBar();
    return m_bar;
}

void FinancialTabPanel::setVisible(bool visible)
{
    if (visible)
        syncBar();
    QWidget::setVisible(visible);
}

bool FinancialTabPanel::event(QEvent* event)
{
    // Polished with its window, a panel in sight has its bar by then; one hidden behind another tab waits
    // until it is shown.
    if (event->type() == QEvent::Polish) {
        m_polished = true;
        if (!isHidden())
            syncBar();
    }
    return QWidget::event(event);
}

void FinancialTabPanel::syncBar() const
{
    if (!m_barStale)
        return;
    m_barStale = false;
    QList<AppTab> tabs;
    tabs.reserve(m_labels.size());
    for (const QString& text : m_labels)
        tabs.append(AppTab { text });
    // Filling the bar is no choice of a tab: unblocked, its signal could reach show and emit
    // currentChanged.
    const QSignalBlocker blocker(m_bar);
    m_bar->setTabs(tabs);
    // The stack decides which tab is current; its -1 when empty becomes 0.
    m_bar->setCurrentIndex(qMax(0, m_stack->currentIndex()));
}

void FinancialTabPanel::show(int index)
{
    if (index < 0 || index >= m_stack->count())
        return;
    m_stack->setCurrentIndex(index);
    emit currentChanged(m_keys.value(index));
}

} // namespace oravela

#include "moc_financial_tab_panel.cpp"
