/*
 * Shows two avatar-and-name boxes with an arrow between them, moving the three parts within a
 * single grid as the width changes. The constructor sets the one-line form, and each resize
 * compares the new width with the threshold: 380 px gives one line, 379 the stacked form. The
 * parts are created once and stay children of the row throughout.
 */
#include "core/widgets/data/member_pair_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>

namespace oravela {

namespace {

QWidget* person(const QString& name, const QString& avatarUrl, int size, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Held at the top, the avatar stays beside the first line when the name wraps onto a second.
    row->addWidget(new AppSelectAvatar(name, avatarUrl, size, box), 0, Qt::AlignTop);
    auto* label = new ElidedLabel(name, box);
    label->setObjectName(QStringLiteral("memberPairName"));
    row->addWidget(label, 1);
    return box;
}

} // namespace

MemberPairRow::MemberPairRow(const QString& fromName, const QString& fromAvatarUrl, const QString& toName,
    const QString& toAvatarUrl, int avatarSize, QWidget* parent)
    : QWidget(parent)
    , m_from(person(fromName, fromAvatarUrl, avatarSize, this))
    , m_to(person(toName, toAvatarUrl, avatarSize, this))
    , m_arrow(new QLabel(this))
{
    setObjectName(QStringLiteral("memberPairRow"));
    static_cast<QLabel*>(m_arrow)->setPixmap(appIconPixmap(AppIconKind::arrowForward, appColors().inkMuted, 16));
    m_arrow->setContentsMargins(6, 0, 6, 0);
    // The one-line flag already starts as true; the separate arranged flag is what lets this first
    // call through.
    arrange(true);
}

void MemberPairRow::arrange(bool oneLine)
{
    if (m_arranged && oneLine == m_oneLine)
        return;
    m_arranged = true;
    m_oneLine = oneLine;
    // The search goes through all descendants, as the name labels sit inside the two person boxes.
    for (ElidedLabel* name : findChildren<ElidedLabel*>())
        name->setMaxLines(oneLine ? 1 : 2);
    // One grid moved between the two arrangements: the layout is never replaced, since this runs
    // inside a resize that the layout itself may be handling.
    auto* grid = static_cast<QGridLayout*>(layout());
    if (!grid) {
        grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(0);
    }
    // Taking a part out of the grid leaves the widget alive and parented, ready for its new cell.
    // On the first call the grid is still empty and this does nothing.
    for (QWidget* part : { m_from, m_arrow, m_to })
        grid->removeWidget(part);
    if (oneLine) {
        grid->setVerticalSpacing(0);
        grid->addWidget(m_from, 0, 0);
        grid->addWidget(m_arrow, 0, 1);
        grid->addWidget(m_to, 0, 2);
        // The two people share the spare width equally, and the arrow's column takes none.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(2, 1);
    } else {
        grid->setVerticalSpacing(4);
        // The first person spans all three columns. Below, the arrow has column 0 and the second
        // person columns 1 and 2.
        grid->addWidget(m_from, 0, 0, 1, 3);
        grid->addWidget(m_arrow, 1, 0, Qt::AlignTop);
        grid->addWidget(m_to, 1, 1, 1, 2);
        // Clears the stretch left from one line, which would widen the arrow's column and push the
        // second person away from it.
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(2, 1);
    }
    // The row's height changes with the arrangement: the layout around it is told.
    updateGeometry();
}

void MemberPairRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width() >= oneLineFrom);
}

} // namespace oravela

#include "moc_member_pair_row.cpp"
