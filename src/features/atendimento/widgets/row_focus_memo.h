#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace oravela {

// Where the keyboard was among rows that are made again: the control (by its object name) of the row whose
// record its `rowKey` property names. Taken back once the new rows are on, so a keyboard user who ticks or
// moves a row goes on from it rather than from the top of the window.
class RowFocusMemo
{
public:
    static constexpr char rowKeyProperty[] = "rowKey";

    // Notes the control under the keyboard when it lies inside `box` and names its row; a control noted before
    // and not yet given back stays noted (while a write travels the keyboard may drift to a neighbour).
    void remember(const QWidget* box);
    // Gives the keyboard to the same control of the same row, or to another control of that row when that one
    // is off; nothing when the row is gone. Forgets what it noted either way. For once no write of the rows
    // is on its way.
    void restore(const QList<QWidget*>& rows);

private:
    std::optional<std::pair<QString, QString>> m_wanted;
};

} // namespace oravela
