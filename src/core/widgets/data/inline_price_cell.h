#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractItemView;

namespace oravela {

class DataTable;

// A price typed into a row of a table or a card list: a money field ("R$ 0,00", the digits typed fill the
// cents) opened over the row's price, outside the view, so no key of its own reaches the view's or a
// dialog's. Enter or leaving it submits what it holds, once; Escape drops the typing and shows the row as it
// was. It follows its row as the view scrolls, sorts or is given new rows: a focused field whose row goes out
// of sight submits, as leaving it does; one left without the keyboard (a failed save brought back) waits
// hidden until its row shows again.
class InlinePriceCell : public QLineEdit
{
    Q_OBJECT

public:
    // Where the field goes now, in the parent's coordinates; an empty rect while its row is not shown.
    using Place = std::function<QRect()>;

    // Over the cell `key` of the row `recordId` of `table`, in `parent`'s coordinates; empty while the row
    // or its cell's middle is out of the table's sight.
    static Place overTableCell(const QWidget* parent, const DataTable* table, QString recordId, QString key);

    InlinePriceCell(std::optional<qint64> cents, Place place, QWidget* parent);
    ~InlinePriceCell() override;

    // Places the field again whenever `view` scrolls, lays its rows out again, is given other rows or moves
    // within the field's parent; the keyboard goes back to it when the field closes while holding it.
    void followRowsOf(QAbstractItemView* view);
    // Places the field over its row again.
    void follow();
    // Closes the field without submitting.
    void drop();
    // Submits what it holds now, as leaving it does (nothing once it is closed).
    void submit();
    // Until it submits or is dropped (it is deleted later).
    bool isOpen() const { return !m_done; }

Q_SIGNALS:
    // Once, by Enter or by leaving the field: the cents it holds (none when emptied) and the text as typed.
    void submitted(std::optional<qint64> cents, const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish();

    Place m_place;
    QPointer<QAbstractItemView> m_view;
    bool m_done = false;
};

} // namespace oravela
