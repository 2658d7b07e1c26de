/*
 * Asks whether to remove a block and, for a series, whether that means one day or all of it. A
 * helper builds the dialog from the block's JSON, and its buttons close it with a short text. The
 * coroutine waits for that text and maps it to the enum. Nothing is removed here; the caller acts
 * on the answer.
 */
#include "features/agenda/widgets/agenda_block_removal_dialog.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A series without a reason is called "Bloqueio recorrente", and the question about its scope
// always follows. For a single block, a reason takes the place of the question, leaving the title
// and button to say what happens.
QString blockRemovalMessage(const QJsonObject& block, bool recurring)
{
    const QString reason = readText(block, u"reason");
    if (recurring)
        return (reason.isEmpty() ? QStringLiteral("Bloqueio recorrente") : reason)
            + QStringLiteral("\n\nRemover só este dia ou toda a série?");
    return reason.isEmpty() ? QStringLiteral("Deseja remover este bloqueio?") : reason;
}

AppDialog* buildBlockRemovalDialog(QWidget* context, const QJsonObject& block)
{
    const bool recurring = block.value(u"is_recurring").toBool();
    // One day is offered only with a date the exception can name: else that choice would remove the series.
    const bool oneDay = recurring && parseServiceDate(block.value(u"occurrence_date"));
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("agendaBlockRemovalDialog"));
    dialog->setWindowTitle(QStringLiteral("Remover bloqueio"));
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(QStringLiteral("Remover bloqueio")));
    auto* text = new QLabel(blockRemovalMessage(block, recurring));
    // The reason is typed by users: shown as it is.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    QList<QPushButton*> buttons;
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons.append(cancel);
    // Without this button a series can only be removed whole or kept.
    if (oneDay) {
        QPushButton* single = makeTextButton(QString::fromUtf8("Só este dia"));
        QObject::connect(
            single, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("one_day")); });
        buttons.append(single);
    }
    // A single block and a complete series both answer "whole"; only the label differs.
    QPushButton* whole = makeFilledButton(recurring ? QString::fromUtf8("Toda a série") : QStringLiteral("Remover"));
    QObject::connect(whole, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("whole")); });
    buttons.append(whole);
    column->addWidget(new DialogActions(buttons));
    return dialog;
}

} // namespace

// The block is taken by value, so the coroutine doesn't depend on the caller's object. Cancelling
// gives nullopt, which must not be read as a choice.
QCoro::Task<std::optional<AgendaBlockRemoval>> askAgendaBlockRemoval(QWidget* context, QJsonObject block)
{
    auto* dialog = buildBlockRemovalDialog(context, block);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, agendaBlockRemovalDialogKey);
    if (!answer)
        co_return std::nullopt;
    // Any answer other than "one_day" counts as the whole block, so this text must match the one
    // the button sends.
    co_return answer->toString() == u"one_day" ? AgendaBlockRemoval::oneDay : AgendaBlockRemoval::whole;
}

} // namespace oravela
