/*
 * Holds the fields and the photo in one QBoxLayout and flips its direction between stacked and
 * side by side. setParts() and each resize go through arrange(); the layout's direction is the
 * only record of the current state.
 */
#include "features/profile/widgets/profile_identity_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace oravela {

ProfileIdentityRow::ProfileIdentityRow(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    setObjectName(QStringLiteral("profileIdentityRow"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(24);
}

// Meant for a single call: each one adds another pair to the same layout.
void ProfileIdentityRow::setParts(QLayout* fields, QWidget* photo)
{
    m_photo = photo;
    // The fields come first and the photo last: read bottom to top when stacked, the photo goes on top.
    m_layout->addLayout(fields, 1);
    m_layout->addWidget(photo, 0, Qt::AlignTop);
    arrange();
}

bool ProfileIdentityRow::isStacked() const { return m_layout->direction() == QBoxLayout::BottomToTop; }

void ProfileIdentityRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ProfileIdentityRow::arrange()
{
    // 719 stacks, 720 stands side by side.
    const bool stacked = width() < sideBySideFrom;
    const QBoxLayout::Direction direction = stacked ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight;
    if (m_layout->direction() == direction)
        return;
    m_layout->setDirection(direction);
    // A resize may come before setParts(), while m_photo is null. Stacked, AlignLeft keeps the
    // photo from stretching across the row.
    if (m_photo)
        m_layout->setAlignment(m_photo, stacked ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignTop);
}

} // namespace oravela

#include "moc_profile_identity_row.cpp"
