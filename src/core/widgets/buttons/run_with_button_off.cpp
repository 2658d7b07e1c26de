/*
 * Disables a button, hands the task to whileAlive and gives the same release step to its
 * completion and its failure, so the button comes back either way; a failure is then reported.
 */
#include "core/widgets/buttons/run_with_button_off.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/widgets/buttons/keyboard_return.h"

#include <QAbstractButton>
#include <QPointer>

#include <exception>
#include <memory>

namespace oravela {

void runWithButtonOff(QObject* owner, QAbstractButton* button, QCoro::Task<> work)
{
    auto keyboard = std::make_shared<KeyboardReturn>();
    // Qt takes the focus from a widget being disabled, so the keyboard is noted before
    // setEnabled(false) and again after it.
    keyboard->leaving(button);
    button->setEnabled(false);
    keyboard->left();
    // The button may be destroyed while the work runs; the release step then does nothing.
    const QPointer<QAbstractButton> pressed(button);
    const auto release = [pressed, keyboard] {
        if (!pressed)
            return;
        pressed->setEnabled(true);
        keyboard->comeBack();
    };
    whileAlive(owner, std::move(work), release, [release](std::exception_ptr error) {
        release();
        reportUnexpectedError(error);
    });
}

} // namespace oravela
