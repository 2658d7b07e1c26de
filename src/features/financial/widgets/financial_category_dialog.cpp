/*
 * Builds the form that creates or edits one category, turns its fields into a request body and
 * sends it. The target settles the form at construction: its title, whether it shows the colour
 * palette or the type field, and so which keys payload() sends. save() takes payload() once and
 * hands the write to the save action, which also drives the save button. The coroutine at the end
 * creates the dialog, runs it and returns how it ended.
 */
#include "features/financial/widgets/financial_category_dialog.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/color_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/captioned_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/widgets/financial_fields.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// The first entry is also the colour a category starts with when it has none stored, so reordering
// the list changes that default.
const QStringList& financialCategoryPalette()
{
    static const QStringList palette { "#10b981", "#8b5cf6", "#3b82f6", "#f59e0b", "#ef4444", "#ec4899", "#06b6d4",
        "#84cc16", "#f97316", "#6b7280" };
    return palette;
}

QString financialCategoryDialogTitle(const FinancialCategoryTarget& target)
{
    if (target.withType)
        return QStringLiteral("Editar categoria");
    // contains() is needed because value() of a missing key is undefined, for which isNull() is
    // false: without it an edited category with no parent_id key would be titled a subcategory. A
    // null parent_id gives "Editar categoria", a parent_id of 7 "Editar subcategoria".
    const bool sub = target.parentId
        || (target.editing && target.editing->contains(u"parent_id") && !target.editing->value(u"parent_id").isNull());
    if (target.editing)
        return sub ? QStringLiteral("Editar subcategoria") : QStringLiteral("Editar categoria");
    return sub ? QStringLiteral("Nova subcategoria") : QStringLiteral("Nova categoria");
}

} // namespace

// The base class is built first, so the title is read from `target` before the move; after that
// only m_target holds the data. m_saveButton is declared ahead of m_saveAction, which is given the
// finished button.
FinancialCategoryDialog::FinancialCategoryDialog(QWidget* context, FinancialCategoryTarget target)
    : AppFormDialog(context, financialCategoryDialogTitle(target), Sizing { .requestedWidth = 380 })
    , m_target(std::move(target))
    , m_name(new QLineEdit)
    , m_saveButton(makeFilledButton(QStringLiteral("Salvar")))
    , m_saveAction(new SaveAction(this, m_saveButton,
          m_target.withType ? QStringLiteral("Erro ao editar categoria") : QStringLiteral("Erro ao salvar categoria")))
{
    setObjectName(QStringLiteral("financialCategoryDialog"));
    const QJsonObject editing = m_target.editing.value_or(QJsonObject());
    m_name->setObjectName(QStringLiteral("categoryName"));
    m_name->setText(editing.value(u"name").toString());
    // Set before buildPalette(), which marks the swatch equal to m_color. A stored colour outside
    // the palette marks none, and an edit sends it back unchanged unless a swatch is pressed.
    m_color = readText(editing, u"color", financialCategoryPalette().first());
    fields()->addFullWidthField(captionedField(QStringLiteral("Nome"), m_name, nullptr));
    if (m_target.withType)
        fields()->addFullWidthField(buildTypeField());
    else
        fields()->addFullWidthField(captionedField(QStringLiteral("Cor"), buildPalette(), nullptr));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_saveButton->setObjectName(QStringLiteral("categorySave"));
    connect(m_saveButton, &QPushButton::clicked, this, &FinancialCategoryDialog::save);
    // A name or colour changed while the category travels would be closed away unsaved.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    setActions({ cancel, m_saveButton });
    m_name->setFocus();
}

QWidget* FinancialCategoryDialog::buildPalette()
{
    auto* palette = new QWidget;
    // The ten colours go on to a second line in a narrow dialog: in one row they widened the form past its edge.
    auto* row = new FlowLayout(palette, 6, 6);
    row->setContentsMargins(0, 0, 0, 0);
    // Restyles every swatch from m_color, so at most one is ringed. It captures only `this`: the
    // click handlers keep copies of it long after this method's locals are gone.
    const auto ring = [this] {
        for (QPushButton* swatch : m_swatches) {
            const QString hex = swatch->property("hex").toString();
            const bool chosen = hex.compare(m_color, Qt::CaseInsensitive) == 0;
            swatch->setChecked(chosen);
            // The sheet's own sizes (of the inside of the ring, so a chosen swatch keeps its 28 px): the theme's
            // button minimum otherwise outweighs the fixed size, drawing pills the flow laid out for 28 px cuts off.
            const int ringWidth = chosen ? 3 : 0;
            swatch->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px; border: %2px solid %3; "
                                                 "padding: 0; min-width: %4px; max-width: %4px; min-height: %4px; "
                                                 "max-height: %4px")
                                      .arg(hex)
                                      .arg(ringWidth)
                                      .arg(appColors().ink.name())
                                      .arg(28 - 2 * ringWidth));
        }
    };
    for (const QString& hex : financialCategoryPalette()) {
        auto* swatch = new QPushButton(palette);
        swatch->setObjectName(QStringLiteral("categoryColor%1").arg(m_swatches.size() + 1));
        swatch->setProperty("hex", hex);
        swatch->setCheckable(true);
        swatch->setFixedSize(28, 28);
        swatch->setAccessibleName(hex);
        connect(swatch, &QPushButton::clicked, this, [this, hex, ring] {
            m_color = hex;
            // The press has already toggled the checkable button, so pressing the chosen swatch
            // again unchecks it; ring() checks it back.
            ring();
        });
        m_swatches.append(swatch);
        row->addWidget(swatch);
    }
    ring();
    return palette;
}

QWidget* FinancialCategoryDialog::buildTypeField()
{
    m_type = new AppSelectField(QStringLiteral("Tipo"));
    m_type->setObjectName(QStringLiteral("categoryType"));
    m_type->setOptions(labeledValueOptions({ { QStringLiteral("income"), QStringLiteral("Receita") },
        { QStringLiteral("expense"), QStringLiteral("Despesa") } }));
    const QString type = readText(m_target.editing.value_or(QJsonObject()), u"type");
    // Whatever is not "income", a missing type included, is shown as an expense, so the field
    // starts with one of its two options.
    m_type->setValue(type == u"income" ? type : QStringLiteral("expense"));
    return m_type;
}

QJsonObject FinancialCategoryDialog::payload() const
{
    // m_type is set only by buildTypeField(), so it tells the flat list's form apart. The colour
    // is left out there, since that form never shows it.
    if (m_type)
        return { { "name", m_name->text().trimmed() }, { "type", m_type->value().toString() } };
    QJsonObject body { { "name", m_name->text().trimmed() }, { "color", m_color } };
    if (m_target.editing)
        return body;
    // Only a new category gets this far. For example, a third expense subcategory under category 7
    // adds type "expense", parent_id "7" and display_order 2, if its siblings hold 0 and 1.
    body.insert("type", m_target.type);
    if (m_target.parentId)
        body.insert("parent_id", *m_target.parentId);
    body.insert("display_order", m_target.displayOrder);
    return body;
}

void FinancialCategoryDialog::save()
{
    // The name is already trimmed here, so one made of spaces counts as empty. The write below
    // gets a copy of this body, not the fields themselves.
    const QJsonObject body = payload();
    // The flat list sends the name as typed, an empty one too: the service answers for it.
    if (body.value(u"name").toString().isEmpty() && !m_type) {
        m_name->setFocus();
        return;
    }
    const auto& registers = readProvider(financialRegisterApiProvider);
    // The presence of `editing`, not the form shown, chooses between update and create.
    if (m_target.editing) {
        const QString id = jsonIdAsString(m_target.editing->value(u"id")).value_or(QString());
        m_saveAction->run([&registers, id, body] { return discardValue(registers.updateFinancialCategory(id, body)); });
    } else {
        m_saveAction->run([&registers, body] { return discardValue(registers.createFinancialCategory(body)); });
    }
}

std::shared_ptr<const bool> FinancialCategoryDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showFinancialCategoryDialog(QWidget* context, FinancialCategoryTarget target)
{
    auto* dialog = new FinancialCategoryDialog(context, std::move(target));
    // Taken before the dialog runs: the shared flag can still be read once the dialog itself is
    // gone.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, FinancialCategoryDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_financial_category_dialog.cpp"
