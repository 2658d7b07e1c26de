/*
 * Carries keyboard focus across a rebuild of rows. `remember` runs while the old rows still exist
 * and stores a row key and an object name rather than a pointer, since the old widgets may be gone
 * by the time `restore` searches the new rows.
 */
#include "features/atendimento/widgets/row_focus_memo.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace oravela {

void RowFocusMemo::remember(const QWidget* box)
{
    if (m_wanted)
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && box->isAncestorOf(focused) && focused->property(rowKeyProperty).isValid())
        m_wanted = { focused->property(rowKeyProperty).toString(), focused->objectName() };
}

void RowFocusMemo::restore(const QList<QWidget*>& rows)
{
    // Emptied before the search, so that the next `remember` can note a new control even when
    // nothing is found here.
    const std::optional<std::pair<QString, QString>> wanted = std::exchange(m_wanted, std::nullopt);
    if (!wanted)
        return;
    QWidget* target = nullptr;
    for (const QWidget* row : rows) {
        for (QWidget* control : row->findChildren<QWidget*>()) {
            if (control->property(rowKeyProperty).toString() != wanted->first || !control->isEnabled()
                || control->focusPolicy() == Qt::NoFocus)
                continue;
            // The first usable control of the row is the fallback and a later one replaces it only
            // on a name match. If the noted control is now disabled, the fallback keeps the focus
            // in the same row.
            if (!target || control->objectName() == wanted->second)
                target = control;
        }
        if (target)
            break;
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace oravela
