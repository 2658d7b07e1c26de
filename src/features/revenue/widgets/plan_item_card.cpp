/*
 * Ties one entry of the plan form to a row of input fields. The change handlers write straight
 * into the form's item at the card's index, then either refresh the card and emit `edited`, or
 * emit `restructured` and leave the redraw to the listener. refresh() is the way back, from the
 * item to the widgets. The card keeps only a pointer and an index, so the form must outlive it and
 * the index must go on naming the same item.
 */
#include "features/revenue/widgets/plan_item_card.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/revenue/models/plan_revenue_form.h"
#include "features/revenue/widgets/revenue_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An absent id becomes a null QVariant, the same value that the first option of
// planItemNamedOptions() carries.
QVariant planItemValue(const std::optional<QString>& id) { return id ? QVariant(*id) : QVariant(); }

// The way back from planItemValue(): null and empty text both mean "no id", so picking the
// catch-all option clears the stored id instead of saving an empty string.
std::optional<QString> planItemChosen(const QVariant& value)
{
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// The option with the null value goes in first, then one for each record that has an id. Two
// records of which one lacks an id therefore give two options in all.
QList<AppSelectOption> planItemNamedOptions(const QString& empty, const JsonList& records, const QString& fallback)
{
    QList<AppSelectOption> options { { QVariant(), empty } };
    for (const QJsonObject& record : records) {
        // A record without a usable id could not be told apart from the catch-all option once
        // chosen, so it is left out.
        const std::optional<QString> id = jsonIdAsString(record.value(u"id"));
        if (!id)
            continue;
        const QString name = readText(record, u"name");
        options.append({ *id, name.isEmpty() ? fallback : name });
    }
    return options;
}

AppSelectField* planItemSelect(const QString& label, const QString& objectName)
{
    // Made without a parent: the layout of the row it is added to gives it one, and with that an
    // owner.
    auto* select = new AppSelectField(label);
    select->setObjectName(objectName);
    select->setSortByLabel(true);
    return select;
}

} // namespace

// The item's mode decides here, once, which widgets exist. An imported item gets a read-only name,
// and its mode, service and category pointers stay null for the card's whole life, so code that
// touches them has to check first.
PlanItemCard::PlanItemCard(PlanRevenueForm* form, int index, QWidget* parent)
    : QFrame(parent)
    , m_form(form)
    , m_index(index)
{
    setObjectName(QStringLiteral("planItemCard"));
    setStyleSheet(QStringLiteral("QFrame#planItemCard { border: 1px solid %1; border-radius: 10px; background: %2; }")
                      .arg(appColors().border.name(), appColors().surface.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    // The index counts from zero and the heading from one: index 0 reads "Item 1".
    header->addWidget(makeWrappedLabel(QStringLiteral("Item ") + QString::number(index + 1), this, "subtitle"), 1);
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover item"), this, 18, 32);
    remove->setObjectName(QStringLiteral("planItemRemove"));
    remove->setIconName(QStringLiteral("delete"));
    // The card removes nothing itself; it only tells the listener which index was meant.
    connect(remove, &QAbstractButton::clicked, this, [this] { Q_EMIT removeRequested(m_index); });
    header->addWidget(remove);
    column->addLayout(header);

    const PlanItem& item = m_form->items.at(m_index);
    if (item.itemMode == u"imported") {
        column->addWidget(new AppFieldFrame(QStringLiteral("Item do modelo"),
            makeRevenueReadOnlyEdit(QStringLiteral("planItemImported"), item.importedName.value_or(QString()))));
    } else {
        m_mode = new AppSelectField(QStringLiteral("Forma"));
        m_mode->setObjectName(QStringLiteral("planItemMode"));
        showRevenueOptions(m_mode,
            { { QStringLiteral("service"), QStringLiteral("Serviço") },
                { QStringLiteral("category"), QStringLiteral("Categoria") } });
        // The item changes first, the form recomputes next and the signal goes out last, so a
        // listener that redraws on it reads the finished form. The card does not refresh itself
        // here.
        connect(m_mode, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            m_form->items[m_index].itemMode = value.toString();
            m_form->recomputeFromComposition();
            Q_EMIT restructured();
        });
        column->addWidget(m_mode);
        column->addWidget(buildServiceFields());
        column->addWidget(buildCategoryFields());
    }
    column->addWidget(buildQuantityRow());
    m_summary = makeWrappedLabel({}, this, "caption");
    m_summary->setObjectName(QStringLiteral("planItemSummary"));
    column->addWidget(m_summary);
    // Has to come last: refresh() uses the quantity row and the summary without checking them for
    // null.
    refresh();
}

// The three fields narrow from left to right, and a change in one clears what was chosen to its
// right. With a category, a subcategory and a service set, a new category leaves the other two
// empty, while a new subcategory empties only the service.
QWidget* PlanItemCard::buildServiceFields()
{
    m_serviceFields = new QWidget;
    auto* line = new QHBoxLayout(m_serviceFields);
    line->setContentsMargins(0, 0, 0, 0);
    m_svcCategory = planItemSelect(QStringLiteral("Filtrar por Categoria"), QStringLiteral("planItemServiceCategory"));
    m_svcSubcategory
        = planItemSelect(QStringLiteral("Filtrar por Subcategoria"), QStringLiteral("planItemServiceSubcategory"));
    m_service = planItemSelect(QStringLiteral("Serviço"), QStringLiteral("planItemService"));
    line->addWidget(m_svcCategory, 1);
    line->addWidget(m_svcSubcategory, 1);
    line->addWidget(m_service, 1);
    connect(m_svcCategory, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        PlanItem& item = m_form->items[m_index];
        item.svcCategoryId = planItemChosen(value);
        // The old subcategory and service were picked under the previous category and may not
        // belong to the new one, so neither is kept.
        item.svcSubcategoryId.reset();
        item.procedureId.reset();
        m_form->recomputeFromComposition();
        Q_EMIT restructured();
    });
    connect(m_svcSubcategory, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        PlanItem& item = m_form->items[m_index];
        item.svcSubcategoryId = planItemChosen(value);
        item.procedureId.reset();
        m_form->recomputeFromComposition();
        Q_EMIT restructured();
    });
    connect(m_service, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The choice goes through the catalogue rather than straight into `procedureId`. The
        // refresh() below then brings the item's unit value, duration and lock state, as they
        // stand after that call, into the fields.
        m_form->catalogue.chooseService(m_form->items[m_index], planItemChosen(value));
        m_form->recomputeFromComposition();
        refresh();
        Q_EMIT edited();
    });
    return m_serviceFields;
}

// A new category drops the subcategory and asks for the composition to be redrawn; a new
// subcategory only refreshes this card and reports an edit.
QWidget* PlanItemCard::buildCategoryFields()
{
    m_categoryFields = new QWidget;
    auto* line = new QHBoxLayout(m_categoryFields);
    line->setContentsMargins(0, 0, 0, 0);
    m_category = planItemSelect(QStringLiteral("Categoria"), QStringLiteral("planItemCategory"));
    m_subcategory = planItemSelect(QStringLiteral("Subcategoria"), QStringLiteral("planItemSubcategory"));
    line->addWidget(m_category, 1);
    line->addWidget(m_subcategory, 1);
    connect(m_category, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        PlanItem& item = m_form->items[m_index];
        item.categoryId = planItemChosen(value);
        item.subcategoryId.reset();
        Q_EMIT restructured();
    });
    connect(m_subcategory, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_form->items[m_index].subcategoryId = planItemChosen(value);
        refresh();
        Q_EMIT edited();
    });
    return m_categoryFields;
}

// The text fields listen to textEdited, which Qt emits for the user's typing but not for
// setText(). That lets refresh() write into them without setting off the handlers again; listening
// to textChanged instead would make each such write look like an edit.
QWidget* PlanItemCard::buildQuantityRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const PlanItem& item = m_form->items.at(m_index);
    m_quantity = new QLineEdit(item.quantityText);
    m_quantity->setObjectName(QStringLiteral("planItemQuantity"));
    installInputFormatter(m_quantity, AppMasks::digitsOnly());
    m_frequency = new AppSelectField(QStringLiteral("Frequência"));
    m_frequency->setObjectName(QStringLiteral("planItemFrequency"));
    m_unitValue = makeRevenueMoneyEdit(QStringLiteral("planItemUnitValue"));
    m_unitValue->setText(item.unitValueText);
    m_duration = new QLineEdit(item.durationText);
    m_duration->setObjectName(QStringLiteral("planItemDuration"));
    installInputFormatter(m_duration, AppMasks::digitsOnly());
    line->addWidget(new AppFieldFrame(QStringLiteral("Quantidade"), m_quantity), 1);
    line->addWidget(m_frequency, 1);
    line->addWidget(new AppFieldFrame(QStringLiteral("Valor Unitário (R$)"), m_unitValue), 1);
    line->addWidget(new AppFieldFrame(QStringLiteral("Duração (min)"), m_duration), 1);
    connect(m_quantity, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form->items[m_index].quantityText = text;
        m_form->recomputeFromComposition();
        // A new quantity can move the frequency and changes the summary line, so the whole card is
        // shown again.
        refresh();
        Q_EMIT edited();
    });
    // What counts is what is shown: an empty or zero quantity is one session, and the field says so.
    connect(m_quantity, &QLineEdit::editingFinished, this, [this] {
        PlanItem& item = m_form->items[m_index];
        // The comparison is made on text, so "03" is rewritten too, as QString::number() writes no
        // leading zeros. It waits until editing is finished, so a user can empty the field and
        // type a new number without it being filled in halfway.
        if (QString::number(item.quantity()) != m_quantity->text().trimmed()) {
            item.quantityText = QString::number(item.quantity());
            m_quantity->setText(item.quantityText);
        }
    });
    connect(m_frequency, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // A cleared choice is stored as "single". If the quantity is above one, the next refresh()
        // turns that into "weekly".
        m_form->items[m_index].frequency = value.isNull() ? QStringLiteral("single") : value.toString();
        Q_EMIT edited();
    });
    connect(m_unitValue, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form->items[m_index].unitValueText = text;
        m_form->recomputeFromComposition();
        refresh();
        Q_EMIT edited();
    });
    connect(m_duration, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form->items[m_index].durationText = text;
        refresh();
        Q_EMIT edited();
    });
    return row;
}

// Fills the lists from the item as it stands, without selecting anything; refresh() sets the
// choices afterwards.
void PlanItemCard::refreshOptions()
{
    const PlanItem& item = m_form->items.at(m_index);
    const PlanCatalogue& catalogue = m_form->catalogue;
    // The service and category fields are built together or not at all, so this one check covers
    // all five selects.
    if (m_svcCategory) {
        showRevenueOptions(m_svcCategory,
            planItemNamedOptions(QStringLiteral("Todas as categorias"), catalogue.categories, QString()));
        const JsonList filterChildren = catalogue.subcategoriesOf(item.svcCategoryId);
        showRevenueOptions(m_svcSubcategory,
            planItemNamedOptions(QStringLiteral("Todas as subcategorias"), filterChildren, QString()));
        // With no subcategories to offer, the list holds only its catch-all option and the field
        // is disabled.
        m_svcSubcategory->setEnabled(!filterChildren.isEmpty());
        showRevenueOptions(m_service, revenueServiceOptions(catalogue.filteredProcedures(item)));
        showRevenueOptions(m_category,
            planItemNamedOptions(QStringLiteral("Selecione uma categoria"), catalogue.categories, QString()));
        const JsonList children = catalogue.subcategoriesOf(item.categoryId);
        showRevenueOptions(m_subcategory, planItemNamedOptions(QStringLiteral("Todas"), children, QString()));
        m_subcategory->setEnabled(!children.isEmpty());
    }
    QList<AppSelectOption> frequencies;
    for (const auto& [key, label] : planFrequencies()) {
        // "single" is offered only for one session: at quantity 3 it is missing from the list, and
        // back at 1 it returns.
        if (key == u"single" && item.quantity() > 1)
            continue;
        frequencies.append({ key, label });
    }
    showRevenueOptions(m_frequency, frequencies);
}

// Not a pure redraw, since it may first correct the item's frequency. It leaves the quantity text
// alone, because that field tidies itself when editing ends.
void PlanItemCard::refresh()
{
    PlanItem& item = m_form->items[m_index];
    // Several sessions never happen "once": the frequency moves to weekly and stays there.
    if (item.quantity() > 1 && item.frequency == u"single")
        item.frequency = QStringLiteral("weekly");
    // Runs after the frequency is corrected and before any choice is shown, so that each choice is
    // looked for in a list built for the item's present state.
    refreshOptions();
    if (m_mode) {
        showRevenueChoice(m_mode, item.itemMode);
        // Both groups of fields stay alive and only one is visible, so switching the mode does not
        // by itself wipe what was chosen in the other.
        m_serviceFields->setVisible(item.itemMode == u"service");
        m_categoryFields->setVisible(item.itemMode == u"category");
        showRevenueChoice(m_svcCategory, planItemValue(item.svcCategoryId));
        showRevenueChoice(m_svcSubcategory, planItemValue(item.svcSubcategoryId));
        showRevenueChoice(m_service, planItemValue(item.procedureId));
        showRevenueChoice(m_category, planItemValue(item.categoryId));
        showRevenueChoice(m_subcategory, planItemValue(item.subcategoryId));
    }
    showRevenueChoice(m_frequency, item.frequency);
    showRevenueText(m_unitValue, item.unitValueText);
    // setText() moves the cursor to the end, so an unchanged text is not written again; otherwise
    // typing in the middle of the number would throw the cursor out of place.
    if (m_duration->text() != item.durationText)
        m_duration->setText(item.durationText);
    m_unitValue->setEnabled(!item.unitValueLocked());
    const QString label = m_form->catalogue.itemLabel(item);
    // An item that has no label yet shows no summary, instead of an arrow followed by a bare
    // quantity and amount.
    m_summary->setVisible(!label.isEmpty());
    m_summary->setText(QStringLiteral("→ ") + label + QStringLiteral(" • ") + QString::number(item.quantity())
        + QStringLiteral("x • ") + formatCentsBR(item.valueCents()));
}

} // namespace oravela

#include "moc_plan_item_card.cpp"
