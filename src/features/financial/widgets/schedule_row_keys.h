#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;

namespace oravela {

// The keys of a schedule list whose rows are painted: Space, Enter and the menu key (or Shift+F10) on the
// current row go to the table, and the whole current row is painted again when it or the focus moves, as its mark
// spans the row while the view repaints cell by cell.
class ScheduleRowKeys : public QObject
{
    Q_OBJECT

public:
    // `space` answers whether it took the press; the others go on to the view.
    // `open` takes Enter in place of the view's activation, which a double click of the mouse also sends.
    ScheduleRowKeys(QAbstractItemView* view, std::function<bool(int row)> space, std::function<void(int row)> menu,
        std::function<void(int row)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
    std::function<bool(int)> m_space;
    std::function<void(int)> m_menu;
    std::function<void(int)> m_open;
};

} // namespace oravela
