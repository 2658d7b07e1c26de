#pragma once

#include <QFrame>

namespace oravela {

// The centre pop-up's frame: Tab and Shift+Tab go round what it holds and never reach the page or the dock
// under its barrier.
class TeamChatPopupFrame : public QFrame
{
public:
    explicit TeamChatPopupFrame(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace oravela
