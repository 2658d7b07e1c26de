/*
 * Restores the default funnel stages in three steps: a preview from the service, a dialog built
 * from it, and the restore call with the chosen target stage. One coroutine carries the answers
 * from step to step and stops early when nothing would change, the user declines or the widget is
 * gone. Errors thrown along the way end in one handler, and the returned flag tells the caller
 * whether to read the board again.
 */
#include "features/crm/screens/crm_stage_restore.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <exception>

namespace oravela {

namespace {

const QString crmRestoreDialogKey = QStringLiteral("crmRestoreStages");

QLabel* crmRestoreText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Closes with the stage chosen for the orphan leads (the empty text when there are none).
QCoro::Task<std::optional<QVariant>> askCrmRestore(QWidget* context, QStringList names, int orphans)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Restaurar funil padrão"),
        AppFormDialog::Sizing { .requestedWidth = 480, .heightFraction = 0.6 });
    dialog->setObjectName(QStringLiteral("crmRestoreStagesDialog"));
    dialog->fields()->setTwoColumns(false);
    // The four default stages are named whatever the preview lists: its names feed only the orphans' choice.
    dialog->fields()->addFullWidthField(
        crmRestoreText(QStringLiteral("Os estágios voltarão para: Novo, Contato, Proposta e Fechado.")));
    // Stays null without orphans. The restore button then closes with an empty text, which still
    // counts as a confirmation, unlike the absent answer of a cancelled dialog.
    AppSelectField* target = nullptr;
    if (orphans > 0) {
        dialog->fields()->addFullWidthField(crmRestoreText(crmOrphanLeadsText(orphans)));
        target = new AppSelectField(QStringLiteral("Mover leads órfãos para"));
        target->setObjectName(QStringLiteral("crmRestoreOrphanTarget"));
        QList<AppSelectOption> options;
        for (const QString& name : names)
            options.append(labeledValueOption(name, name));
        target->setOptions(options);
        // Needs at least one name; the caller returns before asking when it has none.
        target->setValue(names.first());
        QObject::connect(target, &AppSelectField::valueChanged, target, &AppSelectField::setValue);
        dialog->fields()->addFullWidthField(target);
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* restore = makeFilledButton(QStringLiteral("Restaurar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(restore, &QPushButton::clicked, dialog,
        [dialog, target] { dialog->closeWith(target ? target->value().toString() : QString()); });
    dialog->setActions({ cancel, restore });
    return runAppDialog(dialog, crmRestoreDialogKey);
}

} // namespace

QString crmOrphanLeadsText(int count)
{
    // One `arg` fills both uses of `%2`: for 3 it adds the "s" of "leads" and "movidos", for 1 it
    // adds nothing. A count of 0 takes the plural.
    const bool one = count == 1;
    return QStringLiteral("%1 lead%2 ser%3 movido%2 de estágios personalizados.")
        .arg(count)
        .arg(one ? QString() : QStringLiteral("s"), one ? QStringLiteral("á") : QStringLiteral("ão"));
}

QCoro::Task<bool> restoreCrmDefaultStages(QWidget* context)
{
    // Becomes null if the widget is deleted during a wait, hence the check after each one.
    QPointer<QWidget> view(context);
    try {
        QCoro::Task<QJsonObject> previewing = readProvider(crmFunnelApiProvider).previewRestoreCrmStagesDefault();
        const QJsonObject preview = co_await std::move(previewing);
        if (!view)
            co_return false;
        // Only a JSON true counts: a missing value or the text "true" is taken as no changes.
        if (preview.value(u"has_changes") != QJsonValue(true)) {
            AppNotice::info(view, QStringLiteral("O funil já está no padrão."));
            co_return false;
        }
        // An unreadable count becomes 0, and the range is limited before narrowing to int: -5
        // gives 0, 2500000 gives 1000000.
        const int orphans
            = int(std::clamp<qint64>(jsonWholePart(preview.value(u"orphan_lead_count")).value_or(0), 0, 1000000));
        QStringList names;
        for (const QJsonValue& stage : preview.value(u"default_stages").toArray()) {
            const QString name = readText(stage.toObject(), u"name");
            if (!name.isEmpty())
                names.append(name);
        }
        if (names.isEmpty())
            co_return false;
        QCoro::Task<std::optional<QVariant>> asking = askCrmRestore(view, names, orphans);
        const std::optional<QVariant> answer = co_await std::move(asking);
        if (!answer || !view)
            co_return false;
        // A target stage is sent only when there are leads to move.
        const std::optional<QString> target = orphans > 0 ? std::optional<QString>(answer->toString()) : std::nullopt;
        QCoro::Task<JsonList> restoring = readProvider(crmFunnelApiProvider).restoreCrmStagesDefault(target);
        co_await std::move(restoring);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (view)
            AppNotice::info(view, errorNotice(QStringLiteral("Erro ao restaurar funil"), failure));
        // Restored or not is unknown after a lost answer: the board is read again to show which.
        co_return isOutcomeUnknown(failure);
    }
    // The stages are restored even if the widget has gone meanwhile, so only the notice depends on
    // it, not the result.
    if (view)
        AppNotice::success(view, QStringLiteral("Funil restaurado para o padrão."));
    co_return true;
}

} // namespace oravela
