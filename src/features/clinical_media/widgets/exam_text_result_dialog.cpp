/*
 * Builds and runs a read-only dialog with the full text of one typed exam result. The title comes
 * from the result's tag and the text goes into a scroll area whose height follows the window. The
 * coroutine ends when the dialog closes, and its answer is dropped because there is nothing to
 * choose.
 */
#include "features/clinical_media/widgets/exam_text_result_dialog.h"

#include "core/json/json_read.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/rich_text/rich_content_preview.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

QCoro::Task<> showExamTextResultDialog(QWidget* context, QJsonObject result)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("examTextResultDialog"));
    // A missing tag becomes an empty object, which has no name, so the title falls back to
    // "Resultado".
    const QString title = readText(result.value(u"tag").toObject(), u"name", QStringLiteral("Resultado"));
    dialog->setWindowTitle(title);
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 620)) + 48);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const QWidget* window = dialogParentFor(context);
    // A window 768 high allows 548, one 400 high is held at 200, and without a window the cap is
    // 520.
    scroll->setMaximumHeight(window ? std::max(200, window->height() - 220) : 520);
    // Outside text: only through the sanitising preview.
    auto* text = new RichContentPreview(readText(result, u"result_text"), QJsonValue(), {}, scroll);
    scroll->setWidget(text);
    // On the dialog's own surface: setWidget() fills the content with the window colour.
    scroll->viewport()->setAutoFillBackground(false);
    text->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    auto* close = makeFilledButton(QStringLiteral("Fechar"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(new DialogActions({ close }));
    auto run = runAppDialog(dialog, examTextResultDialogKey);
    co_await std::move(run);
}

} // namespace oravela
