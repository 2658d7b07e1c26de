/*
 * Keeps two widgets in one box layout and only turns its direction, first in the constructor and
 * again on each resize.
 */
#include "features/settings/widgets/settings_pair.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace oravela {

SettingsPair::SettingsPair(QWidget* first, QWidget* second, QWidget* parent, int wideFrom)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_wideFrom(wideFrom)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(first, 1, Qt::AlignTop);
    m_layout->addWidget(second, 1, Qt::AlignTop);
    arrange(width());
}

bool SettingsPair::isSideBySide() const { return m_layout->direction() == QBoxLayout::LeftToRight; }

void SettingsPair::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void SettingsPair::arrange(int width)
{
    // The threshold itself counts as wide: with 900, a width of 900 gives a row with a gap of 16
    // and 899 a column with a gap of 12.
    const bool wide = width >= m_wideFrom;
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(wide ? 16 : 12);
}

} // namespace oravela

#include "moc_settings_pair.cpp"
