/*
 * Shows a search field whose card opens to reveal filters, and lets that card float over the page
 * while open. Setters change the state, rebuildPanel fills the panel from it, and refreshLook
 * derives the whole appearance from the state and ends by moving the card through setCardFloating.
 * While the card is open, the bar filters the application's events: a press or Tab outside closes
 * it, and moves of the bar or its ancestors reposition it. An always expanded bar takes the same
 * path, but its card stays in the bar's own layout and does not close.
 */
#include "core/widgets/navigation/filter_bar.h"

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/navigation/filter_bar_card.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/filter_strip.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString kTapGroup = QStringLiteral("ovl.filter-menu");
constexpr int kShadow = FilterBarCard::shadow;

// Where the open card floats: over the page body when the bar sits in a page, else over the window.
QWidget* filterBarCardHost(QWidget* bar)
{
    for (QWidget* current = bar->parentWidget(); current; current = current->parentWidget()) {
        if (current->inherits("oravela::PageScaffold") || current->isWindow())
            return current;
    }
    // Reached only by a bar with no parent: setCardFloating then has no host and leaves the card
    // in the bar.
    return nullptr;
}

} // namespace

FilterBar::FilterBar(const QString& searchLabel, const QString& searchHint, QWidget* parent)
    : QWidget(parent)
    , m_card(new FilterBarCard(this))
    , m_label(new QLabel(searchLabel, m_card))
    , m_search(new FilterBarSearchField(m_card))
    , m_toggle(new AppIconButton(AppIconKind::tune, QStringLiteral("Filtros"), m_card, 22, 40))
    , m_panel(new QWidget(m_card))
{
    setObjectName(QStringLiteral("filterBar"));
    setProperty("tapRegionGroup", kTapGroup);
    m_label->setObjectName(QStringLiteral("filterBarLabel"));
    m_label->setProperty("textRole", QStringLiteral("caption"));
    // Both texts are kept as properties because refreshLook chooses the placeholder from them
    // again at each change of state.
    m_search->setProperty("searchLabel", searchLabel);
    m_search->setProperty("searchHint", searchHint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    auto* column = new QVBoxLayout(m_card);
    column->setSpacing(4);
    column->addWidget(m_label);
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(4);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_toggle);
    column->addLayout(searchRow);
    column->addWidget(new DividerLine(m_card, 16));
    column->addWidget(m_panel);
    // The panel needs its layout from the start: rebuildPanel sets margins on it and adds the
    // strip to it without checking.
    new QVBoxLayout(m_panel);

    // textEdited comes from the user's typing only, so clearing the field from code sends neither
    // signal.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        Q_EMIT searchTextChanged(text);
        m_debounce.call([this, text] { Q_EMIT searchRequested(text); });
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // Cancelled first, so that a search still waiting from the typing does not follow the
        // submitted one.
        m_debounce.cancel();
        Q_EMIT submitted(m_search->text());
    });
    connect(m_search, &FilterBarSearchField::clearRequested, this, [this] {
        m_debounce.cancel();
        Q_EMIT clearRequested();
    });
    connect(m_search, &FilterBarSearchField::pressed, this, [this] {
        if (hasFiltersPanel())
            setExpanded(true);
    });
    connect(m_toggle, &AppIconButton::clicked, this, [this] { setExpanded(!m_expanded); });
    new WindowResizeWatcher(this, [this] {
        // Only the panel's margins follow the window, and only across the compact breakpoint.
        if (m_builtCompact != AppBreakpoints::isCompact(WindowResizeWatcher::decidingWindow(this)))
            rebuildPanel();
    });
    refreshLook();
}

FilterBar::~FilterBar()
{
    // The application object may already be gone when a bar is destroyed late at exit.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    // A floating card is a child of its host, so Qt would not delete it along with the bar.
    if (m_card && m_card->parentWidget() != this)
        delete m_card;
}

// Each call replaces the handlers of the call before. The connections are kept because those made
// to a lambda or std::function can be dropped only through their handle. Calls also end when
// context is destroyed.
void FilterBar::setHandlers(QObject* context, FilterBarHandlers handlers)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_handlerConnections))
        disconnect(connection);
    m_handlerConnections.clear();
    if (handlers.searchChanged) {
        m_handlerConnections.append(connect(this, &FilterBar::searchTextChanged, context, handlers.searchChanged));
        m_handlerConnections.append(
            connect(this, &FilterBar::clearRequested, context, [this, searchChanged = handlers.searchChanged] {
                // clear() does not emit textEdited, so the handler is told of the empty text by
                // hand.
                m_search->clear();
                searchChanged(QString());
            }));
    }
    if (handlers.clearFilters)
        m_handlerConnections.append(
            connect(this, &FilterBar::clearFiltersRequested, context, std::move(handlers.clearFilters)));
}

void FilterBar::clearSearch()
{
    m_debounce.cancel();
    m_search->clear();
}

// The bar disposes of filters that are no longer listed: going from a, b to b, c deletes a and
// keeps b as it is. deleteLater leaves a alive until control is back in the event loop, so
// rebuildPanel can still take it out of the strip.
void FilterBar::setFilters(QList<QWidget*> filters)
{
    for (QWidget* filter : m_filters) {
        if (!filters.contains(filter))
            filter->deleteLater();
    }
    m_filters = std::move(filters);
    for (QWidget* filter : m_filters)
        filter->setProperty("tapRegionGroup", kTapGroup);
    rebuildPanel();
}

// Passing null removes the trailing widget; one that is replaced is deleted by the bar, but
// setting the same one again keeps it.
void FilterBar::setTrailing(QWidget* trailing)
{
    if (m_trailing && m_trailing != trailing)
        m_trailing->deleteLater();
    m_trailing = trailing;
    rebuildPanel();
}

void FilterBar::setClearFiltersEnabled(bool enabled)
{
    if (enabled == m_clearFiltersEnabled)
        return;
    m_clearFiltersEnabled = enabled;
    rebuildPanel();
}

void FilterBar::setHasActiveFilters(bool active)
{
    // Pages call this on every redraw; only a change rebuilds the panel (the rebuild repaints the search field).
    if (active == m_hasActiveFilters)
        return;
    m_hasActiveFilters = active;
    rebuildPanel();
}

void FilterBar::setAlwaysExpanded(bool alwaysExpanded)
{
    if (alwaysExpanded == m_alwaysExpanded)
        return;
    m_alwaysExpanded = alwaysExpanded;
    if (alwaysExpanded)
        m_expanded = true;
    refreshLook();
}

void FilterBar::setFiltersOnOneLine(bool oneLine)
{
    // Remembered even without a strip: rebuildPanel hands it to the strip it makes later.
    m_filtersOnOneLine = oneLine;
    if (m_strip)
        m_strip->setAlwaysOneLine(oneLine);
}

bool FilterBar::hasFiltersPanel() const
{
    return !m_filters.isEmpty() || m_trailing || (m_clearFiltersEnabled && m_hasActiveFilters);
}

// m_expanded alone is not enough: an expanded bar without filters, trailing widget or clear chip
// keeps its closed look until rebuildPanel gives it something to show.
bool FilterBar::isMerged() const { return m_expanded && hasFiltersPanel(); }

void FilterBar::setExpanded(bool expanded)
{
    if (expanded == m_expanded || (m_alwaysExpanded && !expanded))
        return;
    m_expanded = expanded;
    refreshLook();
    if (!expanded)
        return;
    QPointer<FilterBar> self(this);
    // Focus waits for the next turn of the event loop, when the event that opened the card has
    // been handled and can no longer take the focus elsewhere.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_search->setFocus(Qt::OtherFocusReason);
    });
}

void FilterBar::rebuildPanel()
{
    // The strip's order is fixed here: the filters, then the clear chip while it is offered, then
    // the trailing widget.
    QList<QWidget*> children = m_filters;
    const bool clearOffered = m_clearFiltersEnabled && m_hasActiveFilters;
    if (clearOffered)
        children.append(clearFiltersChip());
    if (m_trailing)
        children.append(m_trailing);
    // One strip for the bar's life: the controls the owner keeps stay in it, not moved into a new one, as each
    // move styles them all over again.
    if (children.isEmpty()) {
        delete m_strip;
    } else if (m_strip) {
        m_strip->setChildren(children);
    } else {
        m_strip = new FilterStrip(children, 8, 8, m_panel);
        m_strip->setCompactPadding(QMargins(16, 0, 16, 0));
        m_strip->setAlwaysOneLine(m_filtersOnOneLine);
        m_panel->layout()->addWidget(m_strip);
    }
    // Out of the strip's list first: it no longer lays the chip out.
    if (!clearOffered)
        delete m_clearFilters;
    const bool compact = AppBreakpoints::isCompact(WindowResizeWatcher::decidingWindow(this));
    // Remembered for the window watcher, which rebuilds only when the window no longer matches it.
    m_builtCompact = compact;
    // A compact window gets no side margins here, as the strip was given 16 px of compact padding
    // of its own.
    m_panel->layout()->setContentsMargins(compact ? QMargins(0, 8, 0, 8) : QMargins(16, 8, 16, 12));
    refreshLook();
}

AppActionChip* FilterBar::clearFiltersChip()
{
    // Made when first offered and reused by later rebuilds, so its click is connected only once.
    if (!m_clearFilters) {
        m_clearFilters = new AppActionChip(QStringLiteral("Limpar filtros"), AppIconKind::filterOff);
        m_clearFilters->setObjectName(QStringLiteral("filterBarClearFilters"));
        connect(m_clearFilters, &AppActionChip::clicked, this, &FilterBar::clearFiltersRequested);
    }
    return m_clearFilters;
}

void FilterBar::refreshLook()
{
    const bool merged = isMerged();
    // The closed height has to be read before anything below changes: hiding the label and
    // widening the margins alter the hint. Only a card still in the bar gives it, and an always
    // expanded one never floats, so it needs none.
    if (merged && !m_alwaysExpanded && m_card->parentWidget() == this)
        m_collapsedHeight = m_card->sizeHint().height();
    m_label->setVisible(!merged);
    m_search->setEmbedded(merged);
    const QString hint = m_search->property("searchHint").toString();
    // The label is hidden in the open card, so its text stands in as the placeholder when there is
    // no hint.
    m_search->setPlaceholderText(merged && hint.isEmpty() ? m_search->property("searchLabel").toString() : hint);
    m_toggle->setVisible(hasFiltersPanel() && !m_alwaysExpanded);
    m_toggle->setIconKind(m_expanded ? AppIconKind::expandLess : AppIconKind::tune);
    m_toggle->setToolTip(m_expanded ? QStringLiteral("Recolher filtros") : QStringLiteral("Filtros"));
    m_toggle->setIconColor(m_expanded || m_hasActiveFilters ? appColors().sage800 : appColors().inkMuted);
    // The badge marks active filters only while they are out of sight; in the open card the icon's
    // colour is enough.
    m_toggle->setBadgeColor(m_hasActiveFilters && !m_expanded ? appColors().gold500 : QColor());
    m_card->findChild<DividerLine*>()->setVisible(merged);
    m_panel->setVisible(merged);
    // An open card keeps kShadow px free on all sides around its contents, plus 8 on the left and
    // 4 at the top.
    m_card->layout()->setContentsMargins(
        merged ? QMargins(8 + kShadow, 4 + kShadow, kShadow, kShadow) : QMargins(0, 0, 0, 0));
    m_card->setCardDrawn(merged);
    // Done after the contents and margins are set, because placing the card measures its size
    // hint.
    setCardFloating(merged && !m_alwaysExpanded);
    // Listening to the whole application costs a call per event, so it lasts only while the card
    // is open. Installing again on a later refresh adds no second filter: Qt moves the one already
    // there.
    if (merged)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

void FilterBar::setCardFloating(bool floating)
{
    QWidget* host = floating ? filterBarCardHost(this) : nullptr;
    // Moving the card hides it for a moment, which would send the keyboard focus on to the page.
    QWidget* focused = QApplication::focusWidget();
    // Focus outside the card is not affected by the move and is left alone.
    if (!m_card->isAncestorOf(focused))
        focused = nullptr;
    // Each branch also checks the card's present parent, so the repeated calls from refreshLook
    // move it only when its place really changes.
    if (floating && host && m_card->parentWidget() != host) {
        // The bar keeps its closed height in the page; the open card covers the rows instead of pushing them.
        setFixedHeight(m_collapsedHeight);
        m_card->setParent(host);
        m_card->show();
        m_card->raise();
    } else if (!floating && m_card->parentWidget() != this) {
        m_card->setParent(this);
        layout()->addWidget(m_card);
        m_card->show();
        // Undoes setFixedHeight, which had set both limits to the closed height.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // Filters put in the card after it was made would come after the whole page.
    keepTabStopsInPlace(this, m_card);
    // A filter that held the focus is hidden once the panel closes and cannot take it back; the
    // search field, visible in both states, gets it instead.
    if (focused && QApplication::focusWidget() != focused)
        (focused->isVisible() ? focused : static_cast<QWidget*>(m_search))->setFocus(Qt::OtherFocusReason);
    placeCard();
}

void FilterBar::placeCard()
{
    QWidget* host = m_card->parentWidget();
    if (host == this)
        return;
    // mapTo needs an ancestor of the bar, which the host is, being found by walking up from it.
    const QPoint topLeft = mapTo(host, QPoint(0, 0));
    const int wanted = m_card->hasHeightForWidth() ? m_card->heightForWidth(width()) : m_card->sizeHint().height();
    // The card is cut off at the host's bottom edge: with the bar at 500 in a host 600 high, a
    // card that wants 180 gets 100. A bar below that edge gives 0, not a negative height.
    m_card->setGeometry(topLeft.x(), topLeft.y(), width(), std::min(wanted, std::max(0, host->height() - topLeft.y())));
}

bool FilterBar::isInsideTapGroup(QWidget* widget) const
{
    // Walks up the parents, so a control nested in a filter or in a marked menu counts as inside
    // even when it is not a child of the card.
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        if (current == this || current == m_card || current->property("tapRegionGroup").toString() == kTapGroup)
            return true;
    }
    return false;
}

bool FilterBar::tabbedOutOfCard(QObject* watched, QEvent* event) const
{
    // The cast holds only for focus events; eventFilter calls this for FocusIn alone, after
    // checking that the target is a widget.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Focus reaching another window, such as a dialog, does not close the card: nothing there lies
    // under it.
    return !widget->isWindow() && widget->window() == window() && !isInsideTapGroup(widget);
}

bool FilterBar::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The application's filter also sees objects that are not widgets, so the type is tested
    // before each cast.
    if (type == QEvent::MouseButtonPress && watched->isWidgetType() && !m_alwaysExpanded
        && !isInsideTapGroup(static_cast<QWidget*>(watched)))
        setExpanded(false);
    // Tab out of the open card closes it as a click elsewhere does: the card would cover the control reached.
    else if (type == QEvent::FocusIn && watched->isWidgetType() && !m_alwaysExpanded && tabbedOutOfCard(watched, event))
        setExpanded(false);
    // The open card floats over the page: a bar that leaves the screen (its tab switched) closes it, or the
    // card would stay over the page that took its place.
    else if (type == QEvent::Hide && watched->isWidgetType() && !m_alwaysExpanded
        && (watched == this || static_cast<QWidget*>(watched)->isAncestorOf(this)))
        setExpanded(false);
    // The floating card follows the bar as the page moves, resizes or relays the card's contents.
    else if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::LayoutRequest)
        && watched->isWidgetType()
        && (watched == m_card || static_cast<QWidget*>(watched)->isAncestorOf(this) || watched == this))
        placeCard();
    // The base class returns false, so nothing is swallowed: the press that closes the card still
    // reaches the control under the pointer.
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_filter_bar.cpp"
