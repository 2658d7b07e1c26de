#pragma once

#include <QColor>
#include <QIcon>

namespace oravela {

// The small line icons of the auth pages, drawn in code so they follow the theme's colours.
enum class AuthIconKind {
    email,
    lock,
    eye,
    eyeOff,
    errorOutline,
    addBusiness,
    hospital,
    logout,
    supportAgent,
    google,
    person,
    badge,
    phone,
    emailRead
};

class AuthIcons
{
public:
    AuthIcons() = delete;

    static QIcon icon(AuthIconKind kind, const QColor& color, int size = 20);
};

} // namespace oravela
