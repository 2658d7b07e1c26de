/*
 * Asks for the name and category of an expense and hands back a configuration without sending it
 * anywhere. The selection lives in a shared `FeeCategoryChoice`: the handlers of the two selects
 * write it, `showChoice` draws it, and the save handler combines it with the typed name. The
 * result is stored before the dialog closes, and the coroutine, suspended until then, returns it
 * when the answer is true.
 */
#include "features/procedures/widgets/fee_payable_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/select/app_select_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace oravela {

namespace {

// A category without an id gets an empty text as its value, and one without a name shows a dash,
// so no option appears blank.
QList<AppSelectOption> optionsOf(const JsonList& categories)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& category : categories) {
        const QString name = category.value(u"name").toString();
        options.append(
            { jsonIdAsString(category.value(u"id")).value_or(QString()), name.isEmpty() ? QStringLiteral("—") : name });
    }
    return options;
}

// A null value stands for no choice, as in the "Sem subcategoria" option, whose value is an empty
// `QVariant`.
std::optional<QString> chosenText(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional(value.toString());
}

// The two selects follow the choice: a new category clears the subcategory, one without any hides it.
void showChoice(
    AppSelectField* parent, AppSelectField* child, const JsonList& categories, const FeeCategoryChoice& choice)
{
    parent->setValue(choice.parentId ? QVariant(*choice.parentId) : QVariant());
    const JsonList children = feeCategoryChildren(categories, choice.parentId);
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Sem subcategoria") } };
    options.append(optionsOf(children));
    child->setOptions(options);
    child->setValue(choice.childId ? QVariant(*choice.childId) : QVariant());
    // Hides the widget that holds the select, so the label goes with it. The select must already
    // be inside its frame when this runs, since it is created without a parent.
    child->parentWidget()->setVisible(!children.isEmpty());
}

} // namespace

QCoro::Task<std::optional<FeePayableConfig>> showFeePayableDialog(
    QWidget* context, JsonList categories, QString defaultDescription, qint64 feeCents, FeePayableConfig current)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Lançar em contas a pagar"), { .baseWidth = 560 });
    dialog->setObjectName(QStringLiteral("feePayableDialog"));
    auto* explanation = new QLabel(feePayableExplanation(feeCents));
    explanation->setWordWrap(true);
    explanation->setProperty("textRole", QStringLiteral("caption"));
    dialog->fields()->addFullWidthField(explanation);
    // A stored description made of spaces counts as none, and the field then starts with the
    // default.
    const QString description = current.description.trimmed();
    auto* name = new QLineEdit(description.isEmpty() ? defaultDescription : description);
    name->setObjectName(QStringLiteral("feePayableDescription"));
    name->setPlaceholderText(QStringLiteral("Ex.: Honorários — Botox"));
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome da despesa"), name);
    nameFrame->setValidator([name]() -> std::optional<QString> {
        return name->text().trimmed().isEmpty() ? std::optional(QStringLiteral("Informe o nome da despesa."))
                                                : std::nullopt;
    });
    dialog->fields()->addFullWidthField(nameFrame);

    // Shared because the handlers of both selects and of the save button work on the same choice,
    // each holding its own reference to it.
    auto choice = std::make_shared<FeeCategoryChoice>(initialFeeCategory(categories, current.categoryId));
    const JsonList parents = feeCategoryParents(categories);
    if (parents.isEmpty()) {
        auto* none
            = new QLabel(QStringLiteral("Nenhuma categoria de despesa cadastrada — a despesa entra em "
                                        "\"Honorários\". Cadastre as categorias em Financeiro para escolher outra."));
        none->setWordWrap(true);
        none->setProperty("textRole", QStringLiteral("muted"));
        dialog->fields()->addFullWidthField(none);
    } else {
        auto* parent = new AppSelectField;
        parent->setObjectName(QStringLiteral("feePayableCategory"));
        parent->setSortByLabel(true);
        parent->setOptions(optionsOf(parents));
        auto* child = new AppSelectField;
        child->setObjectName(QStringLiteral("feePayableSubcategory"));
        child->setSortByLabel(true);
        dialog->fields()->addField(new AppFieldFrame(QStringLiteral("Categoria de despesa"), parent));
        dialog->fields()->addField(new AppFieldFrame(QStringLiteral("Subcategoria"), child));
        // Drawn before the handlers are connected, so filling the selects for the first time
        // cannot write back into `choice`.
        showChoice(parent, child, categories, *choice);
        // The subcategory belongs to the former category, so it is dropped before the selects are
        // redrawn. Going from category A with child A1 to category B leaves B with no child, and
        // `showChoice` then offers the children of B.
        QObject::connect(parent, &AppSelectField::valueChanged, dialog, [=](const QVariant& value) {
            *choice = { chosenText(value), std::nullopt };
            showChoice(parent, child, categories, *choice);
        });
        QObject::connect(child, &AppSelectField::valueChanged, dialog,
            [choice](const QVariant& value) { choice->childId = chosenText(value); });
    }
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("feePayableSave"));
    // Stays empty until a valid save, which lets the end of the function tell a saved
    // configuration from a dialog that was given up.
    auto chosen = std::make_shared<std::optional<FeePayableConfig>>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(save, &QPushButton::clicked, dialog, [=] {
        // An invalid field keeps the dialog open with `chosen` untouched.
        if (!validateAndScrollToFirstError(dialog->fields()))
            return;
        *chosen = chosenFeePayable(categories, name->text(), *choice);
        dialog->closeWith(true);
    });
    dialog->setActions({ cancel, save });
    name->setFocus(Qt::OtherFocusReason);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, feePayableDialogKey);
    // Dismissal gives no answer and cancelling gives no true one. Both return nothing, so the
    // caller can keep the configuration it had.
    if (!answer || !answer->toBool() || !*chosen)
        co_return std::nullopt;
    co_return **chosen;
}

} // namespace oravela
