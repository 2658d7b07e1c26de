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
    setSizePolicy(QSizePolicy::Preferred, child ? child->sizePolicy().verticalPolicy() : QSizePolicy::Preferred);
}

QSize WideContentCap::sizeHint() const
{
    const QSize hint = m_child ? m_child->sizeHint() : QSize(0, 0);
    return { std::min(hint.width(), maxWidth), hint.height() };
}

QSize WideContentCap::minimumSizeHint() const
{
    const QSize hint = m_child ? m_child->minimumSizeHint() : QSize(0, 0);
    return { std::min(hint.width(), maxWidth), hint.height() };
}

bool WideContentCap::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }

int WideContentCap::heightForWidth(int width) const
{
    return m_child ? m_child->heightForWidth(std::min(width, maxWidth)) : -1;
}

void WideContentCap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_child)
        return;
    const int width = std::min(this->width(), maxWidth);
    m_child->setGeometry((this->width() - width) / 2, 0, width, height());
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
