/*
 * Builds the read-only view of one budget from its JSON: three blocks for final value, payment and
 * progress, then the list of items. The caller passes the budget, the callbacks for opening the
 * schedule and an item's sessions, and whether space is narrow; that flag picks stacked blocks
 * with a compact list, or blocks side by side with a table. Values are read once while the widgets
 * are made, so a changed budget needs a new body. Clicks lead back to the caller through the
 * callbacks.
 */
#include "features/budgets/widgets/budget_body.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_clickable_table_row.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "features/budgets/models/budget_record.h"
#include "features/budgets/models/budget_views.h"
#include "features/budgets/widgets/budget_label.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <utility>

namespace oravela {

namespace {

// Draws done out of total on a fixed scale of 1000, so counts and 64-bit cent amounts share one
// bar and neither has to fit the bar's int range. For example, 3 of 8 gives 3 * 1000 / 8 = 375.
QProgressBar* thinBar(qint64 done, qint64 total)
{
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setRange(0, 1000);
    // A total of zero or less gives an empty bar instead of a division by zero. The clamp runs
    // before the cast to int, so 5 of 4, which works out at 1250, stays at 1000.
    bar->setValue(total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0);
    return bar;
}

// Stacks the content under a muted heading. The layout makes the new block the parent of each
// part, so parts come in without a parent and must not be used in two blocks.
QWidget* infoBlock(const QString& label, const QList<QWidget*>& content)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(budgetLabel(label, QStringLiteral("muted")));
    for (QWidget* part : content)
        column->addWidget(part, 0, qobject_cast<QPushButton*>(part) ? Qt::AlignLeft : Qt::Alignment());
    // The stretch takes up spare height, which keeps a short block's content at the top when it
    // stands beside a taller one.
    column->addStretch(1);
    return block;
}

// Caption and value share a line above the bar. The value text is prepared by the caller and is
// independent of done and total, which only set the bar.
QWidget* progressLine(const QString& label, const QString& value, qint64 done, qint64 total)
{
    auto* line = new QWidget;
    auto* column = new QVBoxLayout(line);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* texts = new QHBoxLayout;
    texts->addWidget(budgetLabel(label, QStringLiteral("caption")), 1);
    QLabel* shown = budgetLabel(value, QStringLiteral("caption"));
    shown->setAlignment(Qt::AlignRight);
    texts->addWidget(shown);
    column->addLayout(texts);
    column->addWidget(thinBar(done, total));
    return line;
}

// Shows the final value, with gross and discount below it only when the two totals differ: 120000
// and 100000 cents give a discount of 20000 cents.
QWidget* valueBlock(const QJsonObject& budget)
{
    const qint64 total = readInt(budget, u"total_value_cents");
    const qint64 final = readInt(budget, u"final_value_cents");
    const bool hidden = pricesHidden(budget);
    QLabel* value = budgetLabel(moneyFromCents(final, {}, hidden), QStringLiteral("title"));
    value->setObjectName(QStringLiteral("budgetFinalValue"));
    QList<QWidget*> parts { value };
    // The hidden check is needed here because formatCents is not given the hidden flag, unlike
    // moneyFromCents above, so this line is left out altogether when prices are hidden.
    if (!hidden && total != final)
        parts.append(
            budgetLabel(QStringLiteral("Bruto: %1 • Desconto: %2").arg(formatCents(total), formatCents(total - final)),
                QStringLiteral("caption")));
    return infoBlock(QStringLiteral("Valor Final Contratado"), parts);
}

// The payment label in the primary colour with its expand mark.
QWidget* paymentLabel(const QJsonObject& budget)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QLabel* label = budgetLabel(budgetPaymentLabel(budget.value(u"payment_type")), QStringLiteral("subtitle"));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(currentAccent().primary.name()));
    row->addWidget(label);
    auto* mark = new QLabel(line);
    mark->setPixmap(appIconPixmap(AppIconKind::expandMore, currentAccent().primary, 20));
    row->addWidget(mark);
    row->addStretch(1);
    return line;
}

// The whole block opens the schedule.
QWidget* paymentBlock(const QJsonObject& budget, const BudgetBodyActions& actions)
{
    QList<QWidget*> parts { paymentLabel(budget) };
    // The count is shown from two installments up; one, or zero, adds no line.
    const qint64 installments = readInt(budget, u"installments_count");
    if (installments > 1)
        parts.append(budgetLabel(QStringLiteral("%1x parcelas").arg(installments), QStringLiteral("caption")));
    auto* open = new AppClickableTableRow(infoBlock(QStringLiteral("Forma de Pagamento"), parts));
    open->setObjectName(QStringLiteral("budgetPaymentSchedule"));
    open->setToolTip(QStringLiteral("Ver parcelas"));
    // The lambda keeps its own copy of the callback, because the actions reference may be gone by
    // the time of the click. Using the row as context ends the connection with the row.
    QObject::connect(open, &AppClickableTableRow::clicked, open, [show = actions.showSchedule] { show(); });
    return open;
}

// Sessions get a line in every case; payment gets one only when there is a receivable amount.
QWidget* progressBlock(const QJsonObject& budget)
{
    const SessionProgress sessions = budgetSessionProgress(budget);
    QList<QWidget*> parts { progressLine(QStringLiteral("Sessões"),
        QStringLiteral("%1/%2").arg(sessions.done).arg(sessions.total), sessions.done, sessions.total) };
    const QString status = budgetStatus(budget);
    // The hint appears when the budget is approved, in progress or paid but holds no treatment
    // plan object. A missing or null plan counts as none.
    if (!budget.value(u"treatment_plan").isObject()
        && (status == u"approved" || status == u"in_progress" || status == u"paid"))
        parts.append(budgetLabel(
            QStringLiteral("Gere o plano de acompanhamento para contar as sessões"), QStringLiteral("caption")));
    // With nothing receivable the payment line is skipped, so wholePercent is not called with a
    // zero total.
    const qint64 receivable = readInt(budget, u"receivable_total_cents");
    if (receivable > 0) {
        const qint64 paid = readInt(budget, u"receivable_paid_cents");
        const bool hidden = pricesHidden(budget);
        // Hidden prices change only the two amounts in the text; the percentage and the bar are
        // still drawn from the real cents. With 30000 paid of 120000 the bar stands at 250 of
        // 1000.
        parts.append(progressLine(QStringLiteral("Pagamento"),
            QStringLiteral("%1 / %2 · %3%")
                .arg(moneyFromCents(paid, {}, hidden), moneyFromCents(receivable, {}, hidden))
                .arg(wholePercent(paid, receivable)),
            paid, receivable));
    }
    return infoBlock(QStringLiteral("Progresso"), parts);
}

// The click handler captures the item by value, since the caller's item is a loop variable that
// ends before any click can happen.
QPushButton* itemButton(const QJsonObject& item, const BudgetBodyActions& actions)
{
    QPushButton* open = makeTextButton(plainButtonText(readText(item, u"item_name")));
    open->setProperty("budgetItem", true);
    QObject::connect(open, &QPushButton::clicked, open, [show = actions.showSessions, item] { show(item); });
    return open;
}

// The items' frame: a thin border in the outline colour around the list.
QFrame* itemsFrame(const QString& name)
{
    auto* frame = new QFrame;
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border on this frame; without it, the labels and bars inside would
    // take the border too. The name therefore has to work as a style sheet id.
    frame->setStyleSheet(
        QStringLiteral("#%1 { border: 1px solid %2; border-radius: 8px; }").arg(name, appColors().border.name()));
    return frame;
}

QLabel* itemsHeaderTitle(const QString& title)
{
    QLabel* label = budgetLabel(title, QStringLiteral("caption"));
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

// Each item uses two grid rows, a divider and then its cells, so the first item has its divider in
// row 1 and its cells in row 2, the second in rows 3 and 4.
QWidget* itemsTable(const QJsonArray& items, bool hidden, const BudgetBodyActions& actions)
{
    QFrame* table = itemsFrame(QStringLiteral("budgetItemsTable"));
    auto* grid = new QGridLayout(table);
    // The one-pixel margin leaves the frame's border uncovered, and the header's 7px corners fit
    // inside the frame's 8px ones.
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    // The header row stands on the shaded surface.
    auto* header = new QWidget(table);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("background: %1; border-top-left-radius: 7px; border-top-right-radius: 7px;")
                              .arg(appColors().sage50.name()));
    // The shaded strip spans the six columns and shares row 0 with the titles. It has to be
    // created before them, as later siblings are painted on top.
    grid->addWidget(header, 0, 0, 1, 6);
    const QList<std::pair<QString, Qt::Alignment>> titles { { QStringLiteral("Item"), Qt::AlignLeft },
        { QStringLiteral("Qtd"), Qt::AlignHCenter }, { QStringLiteral("Realizadas"), Qt::AlignHCenter },
        { QStringLiteral("Progresso"), Qt::AlignHCenter }, { QStringLiteral("Valor Unit."), Qt::AlignRight },
        { QStringLiteral("Total"), Qt::AlignRight } };
    for (int column = 0; column < titles.size(); ++column) {
        QLabel* title = itemsHeaderTitle(titles.at(column).first);
        title->setContentsMargins(column == 0 ? 10 : 0, 8, column == 5 ? 10 : 0, 8);
        grid->addWidget(title, 0, column, titles.at(column).second | Qt::AlignVCenter);
    }
    int row = 1;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const qint64 quantity = readInt(item, u"quantity");
        const qint64 done = readInt(item, u"sessions_completed");
        // The increment moves on from the divider's row, so the cells below use the row after it.
        grid->addWidget(new DividerLine(table, 0, &AppColorsExt::border), row++, 0, 1, 6);
        grid->addWidget(itemButton(item, actions), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(budgetLabel(QString::number(quantity)), row, 1, Qt::AlignCenter);
        grid->addWidget(budgetLabel(QString::number(done)), row, 2, Qt::AlignCenter);
        // With no horizontal alignment given, the bar fills its column, while the aligned cells
        // keep their own size.
        grid->addWidget(thinBar(done, quantity), row, 3, Qt::AlignVCenter);
        grid->addWidget(budgetLabel(moneyFromCents(readInt(item, u"unit_value_cents"), {}, hidden)), row, 4,
            Qt::AlignRight | Qt::AlignVCenter);
        QLabel* total = budgetLabel(moneyFromCents(readInt(item, u"total_value_cents"), {}, hidden));
        total->setContentsMargins(0, 0, 10, 0);
        grid->addWidget(total, row, 5, Qt::AlignRight | Qt::AlignVCenter);
        grid->setRowMinimumHeight(row, 40);
        ++row;
    }
    // Spare width is shared 24:8:11:15 by the first four columns. The two money columns have no
    // stretch and keep to the width their content needs.
    grid->setColumnStretch(0, 24);
    grid->setColumnStretch(1, 8);
    grid->setColumnStretch(2, 11);
    grid->setColumnStretch(3, 15);
    return table;
}

// Narrow form of the table: name and total on one line, then the bar, then the counts with the
// unit value.
QWidget* itemsCompact(const QJsonArray& items, bool hidden, const BudgetBodyActions& actions)
{
    QFrame* list = itemsFrame(QStringLiteral("budgetItemsCompact"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(10, 6, 10, 6);
    bool first = true;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const qint64 quantity = readInt(item, u"quantity");
        const qint64 done = readInt(item, u"sessions_completed");
        const QString unit = moneyFromCents(readInt(item, u"unit_value_cents"), {}, hidden);
        // The exchange returns the old flag and clears it, so dividers fall between entries and
        // not above the first.
        if (!std::exchange(first, false))
            column->addWidget(new DividerLine(list, 0, &AppColorsExt::border));
        auto* entry = new QWidget;
        auto* lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 4, 0, 4);
        auto* top = new QHBoxLayout;
        QLabel* name = budgetLabel(readText(item, u"item_name"));
        name->setStyleSheet(QStringLiteral("color: %1; font-weight: 500;").arg(currentAccent().primary.name()));
        top->addWidget(name, 1);
        QLabel* total = budgetLabel(moneyFromCents(readInt(item, u"total_value_cents"), {}, hidden));
        total->setStyleSheet(QStringLiteral("font-weight: 600;"));
        top->addWidget(total);
        lines->addLayout(top);
        lines->addWidget(thinBar(done, quantity));
        // The quantity fills both %2 places: 1 done of 3 reads "Realizadas 1/3 · 3 × " and the
        // unit value. The unit text goes in last, so its content is not searched for markers.
        lines->addWidget(budgetLabel(
            QStringLiteral("Realizadas %1/%2 · %2 × %3").arg(done).arg(quantity).arg(unit), QStringLiteral("muted")));
        // The whole entry opens the item's sessions.
        auto* row = new AppClickableTableRow(entry, list);
        row->setObjectName(QStringLiteral("budgetItemEntry"));
        QObject::connect(row, &AppClickableTableRow::clicked, row, [show = actions.showSessions, item] { show(item); });
        column->addWidget(row);
    }
    return list;
}

} // namespace

// Returns a widget without a parent, which the caller must place or delete.
QWidget* buildBudgetBody(const QJsonObject& budget, const BudgetBodyActions& actions, bool narrow)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The cast gives both branches of the conditional a common type, as the two layout pointers do
    // not convert to each other.
    QBoxLayout* blocks = narrow ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    for (QWidget* block : { valueBlock(budget), paymentBlock(budget, actions), progressBlock(budget) })
        blocks->addWidget(block, 1);
    // Attaching the row to the body's layout is what makes the three blocks children of the body.
    column->addLayout(blocks);
    const QJsonArray items = readArray(budget, u"items");
    if (items.isEmpty())
        column->addWidget(budgetLabel(QStringLiteral("Nenhum item detalhado"), QStringLiteral("muted")));
    else
        column->addWidget(narrow ? itemsCompact(items, pricesHidden(budget), actions)
                                 : itemsTable(items, pricesHidden(budget), actions));
    return body;
}

} // namespace oravela
