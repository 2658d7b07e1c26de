/*
 * Locks the caller's indicator, starts the logout and unlocks the indicator once that ends,
 * whether it succeeded or failed.
 */
#include "features/auth/support_session_end.h"

#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/widgets/notices/app_notice.h"

#include <QWidget>

namespace oravela {

void endSupportSession(QWidget* indicator, AuthNotifier& auth, std::function<void(bool)> setEnding)
{
    setEnding(true);
    whileAlive(
        indicator, auth.logout(), [setEnding] { setEnding(false); },
        [indicator, setEnding](std::exception_ptr error) {
            // Unlocked before the notice appears, so the user can try again at once.
            setEnding(false);
            AppNotice::error(
                indicator, errorNotice(QStringLiteral("Não foi possível encerrar a sessão de suporte"), error));
        });
}

} // namespace oravela
