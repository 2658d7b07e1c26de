/*
 * Lays LegalAcceptanceScreen over the main window in a frameless dialog and turns its callback
 * into the awaited result. The callback closes the dialog with its bool, and a dialog that ends
 * without an answer counts as false.
 */
#include "features/auth/legal_acceptance_prompt.h"

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/notices/app_overlay.h"
#include "features/auth/legal_acceptance_screen.h"

#include <QApplication>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The window that holds the application's root overlay.
QWidget* legalPromptWindow()
{
    // Hidden windows and dialogs are passed over, since the prompt takes its parent, place and
    // size from the window found.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !qobject_cast<QDialog*>(window) && window->findChild<AppOverlay*>())
            return window;
    }
    return nullptr;
}

} // namespace

QCoro::Task<bool> showLegalAcceptancePrompt()
{
    QWidget* window = legalPromptWindow();
    if (!window)
        co_return false;
    auto* dialog = new AppDialog(window);
    dialog->setObjectName(QStringLiteral("legalAcceptancePrompt"));
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    // Refuses each attempt to leave, so the way out is the screen's own closeWith().
    dialog->setLeaveGuard([] { return false; }, {});
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new LegalAcceptanceScreen([dialog](bool result) { dialog->closeWith(result); }, dialog));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, QStringLiteral("legal_acceptance"));
    co_return answer && answer->toBool();
}

} // namespace oravela
