#include "core/widgets/page/wide_content_cap.h"

#include <QEvent>

#include <algorithm>

namespace oravela {

WideContentCap::WideContentCap(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
{
    if (child)
        child->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, child ? child->sizePolicy().verticalPolicy() : QSizePolicy::Preferred);
    // A scroll area reads height-for-width from the policy alone: without the flag, text that wraps onto more
    // lines as the page narrows would be squeezed into the height of the wider page.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The page's padding arrives as this widget's contents margins.
QSize WideContentCap::sizeHint() const
{
    const QSize hint = m_child ? m_child->sizeHint() : QSize(0, 0);
    const QMargins margins = contentsMargins();
    return { std::min(hint.width(), maxWidth) + margins.left() + margins.right(),
        hint.height() + margins.top() + margins.bottom() };
}

QSize WideContentCap::minimumSizeHint() const
{
    const QSize hint = m_child ? m_child->minimumSizeHint() : QSize(0, 0);
    const QMargins margins = contentsMargins();
    return { std::min(hint.width(), maxWidth) + margins.left() + margins.right(),
        hint.height() + margins.top() + margins.bottom() };
}

bool WideContentCap::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }

int WideContentCap::heightForWidth(int width) const
{
    if (!m_child)
        return -1;
    const QMargins margins = contentsMargins();
    const int inner = m_child->heightForWidth(std::min(width - margins.left() - margins.right(), maxWidth));
    return inner < 0 ? inner : inner + margins.top() + margins.bottom();
}

void WideContentCap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_child)
        return;
    const QRect room = contentsRect();
    const int width = std::min(room.width(), maxWidth);
    m_child->setGeometry(room.left() + (room.width() - width) / 2, room.top(), width, room.height());
}

bool WideContentCap::event(QEvent* event)
{
    // The child's hints are this widget's hints.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

} // namespace oravela

#include "moc_wide_content_cap.cpp"
