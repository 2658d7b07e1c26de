/*
 * Shows the report sections the current user may view as tabs, and the chosen section's entries as
 * a grid of cards. rebuild() runs at construction and on each auth change: it renews the sections
 * and the tab bar, then calls fillGrid(), which throws the cards away and makes new ones. A tab
 * change, or a resize that alters the column count, goes to fillGrid() alone. m_current must be a
 * valid index whenever there are sections, because fillGrid() uses it unchecked.
 */
#include "features/reports/screens/reports_screen.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/reminders/agenda_report_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace oravela {

ReportsScreen::ReportsScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Relatórios"));
    header->setSubtitle(QStringLiteral("Todos os relatórios do sistema num lugar só"));
    m_scaffold->setHeader(header);
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("reportsGrid"));
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(12);
    // The grid is a plain QWidget, so its resizes reach this class only through the filter.
    m_grid->installEventFilter(this);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_grid);
    auto* empty = new EmptyState(QStringLiteral("Nenhum relatório disponível"),
        QStringLiteral(
            "Os relatórios seguem o seu acesso: quando um módulo for liberado para você, ele aparece aqui."));
    empty->setIconName(QStringLiteral("assessment"));
    m_scaffold->setEmptyState(empty);
    // The signal tells of later changes only, so the first fill is the direct call below. With
    // this screen as the receiver, the connection ends when the screen is destroyed.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &ReportsScreen::rebuild);
    rebuild();
}

void ReportsScreen::rebuild()
{
    m_sections = visibleReportSections(readProvider(authProvider).user());
    // A change of access can shorten the list: index 7 of 8 sections becomes 2 when 3 remain. The
    // inner max keeps the upper bound at 0 for an empty list, since std::clamp needs a high bound
    // that is not below the low one.
    m_current = std::clamp(m_current, 0, std::max(0, int(m_sections.size()) - 1));
    if (m_sections.isEmpty()) {
        m_scaffold->setToolbar(nullptr);
        // With the pointer cleared, the next rebuild that finds sections makes a new bar instead
        // of filling one the scaffold no longer shows.
        m_tabs = nullptr;
        m_scaffold->setStatus(PageStatus::empty);
        // Still needed with no sections: it removes the cards of the previous ones.
        fillGrid();
        return;
    }
    QList<AppTab> tabs;
    for (const ReportSection& section : std::as_const(m_sections))
        tabs.append({ section.label });
    // An existing bar only gets new tabs, so currentChanged is connected once per bar.
    if (!m_tabs) {
        m_tabs = new AppTabBar(tabs);
        m_tabs->setObjectName(QStringLiteral("reportsTabs"));
        connect(m_tabs, &AppTabBar::currentChanged, this, &ReportsScreen::selectSection);
        m_scaffold->setToolbar(m_tabs);
    } else {
        m_tabs->setTabs(tabs);
    }
    // The sections' icons are the registry's by name: set on the bar's tabs, kept or new.
    for (int index = 0; index < m_sections.size(); ++index)
        m_tabs->tabBar()->setTabIcon(index, themedIcon(m_sections[index].icon, appColors().inkSoft));
    // If this reports a change, selectSection() finds the index equal to m_current and returns, so
    // the grid is not filled twice.
    m_tabs->setCurrentIndex(m_current);
    m_scaffold->setStatus(PageStatus::data);
    fillGrid();
}

void ReportsScreen::selectSection(int index)
{
    if (index < 0 || index >= m_sections.size() || index == m_current)
        return;
    m_current = index;
    fillGrid();
}

void ReportsScreen::fillGrid()
{
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately.
    // deleteLater() waits for the event loop; without hide() the old card would stay visible under
    // the new ones until then.
    while (QLayoutItem* item = m_gridLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Set before the early return so that gridColumns() and the resize check stay right for an
    // empty grid as well.
    m_columns = reportGridColumns(m_grid->width());
    if (m_sections.isEmpty())
        return;
    const QList<ReportEntry>& entries = m_sections[m_current].entries;
    for (int index = 0; index < entries.size(); ++index) {
        QWidget* shown = card(entries[index]);
        // Fills row by row: in 2 columns, index 2 lands in row 1, column 0.
        m_gridLayout->addWidget(shown, index / m_columns, index % m_columns);
        // Shown now, not on the layout's next turn: the grid is laid out again on every resize.
        shown->show();
    }
    // Goes over all three possible columns because the layout remembers stretches: going from 3
    // columns to 1, the other two must return to 0 or they would still take width.
    for (int column = 0; column < 3; ++column)
        m_gridLayout->setColumnStretch(column, column < m_columns ? 1 : 0);
    // Rounds up to the number of rows in use, which is also the index of the first row below the
    // cards: 3 entries in 2 columns give (3 + 1) / 2 = 2.
    m_gridLayout->setRowStretch(int(entries.size() + m_columns - 1) / m_columns, 1);
}

QWidget* ReportsScreen::card(const ReportEntry& entry)
{
    auto* card = new AppSurfaceCard(m_grid);
    card->setObjectName(QStringLiteral("reportCard"));
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setTappable(true);
    // Tab reaches each report; Enter or Space opens it.
    card->setFocusPolicy(Qt::StrongFocus);
    card->setToolTip(entry.title);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel(content);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(iconPixmap(entry.icon, appColors().blue700, 20));
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(appColors().blue50.name()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* title = makeWrappedLabel(entry.title, content, "titleSmall");
    title->setObjectName(QStringLiteral("reportCardTitle"));
    texts->addWidget(title);
    QLabel* description = makeWrappedLabel(entry.description, content, "caption");
    description->setObjectName(QStringLiteral("reportCardDescription"));
    texts->addWidget(description);
    texts->addSpacing(4);
    auto* where = new QHBoxLayout;
    where->setSpacing(4);
    auto* whereIcon = new QLabel(content);
    whereIcon->setObjectName(QStringLiteral("reportCardWhereIcon"));
    whereIcon->setPixmap(iconPixmap(u"subdirectory_arrow_right", appColors().inkMuted, 14));
    where->addWidget(whereIcon, 0, Qt::AlignVCenter);
    where->addWidget(makeWrappedLabel(entry.locationHint, content, "caption"), 1);
    texts->addLayout(where);
    row->addLayout(texts, 1);
    card->setContent(content);
    // The entry is captured by copy, as rebuild() replaces m_sections, which the reference points
    // into.
    connect(card, &AppSurfaceCard::clicked, this, [this, entry] { open(entry); });
    return card;
}

void ReportsScreen::open(const ReportEntry& entry)
{
    // Asks whether a tab is set, not which one, so tab 0 opens the dialog too.
    if (entry.agendaTab) {
        const QDate today = readProvider(clinicClockProvider).today();
        // The call does not wait for the dialog to close, and the empty callback means nothing is
        // refreshed afterwards.
        whileAlive(this, showAgendaReportDialog(QPointer<QWidget>(this), today, *entry.agendaTab), [] {});
        return;
    }
    readProvider(appRouterProvider).go(entry.path);
}

// Only a change of column count refills: 900 to 1000 stays at 2, 1099 to 1100 moves to 3. The
// refill is queued because it removes and adds widgets in the layout that is being resized;
// fillGrid() reads the width again when it runs.
bool ReportsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The grid's own width decides the columns (the page's padding changes with the window).
    if (watched == m_grid && event->type() == QEvent::Resize && reportGridColumns(m_grid->width()) != m_columns)
        QMetaObject::invokeMethod(this, &ReportsScreen::fillGrid, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_reports_screen.cpp"
