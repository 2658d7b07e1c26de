/*
 * Creates the PostVisitPanel behind a plain QWidget pointer, so callers need not include the panel
 * view's header.
 */
#include "features/post_visit/post_visit_panel.h"

#include "features/post_visit/widgets/post_visit_panel_view.h"

namespace oravela {

QWidget* createPostVisitPanel(QString patientId, QString sessionId, std::function<void()> onLeave, QWidget* parent)
{
    return new PostVisitPanel(std::move(patientId), std::move(sessionId), std::move(onLeave), parent);
}

} // namespace oravela
