#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractItemView;

namespace oravela {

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

    InlinePriceCell(std::optional<qint64> cents, Place place, QWidget* parent);
    ~InlinePriceCell() override;

    // Places the field again whenever `view` scrolls, lays its rows out again or is given other rows; the
    // keyboard goes back to it when the field closes while holding it.
    void followRowsOf(QAbstractItemView* view);
    // Places the field over its row again.
    void follow();
    // Closes the field without submitting.
    void drop();
    // Until it submits or is dropped (it is deleted later).
    bool isOpen() const { return !m_done; }

Q_SIGNALS:
    // Once, by Enter or by leaving the field: the cents it holds (none when emptied) and the text as typed.
    void submitted(std::optional<qint64> cents, const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void submit();
    void finish();

    Place m_place;
    QPointer<QAbstractItemView> m_view;
    bool m_done = false;
};

} // namespace oravela
