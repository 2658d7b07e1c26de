/*
 * Shows and edits the stock lines, usage templates, dosage tracking and application notes of a
 * procedure, writing each edit straight into the ProcedureFormValues it was given. Changes to
 * lines or templates go through edited(), which rebuilds the rows with redraw() and then emits
 * changed(); typing a quantity updates its line in place instead. Notes and dosage fields write
 * their values without emitting changed(). A missing supplies list means the composition was not
 * read, which is different from an empty one, and turns editing off. Texts typed into quantity
 * fields are remembered by line index, so changes that move lines clear them.
 */
#include "features/procedures/widgets/procedure_composition_page.h"

#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/text_area_length.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/pricing/cents_calculator.h"
#include "features/procedures/models/composition_lines.h"
#include "features/procedures/models/procedure_form_values.h"
#include "features/procedures/widgets/procedure_kit_card.h"
#include "features/procedures/widgets/procedure_switch_row.h"
#include "features/procedures/widgets/usage_template_dialog.h"
#include "features/stock/composition_editor.h"
#include "features/stock/stock_item_form.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_picker.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Below this width the action buttons take their short labels.
constexpr int compositionWideFrom = 420;

// A missing or unreadable quantity counts as 0, so the row still draws and its decrease button
// starts disabled.
double quantityOf(const QJsonObject& line) { return decimalFromJson(line.value(u"quantity")).value_or(0); }

// A cost that is not a JSON number is passed on as no amount, with the dash as its fallback text,
// so an unknown cost is not shown as zero.
QString lineCost(const QJsonObject& line, bool costsHidden)
{
    const QJsonValue cost = line.value(u"cost_cents");
    return moneyFromCents(
        cost.isDouble() ? std::optional(cost.toInteger()) : std::nullopt, QStringLiteral("—"), costsHidden);
}

// Builds the muted text under a line's name from left to right, leaving out the parts the line
// lacks. A reusable line of 2 ml from template X gives the quantity, "ml · modelo X · reutilizável
// · " and then the cost; without unit, template or reusable type it is just the quantity, a dot
// and the cost.
QString lineSubtitle(const QJsonObject& line, bool costsHidden)
{
    QString text = formatCompositionQty(quantityOf(line));
    const QString unit = line.value(u"unit").toString();
    if (!unit.isEmpty())
        text += u' ' + unit;
    text += QStringLiteral(" · ");
    const QString templateName = line.value(u"template_name").toString();
    if (!templateName.isEmpty())
        text += QStringLiteral("modelo ") + templateName + QStringLiteral(" · ");
    if (line.value(u"usage_type") == QJsonValue(QStringLiteral("reusable")))
        text += QStringLiteral("reutilizável · ");
    return text + lineCost(line, costsHidden);
}

// The kit card's counterpart of lineSubtitle: quantity, unit and cost, without template or usage
// type. A line with no unit reads as "kit".
QString kitSummary(const QJsonObject& line, bool costsHidden)
{
    const QString unit = line.value(u"unit").toString();
    return formatCompositionQty(quantityOf(line)) + u' ' + (unit.isEmpty() ? QStringLiteral("kit") : unit)
        + QStringLiteral(" · ") + lineCost(line, costsHidden);
}

// Whether a line is a kit is decided by the stock list, not by the line itself. Until the stock
// items are set no line matches, so kits are drawn as plain rows and become kit cards at the
// redraw in setStockItems.
bool isKitLine(const QJsonObject& line, const JsonList& items)
{
    // Lines without a usable id leave here, because two empty optionals compare equal and such a
    // line could otherwise match a stock item whose id is unreadable too.
    const QJsonValue id = line.value(u"stock_item_id");
    if (!id.isString() && !id.isDouble())
        return false;
    const std::optional<QString> wanted = jsonIdAsString(id);
    return std::any_of(items.begin(), items.end(), [&wanted](const QJsonObject& item) {
        return jsonIdAsString(item.value(u"id")) == wanted && item.value(u"is_kit") == QJsonValue(true);
    });
}

// Draws one template in use. The remove button is left unconnected here: showTemplates finds it by
// its object name and connects it, so the name must stay the same in both places.
QWidget* templateChip(const QJsonObject& usageTemplate, bool removable, QWidget* parent)
{
    const bool fromCategory = usageTemplate.value(u"source") == QJsonValue(QStringLiteral("category"));
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("modelo-") + jsonIdAsString(usageTemplate.value(u"id")).value_or(QString()));
    chip->setProperty("usageTemplateChip", true);
    // The selector asks for the property as well as the class because QLabel is itself a QFrame;
    // the rounded border is meant for the chip and not for the labels inside it.
    chip->setStyleSheet(
        QStringLiteral("QFrame[usageTemplateChip=\"true\"] { border: 1px solid %1; border-radius: 14px; }")
            .arg(appColors().border.name()));
    chip->setToolTip(fromCategory
            ? QStringLiteral("Vem da categoria da atividade. Edite em Estoque › Modelos de uso.")
            : QStringLiteral("Puxado nesta atividade. Corrigir o modelo no Estoque vale aqui também."));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 4, 2);
    auto* icon = new QLabel(chip);
    icon->setStyleSheet(QStringLiteral("border: none;"));
    icon->setPixmap(iconPixmap(fromCategory ? u"category" : u"checklist", appColors().sage600, 16));
    row->addWidget(icon);
    const QString name = usageTemplate.value(u"name").toString();
    auto* label = new QLabel(fromCategory ? name + QStringLiteral(" (da categoria)") : name, chip);
    // Names are shown literally. By default QLabel detects rich text, so a name containing tags
    // would be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("border: none;"));
    row->addWidget(label);
    // A template that comes from the category gets no remove button even on an editable page, as
    // it is changed in the stock area and not per procedure.
    if (!removable || fromCategory)
        return chip;
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Tirar o modelo desta atividade"), chip);
    remove->setObjectName(QStringLiteral("usageTemplateRemove"));
    row->addWidget(remove);
    return chip;
}

// Puts an icon beside the given widget and takes that widget over as a child, so callers can pass
// one without a parent. With a null parent the holder itself belongs to whoever places it in a
// card or layout.
QWidget* iconAndText(QStringView iconName, const QColor& color, QWidget* texts, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel(holder);
    icon->setObjectName(QStringLiteral("compositionIcon"));
    icon->setProperty("iconName", iconName.toString());
    icon->setPixmap(iconPixmap(iconName, color, 22));
    row->addWidget(icon, 0, Qt::AlignTop);
    texts->setParent(holder);
    row->addWidget(texts, 1);
    return holder;
}

// Outlined or text look, switched at run time.
void setButtonLook(QPushButton* button, bool text)
{
    // Setting an invalid QVariant removes the dynamic property, which returns the button to its
    // outlined look.
    button->setProperty("variant", text ? QVariant(QStringLiteral("text")) : QVariant());
    // Style sheet rules that depend on a property are not evaluated again when it changes;
    // unpolishing and polishing makes the new look take effect.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace

// Keeps a reference to the form values, not a copy, so they must outlive the page. Widgets are
// created top to bottom in the order they appear.
ProcedureCompositionPage::ProcedureCompositionPage(ProcedureFormValues& values, bool viewOnly, QWidget* parent)
    : QWidget(parent)
    , m_values(values)
    , m_viewOnly(viewOnly)
{
    setObjectName(QStringLiteral("procedureCompositionPage"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    auto* warningCard = new AppSurfaceCard(this);
    warningCard->setObjectName(QStringLiteral("compositionNoStockWarning"));
    warningCard->setBorderColor(appColors().danger);
    auto* warningTexts = new QWidget;
    auto* warning = new QVBoxLayout(warningTexts);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->addWidget(
        makeWrappedLabel(QStringLiteral("Este material não vai baixar do estoque"), warningTexts, "semibold"));
    m_warningText = makeWrappedLabel(QString(), warningTexts);
    warning->addWidget(m_warningText);
    warningCard->setContent(iconAndText(u"warning", appColors().danger, warningTexts, nullptr));
    m_warning = warningCard;
    column->addWidget(m_warning);
    buildButtons(column);
    m_templates = new QWidget(this);
    m_templates->setObjectName(QStringLiteral("compositionTemplates"));
    // The layout installs itself on its parent. showTemplates later casts it back to QHBoxLayout,
    // so its type must not change without changing that cast.
    new QHBoxLayout(m_templates);
    m_templates->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_templates);
    m_failure
        = makeWrappedLabel(QStringLiteral("A composição não carregou. Feche e abra a atividade de novo para ver e "
                                          "mudar os insumos; salvar agora mantém a composição que já está gravada."),
            this, "danger");
    m_failure->setObjectName(QStringLiteral("composicao-nao-carregou"));
    column->addWidget(m_failure);
    auto* lines = new QWidget(this);
    m_lines = new QVBoxLayout(lines);
    m_lines->setContentsMargins(0, 0, 0, 0);
    column->addWidget(lines);
    m_totalRow = new QWidget(this);
    auto* totalColumn = new QVBoxLayout(m_totalRow);
    totalColumn->setContentsMargins(0, 0, 0, 0);
    totalColumn->addWidget(new DividerLine(m_totalRow));
    auto* totalLine = new QHBoxLayout;
    totalLine->addWidget(new QLabel(QStringLiteral("Custo de insumos"), m_totalRow), 1);
    m_total = new QLabel(m_totalRow);
    m_total->setObjectName(QStringLiteral("compositionTotal"));
    m_total->setProperty("textRole", QStringLiteral("semibold"));
    totalLine->addWidget(m_total);
    totalColumn->addLayout(totalLine);
    column->addWidget(m_totalRow);
    column->addWidget(new DividerLine(this));
    buildDosage(column);
    m_notes = new QPlainTextEdit(m_values.applicationNotes, this);
    m_notes->setObjectName(QStringLiteral("composicao-forma-de-aplicacao"));
    m_notes->setPlaceholderText(QStringLiteral("Ex.: IM profundo, dorso glúteo, técnica em Z"));
    m_notes->setReadOnly(m_viewOnly);
    m_notes->setTabChangesFocus(true);
    keepTextAreaLines(m_notes, 2, 6);
    keepTextAreaLength(m_notes, 5000);
    auto* notesFrame = new AppFieldFrame(QStringLiteral("Forma de aplicação"), m_notes, this);
    notesFrame->setHelperText(QStringLiteral("Aparece na guia de execução para quem vai aplicar."));
    // Connected after the stored text is in place, so filling the field does not count as an edit.
    connect(
        m_notes, &QPlainTextEdit::textChanged, this, [this] { m_values.applicationNotes = m_notes->toPlainText(); });
    column->addWidget(notesFrame);
    column->addStretch(1);
    // Must come last: redraw touches the warning, the template row, the lines, the total and the
    // dosage fields, which all have to exist by then.
    redraw();
}

ProcedureCompositionPage::~ProcedureCompositionPage() = default;

// In view-only mode no button is made, which is why labelButtons and redraw test the button
// pointers before using them.
void ProcedureCompositionPage::buildButtons(QVBoxLayout* column)
{
    if (m_viewOnly)
        return;
    m_add = makeOutlinedButton(QStringLiteral("Adicionar insumo ou kit"), this);
    m_add->setObjectName(QStringLiteral("composicao-adicionar"));
    m_add->setIcon(themedIcon(u"add", appColors().ink));
    connect(m_add, &QPushButton::clicked, this, &ProcedureCompositionPage::pickFromStock);
    m_useTemplate = makeOutlinedButton(QStringLiteral("Usar modelo de uso"), this);
    m_useTemplate->setObjectName(QStringLiteral("composicao-usar-modelo"));
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without anyone holding its task.
    connect(m_useTemplate, &QPushButton::clicked, this, [this] { useTemplate(); });
    auto* sort = makeTextButton(QStringLiteral("Ordenar A-Z"), this);
    sort->setObjectName(QStringLiteral("composicao-ordenar-az"));
    connect(sort, &QPushButton::clicked, this, [this] {
        if (m_values.supplies) {
            m_values.supplies = sortedSupplyLines(*m_values.supplies);
            // Typed texts are stored by line index, and sorting gives the lines new indexes; kept,
            // they could turn up on the wrong line.
            m_typed.clear();
            edited();
        }
    });
    m_sort = sort;
    // The buttons wrap rather than cut their labels on a narrow tab.
    auto* holder = new QWidget(this);
    auto* buttons = new FlowLayout(holder);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_add);
    buttons->addWidget(m_useTemplate);
    buttons->addWidget(sort);
    column->addWidget(holder);
}

// Runs on each resize and fits labels, icon and look to the current width; the look is touched
// only when it has to change.
void ProcedureCompositionPage::labelButtons()
{
    if (!m_add)
        return;
    const bool wide = width() >= compositionWideFrom;
    m_add->setText(wide ? QStringLiteral("Adicionar insumo ou kit") : QStringLiteral("Adicionar"));
    m_useTemplate->setText(wide ? QStringLiteral("Usar modelo de uso") : QStringLiteral("Usar modelo"));
    // Narrow, the template button is a plain text button without its icon.
    m_useTemplate->setIcon(wide ? themedIcon(u"checklist", appColors().ink) : QIcon());
    // The look is wrong exactly when "is a text button" equals "is wide". At 400 px an outlined
    // button gives false == false and is switched to text; at the next resize it gives true ==
    // false and is left alone, which spares a new polish.
    if (isTextButton(m_useTemplate) == wide)
        setButtonLook(m_useTemplate, !wide);
}

void ProcedureCompositionPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    labelButtons();
}

// The stock list decides which lines are kits and which can be followed for dosage, so a new list
// needs a full redraw.
void ProcedureCompositionPage::setStockItems(JsonList items)
{
    m_items = std::move(items);
    redraw();
}

// No redraw is needed: the choices are read only when the picker or the new item form is opened.
void ProcedureCompositionPage::setStockChoices(StockItemChoices choices) { m_choices = std::move(choices); }

void ProcedureCompositionPage::buildDosage(QVBoxLayout* column)
{
    // The helper also fills in m_trackDosage, the switch inside the row, so the lines that use it
    // must follow this call.
    m_trackRow = procedureSwitchRow(m_trackDosage, QStringLiteral("Rastrear última dosagem"), {}, !m_viewOnly);
    m_trackDosage->setObjectName(QStringLiteral("composicao-rastrear-dosagem"));
    connect(m_trackDosage, &AppSwitch::clicked, this, [this](bool on) {
        m_values.trackDosage = on;
        // Switching tracking off forgets the followed item but keeps the increment text, which is
        // there again if tracking is switched back on.
        if (!on)
            m_values.dosageItemId.reset();
        showDosage();
    });
    column->addWidget(m_trackRow);
    m_dosageItem = new AppSelectField;
    m_dosageItem->setObjectName(QStringLiteral("dosageItem"));
    m_dosageItem->setReadOnly(m_viewOnly);
    connect(m_dosageItem, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The "Selecione..." option carries a null value, stored as no item at all and not as an
        // empty id.
        m_values.dosageItemId = value.isNull() ? std::nullopt : std::optional(value.toString());
    });
    // showDosage shows and hides this field and the increment through parentWidget(), so the frame
    // has to stay their direct parent; an extra wrapper would leave the frame's label behind.
    column->addWidget(new AppFieldFrame(QStringLiteral("Insumo de dosagem"), m_dosageItem, this));
    m_dosageIncrement = new QLineEdit(m_values.dosageIncrementText, this);
    m_dosageIncrement->setObjectName(QStringLiteral("dosageIncrement"));
    m_dosageIncrement->setPlaceholderText(QStringLiteral("Ex.: 0.5 — somado à última dose na execução"));
    m_dosageIncrement->setReadOnly(m_viewOnly);
    connect(m_dosageIncrement, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_values.dosageIncrementText = text; });
    column->addWidget(new AppFieldFrame(QStringLiteral("Incremento sugerido por sessão"), m_dosageIncrement, this));
}

// Brings the switch, its subtitle and the item list in line with the values. A composition that
// was not read is treated as having no line to follow.
void ProcedureCompositionPage::showDosage()
{
    const JsonList lines = m_values.supplies ? dosageLines(*m_values.supplies, m_items) : JsonList();
    // Tracking can always be switched off; on only with a line to follow.
    m_trackDosage->setEnabled(!m_viewOnly && (!lines.isEmpty() || m_values.trackDosage));
    m_trackDosage->setChecked(m_values.trackDosage);
    m_trackRow->setSubtitle(lines.isEmpty()
            ? QStringLiteral("Adicione acima o insumo da composição que terá a dose acompanhada.")
            : QStringLiteral("Ao executar, o sistema mostra a última dose e pede a dose atual."));
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Selecione...") } };
    bool listed = false;
    for (const QJsonObject& line : lines) {
        const QString id = jsonIdAsString(line.value(u"stock_item_id")).value_or(QString());
        listed = listed || id == m_values.dosageItemId;
        options.append({ id, line.value(u"item_name").toString() });
    }
    // A followed item that is no longer offered gets an entry of its own, so the stored choice
    // stays visible. With item 7 stored and lines for 3 and 5, the list is the empty choice, 3, 5
    // and 7 marked as outside the composition; its name comes from the stock list, or is "Insumo"
    // when not found there.
    if (m_values.dosageItemId && !listed) {
        QString name = QStringLiteral("Insumo");
        for (const QJsonObject& item : m_items) {
            if (jsonIdAsString(item.value(u"id")) == m_values.dosageItemId)
                name = item.value(u"name").toString();
        }
        options.append({ *m_values.dosageItemId, name + QStringLiteral(" (fora da composição)") });
    }
    // Options go in before the value, so that the value has an entry to match.
    m_dosageItem->setOptions(options);
    m_dosageItem->setValue(m_values.dosageItemId ? QVariant(*m_values.dosageItemId) : QVariant());
    m_dosageItem->parentWidget()->setVisible(m_values.trackDosage);
    m_dosageIncrement->parentWidget()->setVisible(m_values.trackDosage);
}

// The warning at the top depends on what the chosen category does after a booking, hence the
// redraw once the categories are known.
void ProcedureCompositionPage::setCategories(JsonList categories)
{
    m_categories = std::move(categories);
    redraw();
}

// Rebuilds the chip row from scratch. Old chips are hidden at once but deleted later, because the
// click being handled may come from a remove button inside one of them.
void ProcedureCompositionPage::showTemplates()
{
    QLayout* row = m_templates->layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* chip = item->widget()) {
            chip->hide();
            chip->deleteLater();
        }
        // takeAt hands over the layout item, and deleting it does not delete its widget. The
        // trailing stretch is an item without a widget and is freed here too.
        delete item;
    }
    m_templates->setVisible(!m_values.templatesInUse.isEmpty());
    if (m_values.templatesInUse.isEmpty())
        return;
    auto* label = new QLabel(QStringLiteral("Modelos:"), m_templates);
    row->addWidget(label);
    // Qt does not show a child added to a parent that is already visible until it is told to; the
    // chips below need the same.
    label->setVisible(true);
    for (const QJsonObject& usageTemplate : std::as_const(m_values.templatesInUse)) {
        QWidget* chip = templateChip(usageTemplate, !m_viewOnly, m_templates);
        if (auto* remove = chip->findChild<AppIconButton*>(QStringLiteral("usageTemplateRemove"))) {
            // The id is captured by value, since removing the template replaces the list this loop
            // reads from.
            connect(remove, &QAbstractButton::clicked, this,
                [this, id = jsonIdAsString(usageTemplate.value(u"id")).value_or(QString())] { removeTemplate(id); });
        }
        row->addWidget(chip);
        chip->setVisible(true);
    }
    static_cast<QHBoxLayout*>(row)->addStretch(1);
}

// Rebuilds the page's changing parts from the values. It throws away the row widgets along with
// the focus in them, so it suits finished changes and not typing.
void ProcedureCompositionPage::redraw()
{
    // Holds a text for the warning when the chosen category skips the execution step, and nothing
    // otherwise, in which case the warning is hidden.
    const std::optional<QString> skipping = categoryWithoutExecution(m_categories, m_values.categoryId);
    m_warning->setVisible(skipping.has_value());
    m_warningText->setText(QStringLiteral("A categoria %1 abre o prontuário ao concluir o agendamento, sem passar pela "
                                          "execução, e é a execução que dá baixa. Troque a ação da categoria para "
                                          "Execução de Serviço em Configurações, Serviços, Categorias.")
                               .arg(skipping.value_or(QString())));
    if (m_sort)
        m_sort->setVisible(m_values.supplies && m_values.supplies->size() > 1);
    showTemplates();
    // A row may be the sender of the click that redraws: it goes once the click is handled.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    // Refilled below by lineRow and kitRow, one entry per line in order, so that a line's index
    // also finds its subtitle.
    m_subtitles.clear();
    const bool loaded = m_values.supplies.has_value();
    // What these would change could not be saved over a composition that was not read.
    if (m_add)
        m_add->setEnabled(loaded);
    if (m_useTemplate)
        m_useTemplate->setEnabled(loaded);
    m_failure->setVisible(!loaded);
    m_totalRow->setVisible(loaded && !m_values.supplies->isEmpty());
    // Called before the early return, so the dosage part is also brought up to date when the
    // composition was not read.
    showDosage();
    if (!loaded)
        return;
    const JsonList& supplies = *m_values.supplies;
    if (supplies.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nenhum insumo na composição"));
        none->setProperty("textRole", QStringLiteral("muted"));
        m_lines->addWidget(iconAndText(u"inventory_2", appColors().inkMuted, none, nullptr));
    }
    for (int index = 0; index < supplies.size(); ++index) {
        const QJsonObject& line = supplies.at(index);
        QWidget* row = isKitLine(line, m_items) ? kitRow(index, line) : lineRow(index, line);
        m_lines->addWidget(row);
        row->setVisible(true);
    }
    showTotal();
}

// Sums the lines as they stand in the values, so it has to be called after a line has been
// changed.
void ProcedureCompositionPage::showTotal()
{
    if (!m_values.supplies)
        return;
    m_total->setText(
        moneyFromCents(compositionCostCents(*m_values.supplies), QStringLiteral("—"), m_values.costsHidden));
}

// Builds the card without a parent; the lines layout takes it over. Its subtitle is remembered so
// that typeQuantity can change the text without a rebuild.
QWidget* ProcedureCompositionPage::lineRow(int index, const QJsonObject& line)
{
    auto* card = new AppSurfaceCard;
    card->setObjectName(QStringLiteral("compositionLine"));
    card->setPadding({ 12, 8, 12, 8 });
    // As tall as its content: a long composition scrolls rather than squeezes its cards.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    const QString name = line.value(u"item_name").toString();
    texts->addWidget(makeWrappedLabel(name.isEmpty() ? QStringLiteral("Item") : name, row));
    auto* subtitle = makeWrappedLabel(lineSubtitle(line, m_values.costsHidden), row, "muted");
    subtitle->setObjectName(QStringLiteral("compositionLineSubtitle"));
    m_subtitles.append(subtitle);
    texts->addWidget(subtitle);
    if (line.value(u"stock_item_id").isNull()) {
        texts->addWidget(makeWrappedLabel(
            QStringLiteral("Não está ligado a um item do estoque: não dá baixa. Remova e adicione pelo estoque."), row,
            "danger"));
    }
    layout->addLayout(texts, 1);
    if (!m_viewOnly)
        layout->addWidget(lineActions(index, quantityOf(line), row));
    card->setContent(row);
    return card;
}

// Draws a kit as a card that can load its components. The card is replaced at each redraw, while
// its memory object lives on in m_kitCards under the line's key and is given to the next card.
QWidget* ProcedureCompositionPage::kitRow(int index, const QJsonObject& line)
{
    // Kits have no subtitle label here, but the empty entry keeps the list aligned: for a kit
    // followed by a plain line it holds null and then the label, so index 1 still finds the right
    // one.
    m_subtitles.append(nullptr);
    const QString stockId = jsonIdAsString(line.value(u"stock_item_id")).value_or(QString());
    // The line's own id is preferred; a line without one falls back to its stock item id.
    const QString key = QStringLiteral("procedure-kit-") + jsonIdAsString(line.value(u"id")).value_or(stockId);
    std::shared_ptr<ProcedureKitCardMemory>& memory = m_kitCards[key];
    if (!memory)
        memory = std::make_shared<ProcedureKitCardMemory>();
    const QString name = line.value(u"item_name").toString();
    auto* card = new ProcedureKitCard(
        name.isEmpty() ? QStringLiteral("Kit") : name, kitSummary(line, m_values.costsHidden), quantityOf(line),
        [stockId] { return readProvider(stockApiProvider).getStockKitComponents(stockId); },
        m_viewOnly ? nullptr : lineActions(index, quantityOf(line), nullptr), memory);
    card->setProperty("kitKey", key);
    return card;
}

// Buttons and field act on the line by its index, which holds because changes that move lines go
// through edited() and rebuild the rows.
QWidget* ProcedureCompositionPage::lineActions(int index, double quantity, QWidget* parent)
{
    auto* actions = new QWidget(parent);
    actions->setObjectName(QStringLiteral("compositionLineActions"));
    auto* layout = new QHBoxLayout(actions);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* less = new AppIconButton(AppIconKind::remove, QStringLiteral("Diminuir"), actions);
    less->setEnabled(quantity > 0);
    connect(less, &QAbstractButton::clicked, this, [this, index, quantity] { setQuantity(index, quantity - 1); });
    auto* field = new QLineEdit(actions);
    field->setObjectName(QStringLiteral("compositionQuantity"));
    field->setFixedWidth(56);
    field->setAlignment(Qt::AlignCenter);
    // Limits the characters to digits and commas and also accepts an empty field; what the text
    // amounts to is left to typedSupplyQuantity.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), field));
    // An emptied field stays empty: it reads as 0 as well.
    const auto typed = m_typed.constFind(index);
    // The user's own text is put back after a rebuild as long as it still reads as the line's
    // quantity; otherwise the formatted quantity replaces it.
    field->setText(
        typed != m_typed.cend() && typedSupplyQuantity(*typed) == quantity ? *typed : formatCompositionQty(quantity));
    // textEdited fires for the user's typing and not for setText, so filling the field above does
    // not count as an edit.
    connect(field, &QLineEdit::textEdited, this, [this, index](const QString& text) { typeQuantity(index, text); });
    auto* more = new AppIconButton(AppIconKind::add, QStringLiteral("Aumentar"), actions);
    connect(more, &QAbstractButton::clicked, this, [this, index, quantity] { setQuantity(index, quantity + 1); });
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), actions);
    connect(remove, &QAbstractButton::clicked, this, [this, index] { removeLine(index); });
    layout->addWidget(less);
    layout->addWidget(field);
    layout->addWidget(more);
    layout->addWidget(remove);
    return actions;
}

// Needs a loaded composition and a valid index, which its callers, the buttons of a drawn row,
// provide. Only this line's typed text is dropped, since the other lines keep their indexes.
void ProcedureCompositionPage::setQuantity(int index, double quantity)
{
    JsonList& supplies = *m_values.supplies;
    supplies[index] = withSupplyQuantity(supplies.at(index), quantity, m_items);
    m_typed.remove(index);
    edited();
}

// Typing changes the line and its cost in place: the field keeps its text and the focus.
void ProcedureCompositionPage::typeQuantity(int index, const QString& text)
{
    if (!m_values.supplies || index >= m_values.supplies->size())
        return;
    JsonList& supplies = *m_values.supplies;
    // The line is replaced first, because the subtitle and the total below are both read from it.
    supplies[index] = withSupplyQuantity(supplies.at(index), typedSupplyQuantity(text), m_items);
    // Remembered for the next rebuild, when lineActions decides whether the text can be put back.
    m_typed.insert(index, text);
    // Null for a kit line and for an index outside the list, in which case there is no label to
    // change.
    if (QLabel* subtitle = m_subtitles.value(index))
        subtitle->setText(lineSubtitle(supplies.at(index), m_values.costsHidden));
    showTotal();
    Q_EMIT changed();
}

void ProcedureCompositionPage::removeLine(int index)
{
    JsonList& supplies = *m_values.supplies;
    // Taken as a copy, since the line is still needed after it has left the list.
    const QJsonObject line = supplies.takeAt(index);
    const std::optional<QString> id = jsonIdAsString(line.value(u"stock_item_id"));
    // Dosage tracking must not go on following an item that was just removed; with no id on the
    // line the choice is left alone.
    if (id && id == m_values.dosageItemId)
        m_values.dosageItemId.reset();
    rememberTemplateRemoval(line, m_values.excludedItemIds);
    m_typed.clear();
    edited();
}

// Opens the picker with the present lines already chosen and applies the result as a whole. Lines
// not linked to a stock item cannot be preselected and are skipped.
void ProcedureCompositionPage::pickFromStock()
{
    if (!m_values.supplies)
        return;
    StockPickerOptions options;
    for (const QJsonObject& line : *m_values.supplies) {
        if (!line.value(u"stock_item_id").isString() && !line.value(u"stock_item_id").isDouble())
            continue;
        // The picker counts in thousandths, so a quantity of 2.5 goes in as 2500. A missing
        // quantity counts as 1, and one that cannot be converted becomes 1000, which is also 1.
        if (const std::optional<QString> id = jsonIdAsString(line.value(u"stock_item_id")))
            options.initial.append(
                { *id, stockThousandthsOf(decimalFromJson(line.value(u"quantity")).value_or(1)).value_or(1000) });
    }
    // A new item needs a category and a unit to be registered with.
    if (!m_choices.categories.isEmpty() && !m_choices.units.isEmpty())
        options.onCreateItem = [this] { return createStockItem(); };
    whileAlive(this, showStockPickerDialog(this, m_items, QStringLiteral("Adicionar à composição"), options),
        [this](std::optional<StockPickList> picked) {
            // A cancelled dialog gives no list and changes nothing, unlike a confirmed empty one,
            // which is applied.
            if (!picked || !m_values.supplies)
                return;
            QList<std::pair<QString, double>> chosen;
            for (const StockPick& pick : *picked)
                chosen.append({ pick.itemId, stockQuantityValue(pick.thousandths) });
            // m_items is read here and not when the dialog opened, so an item registered from
            // inside the picker is already known if the list could be reloaded.
            m_values.supplies = applyStockPick(*m_values.supplies, chosen, m_items, m_values.excludedItemIds);
            // The followed dosage item survives only if it is among the picked ones; otherwise the
            // choice is cleared.
            const bool kept = std::any_of(
                chosen.begin(), chosen.end(), [this](const auto& pick) { return pick.first == m_values.dosageItemId; });
            if (!kept)
                m_values.dosageItemId.reset();
            m_typed.clear();
            edited();
        });
}

// Registers a new item from within the picker and returns the refreshed stock list. The result is
// empty if the form was cancelled or the page has gone; if only the reload fails, the list already
// held is returned.
QCoro::Task<std::optional<JsonList>> ProcedureCompositionPage::createStockItem()
{
    // The page can be destroyed while a dialog or request is awaited. The pointer then turns null,
    // so it is tested after each wait before any member is touched.
    QPointer<ProcedureCompositionPage> self(this);
    StockItemFormInputs inputs;
    inputs.categories = m_choices.categories;
    inputs.locations = m_choices.locations;
    inputs.units = m_choices.units;
    auto form = showStockItemFormDialog(this, inputs);
    const bool saved = co_await std::move(form);
    if (!self || !saved)
        co_return std::nullopt;
    try {
        auto reload = readProvider(stockApiProvider).getAllStockItems();
        JsonList items = co_await std::move(reload);
        if (!self)
            co_return std::nullopt;
        m_items = std::move(items);
    } catch (...) {
        // The picker keeps the list it has; the new item shows the next time the form opens.
    }
    // Tested again because the failed reload also arrives here, and the page may have been
    // destroyed during that wait.
    if (!self)
        co_return std::nullopt;
    co_return m_items;
}

// Loads the usage templates, offers those not yet in use and merges the chosen one into the
// composition.
QCoro::Task<> ProcedureCompositionPage::useTemplate()
{
    // One run at a time: a second press while the list loads or the dialog is open does nothing.
    // The flag is cleared after a failed load and when the dialog closes.
    if (m_choosingTemplate)
        co_return;
    m_choosingTemplate = true;
    QPointer<ProcedureCompositionPage> self(this);
    JsonList templates;
    try {
        auto task = readProvider(stockRegisterApiProvider).getStockTemplates();
        auto awaitedTemplates = co_await std::move(task);
        templates = std::move(awaitedTemplates);
    } catch (...) {
        if (self) {
            m_choosingTemplate = false;
            AppNotice::info(this,
                messageFromError(
                    std::current_exception(), QStringLiteral("Não foi possível carregar os modelos de uso.")));
        }
        co_return;
    }
    if (!self)
        co_return;
    JsonList offered;
    for (const QJsonObject& usageTemplate : std::as_const(templates)) {
        const std::optional<QString> id = jsonIdAsString(usageTemplate.value(u"id"));
        const bool inUse = std::any_of(m_values.templatesInUse.begin(), m_values.templatesInUse.end(),
            [&id](const QJsonObject& held) { return jsonIdAsString(held.value(u"id")) == id; });
        if (!inUse)
            offered.append(usageTemplate);
    }
    auto pick = pickUsageTemplate(this, offered);
    const std::optional<QJsonObject> chosen = co_await std::move(pick);
    if (!self)
        co_return;
    // Cleared before the cancel check, so closing the dialog without a choice leaves the button
    // usable.
    m_choosingTemplate = false;
    if (!chosen || !m_values.supplies)
        co_return;
    // The helper works on this copy of the template state, next to the lines it returns; the
    // copy's three parts are then stored back so that lines and templates stay in step.
    UsageTemplatesInUse inUse { m_values.templateIds, m_values.templatesInUse, m_values.excludedItemIds };
    m_values.supplies = applyUsageTemplate(*m_values.supplies, *chosen, m_items, inUse);
    m_values.templateIds = inUse.templateIds;
    m_values.templatesInUse = inUse.templates;
    m_values.excludedItemIds = inUse.excludedItemIds;
    edited();
}

// Takes a template out through the helper, which returns the remaining lines. Without a loaded
// composition the helper is skipped, and the template ids and list are written back unchanged.
void ProcedureCompositionPage::removeTemplate(const QString& templateId)
{
    UsageTemplatesInUse inUse { m_values.templateIds, m_values.templatesInUse, m_values.excludedItemIds };
    if (m_values.supplies)
        m_values.supplies = removeUsageTemplate(*m_values.supplies, templateId, inUse);
    m_values.templateIds = inUse.templateIds;
    m_values.templatesInUse = inUse.templates;
    m_typed.clear();
    edited();
}

// The common end of changes that need a rebuild. The redraw comes first, so whoever listens to
// changed() finds the page already showing the new values.
void ProcedureCompositionPage::edited()
{
    redraw();
    Q_EMIT changed();
}

} // namespace oravela

#include "moc_procedure_composition_page.cpp"
