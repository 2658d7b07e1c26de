#pragma once

#include <QObject>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QWidget;

namespace oravela {

// Keeps a list view as tall as its items, for a list inside a page that scrolls as a whole: `sized` (the view
// or the widget around it) takes the height of every item, and the page's scroll area follows the item the
// keyboard moves to. Off, the view scrolls by itself. The view's model is set before the fit is switched on.
class ListContentFit : public QObject
{
    Q_OBJECT

public:
    ListContentFit(QAbstractItemView* view, QWidget* sized);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The height of `rows` items when the items' own delegate knows it without measuring each one (a long
    // list of cards of one height); unset, every item is measured.
    void setRowsHeight(std::function<int(int rows)> height) { m_rowsHeight = std::move(height); }
    int contentHeight() const;
    void refit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QAbstractItemModel* model);
    void followCurrent() const;

    QAbstractItemView* m_view;
    QWidget* m_sized;
    std::function<int(int rows)> m_rowsHeight;
    bool m_enabled = false;
};

} // namespace oravela
