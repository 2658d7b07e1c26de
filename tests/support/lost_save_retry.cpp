/*
 * Presses save, waits for the unconfirmed notice, presses again and compares the keys of the two
 * requests, stopping at the first step that fails. The path must have had no such request before,
 * since the count must be exactly two. The dialog has to outlive the waits, as later steps still
 * use it.
 */
#include "lost_save_retry.h"

#include "core/api/error_texts.h"

#include "lost_answers.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QWidget>

namespace oravela::tests {

namespace {

// Looks on the dialog first, then on its parent's window; a dialog without a parent has only
// itself to look on.
bool toldUnconfirmed(QWidget* dialog)
{
    if (noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave))
        return true;
    QWidget* behind = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    return behind && noticesOn(*behind).contains(ErrorTexts::unconfirmedSave);
}

} // namespace

::testing::AssertionResult savedTwiceUnderOneKey(
    FakeService& service, QWidget* dialog, const QString& save, const QByteArray& method, const QString& path)
{
    if (!dialog)
        return ::testing::AssertionFailure() << "no dialog";
    if (!clickOnceEnabled(dialog, save))
        return ::testing::AssertionFailure() << "could not press " << save.toStdString();
    if (!waitUntil([dialog] { return toldUnconfirmed(dialog); }))
        return ::testing::AssertionFailure() << "the lost answer was not told as unconfirmed";
    if (!clickOnceEnabled(dialog, save))
        return ::testing::AssertionFailure() << "could not press " << save.toStdString() << " again";
    if (!waitUntil([&] { return service.requestsTo(method, path).size() == 2u; }))
        return ::testing::AssertionFailure() << service.requestsTo(method, path).size() << " sends, not 2";
    const QList<QByteArray> keys = idempotencyKeys(service.requestsTo(method, path));
    // Two empty keys would also be equal, so the first must hold something.
    if (keys.at(0).isEmpty() || keys.at(1) != keys.at(0))
        return ::testing::AssertionFailure() << "the second press drew another key";
    if (!waitUntil([dialog] { return button(dialog, "Cancelar") && button(dialog, "Cancelar")->isEnabled(); }))
        return ::testing::AssertionFailure() << "the dialog cannot be left";
    return ::testing::AssertionSuccess();
}

} // namespace oravela::tests
