/*
 * Shows one text whole and read-only in a dialog, scrolling once it is taller than 360 pixels, and
 * finishes when the dialog closes.
 */
#include "features/medical_records/widgets/important_info_value_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/medical_records/widgets/record_scroll_area.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

QCoro::Task<> showImportantInfoValue(QWidget* context, QString label, QString value)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("importantInfoValueDialog"));
    dialog->setWindowTitle(label);
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 480)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* title = new AppDialogTitle(label, dialog);
    title->setShowCloseButton(true);
    column->addWidget(title);
    auto* scroll = makeRecordScrollArea(dialog);
    scroll->setMaximumHeight(360);
    auto* text = new QLabel(value, scroll);
    text->setObjectName(QStringLiteral("importantInfoWholeValue"));
    // QLabel would otherwise guess the format and render text that looks like markup; this way
    // "<b>látex</b>" appears with its tags, exactly as stored.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // Lets the reader select part of the text with the mouse to copy it.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setRecordScrollContent(scroll, text);
    column->addWidget(scroll);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &AppDialog::reject);
    column->addWidget(new DialogActions({ close }, dialog));
    // The dialog's answer is dropped, since there is nothing to choose here, and the pointer is
    // not used after the await, when the dialog may be gone.
    co_await runAppDialog(dialog, QStringLiteral("important_info_value"));
}

} // namespace oravela
