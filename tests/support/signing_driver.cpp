/*
 * Waits for the in-person signing dialog, then presses its button and rejects it, keeping only the
 * address it showed.
 */
#include "signing_driver.h"

#include "features/patient_documents/in_person_sign_dialog.h"

#include "wait_for.h"
#include "widget_driver.h"

namespace oravela::tests {

QString openInPersonSigningAndClose()
{
    InPersonSignDialog* dialog = nullptr;
    if (!waitUntil([&dialog] { return (dialog = visibleDialog<InPersonSignDialog>()) != nullptr; }))
        return {};
    // Copied before the click and the closing, after which the dialog is no longer needed.
    const QString address = dialog->signUrl();
    click(dialog, QStringLiteral("Abrir a assinatura"));
    dialog->reject();
    return address;
}

} // namespace oravela::tests
