#pragma once

#include "features/auth/widgets/auth_text_link.h"

namespace oravela {

// "Esqueci minha senha", small and muted; the page aligns it to the right end of its row.
class AuthForgotPasswordLink : public AuthTextLink
{
    Q_OBJECT

public:
    explicit AuthForgotPasswordLink(QWidget* parent = nullptr);
};

} // namespace oravela
