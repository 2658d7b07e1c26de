#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QScrollBar;
class QWidget;

namespace oravela {

// For a column of widgets inside a scroll area that would be too costly to build whole: asks `addMore` for
// the next few while the column's bottom is less than a screen below what the area shows, so the column
// is built as it is read. `addMore` answers false once nothing is left. Owned by the column.
class GrowWhileNearEnd final : public QObject
{
    Q_OBJECT

public:
    GrowWhileNearEnd(QWidget* column, std::function<bool()> addMore);

    // Looks again a turn later (after the column was refilled from its start).
    void schedule();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check();
    bool nearEnd();

    QWidget* m_column;
    std::function<bool()> m_addMore;
    QPointer<QScrollBar> m_bar;
    bool m_scheduled = false;
};

} // namespace oravela
