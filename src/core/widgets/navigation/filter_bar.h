#pragma once

#include "core/time/debouncer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace oravela {

// What the page owning a bar does with it.
struct FilterBarHandlers
{
    // Each change of the search text as typed, and the empty text when the clear button empties the field.
    std::function<void(const QString& text)> searchChanged;
    // "Limpar filtros".
    std::function<void()> clearFilters;
};

class AppActionChip;
class AppIconButton;
class FilterBarCard;
class FilterBarSearchField;
class FilterStrip;

// The search box of list pages, which opens into a card with the page's filter controls; the open card floats
// over the page, so opening or closing it never moves what lies below. It holds no
// filter state of its own: the page owns the values and reloads on the signals. Typing is debounced so a
// page reloads once per pause rather than once per key; the pause is timed by the session's AppClock.
class FilterBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int searchDelayMs = 400;

    FilterBar(const QString& searchLabel, const QString& searchHint = {}, QWidget* parent = nullptr);
    ~FilterBar() override;

    // The page's handlers, running while `context` lives. Set again, they replace the earlier ones: a page that
    // builds its filter controls again never hears the bar twice. With them the clear button empties the field.
    void setHandlers(QObject* context, FilterBarHandlers handlers);
    // The filter controls (ownership taken).
    void setFilters(QList<QWidget*> filters);
    void setTrailing(QWidget* trailing);
    // Offers "Limpar filtros" while filters are active.
    void setClearFiltersEnabled(bool enabled);
    void setHasActiveFilters(bool active);
    void setAlwaysExpanded(bool alwaysExpanded);
    // The filter controls on one line that scrolls sideways instead of wrapping onto more.
    void setFiltersOnOneLine(bool oneLine);
    void setExpanded(bool expanded);
    // Empties the field and drops the pending search, so a pause that ends later cannot bring the text back.
    void clearSearch();

    bool isExpanded() const { return m_expanded; }
    bool isMerged() const;
    bool hasFiltersPanel() const;
    FilterBarSearchField* searchField() const { return m_search; }
    AppIconButton* toggleButton() const { return m_toggle; }
    QWidget* filtersPanel() const { return m_panel; }
    QLabel* searchLabel() const { return m_label; }

Q_SIGNALS:
    void searchTextChanged(const QString& text);
    void searchRequested(const QString& text);
    void submitted(const QString& text);
    // The clear button: the owner empties the field and reloads.
    void clearRequested();
    void clearFiltersRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildPanel();
    AppActionChip* clearFiltersChip();
    void refreshLook();
    bool isInsideTapGroup(QWidget* widget) const;
    // A focus event that Tab carried from the open card to another control of the window.
    bool tabbedOutOfCard(QObject* watched, QEvent* event) const;
    void setCardFloating(bool floating);
    void placeCard();

    QPointer<FilterBarCard> m_card;
    QLabel* m_label;
    FilterBarSearchField* m_search;
    AppIconButton* m_toggle;
    QWidget* m_panel;
    Debouncer m_debounce { std::chrono::milliseconds(searchDelayMs) };
    QList<QWidget*> m_filters;
    QList<QMetaObject::Connection> m_handlerConnections;
    QPointer<QWidget> m_trailing;
    QPointer<FilterStrip> m_strip;
    bool m_filtersOnOneLine = false;
    QPointer<AppActionChip> m_clearFilters;
    bool m_clearFiltersEnabled = false;
    bool m_hasActiveFilters = false;
    bool m_alwaysExpanded = false;
    bool m_expanded = false;
    int m_collapsedHeight = 0;
    std::optional<bool> m_builtCompact;
};

} // namespace oravela
