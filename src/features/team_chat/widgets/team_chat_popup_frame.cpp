#include "features/team_chat/widgets/team_chat_popup_frame.h"

#include <QApplication>

namespace oravela {

TeamChatPopupFrame::TeamChatPopupFrame(QWidget* parent)
    : QFrame(parent)
{
}

bool TeamChatPopupFrame::takesTab(const QWidget* widget) const
{
    return isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() && !widget->focusProxy()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool TeamChatPopupFrame::focusNextPrevChild(bool next)
{
    QWidget* from = QApplication::focusWidget();
    if (!from || !isAncestorOf(from))
        from = this;
    // The window's chain leaves the frame and comes back into it: the first stop inside is the next one.
    QWidget* candidate = from;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (takesTab(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate && candidate != from);
    return true;
}

} // namespace oravela
