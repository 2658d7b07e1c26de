/*
 * Builds a dialog with one collapsible tile per collaborator record, using only the inputs it is
 * given. The constructor orders the records, decides which tiles start open and has buildTile work
 * out the totals, the change against the previous period and the sale rows. Amounts stay in whole
 * cents until they are formatted. The sale rows are built up front even for closed tiles, so a
 * click on a tile's head only shows or hides its body.
 */
#include "features/financial/widgets/collaborator_sales_dialog.h"

#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/financial/models/analytics_report_rules.h"
#include "features/financial/widgets/analytics_breakpoint_row.h"
#include "features/financial/widgets/analytics_charts.h"
#include "features/revenue/sales_cost_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace oravela {

namespace {

QLabel* collaboratorLabel(const QString& text, const QString& role, QWidget* parent)
{
    return makeAnalyticsLabel(text, role, parent, true);
}

// Replaces the label's whole style sheet, so a font weight set earlier on the same label would be
// lost.
void collaboratorColor(QLabel* label, const QColor& color)
{
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

QWidget* collaboratorSaleRow(const QJsonObject& sale, bool narrow, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("collaboratorSaleRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    // A date that cannot be read gives an empty text. A wide row still keeps its date column then,
    // so the descriptions stay aligned, while a narrow row leaves the day out.
    const std::optional<QDate> day = serviceClinicDay(sale.value(u"date"));
    const QString dayText = day ? day->toString(QStringLiteral("dd/MM")) : QString();
    if (!narrow) {
        auto* date = collaboratorLabel(dayText, QStringLiteral("muted"), row);
        date->setObjectName(QStringLiteral("collaboratorSaleDate"));
        date->setFixedWidth(44);
        line->addWidget(date, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Going through QVariant also turns a number into text, where QJsonValue's own toString would
    // give an empty string.
    texts->addWidget(collaboratorLabel(sale.value(u"description").toVariant().toString(), QString(), row));
    // For a sale on 31 January with a patient, a narrow row reads "31/01 · kind · patient" and a
    // wide one "kind · patient", as its day already stands in the first column.
    QStringList parts;
    if (narrow && !dayText.isEmpty())
        parts.append(dayText);
    parts.append(sale.value(u"kind").toVariant().toString());
    const QString patient = sale.value(u"patient").toVariant().toString().trimmed();
    if (!patient.isEmpty())
        parts.append(patient);
    QLabel* details = collaboratorLabel(parts.join(QStringLiteral(" · ")), QStringLiteral("caption"), row);
    details->setObjectName(QStringLiteral("collaboratorSaleDetails"));
    texts->addWidget(details);
    line->addLayout(texts, 1);
    auto* value = collaboratorLabel(formatCents(analyticsWhole(sale, u"value_cents")), QString(), row);
    value->setWordWrap(false);
    value->setStyleSheet(QStringLiteral("font-weight: 600;"));
    line->addWidget(value, 0, Qt::AlignTop);
    return row;
}

} // namespace

// Splits the records in one pass and keeps the received order within both groups: with the focus
// on B, the records A, B, C come out as B, A, C. Several records with the focused name all move to
// the front.
JsonList collaboratorSalesOrder(const JsonList& collaborators, const std::optional<QString>& focus)
{
    JsonList first;
    JsonList rest;
    for (const QJsonObject& record : collaborators) {
        const std::optional<QString> name = optionalText(record.value(u"name"));
        (name == focus ? first : rest).append(record);
    }
    return first + rest;
}

CollaboratorSalesDialog::CollaboratorSalesDialog(QWidget* context, const CollaboratorSalesInputs& inputs)
    : AppFormDialog(context, QStringLiteral("Vendas por colaborador"), Sizing { .requestedWidth = 720 })
{
    setObjectName(QStringLiteral("collaboratorSalesDialog"));
    // Measured once, from the opener's window, so later resizing does not change the rows. A width
    // of exactly 480 counts as wide, and so does a missing context.
    m_narrow = context && context->window()->width() < 480;
    fields()->setTwoColumns(false);
    QLabel* period = collaboratorLabel(
        QStringLiteral("Período: ") + inputs.periodLabel + QStringLiteral(" · comparado com ") + inputs.previousLabel,
        QStringLiteral("muted"), nullptr);
    period->setObjectName(QStringLiteral("collaboratorSalesPeriod"));
    fields()->addFullWidthField(period);
    // With no records the loop below adds nothing, so the dialog is left with the period, this
    // hint and the close button.
    if (inputs.collaborators.isEmpty())
        fields()->addFullWidthField(
            collaboratorLabel(QStringLiteral("Nenhum orçamento aprovado nem plano vendido no período."),
                QStringLiteral("muted"), nullptr));
    const bool alone = inputs.collaborators.size() == 1;
    for (const QJsonObject& record : collaboratorSalesOrder(inputs.collaborators, inputs.focus)) {
        // The focus is tested first because two empty optionals compare equal: without that test,
        // a record with no name would open whenever no focus was given. A single record opens
        // whatever the focus is.
        const bool open = alone || (inputs.focus && optionalText(record.value(u"name")) == inputs.focus);
        fields()->addFullWidthField(buildTile(record, open));
    }
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("collaboratorSalesClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    setActions({ close });
}

// The tile is a flat button holding the totals above a body holding the sales. It is returned
// without a parent, and the constructor hands it straight to the form.
QWidget* CollaboratorSalesDialog::buildTile(const QJsonObject& collaborator, bool open)
{
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("collaboratorTile"));
    // Mirrors whether the body is unfolded. It is set from the argument because isVisible would
    // still be false before the dialog is shown; the click handler keeps it up to date afterwards.
    tile->setProperty("open", open);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 8, 12, 8);
    const qint64 value = analyticsWhole(collaborator, u"value_cents");
    const qint64 previous = analyticsWhole(collaborator, u"previous_value_cents");
    const qint64 count = analyticsWhole(collaborator, u"count");

    auto* head = new QPushButton(tile);
    head->setObjectName(QStringLiteral("collaboratorTileHead"));
    head->setFlat(true);
    head->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, only labels laid out inside it, so assistive tools need
    // the name given here.
    head->setAccessibleName(collaborator.value(u"name").toVariant().toString());
    auto* headLayout = new QVBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QWidget(head);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    QLabel* name = collaboratorLabel(collaborator.value(u"name").toVariant().toString(), QString(), texts);
    name->setStyleSheet(QStringLiteral("font-weight: 700;"));
    textColumn->addWidget(name);
    // With 45000 cents, one sale and 30000 cents before, this reads "R$ 450,00 · 1 venda · mês
    // anterior R$ 300,00". Zero sales take the plural.
    QLabel* summary = collaboratorLabel(formatCents(value) + QStringLiteral(" · ") + QString::number(count) + u' '
            + (count == 1 ? QStringLiteral("venda") : QStringLiteral("vendas")) + QStringLiteral(" · mês anterior ")
            + formatCents(previous),
        QStringLiteral("muted"), texts);
    summary->setObjectName(QStringLiteral("collaboratorSummary"));
    textColumn->addWidget(summary);
    // salesCostLine is given its total as total_cents, while the collaborator's record calls it
    // value_cents, hence this small record in between. JSON numbers are doubles, which hold whole
    // cents exactly up to 2^53.
    const QJsonObject costed { { "cost_cents", double(analyticsWhole(collaborator, u"cost_cents")) },
        { "total_cents", double(value) } };
    if (const std::optional<SalesCostLine> cost = salesCostLine(costed, QStringLiteral("custo"))) {
        QLabel* line = collaboratorLabel(cost->text, QStringLiteral("caption"), texts);
        line->setObjectName(QStringLiteral("collaboratorCost"));
        line->setProperty("danger", cost->danger);
        collaboratorColor(line, cost->danger ? appColors().danger : appColors().inkMuted);
        textColumn->addWidget(line);
    }
    // From 30000 to 45000 cents the difference is 15000, and 15000 / 30000 * 100 gives 50 with a
    // plus sign. From 40000 to 30000 it is 25 with a minus sign. Both amounts are taken as
    // absolute values and the sign comes from the difference alone. A previous value of zero has
    // no percentage, as it would divide by zero, so only the money is shown.
    const qint64 difference = value - previous;
    QString change = analyticsSignedMoney(difference);
    if (previous != 0)
        change += QStringLiteral(" (") + (difference >= 0 ? u'+' : u'-')
            + analyticsPercentNumber(std::abs(double(difference)) / std::abs(double(previous)) * 100.0)
            + QStringLiteral("%)");
    QLabel* changeLabel = collaboratorLabel(change, QString(), head);
    changeLabel->setObjectName(QStringLiteral("collaboratorChange"));
    changeLabel->setWordWrap(false);
    collaboratorColor(changeLabel,
        difference > 0       ? appColors().success
            : difference < 0 ? appColors().danger
                             : appColors().inkMuted);
    headLayout->addWidget(new AnalyticsBreakpointRow(texts, changeLabel, 480, 4, head, 1, 0));
    // A push button works out its size hint from its text and icon, not from its layout, and this
    // one has neither, so the height is reserved by hand.
    head->setMinimumHeight(56);
    column->addWidget(head);

    auto* body = new QWidget(tile);
    body->setObjectName(QStringLiteral("collaboratorTileBody"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    const JsonList sales = readList(collaborator, u"sales");
    if (sales.isEmpty())
        bodyColumn->addWidget(
            collaboratorLabel(QStringLiteral("Nenhuma venda neste período."), QStringLiteral("muted"), body));
    for (const QJsonObject& sale : sales)
        bodyColumn->addWidget(collaboratorSaleRow(sale, m_narrow, body));
    // The body already has the tile as its parent, so making it visible here does not open a
    // window of its own.
    body->setVisible(open);
    column->addWidget(body);
    // isVisible also depends on the ancestors, but a click can only come while the tile is on
    // screen, so here it tells the body's own state.
    connect(head, &QPushButton::clicked, tile, [tile, body] {
        body->setVisible(!body->isVisible());
        tile->setProperty("open", body->isVisible());
    });
    // The selector limits the border to the tile; a bare declaration would pass down to the labels
    // inside it as well.
    tile->setStyleSheet(QStringLiteral("#collaboratorTile { border: 1px solid %1; border-radius: 10px; }")
                            .arg(appColors().border.name()));
    return tile;
}

// The inputs are taken by value so that the coroutine holds its own copy and does not depend on
// the caller's object.
QCoro::Task<void> showCollaboratorSalesDialog(QWidget* context, CollaboratorSalesInputs inputs)
{
    // Held in a local: a by-value argument inside the awaited expression is freed twice by this compiler's
    // optimised builds.
    auto running = runAppDialog(new CollaboratorSalesDialog(context, inputs), CollaboratorSalesDialog::dialogKey);
    co_await std::move(running);
}

} // namespace oravela

#include "moc_collaborator_sales_dialog.cpp"
