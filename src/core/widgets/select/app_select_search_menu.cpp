/*
 * A popup list of options under an anchor widget, with an optional search box above and an
 * optional manage entry below. Typing goes through applyQuery, which filters the model, swaps the
 * list for the empty message when nothing matches, and places the panel again. A click, Enter or
 * the manage entry closes the panel with an AppSelectMenuResult, which showAppSelectSearchMenu
 * awaits and hands to its caller. Rows are counted in the filtered model throughout, so a row
 * number is good only until the next query.
 */
#include "core/widgets/select/app_select_search_menu.h"

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_select_option_model.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_option_delegate.h"
#include "core/widgets/select/select_menu_layout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

AppSelectSearchMenu::AppSelectSearchMenu(QWidget* anchor, QList<AppSelectOption> options,
    std::optional<AppSelectManage> manage, const SelectMenuSettings& settings)
    : AppPopupPanel(anchor)
    , m_anchor(anchor)
    , m_settings(settings)
    , m_model(new AppSelectOptionModel(this))
    , m_list(new QListView(this))
    , m_empty(new QLabel(QStringLiteral("Nenhuma opção encontrada."), this))
{
    setObjectName(QStringLiteral("appSelectSearchMenu"));
    m_model->setOptions(std::move(options));
    m_model->setSelectedValue(settings.selected);

    if (settings.showSearch) {
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("appSelectSearchBox"));
        ignoreForUnsavedChanges(m_search);
        m_search->setPlaceholderText(settings.searchHint);
        m_search->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
        auto* searchRow = new QVBoxLayout;
        // The 8 above and 4 below are the 12 that reposition adds to the search box's height; the
        // two must change together.
        searchRow->setContentsMargins(8, 8, 8, 4);
        searchRow->addWidget(m_search);
        body()->addLayout(searchRow);
        connect(m_search, &QLineEdit::textChanged, this, &AppSelectSearchMenu::applyQuery);
        // Enter takes the first match. Without a match, and only if typed text is accepted, the
        // trimmed text becomes the value: "  abc " gives "abc", while blanks alone leave the menu
        // open.
        connect(m_search, &QLineEdit::returnPressed, this, [this] {
            const QString typed = m_search->text().trimmed();
            if (m_model->rowCount() > 0)
                pickRow(0);
            else if (m_settings.acceptTyped && !typed.isEmpty())
                closeWith(QVariant::fromValue(AppSelectMenuResult { typed, false }));
        });
        // Lets eventFilter see the Down key before the line edit does.
        m_search->installEventFilter(this);
    }

    m_list->setObjectName(QStringLiteral("appSelectOptionList"));
    m_list->setModel(m_model);
    auto* delegate = new AppSelectOptionDelegate(m_list);
    // Raises a one-line row from 44 to 48 pixels; rows with wrapped labels may still be taller.
    if (settings.menuRows)
        delegate->setMinimumRowHeight(48);
    m_list->setItemDelegate(delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    // The view keeps no selection of its own: the chosen row comes from the model's SelectedRole,
    // which the delegate paints.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Beside a search box the list is a Tab (or Down) away, and a click on a row leaves the typing where it is.
    m_list->setFocusPolicy(settings.showSearch ? Qt::TabFocus : Qt::StrongFocus);
    m_list->installEventFilter(this);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { pickRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { pickRow(index.row()); });
    auto* listArea = new QVBoxLayout;
    // These 4 + 4 are the last 8 in reposition's chrome.
    listArea->setContentsMargins(0, 4, 0, 4);
    listArea->addWidget(m_list);
    body()->addLayout(listArea, 1);

    m_empty->setObjectName(QStringLiteral("appSelectEmpty"));
    m_empty->setProperty("textRole", QStringLiteral("caption"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(16, 16, 16, 16);
    body()->addWidget(m_empty);

    if (manage) {
        m_manageArea = new QWidget(this);
        auto* column = new QVBoxLayout(m_manageArea);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (settings.menuRows)
            column->addSpacing(7);
        column->addWidget(new DividerLine(m_manageArea));
        if (settings.menuRows)
            column->addSpacing(8);
        auto* entry = new AppManageEntry(*manage, settings.menuRows ? 18 : 16, m_manageArea);
        if (settings.menuRows)
            entry->setMenuRowForm();
        column->addWidget(entry);
        connect(entry, &AppManageEntry::clicked, this, [this] {
            // The true marks the manage entry as the answer; the value stays empty.
            closeWith(QVariant::fromValue(AppSelectMenuResult { {}, true }));
        });
        body()->addWidget(m_manageArea);
    }
    // Needs the search box, the list and the manage entry to exist, so it comes after all of them.
    orderTabStops();
    // The empty query sets the first state of the list and the empty message. The panel is not
    // visible yet, so nothing is placed here.
    applyQuery({});
}

// The list is made before the search box: left to the order of making, Tab went from the search straight to
// the manage entry, past the options.
void AppSelectSearchMenu::orderTabStops()
{
    if (m_search)
        setTabOrder(m_search, m_list);
    if (auto* entry = findChild<AppManageEntry*>())
        setTabOrder(m_list, entry);
}

void AppSelectSearchMenu::applyQuery(const QString& text)
{
    m_model->setQuery(text);
    const bool empty = m_model->rowCount() == 0;
    m_list->setVisible(!empty);
    m_empty->setVisible(empty);
    // The number of rows changes the panel's height. Before the first show this is skipped, as
    // showEvent does the placing.
    if (isVisible())
        reposition();
}

// Handles the keyboard's way from the search box into the options. Down in the box moves the focus
// to the list, and the FocusIn this causes then picks the current row. A list that already has a
// current row keeps it.
bool AppSelectSearchMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The options open to the keyboard at the chosen one, else at the first.
    if (watched == m_list && event->type() == QEvent::FocusIn && !m_list->currentIndex().isValid()
        && m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(std::max(0, chosenRow()), 0));
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_model->rowCount() > 0) {
        m_list->setFocus(Qt::TabFocusReason);
        // The key is used up here, so the line edit does not act on it too. With no rows, Down
        // goes on as usual.
        return true;
    }
    return AppPopupPanel::eventFilter(watched, event);
}

// Returns -1 when no option is chosen or the query has filtered the chosen one out; the caller
// turns that into row 0.
int AppSelectSearchMenu::chosenRow() const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->index(row, 0).data(AppSelectOptionModel::SelectedRole).toBool())
            return row;
    }
    return -1;
}

// The row must exist in the filtered model; Enter in the search box checks rowCount first.
void AppSelectSearchMenu::pickRow(int row)
{
    closeWith(QVariant::fromValue(AppSelectMenuResult { m_model->optionAt(row).value, false }));
}

// Adds up row heights only until the limit is reached, so a long list is not measured to its end.
// With rows of 44 and a limit of 300 it stops after the seventh (308) and returns 300.
int AppSelectSearchMenu::listContentHeight(int limit) const
{
    int height = 0;
    for (int row = 0; row < m_model->rowCount() && height < limit; ++row)
        height += m_list->sizeHintForRow(row);
    return std::min(height, limit);
}

// Sizes the list and places the panel, on show and after each query while visible. The layout
// works in the window's coordinates; only the final rectangle is mapped to the screen.
void AppSelectSearchMenu::reposition()
{
    QWidget* window = m_anchor->window();
    const QRect anchor(m_anchor->mapTo(window, QPoint(0, 0)), m_anchor->size());
    const bool compact = AppBreakpoints::isCompact(window);
    SelectMenuLayout layout = SelectMenuLayout::forAnchor(anchor, window->size(), compact);
    // The setting can only lower the layout's limit; 0 means no limit of its own.
    if (m_settings.maxHeight > 0)
        layout.maxPanelHeight = std::min(layout.maxPanelHeight, m_settings.maxHeight);

    // The list is as tall as its rows, up to the room the rule leaves it.
    const int chrome = (m_search ? m_search->sizeHint().height() + 12 : 0)
        + (m_manageArea ? m_manageArea->sizeHint().height() : 0) + 8;
    // The width has to be set before the rows are measured, because the delegate wraps labels to
    // the list's width.
    m_list->setFixedWidth(layout.width);
    const int listHeight = m_model->rowCount() == 0 ? 0 : listContentHeight(layout.maxPanelHeight - chrome);
    // When the chrome alone exceeds the limit, listHeight is negative: a limit of 60 with chrome
    // of 80 gives -20. The list gets 0, and the sum below still comes to 60.
    m_list->setFixedHeight(std::max(0, listHeight));
    const int emptyHeight = m_model->rowCount() == 0 ? m_empty->sizeHint().height() : 0;
    const QRect placed = layout.place(anchor, window->size(), chrome + listHeight + emptyHeight, compact);
    placeSurface(QRect(window->mapToGlobal(placed.topLeft()), placed.size()));
}

void AppSelectSearchMenu::showEvent(QShowEvent* event)
{
    // Placed before the base class handles the event, since applyQuery has placed nothing while
    // the panel was hidden.
    reposition();
    AppPopupPanel::showEvent(event);
    const bool compact = AppBreakpoints::isCompact(m_anchor->window());
    // In a compact window with a search box, neither the box nor the list is given the focus here.
    if (m_search && !compact)
        m_search->setFocus(Qt::PopupFocusReason);
    // A popup gives the focus to no child of its own: without this, the keys of a short menu went nowhere.
    else if (!m_search)
        m_list->setFocus(Qt::PopupFocusReason);
}

// Opens the menu and waits for its answer; nullopt means it closed without one. The options,
// manage entry and settings are taken by value, as a coroutine must not rely on the caller's
// temporaries once suspended. The anchor stays a plain pointer that the menu uses to place itself,
// so it has to outlive the open menu.
QCoro::Task<std::optional<AppSelectMenuResult>> showAppSelectSearchMenu(
    QWidget* anchor, QList<AppSelectOption> options, std::optional<AppSelectManage> manage, SelectMenuSettings settings)
{
    auto* menu = new AppSelectSearchMenu(anchor, std::move(options), std::move(manage), settings);
    const std::optional<QVariant> answer = co_await runAppDialog(menu, AppSelectSearchMenu::dialogKey);
    if (!answer)
        co_return std::nullopt;
    // The exact type is compared as well, because canConvert also accepts types that merely
    // convert.
    if (answer->canConvert<AppSelectMenuResult>() && answer->metaType() == QMetaType::fromType<AppSelectMenuResult>())
        co_return answer->value<AppSelectMenuResult>();
    // An answer of another type counts as a chosen value, not as the manage entry.
    co_return AppSelectMenuResult { *answer, false };
}

} // namespace oravela

#include "moc_app_select_search_menu.cpp"
