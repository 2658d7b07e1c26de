#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace oravela {

// One choice of the group icons: the key stored and the icon drawn.
struct GroupAvatarIcon
{
    QString key;
    QString iconName;
};

// The sixteen group icons, in the order the editor offers them.
const QList<GroupAvatarIcon>& groupAvatarIcons();
// The icon of a stored key; the group icon for a key the table lacks.
QString groupAvatarIconName(const QString& key);
// Black on a light ground (luminance above 0.6), white otherwise.
QColor groupAvatarInk(const QColor& background);

} // namespace oravela
