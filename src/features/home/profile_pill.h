#pragma once

#include <QAbstractButton>

class QLabel;

namespace oravela {

class AppSelectAvatar;

// The signed-in user's avatar and, where there is room, name; a click opens the user's profile.
class ProfilePill : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ProfilePill(QWidget* parent = nullptr);

    void setUser(const QString& name, const QString& avatarUrl);
    void setNameShown(bool shown);
    bool isNameShown() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppSelectAvatar* m_avatar;
    QLabel* m_name;
};

} // namespace oravela
