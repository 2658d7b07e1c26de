#include "features/dashboard/widgets/before_first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace oravela {

BeforeFirstFrame::BeforeFirstFrame(QWidget* page, std::function<void()> task)
    : QObject(page)
    , m_page(page)
    , m_task(std::move(task))
{
    // The application's filter: the page may be moved into another window before its first frame.
    qApp->installEventFilter(this);
}

BeforeFirstFrame::~BeforeFirstFrame() { qApp->removeEventFilter(this); }

bool BeforeFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A window paints what changed on its update request; widgets shown before it is handled are painted in it.
    if (event->type() != QEvent::UpdateRequest || !m_page || watched != m_page->window() || !m_task)
        return false;
    qApp->removeEventFilter(this);
    const std::function<void()> task = std::move(m_task);
    m_task = nullptr;
    deleteLater();
    task();
    return false;
}

} // namespace oravela
