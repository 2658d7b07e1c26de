/*
 * Presents the execution form as a page of cards to check before executing: plan, procedures,
 * dose, triage, evolution, materials and performer. The summary card, the guide card and the
 * scroll area are built once, while rebuild replaces the body between them with one freshly read
 * from the form. Materials are first turned into sorted, grouped rows by controlGuideRows and then
 * laid out as a grid. The form is shared by reference, and the performer field is the one place
 * where this page writes to it.
 */
#include "features/execution/widgets/execution_control_tab.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"
#include "features/execution/models/execution_composition.h"
#include "features/execution/models/execution_form.h"
#include "features/execution/models/execution_lots.h"
#include "features/execution/models/execution_numbers.h"
#include "features/execution/widgets/execution_label.h"
#include "features/execution/widgets/execution_summary_card.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// One printed line of the materials table, already formatted as text. A component row is a part of
// the kit listed above it and is drawn indented and muted.
struct ControlGuideRow
{
    QString name;
    QString quantity;
    QString lot;
    QString expiry;
    bool component = false;
};

// Tells two cases apart: a dash means there is no lot at all, "sem número" means a lot exists but
// its number is blank or just spaces.
QString controlLotText(const std::optional<QJsonObject>& lot)
{
    return lot ? readText(*lot, u"batch_number").trimmed().isEmpty() ? QStringLiteral("sem número")
                                                                     : readText(*lot, u"batch_number").trimmed()
               : QStringLiteral("—");
}

// The dash covers both a missing lot and a lot from which lotExpiry gets no date.
QString controlExpiryText(const std::optional<QJsonObject>& lot)
{
    const std::optional<QDate> expiry = lot ? lotExpiry(*lot) : std::nullopt;
    return expiry ? expiry->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
}

QString controlQuantityText(double quantity, const QJsonObject& record)
{
    // The trim removes the space left over when the record has no unit: a quantity text of "2"
    // gives "2 ml" with a unit and "2" without.
    return QString(executionQuantityText(quantity) + u' ' + readText(record, u"unit")).trimmed();
}

// The component's lot as the guide prints it: the chosen or default one, else the first, else a fixed lot.
std::optional<QJsonObject> controlComponentLot(const ExecutionForm& form, int row, const QJsonObject& component)
{
    const JsonList lots = executionMapList(component.value(u"lots"));
    if (lots.isEmpty()) {
        // Without a list of lots, the component's own batch number and expiry are wrapped in an
        // object with the same keys as a lot, so the text helpers can read either kind.
        if (readText(component, u"batch_number").isEmpty())
            return std::nullopt;
        return QJsonObject { { "batch_number", component.value(u"batch_number") },
            { "expiry_date", component.value(u"expiry_date") } };
    }
    // An id that matches none of the lots falls back to the first one, so a component with lots
    // does not print a dash.
    return lotWithId(lots, form.supplies.componentLot(row, component)).value_or(lots.front());
}

// Groups the supplies that will be consumed by category, with the rows of a group ordered by item
// name. QMap keeps the sections sorted by their key, so "Sem categoria" takes its place among the
// other names rather than coming last.
QMap<QString, QList<ControlGuideRow>> controlGuideRows(const ExecutionForm& form)
{
    // Row indices are sorted instead of the lines, because the form's quantity and component
    // lookups take the original row. The stable sort leaves items with equal category and name in
    // form order.
    QList<int> order;
    for (int row = 0; row < form.supplies.size(); ++row)
        order.append(row);
    const auto key = [&form](int row) {
        const QJsonObject& record = form.supplies.line(row).record;
        return std::pair(readText(record, u"category").trimmed().toLower(), readText(record, u"item_name").toLower());
    };
    std::stable_sort(order.begin(), order.end(), [&key](int a, int b) { return key(a) < key(b); });
    QMap<QString, QList<ControlGuideRow>> sections;
    for (int row : order) {
        const ExecutionSupplyLine& line = form.supplies.line(row);
        const double quantity = form.supplies.quantity(row);
        // Skipped before the section is looked up, as sections[...] would create an empty one.
        // Skipping the line also leaves out its kit components.
        if (quantity <= 0)
            continue;
        const QString category = readText(line.record, u"category").trimmed();
        QList<ControlGuideRow>& rows = sections[category.isEmpty() ? QStringLiteral("Sem categoria") : category];
        const JsonList lots = executionMapList(line.record.value(u"lots"));
        // The lot chosen on the line is used, or the first one when that id is not found; a line
        // without lots gets none.
        const std::optional<QJsonObject> lot
            = lots.isEmpty() ? std::nullopt : std::optional(lotWithId(lots, line.lotId).value_or(lots.front()));
        // The fallback name counts from the form's own position, not the sorted one: row 2 becomes
        // "Insumo 3" wherever it is printed.
        rows.append({ readText(line.record, u"item_name", QStringLiteral("Insumo ") + QString::number(row + 1)),
            controlQuantityText(quantity, line.record), controlLotText(lot), controlExpiryText(lot) });
        // Components are appended right after their kit, outside the name sorting, so they stay
        // beneath it. One with nothing used is left out while the kit itself remains.
        for (const QJsonObject& component : executionMapList(line.record.value(u"kit_components"))) {
            const double used = form.supplies.componentQuantity(row, component);
            if (used <= 0)
                continue;
            const std::optional<QJsonObject> componentLot = controlComponentLot(form, row, component);
            rows.append({ readText(component, u"item_name", readText(component, u"name", QStringLiteral("Componente"))),
                controlQuantityText(used, component), controlLotText(componentLot), controlExpiryText(componentLot),
                true });
        }
    }
    return sections;
}

QLabel* boldCaption(const QString& text, QWidget* parent)
{
    QLabel* label = executionLabel(text, QStringLiteral("caption"), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The form is held by reference and must outlive this widget; the appointment is a copy of its
// own.
ExecutionControlTab::ExecutionControlTab(ExecutionForm& form, QJsonObject appointment, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_appointment(std::move(appointment))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_layout = new QVBoxLayout(content);
    m_summary = new ExecutionSummaryCard(m_appointment, content);
    m_layout->addWidget(m_summary);
    m_body = new QWidget(content);
    m_layout->addWidget(m_body);
    m_layout->addWidget(buildGuideCard(content));
    m_layout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    rebuild();
}

// The guide's card closes the review: what the printed guide holds is read above it.
QWidget* ExecutionControlTab::buildGuideCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("executionGuideCard"));
    card->setProperty("appCard", true);
    auto* row = new QHBoxLayout(card);
    auto* icon = new QLabel(card);
    icon->setPixmap(iconPixmap(QStringLiteral("checklist"), currentAccent().primary, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(executionLabel(QStringLiteral("Guia de controle"), QStringLiteral("subtitle"), card));
    texts->addWidget(executionLabel(QStringLiteral("Documento imprimível com dados do paciente, procedimentos e "
                                                   "insumos, no modelo de impressão da clínica."),
        QStringLiteral("muted"), card));
    row->addLayout(texts, 1);
    auto* preview = makeTonalButton(QStringLiteral("Visualizar guia"), card);
    const QString pdfIcon = QStringLiteral("picture_as_pdf");
    preview->setProperty("iconName", pdfIcon);
    preview->setIcon(themedIcon(pdfIcon, currentAccent().primary));
    connect(preview, &QPushButton::clicked, this, &ExecutionControlTab::previewRequested);
    row->addWidget(preview, 0, Qt::AlignVCenter);
    return card;
}

// Builds a complete new body, then swaps it for the old one. The performer field is recreated too,
// so a pointer taken from performerField() must not be kept across a rebuild.
void ExecutionControlTab::rebuild()
{
    QWidget* old = m_body;
    // m_body has to point to the new widget before any card is made, because block and text use it
    // as the parent.
    m_body = new QWidget(old->parentWidget());
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::optional<QJsonObject>& plan = m_form.composition().plan;
    if (m_form.composition().planLinked) {
        // A remaining count of 1 gives "1 sessão restante" and 3 gives "3 sessões restantes". With
        // no plan object, or a null or absent count, the general sentence is shown instead of a
        // number.
        const QString remaining
            = plan && !plan->value(u"remaining_sessions").isNull() && !plan->value(u"remaining_sessions").isUndefined()
            ? plan->value(u"remaining_sessions").toVariant().toString()
                + (plan->value(u"remaining_sessions").toDouble() == 1.0 ? QStringLiteral(" sessão restante")
                                                                        : QStringLiteral(" sessões restantes"))
            : QStringLiteral("Sessão inclusa no plano.");
        layout->addWidget(block(QStringLiteral("card_membership"),
            plan ? readText(*plan, u"title", QStringLiteral("Plano de tratamento"))
                 : QStringLiteral("Plano de tratamento"),
            { text(remaining, true) }));
    }
    layout->addWidget(proceduresBlock());
    if (m_form.tracksDosage()) {
        QList<QWidget*> dose;
        if (m_form.texts.dose.trimmed().isEmpty())
            dose.append(text(QStringLiteral("Não informada"), true));
        else
            dose.append(text(m_form.texts.dose.trimmed() + u' ' + m_form.texts.doseUnit.trimmed()));
        // A justification is shown while the form says the dose needs one; text typed earlier for
        // a dose that no longer does is left out.
        if (!dose.isEmpty() && m_form.doseNeedsJustification() && !m_form.texts.doseJustification.trimmed().isEmpty())
            dose.append(text(QStringLiteral("Justificativa: ") + m_form.texts.doseJustification.trimmed()));
        layout->addWidget(block(QStringLiteral("medication"), QStringLiteral("Dosagem aplicada"), dose));
    }
    // Text made up of spaces counts as not filled in and gets the muted placeholder.
    const QString triage = m_form.texts.triage.trimmed();
    layout->addWidget(block(QStringLiteral("assignment"), QStringLiteral("Triagem"),
        { triage.isEmpty() ? text(QStringLiteral("Sem triagem registrada."), true) : text(triage) }));
    const QString evolution = m_form.texts.evolution.trimmed();
    layout->addWidget(block(QStringLiteral("trending_up"), QStringLiteral("Evolução"),
        { evolution.isEmpty() ? text(QStringLiteral("Sem evolução registrada."), true) : text(evolution) }));
    layout->addWidget(materialsBlock());
    layout->addWidget(performerBlock());
    // In the old body's place, above the guide's card.
    delete m_layout->replaceWidget(old, m_body);
    // deleteLater waits for the event loop, so the old body is hidden at once to keep it from
    // showing under the new one. The delay also lets a rebuild started from one of its own
    // widgets' signals finish before that widget is destroyed.
    old->hide();
    old->deleteLater();
    // A child created after its parent became visible stays hidden until it is shown.
    m_body->show();
}

// Takes over the given widgets: they are moved to the card, whether they were made under m_body or
// without a parent, and are destroyed with it.
QWidget* ExecutionControlTab::block(const QString& icon, const QString& title, const QList<QWidget*>& content)
{
    auto* card = new QFrame(m_body);
    card->setProperty("appCard", true);
    auto* layout = new QVBoxLayout(card);
    layout->addWidget(executionIconTitle(icon, title, card));
    for (QWidget* widget : content) {
        widget->setParent(card);
        layout->addWidget(widget);
    }
    return card;
}

QWidget* ExecutionControlTab::text(const QString& text, bool muted)
{
    return executionLabel(text, muted ? QStringLiteral("muted") : QString(), m_body);
}

// The appointment's own service comes first, then the extras marked with "+ ", then the
// justification if one was written.
QWidget* ExecutionControlTab::proceduresBlock()
{
    QList<QWidget*> lines { text(readText(m_appointment, u"service", QStringLiteral("Serviço"))) };
    for (const QJsonObject& extra : m_form.extras)
        lines.append(text(QStringLiteral("+ ") + readText(extra, u"service", QStringLiteral("Serviço"))));
    if (const QString why = m_form.texts.justification.trimmed(); !why.isEmpty())
        lines.append(text(QStringLiteral("Justificativa: ") + why));
    return block(QStringLiteral("medical_services"), QStringLiteral("Procedimentos"), lines);
}

QWidget* ExecutionControlTab::materialsBlock()
{
    const QMap<QString, QList<ControlGuideRow>> sections = controlGuideRows(m_form);
    // The title counts supplies and not table rows. Two supplies, one of them a kit with three
    // components in use, give "Materiais (2)" above five rows.
    int count = 0;
    for (int row = 0; row < m_form.supplies.size(); ++row)
        count += m_form.supplies.quantity(row) > 0 ? 1 : 0;
    const QString title = QStringLiteral("Materiais (%1)").arg(count);
    const QString icon = QStringLiteral("inventory_2");
    // No section exists when no supply has a quantity above zero, so this message goes with a
    // count of 0.
    if (sections.isEmpty())
        return block(icon, title,
            { text(
                QStringLiteral("Nenhum material será consumido. Usou material do estoque? Adicione na aba Materiais. "
                               "Para vir preenchido sempre, cadastre a composição da atividade em Configurações > "
                               "Atividades."),
                true) });
    // Created without a parent; block adopts it when the card is made.
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    // Relative column widths, adding up to 100, so the product name takes 46 percent of the
    // stretch.
    const int stretches[] = { 46, 14, 22, 18 };
    const QString headers[]
        = { QStringLiteral("PRODUTO"), QStringLiteral("QTD"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE") };
    for (int column = 0; column < 4; ++column) {
        grid->setColumnStretch(column, stretches[column]);
        grid->addWidget(boldCaption(headers[column], table), 0, column);
    }
    grid->addWidget(new DividerLine(table), 1, 0, 1, 4);
    // Grid rows 0 and 1 hold the headers and their divider. From here a section caption takes one
    // row and an item two: the first caption is at 2, its first item at 3, the divider at 4 and
    // the next item at 5.
    int line = 2;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        grid->addWidget(boldCaption(section.key().toUpper(), table), line++, 0, 1, 4);
        for (const ControlGuideRow& row : section.value()) {
            const QString cells[]
                = { row.component ? QStringLiteral("   • ") + row.name : row.name, row.quantity, row.lot, row.expiry };
            for (int column = 0; column < 4; ++column)
                grid->addWidget(
                    executionLabel(cells[column], row.component ? QStringLiteral("muted") : QString(), table), line,
                    column);
            grid->addWidget(new DividerLine(table), ++line, 0, 1, 4);
            ++line;
        }
    }
    return block(icon, title, { table });
}

QWidget* ExecutionControlTab::performerBlock()
{
    m_performer = new AppSelectField(QStringLiteral("Quem realizou o procedimento"));
    m_performer->setHelperText(QStringLiteral("É o nome que sai na guia de controle."));
    // Keeps the given order, with "Não informado" first and the members as the form lists them.
    m_performer->setSortByLabel(false);
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Não informado") } };
    for (const QJsonObject& member : m_form.members())
        if (const std::optional<qint64> id = executionUserId(member.value(u"id")))
            options.append({ *id, readText(member, u"name", QStringLiteral("Membro")) });
    m_performer->setOptions(options);
    const std::optional<qint64> shown = m_form.shownPerformer();
    m_performer->setValue(shown ? QVariant(*shown) : QVariant());
    // Connected after the starting value is set, so filling the field does not write back to the
    // form. The null value of "Não informado" clears the performer.
    connect(m_performer, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_form.setPerformer(value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong()));
    });
    return block(QStringLiteral("badge"), QStringLiteral("Responsável"), { m_performer });
}

} // namespace oravela

#include "moc_execution_control_tab.cpp"
