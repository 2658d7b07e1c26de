/*
 * Draws a narrow column of icon buttons and hands presses to the two callbacks given at
 * construction, one taking an entry's path and the other the press of the pin. setItems brings in
 * the data: it either moves the selection among the buttons already there or builds them all
 * again. The quick route relies on m_items and m_buttons matching index by index, so the two must
 * change together. The buttons live in m_list, which goes into the scrolling area made through the
 * hint's callback, above the pin.
 */
#include "features/home/navigation_rail.h"

#include "core/navigation/nav_catalogue.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/delayed_tool_tip.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/scroll_more_hint.h"
#include "features/home/nav_icon_painter.h"
#include "features/home/nav_scroll_area.h"
#include "features/home/retire_children.h"
#include "features/home/shell_palette.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

using namespace std::chrono_literals;

// One icon of the rail (or its pin button): a rounded box filled with the accent colour when chosen.
class RailButton : public QAbstractButton
{
public:
    RailButton(NavIcon icon, bool selected, double idleOpacity, QWidget* parent)
        : QAbstractButton(parent)
        , m_icon(icon)
        , m_selected(selected)
        , m_idleOpacity(idleOpacity)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover); // repaints on hover changes
        setFixedHeight(40);
        setFocusPolicy(Qt::TabFocus);
        new EnterKeyClick(this);
        new DelayedToolTip(this, 400ms);
    }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected)
    {
        // Setting the same state again costs no repaint, so setItems can call this on every button
        // each time.
        if (selected == m_selected)
            return;
        m_selected = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_selected || underMouse()) {
            QColor fill = ShellPalette::current().accent;
            // Hover shows the same accent at 35% opacity, so a button under the pointer isn't
            // mistaken for the chosen one, which keeps the full colour.
            if (!m_selected)
                fill.setAlphaF(0.35f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        paintFocusRing(painter, *this, QRectF(rect()), 8, ShellPalette::white(0.9));
        const QColor color = m_selected ? QColor(Qt::white) : ShellPalette::white(m_idleOpacity);
        // Centres the 20-pixel icon. The pin, for example, is 44 wide (60 less two margins of 8)
        // and 40 high, which puts its icon at (12, 10).
        painter.drawPixmap(QPointF((width() - 20) / 2.0, (height() - 20) / 2.0), navIconPixmap(m_icon, color, 20));
    }

private:
    NavIcon m_icon;
    bool m_selected;
    double m_idleOpacity;
};

} // namespace

NavigationRail::NavigationRail(std::function<void(const QString&)> go, std::function<void()> pin, QWidget* parent)
    : QWidget(parent)
    , m_go(std::move(go))
    , m_list(new QWidget())
{
    setObjectName(QStringLiteral("navigationRail"));
    setFixedWidth(railWidth);

    // m_list must already exist here: the callback uses it to make the scroll area. It is still
    // empty, since the entries arrive later through setItems.
    m_hint = new ScrollMoreHint([this](QWidget* hint) { return navScrollArea(m_list, hint); }, QStringLiteral("Mais"),
        ShellPalette::current().panel, Qt::white, this);

    m_pin = new RailButton(NavIcon::pin, false, 0.7, this);
    m_pin->setObjectName(QStringLiteral("navRailPin"));
    m_pin->setToolTip(QStringLiteral("Fixar menu expandido"));
    m_pin->setAccessibleName(QStringLiteral("Fixar menu expandido"));
    connect(m_pin, &QAbstractButton::clicked, this, std::move(pin));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(m_hint, 1);
    auto* pinRow = new QHBoxLayout();
    pinRow->setContentsMargins(8, 0, 8, 0);
    pinRow->addWidget(m_pin);
    column->addLayout(pinRow);
}

bool NavigationRail::setItems(const QList<AppNavItem>& items, const QString& currentPath)
{
    // Stays without a value when no entry matches the path. Comparing it with an index is then
    // false for each button, so none is shown as chosen.
    const std::optional<int> selected = selectedNavIndex(currentPath, items);
    // The layout check matters on the first call: an empty list equals the initial m_items, yet
    // nothing has been built. It then goes on to build the layout and answers true. The cast below
    // holds because m_buttons receives nothing but RailButton objects.
    if (items == m_items && m_list->layout()) {
        // Only the chosen entry moved: the buttons stay, as the panel's tiles do.
        for (int i = 0; i < m_buttons.size(); ++i)
            static_cast<RailButton*>(m_buttons[i])->setSelected(selected == i);
        return false;
    }
    m_items = items;
    // The old buttons and their layout have to go first, because Qt does not install a second
    // layout on a widget that still has one.
    retireChildren(m_list);
    // Cleared along with the retired children, so that no later call reaches a button that is
    // gone.
    m_buttons.clear();
    auto* layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(8, 12, 8, 12);
    layout->setSpacing(4);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new RailButton(items[i].icon, selected == i, 0.85, m_list);
        button->setObjectName(QStringLiteral("navRailButton"));
        button->setToolTip(items[i].label);
        button->setAccessibleName(items[i].label);
        // The path is copied into the handler, because the items reference need not outlive this
        // call.
        connect(button, &QAbstractButton::clicked, this, [this, path = items[i].path] { m_go(path); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    layout->addStretch();
    showFreshChildren(m_list);
    // Tab reads the entries top to bottom before the hint and the pin under them.
    QList<QWidget*> order(m_buttons.begin(), m_buttons.end());
    order.append({ m_hint->hintButton(), m_pin });
    chainTabOrder(order);
    return true;
}

void NavigationRail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ShellPalette::current().panel);
}

void NavigationRail::enterEvent(QEnterEvent* event)
{
    // Emitted each time the pointer enters, with no check of whether the panel is already
    // floating; a listener has to cope with repeats.
    Q_EMIT hovered();
    QWidget::enterEvent(event);
}

} // namespace oravela

#include "moc_navigation_rail.cpp"
