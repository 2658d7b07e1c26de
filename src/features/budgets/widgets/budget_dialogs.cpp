/*
 * Shows a budget's information dialogs: the payment schedule, an item's sessions, the edit history
 * and the acceptance link. The first three build a content widget and pass it to
 * showBudgetInfoDialog, which frames it through infoDialog and opens it with a close button; the
 * acceptance link starts from infoDialog too but brings its own two buttons. The dialogs are
 * opened without waiting for them to close, delete themselves on closing and give no result back
 * to the caller.
 */
#include "features/budgets/widgets/budget_dialogs.h"

#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/utils/whatsapp_click_to_chat.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "features/budgets/models/budget_record.h"
#include "features/budgets/models/budget_views.h"
#include "features/budgets/widgets/budget_label.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The one width serves as base, cap and request alike. The dialog deletes itself on closing, so a
// caller must not keep the pointer beyond that. The object name is a default that a caller may
// replace before opening.
AppFormDialog* infoDialog(QWidget* context, const QString& title, double width)
{
    auto* dialog = new AppFormDialog(
        context, title, FormDialogSizing { .baseWidth = width, .cap = width, .requestedWidth = width });
    dialog->setObjectName(QStringLiteral("budgetInfoDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->fields()->setTwoColumns(false);
    return dialog;
}

// `extra` is taken by value, so putting the close button in front leaves the caller's list
// unchanged. The actions are set before the dialog opens.
void openWithClose(AppFormDialog* dialog, QList<QPushButton*> extra = {})
{
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &AppFormDialog::reject);
    extra.prepend(close);
    dialog->setActions(extra);
    dialog->open();
}

// Turns either side of a recorded change into one line of text. A missing value and a JSON null
// both read "null", strings appear without quotes, and arrays and objects become compact JSON such
// as {"a":1}.
QString plainValue(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("null");
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Fifteen significant digits keep 12345678 from turning into 1.23457e+07, as the default six
    // would, and still show 0.1 + 0.2 as 0.3.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return QString::fromUtf8(
        QJsonDocument(value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject()))
            .toJson(QJsonDocument::Compact));
}

// One edit: a heading such as "05/03/2024 14:30 · Ana", a line for each changed field, and the
// justification if there is one.
QWidget* historyEntry(const QJsonObject& entry)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 4);
    const std::optional<QDateTime> when = serviceClinicTime(entry.value(u"performed_at"));
    column->addWidget(budgetLabel((when ? when->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString())
            + QStringLiteral(" · ") + readText(entry, u"user_name"),
        QStringLiteral("subtitle")));
    const QJsonObject changes = readMap(entry, u"changes");
    // QJsonObject iterates in key order, so the fields are sorted by name and not by when they
    // were edited. A field without an "antes" value reads like "notes: null → abc"; a change that
    // is not an object shows null on both sides.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QJsonObject change = it.value().toObject();
        column->addWidget(budgetLabel(it.key() + QStringLiteral(": ") + plainValue(change.value(u"antes"))
            + QStringLiteral(" → ") + plainValue(change.value(u"depois"))));
    }
    const QString reason = readText(entry, u"justification");
    if (!reason.isEmpty())
        column->addWidget(budgetLabel(QStringLiteral("Justificativa: ") + reason, QStringLiteral("muted")));
    return block;
}

} // namespace

// The grid's columns are fixed: label 0, amount 1, date 2, badge 3. An amountWidth of 0 leaves
// column 1 empty without moving the others, and the labels then turn muted.
QWidget* budgetRowsWidget(const QList<BudgetRow>& rows, int labelWidth, int amountWidth)
{
    const bool withAmount = amountWidth > 0;
    auto* list = new QWidget;
    auto* grid = new QGridLayout(list);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, labelWidth);
    if (withAmount)
        grid->setColumnMinimumWidth(1, amountWidth);
    // The date column takes the spare width, which pushes the badges to the right edge.
    grid->setColumnStretch(2, 1);
    for (int index = 0; index < rows.size(); ++index) {
        const BudgetRow& row = rows.at(index);
        grid->addWidget(budgetLabel(row.label, withAmount ? QString() : QStringLiteral("muted")), index, 0);
        if (withAmount) {
            QLabel* amount = budgetLabel(row.amount);
            amount->setStyleSheet(QStringLiteral("font-weight: 600;"));
            grid->addWidget(amount, index, 1);
        }
        grid->addWidget(budgetLabel(row.date), index, 2);
        if (!row.badge.isEmpty())
            grid->addWidget(new StatusBadge(row.badge, row.tone), index, 3, Qt::AlignRight);
    }
    return list;
}

// `content` becomes part of the dialog and goes with it, so pass a newly made widget and do not
// use it after the dialog has closed.
void showBudgetInfoDialog(QWidget* context, const QString& title, QWidget* content, double width)
{
    AppFormDialog* dialog = infoDialog(context, title, width);
    dialog->fields()->addFullWidthField(content);
    openWithClose(dialog);
}

void showBudgetScheduleDialog(QWidget* context, const QJsonObject& budget, QDate today)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(budgetRowsWidget(budgetScheduleRows(budget, today), 84, 100));
    // The note depends on the receivables and not on the rows, so a schedule can still stand above
    // it when none have been generated yet.
    if (readArray(budget, u"receivables").isEmpty())
        column->addWidget(
            budgetLabel(QStringLiteral("As parcelas são geradas na aprovação do orçamento."), QStringLiteral("muted")));
    showBudgetInfoDialog(
        context, QStringLiteral("Pagamento — ") + budgetPaymentLabel(budget.value(u"payment_type")), content, 420);
}

// An item without a name is titled "Item". The 0 asks for rows without amounts, leaving a narrow
// label, the date and the badge.
void showItemSessionsDialog(QWidget* context, const QJsonObject& item)
{
    showBudgetInfoDialog(context, readText(item, u"item_name", QStringLiteral("Item")),
        budgetRowsWidget(itemSessionRows(item), 28, 0), 360);
}

void showBudgetHistoryDialog(QWidget* context, const QJsonObject& budget, const JsonList& history)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    if (history.isEmpty())
        column->addWidget(budgetLabel(QStringLiteral("Nenhuma edição registrada.")));
    // Entries keep the order of `history`, with a divider before each but the first: three entries
    // get two lines. An empty history skips the loop and shows only the sentence above.
    for (qsizetype index = 0; index < history.size(); ++index) {
        if (index > 0)
            column->addWidget(new DividerLine);
        column->addWidget(historyEntry(history.at(index)));
    }
    showBudgetInfoDialog(context, QStringLiteral("Histórico — ") + readText(budget, u"budget_name"), content, 480);
}

// Both values go into a single arg() call, which replaces the markers in one pass. With chained
// calls, a budget name containing "%2" would have the link put inside it.
QString acceptanceMessage(const QString& budgetName, const QString& url)
{
    return QStringLiteral("Olá! Segue o orçamento \"%1\" para você revisar e aceitar pelo link: %2")
        .arg(budgetName, url);
}

QString whatsAppShareAddress(const QString& message)
{
    // No number: the user picks the chat in WhatsApp.
    return whatsappClickToChatAddress(QString(), message);
}

void showAcceptanceLinkDialog(QWidget* context, const QString& budgetName, const QString& url)
{
    AppFormDialog* dialog = infoDialog(context, QStringLiteral("Link de aceite do orçamento"), 480);
    dialog->setObjectName(QStringLiteral("acceptanceLinkDialog"));
    QLabel* link = budgetLabel(url);
    link->setObjectName(QStringLiteral("acceptanceLink"));
    // Lets the link be selected and copied by hand as well, without the button.
    link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    dialog->fields()->addFullWidthField(link);
    QPushButton* copy = makeTextButton(QStringLiteral("Copiar link"), dialog);
    copy->setIcon(themedIcon(u"link", appColors().ink));
    QObject::connect(copy, &QPushButton::clicked, dialog, [dialog, url] {
        // The notice appears only when copyToClipboard reports success.
        if (copyToClipboard(url, dialog))
            AppNotice::info(dialog, QStringLiteral("Link copiado!"));
    });
    QPushButton* share = makeFilledButton(QStringLiteral("WhatsApp"), dialog);
    share->setIcon(themedIcon(u"send", appColors().surface));
    // Built once, before any click, since the name and the link do not change while the dialog is
    // open.
    const QString address = whatsAppShareAddress(acceptanceMessage(budgetName, url));
    QObject::connect(share, &QPushButton::clicked, dialog,
        [dialog, address] { openLinkOrNotice(dialog, address, QStringLiteral("Não foi possível abrir o WhatsApp.")); });
    // Neither button closes it: the title's close button and a click outside do.
    dialog->setActions({ copy, share });
    dialog->open();
}

} // namespace oravela
