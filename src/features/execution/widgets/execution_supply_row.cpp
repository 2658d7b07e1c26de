#include "features/execution/widgets/execution_supply_row.h"

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "features/execution/models/execution_composition.h"
#include "features/execution/models/execution_form.h"
#include "features/execution/models/execution_numbers.h"
#include "features/execution/widgets/execution_kit_component_row.h"
#include "features/execution/widgets/execution_label.h"
#include "features/execution/widgets/execution_lot_picker.h"
#include "features/execution/widgets/execution_quantity_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

bool supplyRowRemoved(const QJsonObject& record, double quantity)
{
    return readText(record, u"change") == u"removed" && quantity <= 0;
}

} // namespace

ExecutionSupplyRow::ExecutionSupplyRow(ExecutionForm& form, int row, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_row(row)
    , m_quantity(new ExecutionQuantityBox(form.supplies.line(row).quantityText, QStringLiteral("Remover"), this))
{
    const QJsonObject& record = form.supplies.line(row).record;
    setObjectName(QStringLiteral("material-row-") + readText(record, u"stock_item_id") + u'-' + QString::number(row));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    auto* line = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildTexts());
    left->addWidget(buildLot());
    line->addLayout(left, 1);
    line->addWidget(m_quantity, 0, Qt::AlignTop);
    outer->addLayout(line);
    buildComponents(outer);
    connect(m_quantity, &ExecutionQuantityBox::typed, this, &ExecutionSupplyRow::quantityChanged);
    connect(m_quantity, &ExecutionQuantityBox::stepped, this, [this](int delta) {
        const QString text = m_form.supplies.step(m_row, delta);
        m_quantity->showText(text);
        quantityChanged(text);
    });
    connect(m_quantity, &ExecutionQuantityBox::removeRequested, this, [this] { emit removeRequested(m_row); });
    refresh();
}

void ExecutionSupplyRow::showQuantity()
{
    m_quantity->showText(m_form.supplies.line(m_row).quantityText);
    for (ExecutionKitComponentRow* component : std::as_const(m_componentRows))
        component->showQuantity();
    refresh();
}

QWidget* ExecutionSupplyRow::buildTexts()
{
    const QJsonObject& record = m_form.supplies.line(m_row).record;
    const double quantity = m_form.supplies.quantity(m_row);
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* title = new QWidget(box);
    auto* badges = new FlowLayout(title, 6, 4);
    auto* name = executionLabel(
        readText(record, u"item_name", QStringLiteral("Insumo ") + QString::number(m_row + 1)), QString(), title);
    name->setWordWrap(false);
    QFont font = name->font();
    font.setBold(ExecutionSupplies::isKit(record));
    font.setStrikeOut(supplyRowRemoved(record, quantity));
    name->setFont(font);
    badges->addWidget(name);
    const QString change = readText(record, u"change");
    const bool isNew = record.value(u"is_new").toBool();
    if (supplyRowRemoved(record, quantity))
        badges->addWidget(new AppBadge(QStringLiteral("Saiu"), BadgeTone::danger, {}, title));
    if (change == u"added" && !isNew)
        badges->addWidget(new AppBadge(QStringLiteral("Entrou"), BadgeTone::success, {}, title));
    if (change == u"changed")
        badges->addWidget(new AppBadge(QStringLiteral("Alterado · cadastro ")
                + executionQuantityText(executionNumber(record.value(u"default_quantity")).value_or(0)),
            BadgeTone::gold, {}, title));
    if (!executionMapList(record.value(u"kit_components")).isEmpty())
        badges->addWidget(new AppBadge(QStringLiteral("Kit"), BadgeTone::info, {}, title));
    if (isNew)
        badges->addWidget(new AppBadge(QStringLiteral("Novo"), BadgeTone::sage, {}, title));
    m_editedBadge = new AppBadge(QStringLiteral("Editado"), BadgeTone::gold, {}, title);
    badges->addWidget(m_editedBadge);
    layout->addWidget(title);
    if (!readText(record, u"unit").isEmpty())
        layout->addWidget(executionLabel(readText(record, u"unit"), QStringLiteral("caption"), box));
    if (record.value(u"is_zero_qty").toBool() && !isNew)
        layout->addWidget(executionLabel(QStringLiteral("Quantidade a preencher na execução"), QString(), box));
    if (!record.value(u"stock_item_id").isString() && !supplyRowRemoved(record, quantity))
        layout->addWidget(executionLabel(
            QStringLiteral("Não está ligado a um item do estoque: não vai dar baixa"), QStringLiteral("danger"), box));
    m_shortage = executionLabel({}, QStringLiteral("danger"), box);
    m_equipment = executionLabel(
        QStringLiteral("Equipamento não se gasta: no Estoque, edite o item e marque como Reutilizável"),
        QStringLiteral("muted"), box);
    layout->addWidget(m_shortage);
    layout->addWidget(m_equipment);
    return box;
}

QWidget* ExecutionSupplyRow::buildLot()
{
    const ExecutionSupplyLine& line = m_form.supplies.line(m_row);
    if (!executionMapList(line.record.value(u"kit_components")).isEmpty())
        return new QWidget(this);
    const JsonList lots = executionMapList(line.record.value(u"lots"));
    if (lots.isEmpty())
        return executionLabel(QStringLiteral("Sem lote cadastrado"), QStringLiteral("caption"), this);
    auto* picker = new ExecutionLotPicker(lots, line.lotId, m_form.supplies.today(), this);
    connect(picker, &ExecutionLotPicker::lotChosen, this, [this](std::optional<QString> lot) {
        m_form.supplies.setLot(m_row, std::move(lot));
        emit edited();
    });
    return picker;
}

void ExecutionSupplyRow::buildComponents(QLayout* layout)
{
    const JsonList components = executionMapList(m_form.supplies.line(m_row).record.value(u"kit_components"));
    if (components.isEmpty())
        return;
    m_components = new QWidget(this);
    auto* list = new QVBoxLayout(m_components);
    list->setContentsMargins(0, 0, 0, 0);
    for (const QJsonObject& component : components) {
        auto* row = new ExecutionKitComponentRow(m_form, m_row, component, m_components);
        connect(row, &ExecutionKitComponentRow::edited, this, &ExecutionSupplyRow::edited);
        m_componentRows.append(row);
        list->addWidget(row);
    }
    auto* toggle = new AppIconButton(AppIconKind::expandLess, QStringLiteral("Ocultar composição"), this, 18, 32);
    static_cast<QBoxLayout*>(this->layout()->itemAt(0)->layout())->insertWidget(0, toggle, 0, Qt::AlignTop);
    connect(toggle, &QAbstractButton::clicked, this, [this, toggle] {
        const bool show = !m_components->isVisible();
        m_components->setVisible(show);
        toggle->setIconKind(show ? AppIconKind::expandLess : AppIconKind::expandMore);
        toggle->setToolTip(show ? QStringLiteral("Ocultar composição") : QStringLiteral("Ver composição do kit"));
    });
    layout->addWidget(m_components);
}

void ExecutionSupplyRow::quantityChanged(const QString& text)
{
    const bool doseFollowed = m_form.setSupplyQuantity(m_row, text);
    for (ExecutionKitComponentRow* component : std::as_const(m_componentRows))
        component->showQuantity();
    refresh();
    if (doseFollowed)
        emit doseChanged();
    emit edited();
}

void ExecutionSupplyRow::refresh()
{
    const QJsonObject& record = m_form.supplies.line(m_row).record;
    const double quantity = m_form.supplies.quantity(m_row);
    const std::optional<double> planned = executionNumber(record.value(u"quantity"));
    m_editedBadge->setVisible(!record.value(u"is_new").toBool() && planned && std::abs(*planned - quantity) > 1e-9);
    const QJsonValue stock = record.value(u"current_stock");
    const bool insufficient = stock.isDouble() && quantity > stock.toDouble();
    m_shortage->setText(QStringLiteral("Estoque insuficiente (Est: ") + executionQuantityText(stock.toDouble()) + u')');
    m_shortage->setVisible(insufficient);
    m_equipment->setVisible(
        insufficient && readText(record, u"category").trimmed().toLower().startsWith(QStringLiteral("equipament")));
    m_quantity->setError(insufficient);
}

} // namespace oravela

#include "moc_execution_supply_row.cpp"
