/*
 * Keeps Tab inside the pop-up: moveTabWithin() goes first, and QFrame's own step runs only when it
 * returns false.
 */
#include "features/team_chat/widgets/team_chat_popup_frame.h"

#include "core/widgets/foundation/move_tab_within.h"

namespace oravela {

TeamChatPopupFrame::TeamChatPopupFrame(QWidget* parent)
    : QFrame(parent)
{
}

bool TeamChatPopupFrame::focusNextPrevChild(bool next)
{
    return moveTabWithin(this, next) || QFrame::focusNextPrevChild(next);
}

} // namespace oravela
