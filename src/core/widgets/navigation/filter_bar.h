#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace oravela {

class AppIconButton;
class FilterBarSearchField;

// The search-and-filter header of list pages. At rest a search field with a filter toggle; the toggle or
// a click into the field merges the field and a panel of filter controls into one raised card, which
// closes again on a click elsewhere (clicks in the multi-choice chip menus count as inside). The bar owns
// no filter values: the owner gives the controls, says whether a filter is active and gets the search
// text through the signals. searchRequested comes 400 ms after the last keystroke; Enter and the clear
// button cancel a pending one.
class FilterBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int searchDelayMs = 400;

    FilterBar(const QString& searchLabel, const QString& searchHint = {}, QWidget* parent = nullptr);
    ~FilterBar() override;

    // The filter controls (ownership taken).
    void setFilters(QList<QWidget*> filters);
    void setTrailing(QWidget* trailing);
    // Offers "Limpar filtros" while filters are active.
    void setClearFiltersEnabled(bool enabled);
    void setHasActiveFilters(bool active);
    void setAlwaysExpanded(bool alwaysExpanded);
    void setExpanded(bool expanded);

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
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildPanel();
    void refreshLook();
    bool isInsideTapGroup(QWidget* widget) const;

    QLabel* m_label;
    FilterBarSearchField* m_search;
    AppIconButton* m_toggle;
    QWidget* m_panel;
    QTimer* m_debounce;
    QString m_pendingText;
    QList<QWidget*> m_filters;
    QPointer<QWidget> m_trailing;
    bool m_clearFiltersEnabled = false;
    bool m_hasActiveFilters = false;
    bool m_alwaysExpanded = false;
    bool m_expanded = false;
};

} // namespace oravela
