#pragma once

#include "features/auth/widgets/auth_page_background.h"

class QScrollArea;

namespace oravela {

// The frame of the pages met before the logged-in shell: the branded background and, centred over it in
// a vertical scroll area, a column of at most `maxWidth` holding the round logo, a 24 gap and the card
// with the page's content. Short content sits in the middle of the window; long content scrolls while
// the background stays.
class AuthPageLayout : public AuthPageBackground
{
    Q_OBJECT

public:
    AuthPageLayout(QWidget* content, int logoSize = 208, int maxWidth = 420, QWidget* parent = nullptr);

private:
    QScrollArea* m_scroll;
};

} // namespace oravela
