/*
 * Lets the keyboard act on the current row of an item view, through three callbacks for ticking,
 * the menu and opening. It is a child of the view and filters its events, so a key it takes never
 * reaches the view.
 */
#include "features/financial/widgets/schedule_row_keys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace oravela {

ScheduleRowKeys::ScheduleRowKeys(QAbstractItemView* view, std::function<bool(int row)> space,
    std::function<void(int row)> menu, std::function<void(int row)> open)
    : QObject(view)
    , m_view(view)
    , m_space(std::move(space))
    , m_menu(std::move(menu))
    , m_open(std::move(open))
{
    view->installEventFilter(this);
    // The view needs its model before this, as setModel brings a new selection model. Repainting
    // the whole viewport covers both the row left and the one reached.
    connect(
        view->selectionModel(), &QItemSelectionModel::currentChanged, view->viewport(), qOverload<>(&QWidget::update));
}

bool ScheduleRowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return false;
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        m_view->viewport()->update();
    const QModelIndex current = m_view->currentIndex();
    if (event->type() != QEvent::KeyPress || !current.isValid())
        return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() == Qt::Key_Menu || (press->key() == Qt::Key_F10 && press->modifiers() == Qt::ShiftModifier)) {
        m_menu(current.row());
        return true;
    }
    if ((press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) && press->modifiers() == Qt::NoModifier) {
        m_open(current.row());
        return true;
    }
    // Space is taken only when the callback returns true; otherwise the view handles it.
    return press->key() == Qt::Key_Space && press->modifiers() == Qt::NoModifier && m_space(current.row());
}

} // namespace oravela

#include "moc_schedule_row_keys.cpp"
