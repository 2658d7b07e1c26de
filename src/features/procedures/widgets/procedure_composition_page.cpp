#include "features/procedures/widgets/procedure_composition_page.h"

#include "core/async/while_alive.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/select/app_select_field.h"
#include "features/procedures/models/composition_lines.h"
#include "features/procedures/models/procedure_form_values.h"
#include "features/procedures/widgets/procedure_switch_row.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

double quantityOf(const QJsonObject& line) { return line.value(u"quantity").toDouble(0); }

QString lineSubtitle(const QJsonObject& line, bool costsHidden)
{
    QString text = formatStockThousandths(stockThousandthsOf(quantityOf(line)).value_or(0));
    const QString unit = line.value(u"unit").toString();
    if (!unit.isEmpty())
        text += u' ' + unit;
    const QString templateName = line.value(u"template_name").toString();
    if (!templateName.isEmpty())
        text += QStringLiteral(" · modelo ") + templateName;
    const QJsonValue cost = line.value(u"cost_cents");
    return text + QStringLiteral(" · ")
        + moneyFromCents(
            cost.isDouble() ? std::optional(cost.toInteger()) : std::nullopt, QStringLiteral("—"), costsHidden);
}

} // namespace

ProcedureCompositionPage::ProcedureCompositionPage(ProcedureFormValues& values, bool viewOnly, QWidget* parent)
    : QWidget(parent)
    , m_values(values)
    , m_viewOnly(viewOnly)
{
    setObjectName(QStringLiteral("procedureCompositionPage"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    m_warning = new QWidget(this);
    m_warning->setObjectName(QStringLiteral("compositionNoStockWarning"));
    auto* warning = new QVBoxLayout(m_warning);
    warning->setContentsMargins(0, 0, 0, 0);
    auto* warningTitle = new QLabel(QStringLiteral("Este material não vai baixar do estoque"), m_warning);
    warningTitle->setProperty("textRole", QStringLiteral("error"));
    warning->addWidget(warningTitle);
    m_warningText = new QLabel(m_warning);
    m_warningText->setWordWrap(true);
    m_warningText->setTextFormat(Qt::PlainText);
    warning->addWidget(m_warningText);
    column->addWidget(m_warning);
    if (!m_viewOnly) {
        auto* add = makeOutlinedButton(QStringLiteral("Adicionar insumo ou kit"), this);
        add->setObjectName(QStringLiteral("composicao-adicionar"));
        connect(add, &QPushButton::clicked, this, &ProcedureCompositionPage::pickFromStock);
        m_add = add;
        auto* sort = makeTextButton(QStringLiteral("Ordenar A-Z"), this);
        sort->setObjectName(QStringLiteral("composicao-ordenar-az"));
        connect(sort, &QPushButton::clicked, this, [this] {
            if (m_values.supplies) {
                m_values.supplies = sortedSupplyLines(*m_values.supplies);
                edited();
            }
        });
        m_sort = sort;
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(sort);
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    m_failure = new QLabel(
        QStringLiteral("Não foi possível carregar a composição. Ao salvar, fica a composição que já está gravada."),
        this);
    m_failure->setObjectName(QStringLiteral("composicao-nao-carregou"));
    m_failure->setProperty("textRole", QStringLiteral("error"));
    m_failure->setWordWrap(true);
    column->addWidget(m_failure);
    auto* lines = new QWidget(this);
    m_lines = new QVBoxLayout(lines);
    m_lines->setContentsMargins(0, 0, 0, 0);
    column->addWidget(lines);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("compositionTotal"));
    column->addWidget(m_total);
    buildDosage(column);
    m_notes = new QPlainTextEdit(m_values.applicationNotes, this);
    m_notes->setObjectName(QStringLiteral("composicao-forma-de-aplicacao"));
    m_notes->setPlaceholderText(QStringLiteral("Ex.: IM profundo, dorso glúteo, técnica em Z"));
    m_notes->setReadOnly(m_viewOnly);
    m_notes->setTabChangesFocus(true);
    auto* notesFrame = new AppFieldFrame(QStringLiteral("Forma de aplicação"), m_notes, this);
    notesFrame->setHelperText(QStringLiteral("Aparece na guia de execução para quem vai aplicar."));
    connect(
        m_notes, &QPlainTextEdit::textChanged, this, [this] { m_values.applicationNotes = m_notes->toPlainText(); });
    column->addWidget(notesFrame);
    column->addStretch(1);
    redraw();
}

void ProcedureCompositionPage::setStockItems(JsonList items)
{
    m_items = std::move(items);
    redraw();
}

void ProcedureCompositionPage::buildDosage(QVBoxLayout* column)
{
    m_trackRow = procedureSwitchRow(m_trackDosage, QStringLiteral("Rastrear última dosagem"), {}, !m_viewOnly);
    m_trackDosage->setObjectName(QStringLiteral("composicao-rastrear-dosagem"));
    connect(m_trackDosage, &AppSwitch::clicked, this, [this](bool on) {
        m_values.trackDosage = on;
        if (!on)
            m_values.dosageItemId.reset();
        showDosage();
    });
    column->addWidget(m_trackRow);
    m_dosageItem = new AppSelectField;
    m_dosageItem->setObjectName(QStringLiteral("dosageItem"));
    m_dosageItem->setReadOnly(m_viewOnly);
    connect(m_dosageItem, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_values.dosageItemId = value.isNull() ? std::nullopt : std::optional(value.toString());
    });
    column->addWidget(new AppFieldFrame(QStringLiteral("Insumo de dosagem"), m_dosageItem, this));
    m_dosageIncrement = new QLineEdit(m_values.dosageIncrementText, this);
    m_dosageIncrement->setObjectName(QStringLiteral("dosageIncrement"));
    m_dosageIncrement->setPlaceholderText(QStringLiteral("Ex.: 0.5 — somado à última dose na execução"));
    m_dosageIncrement->setReadOnly(m_viewOnly);
    connect(m_dosageIncrement, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_values.dosageIncrementText = text; });
    column->addWidget(new AppFieldFrame(QStringLiteral("Incremento sugerido por sessão"), m_dosageIncrement, this));
}

void ProcedureCompositionPage::showDosage()
{
    const JsonList lines = m_values.supplies ? dosageLines(*m_values.supplies, m_items) : JsonList();
    // Tracking can always be switched off; on only with a line to follow.
    m_trackDosage->setEnabled(!m_viewOnly && (!lines.isEmpty() || m_values.trackDosage));
    m_trackDosage->setChecked(m_values.trackDosage);
    auto* subtitle = m_trackRow->findChild<QLabel*>();
    subtitle->setText(QStringLiteral("Rastrear última dosagem\n")
        + (lines.isEmpty() ? QStringLiteral("Adicione acima o insumo da composição que terá a dose acompanhada.")
                           : QStringLiteral("Ao executar, o sistema mostra a última dose e pede a dose atual.")));
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Selecione...") } };
    bool listed = false;
    for (const QJsonObject& line : lines) {
        const QString id = jsonIdAsString(line.value(u"stock_item_id")).value_or(QString());
        listed = listed || id == m_values.dosageItemId;
        options.append({ id, line.value(u"item_name").toString() });
    }
    if (m_values.dosageItemId && !listed) {
        QString name = QStringLiteral("Insumo");
        for (const QJsonObject& item : m_items) {
            if (jsonIdAsString(item.value(u"id")) == m_values.dosageItemId)
                name = item.value(u"name").toString();
        }
        options.append({ *m_values.dosageItemId, name + QStringLiteral(" (fora da composição)") });
    }
    m_dosageItem->setOptions(options);
    m_dosageItem->setValue(m_values.dosageItemId ? QVariant(*m_values.dosageItemId) : QVariant());
    m_dosageItem->parentWidget()->setVisible(m_values.trackDosage);
    m_dosageIncrement->parentWidget()->setVisible(m_values.trackDosage);
}

void ProcedureCompositionPage::setCategories(JsonList categories)
{
    m_categories = std::move(categories);
    redraw();
}

void ProcedureCompositionPage::redraw()
{
    const std::optional<QString> skipping = categoryWithoutExecution(m_categories, m_values.categoryId);
    m_warning->setVisible(skipping.has_value());
    m_warningText->setText(QStringLiteral("A categoria %1 abre o prontuário ao concluir o agendamento, sem passar pela "
                                          "execução, e é a execução que dá baixa. Troque a ação da categoria para "
                                          "Execução de Serviço em Configurações, Serviços, Categorias.")
                               .arg(skipping.value_or(QString())));
    if (m_sort)
        m_sort->setVisible(m_values.supplies && m_values.supplies->size() > 1);
    // A row may be the sender of the click that redraws: it goes once the click is handled.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    const bool loaded = m_values.supplies.has_value();
    m_failure->setVisible(!loaded);
    if (m_add)
        m_add->setEnabled(loaded);
    m_total->setVisible(loaded);
    showDosage();
    if (!loaded)
        return;
    const JsonList& supplies = *m_values.supplies;
    if (supplies.isEmpty())
        m_lines->addWidget(new QLabel(QStringLiteral("Nenhum insumo na composição")));
    for (int index = 0; index < supplies.size(); ++index)
        m_lines->addWidget(lineRow(index, supplies.at(index)));
    m_total->setText(QStringLiteral("Custo de insumos: ")
        + moneyFromCents(compositionCostCents(supplies), QStringLiteral("—"), m_values.costsHidden));
}

QWidget* ProcedureCompositionPage::lineRow(int index, const QJsonObject& line)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("compositionLine"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(row);
    text->setTextFormat(Qt::PlainText);
    const QString name = line.value(u"item_name").toString();
    text->setText((name.isEmpty() ? QStringLiteral("Item") : name) + u'\n' + lineSubtitle(line, m_values.costsHidden));
    layout->addWidget(text, 1);
    if (m_viewOnly)
        return row;
    const double quantity = quantityOf(line);
    auto* less = new AppIconButton(AppIconKind::remove, QStringLiteral("Diminuir"), row);
    less->setEnabled(quantity > 0);
    connect(less, &QAbstractButton::clicked, this, [this, index, quantity] { setQuantity(index, quantity - 1); });
    auto* more = new AppIconButton(AppIconKind::add, QStringLiteral("Aumentar"), row);
    connect(more, &QAbstractButton::clicked, this, [this, index, quantity] { setQuantity(index, quantity + 1); });
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), row);
    connect(remove, &QAbstractButton::clicked, this, [this, index] { removeLine(index); });
    for (QWidget* button : { static_cast<QWidget*>(less), static_cast<QWidget*>(more), static_cast<QWidget*>(remove) })
        layout->addWidget(button);
    return row;
}

void ProcedureCompositionPage::setQuantity(int index, double quantity)
{
    JsonList& supplies = *m_values.supplies;
    supplies[index] = withSupplyQuantity(supplies.at(index), quantity, m_items);
    edited();
}

void ProcedureCompositionPage::removeLine(int index)
{
    JsonList& supplies = *m_values.supplies;
    const QJsonObject line = supplies.takeAt(index);
    const std::optional<QString> id = jsonIdAsString(line.value(u"stock_item_id"));
    if (id && id == m_values.dosageItemId)
        m_values.dosageItemId.reset();
    // A line a template brought in stays out of that template from now on.
    if (id && !line.value(u"template_id").isNull() && line.contains(u"template_id")
        && !m_values.excludedItemIds.contains(*id))
        m_values.excludedItemIds.append(*id);
    edited();
}

void ProcedureCompositionPage::pickFromStock()
{
    if (!m_values.supplies)
        return;
    StockPickerOptions options;
    for (const QJsonObject& line : *m_values.supplies) {
        if (const std::optional<QString> id = jsonIdAsString(line.value(u"stock_item_id")))
            options.initial.append({ *id, stockThousandthsOf(quantityOf(line)).value_or(1000) });
    }
    whileAlive(this, showStockPickerDialog(this, m_items, QStringLiteral("Adicionar à composição"), options),
        [this](std::optional<StockPickList> picked) {
            if (!picked || !m_values.supplies)
                return;
            QList<std::pair<QString, double>> chosen;
            for (const StockPick& pick : *picked)
                chosen.append({ pick.itemId, stockQuantityValue(pick.thousandths) });
            m_values.supplies = applyStockPick(*m_values.supplies, chosen, m_items, m_values.excludedItemIds);
            const bool kept = std::any_of(
                chosen.begin(), chosen.end(), [this](const auto& pick) { return pick.first == m_values.dosageItemId; });
            if (!kept)
                m_values.dosageItemId.reset();
            edited();
        });
}

void ProcedureCompositionPage::edited()
{
    redraw();
    Q_EMIT changed();
}

} // namespace oravela

#include "moc_procedure_composition_page.cpp"
