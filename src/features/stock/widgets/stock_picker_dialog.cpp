/*
 * Builds a dialog where items are ticked in a filtered list and gathered, with quantities, in a
 * cart. m_state holds the items, the filters and the cart; the widgets mirror it, so a handler
 * changes the state first and then calls the refresh methods for the parts it touched. The
 * constructor builds header, body and actions before the first sizing and refresh, because those
 * two reach into widgets from all three parts. The done button closes with the cart wrapped in a
 * QVariant, and showStockPickerDialog turns that back into a StockPickList.
 */
#include "features/stock/widgets/stock_picker_dialog.h"

#include "core/async/while_alive.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "features/stock/models/stock_picker_row_model.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/widgets/stock_picker_row_delegate.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace oravela {

namespace {

// Applies only while the cart stands beside the list. In the compact layout the width is released
// and stockPickerCompactCartHeight pins the height instead.
constexpr int stockPickerCartWidth = 280;
constexpr int stockPickerCompactCartHeight = 150;

QLabel* stockPickerMutedText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Left to itself a QLabel guesses the format and would render a text that looks like markup as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("muted"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Members initialise in declaration order, m_state before m_options, so options.initial and
// options.lockedIds are read before options is moved away. Swapping the two declarations in the
// header would hand m_state a moved-from object.
StockPickerDialog::StockPickerDialog(
    QWidget* context, const JsonList& items, const QString& title, StockPickerOptions options)
    : AppDialog(dialogParentFor(context))
    , m_state(items, options.initial, options.lockedIds)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("stockPickerDialog"));
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    buildHeader(column, title);
    buildBody(column);
    buildActions(column);
    updateSizing();
    refresh();
}

void StockPickerDialog::buildHeader(QVBoxLayout* column, const QString& title)
{
    column->addWidget(new AppDialogTitle(title, this));
    // Both bars start without segments; refreshBars fills them, since labels, selection and
    // callbacks all depend on the state.
    m_tabs = new AppSegmentedBar({}, AppSegmentedBar::Options { .bottomSpacing = 0 }, this);
    m_tabs->setObjectName(QStringLiteral("stockPickerTabs"));
    column->addWidget(m_tabs);
    m_categories = new AppSegmentedBar({}, AppSegmentedBar::Options { .bottomSpacing = 0 }, this);
    m_categories->setObjectName(QStringLiteral("stockPickerCategories"));
    column->addWidget(m_categories);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("stock-picker-busca"));
    m_search->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
    m_clearSearch
        = m_search->addAction(appIcon(AppIconKind::close, appColors().inkMuted, 18), QLineEdit::TrailingPosition);
    m_clearSearch->setToolTip(QStringLiteral("Limpar busca"));
    m_clearSearch->setText(QStringLiteral("Limpar busca"));
    connect(m_clearSearch, &QAction::triggered, m_search, &QLineEdit::clear);
    // Typing and the clear action both arrive here, because clear() emits textChanged when there
    // was text. Only the list is redrawn, so the bars and the cart keep their widgets while the
    // user types.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.setSearch(text);
        m_clearSearch->setVisible(!text.isEmpty());
        refreshList();
    });
    m_search->installEventFilter(this);
    column->addWidget(m_search);
}

void StockPickerDialog::buildBody(QVBoxLayout* column)
{
    auto* body = new QWidget(this);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight, body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    m_listStack = new QStackedWidget(body);
    m_list = new QListView(m_listStack);
    m_list->setObjectName(QStringLiteral("stock-picker-lista"));
    // Lets the view measure one row and reuse its height for the rest. That holds because the
    // delegate's sizeHint depends on fonts and not on the row's data; rows of varying height would
    // need this off.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Ticks live in m_state and reach the delegate through the row model, so the view's own
    // selection is off. The current index still moves with the keyboard, and eventFilter taps that
    // row.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_rows = new StockPickerRowModel(m_list);
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new StockPickerRowDelegate(m_list));
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, &StockPickerDialog::tapRow);
    m_empty = stockPickerMutedText({}, m_listStack);
    m_listStack->addWidget(m_list);
    m_listStack->addWidget(m_empty);
    m_body->addWidget(m_listStack, 1);
    m_divider = new QWidget(body);
    m_divider->setFixedWidth(1);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(appColors().borderSoft.name()));
    m_body->addWidget(m_divider);

    m_cart = new QWidget(body);
    m_cart->setObjectName(QStringLiteral("stockPickerCart"));
    auto* cart = new QVBoxLayout(m_cart);
    cart->setContentsMargins(0, 0, 0, 0);
    m_cartTitle = new QLabel(m_cart);
    m_cartTitle->setProperty("textRole", QStringLiteral("subtitle"));
    cart->addWidget(m_cartTitle);
    auto* scroll = new QScrollArea(m_cart);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cartLines = new QWidget;
    // The layout belongs to m_cartLines through its parent argument. refreshCart fetches it back
    // with a static_cast, so it has to stay a QVBoxLayout.
    new QVBoxLayout(m_cartLines);
    scroll->setWidget(m_cartLines);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns autoFillBackground on for the widget it takes. Set
    // earlier, it would be overwritten and the panel would paint its own background.
    m_cartLines->setAutoFillBackground(false);
    cart->addWidget(scroll, 1);
    m_body->addWidget(m_cart);
    column->addWidget(body, 1);
}

void StockPickerDialog::buildActions(QVBoxLayout* column)
{
    QList<QPushButton*> actions;
    // Without the callback m_create stays null. createItem uses the pointer unchecked, which works
    // because this button's click is its only caller.
    if (m_options.onCreateItem) {
        m_create = makeOutlinedButton(QStringLiteral("Cadastrar novo item no estoque"));
        m_create->setObjectName(QStringLiteral("stock-picker-cadastrar-item"));
        m_create->setIcon(themedIcon(u"add_box", appColors().sage700));
        connect(m_create, &QPushButton::clicked, this, &StockPickerDialog::createItem);
        actions.append(m_create);
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions.append(cancel);
    m_done = makeFilledButton(QStringLiteral("Concluir"));
    m_done->setObjectName(QStringLiteral("stock-picker-concluir"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and an Enter pressed in
    // another widget could then confirm the cart.
    m_done->setAutoDefault(false);
    // A cart with nothing in it is sent as well, so an empty list is a real answer and differs
    // from leaving without one.
    connect(m_done, &QPushButton::clicked, this, [this] { closeWith(QVariant::fromValue(m_state.cart())); });
    actions.append(m_done);
    column->addWidget(new DialogActions(actions, this));
}

// Redraws everything from m_state, for changes that can move the filters as well as the rows: the
// first fill, another tab or category, a replaced set of items. Search and cart handlers call the
// narrower methods.
void StockPickerDialog::refresh()
{
    refreshBars();
    refreshList();
    refreshCart();
}

// Rebuilds both bars with fresh callbacks on each call. A tap asks setTab or setCategory first,
// and when that returns false nothing is cleared or redrawn.
void StockPickerDialog::refreshBars()
{
    const bool kits = m_state.tab() == StockPickerTab::kits;
    const auto switchTo = [this](StockPickerTab tab) {
        if (!m_state.setTab(tab))
            return;
        // Blocked so that clear() does not run the textChanged handler, which would redraw the
        // list once before refresh() redraws it again. The handler also hides the clear action, so
        // that is done by hand here.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
        m_clearSearch->setVisible(false);
        refresh();
    };
    m_tabs->setItems({ { .label = QStringLiteral("Insumos"),
                           .selected = !kits,
                           .onTap = [switchTo] { switchTo(StockPickerTab::supplies); } },
        { .label = QStringLiteral("Kits"), .selected = kits, .onTap = [switchTo] {
             switchTo(StockPickerTab::kits);
         } } });
    const QStringList categories = m_state.categories();
    // One category alone would split nothing, so the bar shows from two upwards: with two
    // categories it has three segments, "Todas" and one for each.
    m_categories->setVisible(categories.size() > 1);
    const auto choose = [this](std::optional<QString> category) {
        if (!m_state.setCategory(category))
            return;
        const QSignalBlocker quiet(m_search);
        m_search->clear();
        m_clearSearch->setVisible(false);
        refresh();
    };
    QList<AppSegmentedItem> items { { .label = QStringLiteral("Todas"),
        .selected = !m_state.category(),
        .onTap = [choose] { choose(std::nullopt); } } };
    // The callback captures category by value, a copy of the string, because it runs on a later
    // tap when the loop and the local list are gone.
    for (const QString& category : categories)
        items.append({ .label = category, .selected = m_state.category() == category, .onTap = [choose, category] {
                          choose(category);
                      } });
    m_categories->setItems(items);
    m_search->setPlaceholderText(m_state.searchHint());
    // Also needed on the first refresh: no textChanged has been emitted by then, and a QAction is
    // visible by default.
    m_clearSearch->setVisible(!m_search->text().isEmpty());
}

void StockPickerDialog::refreshList()
{
    m_rows->setRows(m_state.rows());
    m_empty->setText(m_state.emptyMessage());
    // Reads the row count after setRows, so the order of these lines matters. The cast gives both
    // branches of the conditional one type, as QListView* and QLabel* do not convert to each
    // other.
    m_listStack->setCurrentWidget(m_rows->rowCount() > 0 ? static_cast<QWidget*>(m_list) : m_empty);
}

// Drops the old lines and builds one for each pick, so nothing has to track which quantity
// changed. It ends in updateSizing because in the compact layout the panel comes and goes with the
// cart's first and last pick.
void StockPickerDialog::refreshCart()
{
    const StockPickList& cart = m_state.cart();
    // The number counts picks, not quantities: two items with 3 and 5 units show as "Selecionados
    // (2)".
    m_cartTitle->setText(
        cart.isEmpty() ? QStringLiteral("Selecionados") : QStringLiteral("Selecionados (%1)").arg(cart.size()));
    m_done->setText(cart.isEmpty() ? QStringLiteral("Concluir") : QStringLiteral("Concluir (%1)").arg(cart.size()));
    auto* lines = static_cast<QVBoxLayout*>(m_cartLines->layout());
    while (QLayoutItem* item = lines->takeAt(0)) {
        // This often runs inside the click of a button that sits in one of these lines, so the
        // widget must outlive the call: it is hidden now and deleted by the event loop. Deleting
        // the layout item below frees only the item, not its widget.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setProperty("retired", true);
            widget->deleteLater();
        }
        delete item;
    }
    lines->setContentsMargins(0, 4, 0, 0);
    lines->setSpacing(4);
    if (cart.isEmpty())
        lines->addWidget(stockPickerMutedText(QStringLiteral("Marque os itens ao lado."), m_cartLines), 1);
    for (const StockPick& pick : cart) {
        auto* line = new QWidget(m_cartLines);
        line->setObjectName(QStringLiteral("stock-picker-carrinho-") + pick.itemId);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(new ElidedLabel(m_state.nameOf(pick.itemId), line), 1);
        auto* less = new AppIconButton(AppIconKind::remove, QStringLiteral("Diminuir"), line, 18, 32);
        less->setIconName(QStringLiteral("remove_circle_outline"));
        less->setObjectName(QStringLiteral("stock-picker-menos-") + pick.itemId);
        auto* quantity = new QLabel(formatStockThousandths(pick.thousandths), line);
        quantity->setObjectName(QStringLiteral("stockPickerQuantity"));
        quantity->setAlignment(Qt::AlignCenter);
        quantity->setMinimumWidth(36);
        auto* more = new AppIconButton(AppIconKind::add, QStringLiteral("Aumentar"), line, 18, 32);
        more->setIconName(QStringLiteral("add_circle_outline"));
        more->setObjectName(QStringLiteral("stock-picker-mais-") + pick.itemId);
        // A copy, because the clicks come after this loop has ended, and step() may change the
        // very list that pick refers to.
        const QString id = pick.itemId;
        connect(less, &AppIconButton::clicked, this, [this, id] {
            m_state.step(id, -1);
            refreshList();
            refreshCart();
        });
        connect(more, &AppIconButton::clicked, this, [this, id] {
            m_state.step(id, 1);
            refreshList();
            refreshCart();
        });
        row->addWidget(less);
        row->addWidget(quantity);
        row->addWidget(more);
        lines->addWidget(line);
    }
    // With picks the stretch takes the spare height and keeps the lines at the top. With none the
    // hint label already has stretch 1, so 0 here leaves it the whole panel to centre in.
    lines->addStretch(cart.isEmpty() ? 0 : 1);
    // At once rather than on the layout's queued show: no frame with an empty panel.
    if (m_cartLines->isVisible()) {
        // Retired lines remain children of m_cartLines until the event loop deletes them, so this
        // search finds them too. Showing them would bring the old lines back beside the new ones.
        for (QWidget* line : m_cartLines->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!line->property("retired").toBool())
                line->show();
        }
    }
    updateSizing();
}

// Mouse clicks and the keyboard path in eventFilter both end here. The index is invalid when a key
// is pressed with no current row. The id is read before refreshList replaces the rows the index
// points into.
void StockPickerDialog::tapRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_state.toggle(m_rows->rowAt(index.row()).id);
    refreshList();
    refreshCart();
}

void StockPickerDialog::createItem()
{
    // Stops a second press from starting the callback again while the first is running; both the
    // result and the failure path enable the button again.
    m_create->setEnabled(false);
    whileAlive(
        this, m_options.onCreateItem(),
        [this](std::optional<JsonList> items) {
            m_create->setEnabled(true);
            if (!items)
                return;
            // The new items can bring new categories, so the bars are redrawn along with the list
            // and the cart.
            m_state.replaceItems(*items);
            refresh();
        },
        [this](std::exception_ptr) {
            // The callback tells its own failures; the picker stays as it was.
            m_create->setEnabled(true);
        });
}

void StockPickerDialog::updateSizing()
{
    // The application's window, also when the picker opens over another dialog.
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    // Climbs from window to window. With the picker over a dialog that itself sits over the main
    // window, the first step finds that dialog and the loop goes on to the main window.
    while (host && host->parentWidget())
        host = host->parentWidget()->window();
    // The event filter moves only when the host changes, so repeated calls leave it alone. m_host
    // is a QPointer and turns null if the old host is destroyed, which makes the check before
    // removeEventFilter enough.
    if (host != m_host) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = host;
        if (host)
            host->installEventFilter(this);
    }
    const int width = host ? host->width() : 1024;
    const int height = host ? host->height() : 768;
    // The size is fixed, so the user cannot drag it; it changes only when this method runs again,
    // as on a host resize. Without a host, 1024 by 768 is used for the calculation.
    setFixedSize(int(DialogMetrics::dialogWidth(width, 900)), int(DialogMetrics::dialogHeight(height, width, 0.72)));
    const bool compact = width < AppBreakpoints::compactBelow;
    m_body->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_divider->setVisible(!compact);
    m_cart->setVisible(!compact || !m_state.cart().isEmpty());
    // setFixedWidth and setFixedHeight each pin a minimum and a maximum, so the axis fixed by the
    // other layout is released first. Otherwise a host shrinking from wide to compact would leave
    // the cart 280 wide and 150 high.
    if (compact) {
        m_cart->setMinimumWidth(0);
        m_cart->setMaximumWidth(QWIDGETSIZE_MAX);
        m_cart->setFixedHeight(stockPickerCompactCartHeight);
    } else {
        m_cart->setMinimumHeight(0);
        m_cart->setMaximumHeight(QWIDGETSIZE_MAX);
        m_cart->setFixedWidth(stockPickerCartWidth);
    }
}

void StockPickerDialog::showEvent(QShowEvent* event)
{
    updateSizing();
    AppDialog::showEvent(event);
    // Uses the same limit as updateSizing: a host exactly compactBelow wide counts as wide and
    // gets the focus in the search. Without a host the focus is not set here.
    if (m_host && m_host->width() >= AppBreakpoints::compactBelow)
        m_search->setFocus(Qt::OtherFocusReason);
}

// One filter serves the host window, the search field and the list, told apart by watched. The
// resize is passed on after use; the keys handled here are swallowed by returning true.
bool StockPickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        updateSizing();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter in the search must not press a button; Space or Enter on a row ticks it.
        if (watched == m_search && enter)
            return true;
        if (watched == m_list && (enter || key == Qt::Key_Space)) {
            // The current index may be invalid, and tapRow then does nothing. The key is swallowed
            // all the same, so it cannot travel on to the dialog and press a button.
            tapRow(m_list->currentIndex());
            return true;
        }
    }
    return AppDialog::eventFilter(watched, event);
}

QCoro::Task<std::optional<StockPickList>> showStockPickerDialog(
    QWidget* context, JsonList items, QString title, StockPickerOptions options)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new StockPickerDialog(context, items, title, std::move(options)), stockPickerDialogKey);
    // No value means the dialog ended without an answer. Callers have to keep that apart from an
    // empty list, which says the user confirmed with nothing chosen.
    if (!answer)
        co_return std::nullopt;
    co_return answer->value<StockPickList>();
}

} // namespace oravela

#include "moc_stock_picker_dialog.cpp"
