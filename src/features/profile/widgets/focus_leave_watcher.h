#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace oravela {

// Calls `left` when keyboard focus goes from inside `area` to somewhere outside it; moving between the
// area's own fields does not count.
class FocusLeaveWatcher : public QObject
{
public:
    FocusLeaveWatcher(QWidget* area, std::function<void()> left);

private:
    void focusMoved(QWidget* from, QWidget* to);

    QWidget* m_area;
    std::function<void()> m_left;
};

} // namespace oravela
