#include "core/widgets/buttons/run_with_button_off.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/unexpected_error.h"

#include <QAbstractButton>
#include <QPointer>

#include <exception>

namespace oravela {

void runWithButtonOff(QObject* owner, QAbstractButton* button, QCoro::Task<> work)
{
    button->setEnabled(false);
    const QPointer<QAbstractButton> pressed(button);
    const auto release = [pressed] {
        if (pressed)
            pressed->setEnabled(true);
    };
    whileAlive(owner, std::move(work), release, [release](std::exception_ptr error) {
        release();
        reportUnexpectedError(error);
    });
}

} // namespace oravela
