/*
 * Builds the sidebar column: a scrolling list of tiles grouped by section, with a divider and
 * footer actions below. New items rebuild the list, while a mere change of path only moves the
 * selection. Clicks on tiles pass through one navigation step that calls the owner's callbacks.
 * The tile list kept beside the widgets drives both selection and Tab order, so it has to be
 * refilled together with them.
 */
#include "features/home/navigation_panel.h"

#include "core/navigation/nav_catalogue.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/scroll_more_hint.h"
#include "features/home/nav_scroll_area.h"
#include "features/home/nav_tile.h"
#include "features/home/retire_children.h"
#include "features/home/shell_palette.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The margins sit on a holder around the line, as the line itself is fixed at one pixel high.
QWidget* divider(QWidget* parent, const QMargins& margins)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(margins);
    auto* line = new QWidget(holder);
    line->setFixedHeight(1);
    // A plain child widget does not paint its palette's Window colour unless this is on.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ShellPalette::white(0.15));
    line->setPalette(palette);
    layout->addWidget(line);
    return holder;
}

QLabel* sectionHeader(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    // sectionHeaders finds the labels by this name, so the two must change together.
    label->setObjectName(QStringLiteral("navSectionHeader"));
    label->setContentsMargins(16, 8, 16, 4);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ShellPalette::white(0.7));
    label->setPalette(palette);
    // The same white as in the palette, 179 / 255 being about 0.7, for the case where a style
    // sheet overrides the palette's colour.
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,179);"));
    return label;
}

} // namespace

NavigationPanel::NavigationPanel(NavigationPanelActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_list(new QWidget())
{
    setObjectName(QStringLiteral("navigationPanel"));
    setFixedWidth(panelWidth);

    // The list must exist before this, since the builder puts it into the scroll area; it is
    // created without a parent because QScrollArea takes ownership of its widget.
    m_hint = new ScrollMoreHint([this](QWidget* hint) { return navScrollArea(m_list, hint); },
        QStringLiteral("Mais itens"), ShellPalette::current().panel, Qt::white, this);
    m_hint->setObjectName(QStringLiteral("navMoreHint"));

    QList<SidebarFooterAction> footer {
        { NavIcon::logout, QStringLiteral("Sair"), QStringLiteral("Sair"), m_actions.logout },
        { NavIcon::settings, QStringLiteral("Ajustar"), QStringLiteral("Personalizar menu"), m_actions.customize },
    };
    if (m_actions.toggle)
        footer.append(*m_actions.toggle);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    // The stretch gives all spare height to the list and keeps the footer at the bottom.
    column->addWidget(m_hint, 1);
    column->addWidget(divider(this, QMargins(16, 4, 16, 4)));
    m_footer = new SidebarFooterActions(footer, this);
    column->addWidget(m_footer);
}

// Puts the widget below the footer in a box with margins. Each call adds one more box and replaces
// nothing.
void NavigationPanel::setBottom(QWidget* bottom)
{
    bottom->setParent(this);
    auto* box = new QWidget(this);
    auto* row = new QVBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 0);
    row->addWidget(bottom);
    // The cast holds because the constructor installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(box);
}

// Returns true when the tiles were rebuilt, so tile pointers from before are stale, and false when
// they were kept.
bool NavigationPanel::setItems(const QList<AppNavItem>& items, const QString& currentPath)
{
    // Empty when no entry matches the path; then no tile is selected.
    const std::optional<int> selected = selectedNavIndex(currentPath, items);
    if (items == m_items) {
        // Only the chosen entry moved: the list keeps its tiles and its scroll position.
        for (NavTile* tile : m_tiles)
            tile->setSelected(selected && items[*selected] == tile->item());
        return false;
    }
    m_items = items;
    // A tile may be the one whose click led here: the old entries go once the click has returned.
    retireChildren(m_list);
    // The old tiles are on their way out, so their pointers must not be used again.
    m_tiles.clear();

    // A widget can hold only one layout, so the previous one has to be gone by now.
    auto* layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(8, 16, 8, 8);
    layout->setSpacing(0);
    bool first = true;
    // Sections set the order, and items keep their own order within one. An item whose section is
    // not listed here gets no tile.
    for (const SidebarSection& section : sidebarSections()) {
        bool headerShown = false;
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].section != section.key)
                continue;
            // The header waits for the section's first item, so empty sections leave no trace.
            // With items in the first and third of three sections, the list shows one header, a
            // divider and the other header.
            if (!headerShown) {
                if (!first)
                    layout->addWidget(divider(m_list, QMargins(16, 12, 16, 4)));
                layout->addWidget(sectionHeader(section.title, m_list));
                headerShown = true;
                first = false;
            }
            auto* tile = new NavTile(items[i], selected == i, m_list);
            tile->setObjectName(QStringLiteral("navTile"));
            // The path is copied because the handler outlives this call's item list.
            connect(tile, &QAbstractButton::clicked, this, [this, path = items[i].path] { go(path); });
            layout->addWidget(tile);
            m_tiles.append(tile);
        }
    }
    layout->addStretch();
    // Qt leaves children hidden when they are added to a parent that is already visible, so they
    // need showing.
    showFreshChildren(m_list);
    // Tab reads the entries top to bottom before the hint and the footer under them.
    chainTabOrder(tabStops());
    return true;
}

QList<QWidget*> NavigationPanel::tabStops() const
{
    // The tiles are in display order, which may differ from the order of the items.
    QList<QWidget*> stops(m_tiles.begin(), m_tiles.end());
    stops.append(m_hint->hintButton());
    for (QAbstractButton* cell : m_footer->findChildren<QAbstractButton*>())
        stops.append(cell);
    return stops;
}

QStringList NavigationPanel::sectionHeaders() const
{
    QStringList headers;
    for (QLabel* label : m_list->findChildren<QLabel*>(QStringLiteral("navSectionHeader")))
        headers.append(label->text());
    return headers;
}

void NavigationPanel::go(const QString& path)
{
    // Runs before the navigation so the owner can act first; either callback may be unset.
    if (m_actions.beforeNavigate)
        m_actions.beforeNavigate();
    if (m_actions.go)
        m_actions.go(path);
}

void NavigationPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Shows through the list, whose scroll area paints no background of its own.
    painter.fillRect(rect(), ShellPalette::current().panel);
}

} // namespace oravela

#include "moc_navigation_panel.cpp"
