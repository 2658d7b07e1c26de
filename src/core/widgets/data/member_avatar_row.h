#pragma once

#include <QWidget>

namespace oravela {

// A person on one line: the avatar (`size` px) and the trimmed name with "…". A blank name takes no space.
class MemberAvatarRow : public QWidget
{
    Q_OBJECT

public:
    MemberAvatarRow(const QString& name, const QString& avatarUrl, int size, QWidget* parent = nullptr);
};

} // namespace oravela
