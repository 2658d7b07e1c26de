/*
 * Puts an avatar before an elided name, or collapses to a fixed zero size when the name is only
 * whitespace.
 */
#include "core/widgets/data/member_avatar_row.h"

#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QHBoxLayout>

namespace oravela {

MemberAvatarRow::MemberAvatarRow(const QString& name, const QString& avatarUrl, int size, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("memberAvatarRow"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // A 24 px avatar gets a 6 px gap, a 25 px one 8.
    row->setSpacing(size > 24 ? 8 : 6);
    row->addWidget(new AppSelectAvatar(trimmed, avatarUrl, size, this));
    m_name = new ElidedLabel(trimmed, this);
    row->addWidget(m_name, 1);
}

void MemberAvatarRow::setNameFont(int pixelSize, QFont::Weight weight)
{
    // A blank name made no label, so there is no font to set.
    if (!m_name)
        return;
    QFont font = m_name->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    m_name->setFont(font);
}

} // namespace oravela

#include "moc_member_avatar_row.cpp"
