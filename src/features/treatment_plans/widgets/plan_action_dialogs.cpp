/*
 * Three questions about a plan, each a coroutine that builds a dialog, waits for it to close and
 * turns its loosely typed answer into a checked result. The status and price questions only return
 * the choice, with nullopt when the user backed out, and leave the sending to the caller. The
 * template question also gets the send function and passes it on to runSendingDialog. Arguments
 * such as the plan and the name are taken by value, because the coroutine outlives the call that
 * started it.
 */
#include "features/treatment_plans/widgets/plan_action_dialogs.h"

#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/treatment_plans/models/plan_panel_rules.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantMap>

namespace oravela {

namespace {

// The two statuses that end a treatment early, and so the only ones for which the open charges
// have to be settled.
bool stopsThePlan(const QString& status) { return status == u"cancelled" || status == u"interrupted"; }

// The open-charges question with its two choices.
QWidget* openChargesBlock(const QString& question, QButtonGroup* choices)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("planStatusOpenCharges"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeWrappedLabel(question, block));
    auto* keep = new QRadioButton(QStringLiteral("Continuar cobrando o paciente"), block);
    keep->setObjectName(QStringLiteral("planStatusKeepCharges"));
    // Preselected, so saving without touching the question cancels no charge.
    keep->setChecked(true);
    auto* cancel = new QRadioButton(QStringLiteral("Cancelar as cobranças em aberto"), block);
    // The save handler recognises the choice by this object name, so both places must change
    // together.
    cancel->setObjectName(QStringLiteral("planStatusCancelCharges"));
    // The group makes the two exclusive and is where the save handler asks which one is checked.
    choices->addButton(keep);
    choices->addButton(cancel);
    column->addWidget(keep);
    column->addWidget(cancel);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Elas deixam de aparecer como a receber. O que já foi pago não muda."), block, "caption"));
    return block;
}

} // namespace

// Returns the chosen status and what to do with open charges, or nullopt when the dialog is left
// without saving. Saving without a change still returns an answer, with the plan's current status.
QCoro::Task<std::optional<PlanStatusAnswer>> askPlanStatus(QWidget* context, QJsonObject plan)
{
    // A plan without a status is treated as active, both for the choices offered and for telling
    // whether anything changed.
    const QString current = readText(plan, u"status", QStringLiteral("active"));
    auto* dialog = new AppFormDialog(context, QStringLiteral("Alterar status"), { .baseWidth = 480 });
    dialog->setObjectName(QStringLiteral("planStatusDialog"));
    auto* status = new AppSelectField(QStringLiteral("Status do plano"));
    status->setObjectName(QStringLiteral("planStatusField"));
    QList<AppSelectOption> options;
    for (const auto& [value, label] : planStatusChoices(current))
        options.append({ value, label });
    status->setOptions(options);
    // Set before valueChanged is connected, so this first value does not pass through the handler;
    // the direct redraw call further down sets the starting view.
    status->setValue(current);
    status->setHelperText(QStringLiteral("Interrompido: o paciente abandonou o tratamento."));
    dialog->fields()->addFullWidthField(status);
    auto* choices = new QButtonGroup(dialog);
    // Stays null when the plan has no open-charges question. The handlers below test for that.
    QWidget* charges = nullptr;
    if (const std::optional<QString> question = planOpenChargesQuestion(plan)) {
        charges = openChargesBlock(*question, choices);
        dialog->fields()->addFullWidthField(charges);
    }
    // The status chosen so far: the plan's own until another is picked (an expired plan keeps "expired").
    const auto chosen = std::make_shared<QString>(current);
    // Shows the question only for a real change into a stopping status. For an active plan,
    // picking "cancelled" shows it and going back to "active" hides it; a plan already cancelled
    // does not ask again while "cancelled" stays chosen. The string is shared, so each handler
    // sees the latest pick.
    const auto redraw = [charges, chosen, current] {
        if (charges)
            charges->setVisible(*chosen != current && stopsThePlan(*chosen));
    };
    QObject::connect(status, &AppSelectField::valueChanged, dialog, [chosen, redraw](const QVariant& value) {
        // A cleared field leaves the last chosen status in place, so Save has a status to send.
        if (!value.isNull())
            *chosen = value.toString();
        redraw();
    });
    redraw();
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("planStatusSave"));
    // A bool is not the map that Save sends, so the type check after the wait reads it as no
    // answer.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog, chosen, choices, charges] {
        // A choice made under another status, its question hidden since, cancels nothing.
        const bool asked = charges && !charges->isHidden();
        // Needs the question on show and its second option checked. Picking "cancelled", checking
        // that option and then returning to "active" therefore gives "keep".
        const bool cancelCharges
            = asked && choices->checkedButton() && choices->checkedButton()->objectName() == u"planStatusCancelCharges";
        dialog->closeWith(QVariantMap { { QStringLiteral("status"), *chosen },
            { QStringLiteral("open_receivables"),
                cancelCharges ? QStringLiteral("cancel") : QStringLiteral("keep") } });
    });
    dialog->setActions({ cancel, save });
    auto running = runAppDialog(dialog, planStatusDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // Covers a dialog closed without an answer as well as the false from its cancel button.
    if (!answer || answer->typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const QVariantMap map = answer->toMap();
    PlanStatusAnswer result;
    result.status = map.value(QStringLiteral("status")).toString();
    // An empty status falls back to the plan's own, so the caller does not receive a blank one.
    if (result.status.isEmpty())
        result.status = current;
    // Only "cancel" is carried over; for "keep" the field stays as PlanStatusAnswer initialises
    // it.
    if (map.value(QStringLiteral("open_receivables")).toString() == u"cancel")
        result.openReceivables = QStringLiteral("cancel");
    co_return result;
}

// Asks for the template's name and lets runSendingDialog send it. The result tells the caller how
// that ended.
QCoro::Task<PlanReasonSent> askPlanTemplateNameAndSend(
    QWidget* context, QString initialName, std::function<QCoro::Task<>(QString)> send)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Salvar como modelo"));
    dialog->setObjectName(QStringLiteral("planTemplateNameDialog"));
    auto* name = new QLineEdit(initialName);
    name->setObjectName(QStringLiteral("planTemplateNameField"));
    auto* frame = new AppFieldFrame(QStringLiteral("Nome do modelo"), name);
    frame->setHelperText(
        QStringLiteral(
            "Fica em Configurações › Serviços › Planos de Acompanhamento, pronto para usar em qualquer paciente."),
        2);
    dialog->fields()->addFullWidthField(frame);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar modelo"));
    save->setObjectName(QStringLiteral("planTemplateNameSave"));
    // A name of spaces alone counts as empty and keeps Save disabled. It also runs once by hand
    // below, because the initial name was set before the connection and may be blank.
    const auto refresh = [name, save] { save->setEnabled(!name->text().trimmed().isEmpty()); };
    QObject::connect(name, &QLineEdit::textChanged, save, refresh);
    refresh();
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    // Enter goes through the button rather than straight to sending: click() does nothing on a
    // disabled button, so a blank name is stopped here too.
    QObject::connect(name, &QLineEdit::returnPressed, save, &QPushButton::click);
    dialog->setActions({ cancel, save });
    // Runs when control is back in the event loop, after the code below has started the dialog.
    // The field is the timer's context, so nothing runs if it is gone by then.
    QTimer::singleShot(0, name, qOverload<>(&QWidget::setFocus));
    SendingDialogRules rules { .dialogKey = planTemplateNameDialogKey,
        .failureContext = QStringLiteral("Erro ao salvar modelo"),
        .wording
        = [](std::exception_ptr error) { return writeFailureText(error, QStringLiteral("Erro ao salvar modelo.")); },
        .accepted = [](const std::optional<QVariant>& answer) -> std::optional<QString> {
            // Accepts only non-blank text. The false from the cancel button is a bool and fails
            // the type test, giving nullopt; "  Pacote verão " passes and comes out as "Pacote
            // verão".
            if (!answer || answer->typeId() != QMetaType::QString || answer->toString().trimmed().isEmpty())
                return std::nullopt;
            return answer->toString().trimmed();
        } };
    // The typed text is trimmed as in the accepted rule, so the sent name has no outer spaces.
    // Cancel and the field are listed as the controls to lock.
    auto running = runSendingDialog({ .dialog = dialog,
                                        .confirm = save,
                                        .locked = { cancel, name },
                                        .typed = [name] { return name->text().trimmed(); } },
        std::move(rules), std::move(send));
    const PlanReasonSent sent = co_await std::move(running);
    co_return sent;
}

// Returns the key of the chosen price level, "full", "items" or "total", or nullopt when none was
// chosen.
QCoro::Task<std::optional<QString>> askQuotePrices(QWidget* context)
{
    const QList<std::pair<QString, QString>> levels {
        { QStringLiteral("full"), QStringLiteral("Valor de cada sessão, total de cada item e total") },
        { QStringLiteral("items"), QStringLiteral("Só o total de cada item e o total") },
        { QStringLiteral("total"), QStringLiteral("Só o valor total") }
    };
    QList<AppChoiceOption> options;
    for (const auto& [key, label] : levels)
        options.append({ key, AppIconKind::description, label, {} });
    auto* dialog = new AppChoiceDialog(context, options, {}, QStringLiteral("Quais valores saem no orçamento?"));
    // Names each card after its key, such as "quote-prices-items". This relies on the cards
    // standing in the order of the options; the second bound keeps the index valid if there are
    // fewer cards than levels.
    for (int index = 0; index < levels.size() && index < dialog->cards().size(); ++index)
        dialog->cards().at(index)->setObjectName(QStringLiteral("quote-prices-") + levels.at(index).first);
    auto running = runAppDialog(dialog, planQuotePricesDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // An empty answer is treated like a closed dialog, so the caller has a single case for "no
    // choice".
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela
