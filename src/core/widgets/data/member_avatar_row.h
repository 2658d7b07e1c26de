#pragma once

#include <QFont>
#include <QWidget>

namespace oravela {

class ElidedLabel;

// A person on one line: the avatar (`size` px) and the trimmed name with "…". A blank name takes no space.
class MemberAvatarRow : public QWidget
{
    Q_OBJECT

public:
    MemberAvatarRow(const QString& name, const QString& avatarUrl, int size, QWidget* parent = nullptr);

    // The name in a title style (`pixelSize`, `weight`) rather than the body text.
    void setNameFont(int pixelSize, QFont::Weight weight);

private:
    ElidedLabel* m_name = nullptr;
};

} // namespace oravela
