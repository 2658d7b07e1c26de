/*
 * Builds a dialog from a title and a read-only text view, sizes it against the window the caller
 * sits in and hands it to the dialog runner, returning nothing to the caller.
 */
#include "features/auth/legal_document_reader.h"

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace oravela {

void showLegalDocumentReader(QWidget* context, const QString& title, const QString& text)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("legalDocumentReader"));
    dialog->setWindowTitle(title);
    const QWidget* window = context->window();
    // The height is cut to whole pixels: a window 801 high gives 680.85, so 680.
    dialog->resize(int(DialogMetrics::dialogWidth(context, 640)), int(window->height() * 0.85));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 16, 24, 24);
    auto* heading = new AppDialogTitle(title, dialog);
    column->addWidget(heading);
    auto* body = new QPlainTextEdit(dialog);
    body->setReadOnly(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Plain text shows markup characters literally, so any tags have to be stripped before the
    // call.
    body->setPlainText(text.isEmpty() ? QStringLiteral("Conteúdo indisponível.") : text);
    column->addWidget(body, 1);
    // Nothing waits for the reader: it only shows.
    runAppDialog(dialog, QStringLiteral("legal_document"));
}

} // namespace oravela
