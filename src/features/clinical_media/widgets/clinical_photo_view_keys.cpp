/*
 * Turns key presses on a list view into a callback with the row, the part and a screen position.
 * The filter is a child of the view it watches, so the view owns it and m_view stays valid for its
 * lifetime.
 */
#include "features/clinical_media/widgets/clinical_photo_view_keys.h"

#include <QKeyEvent>
#include <QListView>

#include <optional>

namespace oravela {

ClinicalPhotoViewKeys::ClinicalPhotoViewKeys(QListView* view, bool grid, Press press)
    : QObject(view)
    , m_view(view)
    , m_grid(grid)
    , m_press(std::move(press))
{
    view->installEventFilter(this);
}

bool ClinicalPhotoViewKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    using Part = ClinicalPhotoDelegate::Part;
    std::optional<Part> part;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        part = Part::body;
    else if (key->key() == Qt::Key_Space)
        part = m_grid ? Part::mark : Part::body;
    else if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier))
        part = Part::menu;
    const QModelIndex current = m_view->currentIndex();
    // Other keys, and any key while no item is current, go on to the view's own handling.
    if (!part || !current.isValid())
        return false;
    const QRect rect = m_view->visualRect(current);
    // visualRect() is in viewport coordinates, so the mapping goes through the viewport, not the
    // view.
    m_press(current.row(), *part, m_view->viewport()->mapToGlobal(rect.center()));
    return true;
}

} // namespace oravela
