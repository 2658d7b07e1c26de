/*
 * Keeps one content widget fitted to the overlay beneath its layers, and finds the overlay that
 * serves a given widget. A resize fits the content first and then emits resized, on which the
 * notice stack places itself. Both look-ups can return null.
 */
#include "core/widgets/notices/app_overlay.h"

#include <QApplication>
#include <QResizeEvent>

namespace oravela {

AppOverlay::AppOverlay(QWidget* parent)
    : QWidget(parent)
{
}

AppOverlay::~AppOverlay() = default;

void AppOverlay::setContent(QWidget* content)
{
    if (content == m_content)
        return;
    // The check above keeps this from deleting the very widget about to be shown.
    delete m_content;
    m_content = content;
    if (!m_content)
        return;
    if (m_content->parentWidget() != this)
        m_content->setParent(this);
    m_content->setGeometry(rect());
    // A newly parented child lands on top, so it must go below the layers already added.
    m_content->lower();
    m_content->show();
}

void AppOverlay::addLayer(QWidget* layer)
{
    layer->setParent(this);
    layer->raise();
    layer->show();
}

AppOverlay* AppOverlay::rootOf(QWidget* context)
{
    AppOverlay* outermost = nullptr;
    // Climbs to the very top instead of stopping at the first match, so the outer of two nested
    // overlays wins.
    for (QWidget* widget = context; widget; widget = widget->parentWidget()) {
        if (auto* overlay = qobject_cast<AppOverlay*>(widget))
            outermost = overlay;
    }
    if (outermost)
        return outermost;
    // A dialog is a window of its own over the main window, which holds the overlay below its top.
    for (QWidget* window = context ? context->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (auto* overlay = window->findChild<AppOverlay*>())
            return overlay;
    }
    return nullptr;
}

AppOverlay* AppOverlay::ofMainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() || !window->isVisible())
            continue;
        if (auto* overlay = window->findChild<AppOverlay*>(QString(), Qt::FindDirectChildrenOnly))
            return overlay;
    }
    return nullptr;
}

void AppOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
    Q_EMIT resized();
}

} // namespace oravela

#include "moc_app_overlay.cpp"
