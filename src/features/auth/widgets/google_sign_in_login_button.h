#pragma once

#include "features/auth/widgets/busy_push_button.h"

namespace oravela {

// "Continuar com Google": an outlined button with the G mark, which an 18 px spinner replaces while busy.
class GoogleSignInLoginButton : public BusyPushButton
{
    Q_OBJECT

public:
    explicit GoogleSignInLoginButton(QWidget* parent = nullptr);
};

} // namespace oravela
