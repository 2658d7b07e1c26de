/*
 * Shows a row of destination buttons that report a tapped path through m_go, with a last button
 * that calls m_openMenu. setItems picks the bar's entries out of the given items, works out the
 * selected position, and then either updates the existing buttons or rebuilds them all. m_chosen
 * remembers what the buttons were built from, and m_destinations holds them in display order, the
 * menu button last.
 */
#include "features/home/mobile_bottom_nav.h"

#include "core/navigation/nav_catalogue.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/home/nav_icon_painter.h"
#include "features/home/retire_children.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace oravela {

namespace {

// The order here is the order of the buttons, whatever order the items come in.
const char* const bottomBarPaths[] = { "/dashboard", "/pacientes", "/agenda", "/estoque" };

// One destination: the icon in a pill when chosen, the label under it.
class Destination : public QAbstractButton
{
public:
    Destination(NavIcon icon, const QString& label, bool selected, QWidget* parent)
        : QAbstractButton(parent)
        , m_icon(icon)
        , m_selected(selected)
    {
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Reached with Tab only, so a click does not leave the focus on the button.
        setFocusPolicy(Qt::TabFocus);
        new EnterKeyClick(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppColorsExt& colors = appColors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centred across the button: at width 70 the pill spans x 7 to 63, and the 22 pixel icon,
        // centred in it, starts at x 24 and y 14.
        const QRectF pill((width() - 56) / 2.0, 10, 56, 30);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.sage100);
            painter.drawRoundedRect(pill, 15, 15);
        }
        paintFocusRing(painter, *this, QRectF(rect()).adjusted(4, 4, -4, -4), 12, currentAccent().focus);
        const QColor color = m_selected ? colors.sage800 : colors.inkMuted;
        painter.drawPixmap(QPointF(pill.center().x() - 11, pill.center().y() - 11), navIconPixmap(m_icon, color, 22));
        QFont small = font();
        small.setPixelSize(12);
        small.setWeight(m_selected ? QFont::DemiBold : QFont::Medium);
        painter.setFont(small);
        painter.setPen(m_selected ? colors.ink : colors.inkMuted);
        // Elided to 4 pixels less than the button, so a long label does not run into its
        // neighbour.
        painter.drawText(QRectF(0, 44, width(), 18), Qt::AlignCenter,
            QFontMetrics(small).elidedText(text(), Qt::ElideRight, width() - 4));
    }

public:
    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        update();
    }

private:
    NavIcon m_icon;
    bool m_selected;
};

} // namespace

MobileBottomNav::MobileBottomNav(
    std::function<void(const QString&)> go, std::function<void()> openMenu, QWidget* parent)
    : QWidget(parent)
    , m_go(std::move(go))
    , m_openMenu(std::move(openMenu))
{
    setObjectName(QStringLiteral("mobileBottomNav"));
}

QSize MobileBottomNav::sizeHint() const { return { 360, 72 }; }

void MobileBottomNav::setItems(const QList<AppNavItem>& items, const QString& currentPath)
{
    QList<AppNavItem> chosen;
    for (const char* path : bottomBarPaths) {
        for (const AppNavItem& item : items) {
            if (item.path == QLatin1String(path))
                chosen.append(item);
        }
    }
    // A path that matches none of the chosen entries selects the menu button, whose index equals
    // their count: with three entries shown, that is 3.
    m_selected = selectedNavIndex(currentPath, chosen).value_or(int(chosen.size()));
    // The second test makes the first call build the bar even when no entry was chosen, since an
    // empty list equals the initial m_chosen.
    if (chosen == m_chosen && !m_destinations.isEmpty()) {
        // Only the chosen destination moved: the buttons stay.
        for (int i = 0; i < m_destinations.size(); ++i)
            static_cast<Destination*>(m_destinations[i])->setSelected(m_selected == i);
        return;
    }
    m_chosen = chosen;
    // The old buttons and layout have to go before the new QHBoxLayout, because a widget accepts
    // only one layout. m_destinations is cleared with them so it keeps no pointer to a retired
    // button.
    retireChildren(this);
    m_destinations.clear();

    auto* row = new QHBoxLayout(this);
    // The top margin of 1 leaves the border line drawn by paintEvent uncovered.
    row->setContentsMargins(4, 1, 4, 4);
    row->setSpacing(0);
    for (int i = 0; i < chosen.size(); ++i) {
        auto* destination = new Destination(chosen[i].icon, chosen[i].label, m_selected == i, this);
        destination->setObjectName(QStringLiteral("bottomNavDestination"));
        // The path is captured by value, as the button outlives the local list.
        connect(destination, &QAbstractButton::clicked, this, [this, path = chosen[i].path] { m_go(path); });
        row->addWidget(destination);
        m_destinations.append(destination);
    }
    auto* menu = new Destination(NavIcon::menu, QStringLiteral("Menu"), m_selected == chosen.size(), this);
    menu->setObjectName(QStringLiteral("bottomNavDestination"));
    connect(menu, &QAbstractButton::clicked, this, [this] { m_openMenu(); });
    row->addWidget(menu);
    m_destinations.append(menu);
    showFreshChildren(this);
}

QStringList MobileBottomNav::labels() const
{
    QStringList labels;
    for (const QAbstractButton* destination : m_destinations)
        labels.append(destination->text());
    return labels;
}

void MobileBottomNav::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), appColors().surface);
    painter.fillRect(QRect(0, 0, width(), 1), appColors().border);
}

} // namespace oravela

#include "moc_mobile_bottom_nav.cpp"
