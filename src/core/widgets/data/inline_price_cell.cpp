/*
 * Runs a money field that closes once. submit and drop both set m_done before they act and end in
 * finish, so signals that arrive during or after closing find the field done. Its position comes
 * from m_place, which follow asks again whenever something watched by followRowsOf moves. The
 * constructor neither places nor shows the field; follow does both.
 */
#include "core/widgets/data/inline_price_cell.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/fields/input_formatter_binding.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

namespace oravela {

InlinePriceCell::Place InlinePriceCell::overTableCell(
    const QWidget* parent, const DataTable* table, QString recordId, QString key)
{
    // The guarded table pointer turns null when the table is destroyed, and the place is then
    // empty. The parent is held as a plain pointer and must outlive this function.
    return [parent, table = QPointer<const DataTable>(table), recordId = std::move(recordId),
               key = std::move(key)]() -> QRect {
        if (!table || !table->isVisible())
            return {};
        const QRect cell = table->cellRect(recordId, key);
        const QWidget* viewport = table->view()->viewport();
        // The middle decides: a row 40 high with 25 pixels in sight keeps the field, with 15 it
        // does not.
        if (cell.isEmpty() || !viewport->rect().contains(cell.center()))
            return {};
        return QRect(viewport->mapTo(parent, cell.topLeft()), cell.size());
    };
}

InlinePriceCell::InlinePriceCell(std::optional<qint64> cents, Place place, QWidget* parent)
    : QLineEdit(parent)
    , m_place(std::move(place))
{
    setAlignment(Qt::AlignCenter);
    setPlaceholderText(QStringLiteral("R$ 0,00"));
    installInputFormatter(this, AppMasks::currency());
    if (cents)
        setMaskedText(this, formatCents(*cents));
    // Emitted both by Enter and by losing the focus; m_done lets the first one through.
    connect(this, &QLineEdit::editingFinished, this, &InlinePriceCell::submit);
}

InlinePriceCell::~InlinePriceCell() = default;

void InlinePriceCell::followRowsOf(QAbstractItemView* view)
{
    // The model and the chain of parents are read once, here, so the view must already have its
    // model and its place under the field's parent.
    m_view = view;
    for (const QScrollBar* bar : { view->verticalScrollBar(), view->horizontalScrollBar() })
        connect(bar, &QScrollBar::valueChanged, this, &InlinePriceCell::follow);
    // Queued: the view lays the new rows out first.
    if (QAbstractItemModel* model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &InlinePriceCell::follow, Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::layoutChanged, this, &InlinePriceCell::follow, Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::rowsInserted, this, &InlinePriceCell::follow, Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &InlinePriceCell::follow, Qt::QueuedConnection);
    }
    // A side column growing or the page laid out again moves the rows without the view scrolling.
    for (QWidget* moving = view->viewport(); moving && moving != parentWidget(); moving = moving->parentWidget())
        moving->installEventFilter(this);
    if (auto* table = qobject_cast<QTableView*>(view)) {
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, &InlinePriceCell::follow,
            Qt::QueuedConnection);
    }
}

void InlinePriceCell::follow()
{
    // A queued call can arrive after closing and before the deletion, and would show the field
    // again.
    if (m_done)
        return;
    const QRect at = m_place();
    if (at.isEmpty()) {
        // Out of sight with the keyboard in it is leaving it.
        if (hasFocus())
            submit();
        else
            hide();
        return;
    }
    setGeometry(at);
    show();
}

void InlinePriceCell::drop()
{
    if (!m_done) {
        // Set before finish, because hiding a focused field ends its editing, which would submit
        // the price just dropped.
        m_done = true;
        finish();
    }
}

bool InlinePriceCell::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the watched widget handles it, so the place is asked for
    // later, once the layout has settled.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &InlinePriceCell::follow, Qt::QueuedConnection);
    return QLineEdit::eventFilter(watched, event);
}

void InlinePriceCell::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        drop();
        // Accepted so that Escape closes the field and not a dialog around it.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Enter ends here: the view would open the row, a dialog would take it for its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

void InlinePriceCell::submit()
{
    if (m_done)
        return;
    // Set before the signal: a receiver that moves the focus would bring submit here a second
    // time. A receiver must not delete the field either, since finish still runs on it.
    m_done = true;
    Q_EMIT submitted(AppMasks::parseCurrencyCents(text()), text());
    finish();
}

// Later in the loop: the field may be the sender of the signal that led here.
void InlinePriceCell::finish()
{
    // The field lives on until the event loop deletes it; without its name a lookup no longer
    // finds it.
    setObjectName(QString());
    // Asked before hiding, which takes the focus away.
    if (hasFocus() && m_view && m_view->isVisible())
        m_view->setFocus(Qt::OtherFocusReason);
    hide();
    deleteLater();
}

} // namespace oravela

#include "moc_inline_price_cell.cpp"
