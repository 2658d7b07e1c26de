#include "core/widgets/page/page_horizontal_bleed.h"

#include "core/widgets/foundation/single_child_layout.h"
#include "core/widgets/page/page_gutter_scope.h"

#include <QEvent>

#include <algorithm>

namespace oravela {

// The layout places this widget in the content width; the widget then widens itself by the gutter on
// both sides (a child is clipped to its parent, so the widget itself must reach into the gutter). A move
// or resize that does not land on the widened rectangle comes from the layout and is taken as the new
// base rectangle.
PageHorizontalBleed::PageHorizontalBleed(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
{
    holdSingleChild(this, child);
    setSizePolicy(child ? child->sizePolicy() : sizePolicy());
}

int PageHorizontalBleed::gutter() const { return std::max(0, PageGutterScope::maybeOf(this).value_or(0)); }

QSize PageHorizontalBleed::sizeHint() const
{
    const QSize hint = m_child ? m_child->sizeHint() : QSize(0, 0);
    return { std::max(0, hint.width() - 2 * gutter()), hint.height() };
}

QSize PageHorizontalBleed::minimumSizeHint() const
{
    const QSize hint = m_child ? m_child->minimumSizeHint() : QSize(0, 0);
    return { std::max(0, hint.width() - 2 * gutter()), hint.height() };
}

bool PageHorizontalBleed::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }

int PageHorizontalBleed::heightForWidth(int width) const
{
    return m_child ? m_child->heightForWidth(width + 2 * gutter()) : -1;
}

bool PageHorizontalBleed::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        followGeometry();
    else if (event->type() == PageGutterScope::changedEventType() || event->type() == QEvent::ParentChange)
        applyGeometry();
    return handled;
}

void PageHorizontalBleed::followGeometry()
{
    if (geometry() == m_appliedRect)
        return;
    m_layoutRect = geometry();
    applyGeometry();
}

void PageHorizontalBleed::applyGeometry()
{
    const int current = gutter();
    if (current != m_gutter) {
        m_gutter = current;
        updateGeometry();
    }
    if (!m_layoutRect.isValid())
        return;
    m_appliedRect = m_layoutRect.adjusted(-m_gutter, 0, m_gutter, 0);
    if (geometry() != m_appliedRect)
        setGeometry(m_appliedRect);
}

} // namespace oravela

#include "moc_page_horizontal_bleed.cpp"
