/*
 * Builds the editable card of one plan line, keeping the line's local id and looking the line up
 * in the shared PlanEditor instead of holding a pointer. rebuild() retires the old content and
 * makes the header, mode, reference and quantity parts to suit the line's mode and the width. The
 * mode, category and reference selects go through chosen(), which writes the state and queues a
 * redraw, because one choice alters what the others offer. Typed text edits the state without a
 * redraw, and refreshFrequency() adjusts what depends on the quantity.
 */
#include "features/treatment_plans/widgets/plan_line_card.h"

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/treatment_plans/models/plan_composition_edits.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/models/plan_frequency.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace oravela {

namespace {

// No value becomes a null QVariant, the same value the first, empty option of the category,
// service and stock product lists carries, so that option is the one shown.
QVariant itemCardValue(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

// The way back from itemCardValue. An empty string counts as no choice too, since the stock
// category select uses one for "all" and an entry without an id is given one.
std::optional<QString> itemCardChoice(const QVariant& value)
{
    return value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional(value.toString());
}

QList<AppSelectOption> itemCardCategoryOptions(const JsonList& categories, const QString& emptyLabel)
{
    QList<AppSelectOption> options { { QVariant(), emptyLabel } };
    for (const QJsonObject& category : categories)
        options.append({ jsonIdAsString(category.value(u"id")).value_or(QString()), readText(category, u"name") });
    return options;
}

} // namespace

// The content is built at once, before the card has been shown or given its final width; rebuild()
// allows for that when it decides between wide and narrow.
PlanLineCard::PlanLineCard(PlanEditor& editor, int localId, const PlanLineCardHooks& hooks, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_localId(localId)
    , m_hooks(hooks)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("planItemCard"));
    setProperty("localId", localId);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Rebuilds only when one of the two answers differs from the one used in the last build. Going
// from 730 to 900 in the same window class keeps the fields, with their focus and cursor; going
// from 730 to 700 replaces them.
void PlanLineCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The quantity row follows the window's width class, the rest of the card its own width.
    if (m_wide != (event->size().width() >= 720) || m_phoneWidth != AppBreakpoints::isMobile(this))
        rebuild();
}

void PlanLineCard::rebuild()
{
    const PlanCompositionItem* line = m_editor.state().item(m_localId);
    // A queued rebuild may run after the line has left the state. The build methods below
    // dereference the line without checking, so this has to come first.
    if (!line)
        return;
    retirePlanContent(m_content);
    // A card not yet visible may still have a provisional width, so its parent's width can make it
    // wide as well; with no parent it counts as wide. A hidden card 100 wide in a parent of 800 is
    // built wide, and being resized to 800 later needs no second build on that account.
    const bool wide = width() >= 720 || (!isVisible() && (!parentWidget() || parentWidget()->width() >= 720));
    m_wide = wide;
    QWidget* card = makePlanCard(QStringLiteral("planItemCardFrame"), this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    column->addWidget(buildHeader(wide));
    column->addWidget(buildModeRow(wide));
    // A composition belongs to a chosen service, so the button waits until the line is in service
    // mode and has a procedure.
    const bool composable = line->mode == planServiceMode && line->procedureId;
    // On a narrow card the reference field and the composition button get rows of their own. On a
    // wide one buildModeRow and buildHeader place them, so each is built once either way.
    if (!wide) {
        if (QWidget* reference = buildReferenceField())
            column->addWidget(reference);
        if (composable)
            column->addWidget(buildCompositionRow());
    }
    column->addWidget(buildQuantityRow());
    const bool busy = m_editor.isBusy();
    for (QWidget* child : card->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<AppSelectField*>(child) || qobject_cast<QPushButton*>(child)
            || qobject_cast<AppIconButton*>(child))
            child->setEnabled(!busy);
    }
    m_content = card;
    m_layout->addWidget(card);
    // A child created under a parent that is already visible starts hidden, so a rebuilt card has
    // to be shown explicitly.
    card->show();
}

// Relies on rebuild() having found the line. The number shown is the line's place in the plan and
// not its local id: index 0 reads "Item 1".
QWidget* PlanLineCard::buildHeader(bool wide)
{
    const PlanCompositionItem& line = *m_editor.state().item(m_localId);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeWrappedLabel(
        QStringLiteral("Item %1").arg(m_editor.state().indexOfItem(m_localId) + 1), header, "subtitle"));
    row->addStretch(1);
    if (wide && line.mode == planServiceMode && line.procedureId)
        row->addWidget(buildCompositionRow());
    const int quantity = line.quantity();
    // The label follows the quantity: 0 or 1 offers a plain duplicate, 4 reads "Separar em 4
    // sessões". The click makes the same call in both cases and leaves the difference to
    // duplicatePlanItem.
    QPushButton* duplicate = makePlanIconButton(
        quantity < 2 ? QStringLiteral("Duplicar") : QStringLiteral("Separar em %1 sessões").arg(quantity),
        QStringLiteral("content_copy"), false, header);
    duplicate->setObjectName(QStringLiteral("planItemDuplicate"));
    // Kept so that refreshFrequency can reword the button while the quantity is being typed,
    // without building the header again.
    m_duplicate = duplicate;
    connect(duplicate, &QPushButton::clicked, this, [this] {
        // Announced as PlanChange::items and not as fields, because the list of lines itself
        // changes.
        m_editor.edit([this](PlanFormState& state) { duplicatePlanItem(state, m_localId); }, PlanChange::items);
    });
    row->addWidget(duplicate);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover item"), header);
    remove->setIconName(QStringLiteral("delete"));
    remove->setObjectName(QStringLiteral("planItemRemove"));
    connect(remove, &AppIconButton::clicked, this, [this] {
        m_editor.edit([this](PlanFormState& state) { removePlanItem(state, m_localId); }, PlanChange::items);
    });
    row->addWidget(remove);
    return header;
}

// The options go in before the value, so the value has an entry to match. Both are set before the
// caller connects to valueChanged, so filling the select is not taken for a choice by the user.
AppSelectField* PlanLineCard::select(
    const QString& label, const QString& objectName, QList<AppSelectOption> options, const QVariant& value, bool sorted)
{
    auto* field = new AppSelectField(label);
    field->setObjectName(objectName);
    field->setSortByLabel(sorted);
    field->setOptions(std::move(options));
    field->setValue(value);
    return field;
}

// The state is changed at once and only the drawing waits, so the queued rebuild reads the new
// values. The card is the receiver of the queued call, which Qt drops if the card is destroyed
// first.
void PlanLineCard::chosen(const std::function<void()>& change)
{
    change();
    // The card is drawn again once the select's own signal returned.
    QMetaObject::invokeMethod(this, &PlanLineCard::rebuild, Qt::QueuedConnection);
}

// The selects offered here depend on the line's mode, which is why changing the mode goes through
// chosen() and redraws the whole card.
QWidget* PlanLineCard::buildModeRow(bool wide)
{
    const PlanCompositionItem& line = *m_editor.state().item(m_localId);
    const PlanCatalogues& catalogues = m_editor.catalogues();
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    QList<AppSelectOption> modes { { planServiceMode, QStringLiteral("Serviço") },
        { planCategoryMode, QStringLiteral("Categoria") } };
    // The stock mode is listed only for a line that already has it. Once such a line is switched
    // to a service or a category, the redrawn select no longer offers the way back.
    if (line.mode == planStockMode)
        modes.append({ planStockMode, QStringLiteral("Insumo / Medicamento") });
    AppSelectField* mode = select(QStringLiteral("Forma"), QStringLiteral("planItemMode"), modes, line.mode, false);
    connect(mode, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        chosen([this, value] {
            m_editor.edit([&](PlanFormState& state) { choosePlanItemMode(state, m_localId, value.toString()); },
                PlanChange::items);
        });
    });
    // The stock line's mode is the longest of the three: it keeps its whole name in a narrow window.
    if (line.mode == planStockMode)
        mode->setMinimumWidth(mode->fontMetrics().horizontalAdvance(QStringLiteral("Insumo / Medicamento")) + 72);
    row->addWidget(mode, 1, Qt::AlignTop);
    // Captures the row and the hooks by reference, so it may be used only while this method runs.
    // The four category selects made with it share one manage hook and are sorted by label.
    const auto categorySelect = [&](const QString& label, const QString& name, const QString& empty,
                                    const JsonList& list, const std::optional<QString>& value) {
        AppSelectField* field = select(label, name, itemCardCategoryOptions(list, empty), itemCardValue(value), true);
        field->setManage(m_hooks.manageCategories);
        row->addWidget(field, 1, Qt::AlignTop);
        return field;
    };
    // In service mode the two categories go with a service picked in the reference field. In
    // category mode they are the choice itself, and buildReferenceField gives nothing.
    if (line.mode == planServiceMode) {
        AppSelectField* category
            = categorySelect(QStringLiteral("Categoria"), QStringLiteral("planItemServiceCategory"),
                QStringLiteral("Todas as categorias"), catalogues.categories, line.serviceCategoryId);
        connect(category, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            chosen([this, value] {
                m_editor.edit(
                    [&](PlanFormState& state) { choosePlanServiceCategory(state, m_localId, itemCardChoice(value)); },
                    PlanChange::items);
            });
        });
        // The list is taken from the category now in the state, so it is right only because
        // choosing a category redraws the card.
        const JsonList children = planSubcategoriesOf(catalogues, line.serviceCategoryId);
        AppSelectField* subcategory
            = categorySelect(QStringLiteral("Subcategoria"), QStringLiteral("planItemServiceSubcategory"),
                QStringLiteral("Todas as subcategorias"), children, line.serviceSubcategoryId);
        subcategory->setEnabled(!children.isEmpty());
        connect(subcategory, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            chosen([this, value] {
                m_editor.edit(
                    [&](PlanFormState& state) {
                        choosePlanServiceSubcategory(state, m_localId, itemCardChoice(value));
                    },
                    PlanChange::items);
            });
        });
    } else if (line.mode == planCategoryMode) {
        AppSelectField* category = categorySelect(QStringLiteral("Categoria"), QStringLiteral("planItemCategory"),
            QStringLiteral("Selecione"), catalogues.categories, line.categoryId);
        connect(category, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            chosen([this, value] {
                m_editor.edit(
                    [&](PlanFormState& state) {
                        // Unlike the service mode's category edits, this one and the subcategory's
                        // below are also given the catalogues, read when the choice is made and
                        // not when the card was drawn.
                        choosePlanCategory(state, m_editor.catalogues(), m_localId, itemCardChoice(value));
                    },
                    PlanChange::items);
            });
        });
        const JsonList children = planSubcategoriesOf(catalogues, line.categoryId);
        AppSelectField* subcategory = categorySelect(QStringLiteral("Subcategoria"),
            QStringLiteral("planItemSubcategory"), QStringLiteral("Todas"), children, line.subcategoryId);
        subcategory->setEnabled(!children.isEmpty());
        connect(subcategory, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            chosen([this, value] {
                m_editor.edit(
                    [&](PlanFormState& state) {
                        choosePlanSubcategory(state, m_editor.catalogues(), m_localId, itemCardChoice(value));
                    },
                    PlanChange::items);
            });
        });
    } else {
        // Here "all" is an empty string and not a null value, so a line without a stock category
        // has to be given an empty string to select. itemCardChoice turns it back into no
        // category.
        AppSelectField* stockCategory
            = select(QStringLiteral("Categoria (estoque)"), QStringLiteral("planItemStockCategory"),
                allThenNamedOptions(QStringLiteral("Todas as categorias"), catalogues.stockCategories),
                line.stockCategory ? QVariant(*line.stockCategory) : QVariant(QString()), true);
        stockCategory->setManage(m_hooks.manageStock);
        connect(stockCategory, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            chosen([this, value] {
                m_editor.edit(
                    [&](PlanFormState& state) { choosePlanStockCategory(state, m_localId, itemCardChoice(value)); },
                    PlanChange::items);
            });
        });
        // A stock line has no subcategory select, so this one takes the stretch that two selects
        // have in the other modes.
        row->addWidget(stockCategory, 2, Qt::AlignTop);
    }
    if (wide) {
        if (QWidget* reference = buildReferenceField())
            row->addWidget(reference, 2, Qt::AlignTop);
    }
    return holder;
}

// Returns null in category mode, where there is no single service or product to point at; both
// callers check before adding it. The holder has no parent yet and gets one from the layout it is
// put in.
QWidget* PlanLineCard::buildReferenceField()
{
    const PlanCompositionItem& line = *m_editor.state().item(m_localId);
    const PlanCatalogues& catalogues = m_editor.catalogues();
    if (line.mode == planCategoryMode)
        return nullptr;
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (line.mode == planStockMode) {
        QList<AppSelectOption> options { { QVariant(), QStringLiteral("Selecione um insumo do estoque") } };
        // The product list is made from the line as it stands, so a changed stock category shows
        // in it after the redraw.
        for (const QJsonObject& product : filteredPlanStockItems(catalogues, line))
            options.append({ jsonIdAsString(product.value(u"id")).value_or(QString()), readText(product, u"name") });
        AppSelectField* field = select(QStringLiteral("Insumo / Medicamento"), QStringLiteral("planItemStockItem"),
            options, itemCardValue(line.stockItemId), true);
        field->setManage(m_hooks.manageStock);
        connect(field, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            chosen([this, value] {
                m_editor.edit(
                    [&](PlanFormState& state) {
                        choosePlanStockItem(state, m_editor.catalogues(), m_localId, itemCardChoice(value));
                    },
                    PlanChange::items);
            });
        });
        column->addWidget(field);
        return holder;
    }
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Selecione um serviço") } };
    for (const QJsonObject& procedure : filteredPlanProcedures(catalogues, line)) {
        const QJsonValue price = procedure.value(u"total_price_cents");
        // A missing or null price is shown as a dash, so a service without a price does not read
        // as one that costs nothing. A price of 0 is still formatted as money.
        const QString money = price.isUndefined() || price.isNull()
            ? QStringLiteral("—")
            : formatCents(readInt(procedure, u"total_price_cents"));
        options.append({ jsonIdAsString(procedure.value(u"id")).value_or(QString()),
            QStringLiteral("%1 (%2)").arg(readText(procedure, u"label"), money) });
    }
    AppSelectField* field = select(
        QStringLiteral("Serviço"), QStringLiteral("planItemProcedure"), options, itemCardValue(line.procedureId), true);
    field->setManage(m_hooks.manageProcedures);
    connect(field, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        chosen([this, value] {
            m_editor.edit(
                [&](PlanFormState& state) {
                    choosePlanProcedure(state, m_editor.catalogues(), m_localId, itemCardChoice(value));
                },
                PlanChange::items);
        });
    });
    column->addWidget(field);
    // A line can carry a description without a procedure. The text is shown as a hint for picking
    // the matching service, and goes away with the redraw once one is chosen.
    if (!line.procedureId && line.description) {
        QLabel* text = makeWrappedLabel(
            QStringLiteral("Veio como texto: \"%1\". Escolha a atividade correspondente.").arg(*line.description),
            holder, "caption");
        text->setObjectName(QStringLiteral("planItemDescriptionHint"));
        column->addWidget(text);
    }
    return holder;
}

// A line that holds its own supplies is marked as edited, on the button and with a badge;
// otherwise the button only offers a look at the composition.
QWidget* PlanLineCard::buildCompositionRow()
{
    const PlanCompositionItem& line = *m_editor.state().item(m_localId);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton* button
        = makePlanIconButton(line.supplies ? QStringLiteral("Composição editada") : QStringLiteral("Ver composição"),
            QStringLiteral("science"), false, holder);
    // The local id makes the name distinct for each line, where the other fields of the card use
    // the same name on all cards.
    button->setObjectName(QStringLiteral("plan-item-composition-%1").arg(m_localId));
    connect(button, &QPushButton::clicked, this, [this] {
        // The hook may be left empty by the owner of the card, and calling an empty std::function
        // throws.
        if (m_hooks.editComposition)
            m_hooks.editComposition(m_localId);
    });
    row->addWidget(button);
    if (line.supplies)
        row->addWidget(new AppBadge(QStringLiteral("Editada para este paciente"), BadgeTone::gold, {}, holder));
    return holder;
}

// The inputs here announce PlanChange::fields and do not go through chosen(), so the field being
// typed in is not replaced under the cursor.
QWidget* PlanLineCard::buildQuantityRow()
{
    const PlanCompositionItem& line = *m_editor.state().item(m_localId);
    auto* holder = new QWidget;
    const bool mobile = AppBreakpoints::isMobile(this);
    // Remembered for resizeEvent, which rebuilds the card when the window passes between phone
    // width and wider.
    m_phoneWidth = mobile;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    QLineEdit* quantity = makePlanDigitsEdit(QStringLiteral("planItemQuantity"), holder);
    quantity->setText(line.quantityText);
    connect(quantity, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.edit([&](PlanFormState& state) { setPlanItemQuantity(state, m_localId, text); }, PlanChange::fields);
        // Runs after the edit, because the frequencies on offer and the duplicate button's label
        // are worked out from the quantity now in the state.
        refreshFrequency();
    });
    auto* quantityFrame = new AppFieldFrame(QStringLiteral("Quantidade"), quantity, holder);
    m_frequency = new AppSelectField(
        line.mode == planStockMode ? QStringLiteral("Entrega") : QStringLiteral("Frequência"), holder);
    m_frequency->setObjectName(QStringLiteral("planItemFrequency"));
    connect(m_frequency, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_editor.edit(
            [&](PlanFormState& state) {
                // The item is looked up inside the edit and may be absent, in which case nothing
                // is written. A null value is stored as "single", so the line is not left without
                // a frequency.
                if (PlanCompositionItem* item = state.item(m_localId))
                    item->frequency = value.isNull() ? QStringLiteral("single") : value.toString();
            },
            PlanChange::fields);
    });
    // Comes after m_frequency is created, as the select gets its options and value there. It may
    // also edit the line, so the fields built below read the state after that.
    refreshFrequency();
    QLineEdit* price = makePlanMoneyEdit(QStringLiteral("planItemUnitPrice"), holder);
    setPlanEditText(price, line.unitPriceText);
    connect(price, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.edit([&](PlanFormState& state) { state.item(m_localId)->unitPriceText = text; }, PlanChange::fields);
    });
    auto* priceFrame = new AppFieldFrame(QStringLiteral("Valor Unit. (R$)"), price, holder);
    AppFieldFrame* durationFrame = nullptr;
    // A stock line is handed over and not performed, so it has no minutes to fill in;
    // durationFrame stays null and both arrangements below check for it.
    if (line.mode != planStockMode) {
        QLineEdit* duration = makePlanDigitsEdit(QStringLiteral("planItemDuration"), holder);
        duration->setText(line.durationText);
        connect(duration, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_editor.edit(
                [&](PlanFormState& state) { state.item(m_localId)->durationText = text; }, PlanChange::fields);
        });
        durationFrame = new AppFieldFrame(QStringLiteral("Duração (min)"), duration, holder);
    }
    // On a phone the fields stand two by two; for a stock line the place beside the price stays
    // empty.
    if (mobile) {
        grid->addWidget(quantityFrame, 0, 0, Qt::AlignTop);
        grid->addWidget(m_frequency, 0, 1, Qt::AlignTop);
        grid->addWidget(priceFrame, 1, 0, Qt::AlignTop);
        if (durationFrame)
            grid->addWidget(durationFrame, 1, 1, Qt::AlignTop);
        return holder;
    }
    // The other fields have fixed widths and the price takes what is left. In a row 720 wide they
    // use 90 + 160 + 150 = 400, leaving the price 320 less the spacing.
    quantityFrame->setFixedWidth(90);
    m_frequency->setFixedWidth(160);
    grid->addWidget(quantityFrame, 0, 0, Qt::AlignTop);
    grid->addWidget(m_frequency, 0, 1, Qt::AlignTop);
    grid->addWidget(priceFrame, 0, 2, Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    if (durationFrame) {
        durationFrame->setFixedWidth(150);
        grid->addWidget(durationFrame, 0, 3, Qt::AlignTop);
    }
    return holder;
}

// Brings the duplicate button and the frequency select in line with the quantity, both while the
// card is built and on each keystroke in the quantity. It changes the existing widgets in place,
// so typing is not interrupted.
void PlanLineCard::refreshFrequency()
{
    const PlanCompositionItem* line = m_editor.state().item(m_localId);
    if (!line)
        return;
    if (m_duplicate)
        m_duplicate->setText(line->quantity() < 2 ? QStringLiteral("Duplicar")
                                                  : QStringLiteral("Separar em %1 sessões").arg(line->quantity()));
    if (!m_frequency)
        return;
    // A line of several sessions or units that came as "single" (loaded, picked from stock) turns weekly once
    // drawn, as when its quantity is typed.
    if (!planFrequencyKeysFor(*line).contains(line->frequency)) {
        // Copied first, because the edit writes to the very line this text belongs to.
        const QString quantityText = line->quantityText;
        m_editor.edit(
            [&](PlanFormState& state) { setPlanItemQuantity(state, m_localId, quantityText); }, PlanChange::fields);
        // The pointer from before the edit is not relied on afterwards; the line is looked up
        // again, and the options below are made from its corrected frequency.
        line = m_editor.state().item(m_localId);
    }
    QList<AppSelectOption> options;
    for (const QString& key : planFrequencyKeysFor(*line))
        options.append({ key, planFrequencyLabel(key) });
    // The options are replaced before the value is set, so the line's frequency is matched against
    // the new list and not the old one.
    m_frequency->setOptions(options);
    m_frequency->setValue(line->frequency);
}

} // namespace oravela

#include "moc_plan_line_card.cpp"
