/*
 * Builds the read-only cards that sum up a price and a payment for a wizard's review step. Each
 * text passes through one label helper, labels are gathered into rows or boxes, and
 * revenueReviewCard() stacks those under a title. Widgets are made without a parent and get one
 * when a layout takes them in, so a returned card still has to be placed by its caller. Nothing is
 * remembered between calls: after the payment changes, the cards must be built again.
 */
#include "features/revenue/widgets/revenue_review.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/utils/plural_text.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/revenue/widgets/revenue_section_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Plain text is forced because QLabel otherwise guesses the format: an account name holding
// something like <b> would be read as markup instead of shown as typed.
QLabel* revenueReviewText(const QString& text, const QString& style)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// The box of one hybrid form: method and amount on the first line, account, date and perhaps the
// instalment count on the second. The number is shown as given, so the caller passes it counted
// from 1.
QWidget* revenueReviewSplitBox(int number, const RevenueSplit& split, const JsonList& bankAccounts)
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("revenueReviewSplit"));
    // The rule names the box itself because QLabel is a QFrame too: a bare QFrame selector would
    // draw the border around each label inside.
    box->setStyleSheet(QStringLiteral("QFrame#revenueReviewSplit { border: 1px solid %1; border-radius: 8px; }")
                           .arg(appColors().border.name()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    // The stretch gives the method the spare width, which keeps the amount at the right edge.
    top->addWidget(
        revenueReviewText(QString::number(number) + QStringLiteral(". ") + revenueMethodLabel(split.method), {}), 1);
    top->addWidget(revenueReviewText(formatCents(parseCurrencyCents(split.amountText)), "font-weight: 700;"));
    column->addLayout(top);
    QString line = QStringLiteral("Conta: ") + revenueAccountName(bankAccounts, split.bankAccountId)
        + QStringLiteral(" · Data: ") + split.dueDate.toString(QStringLiteral("dd/MM/yyyy"));
    bool ok = false;
    // The count is typed text, so it is shown only when it parses, is at least 2 and the method is
    // credit_card. " 3 " adds "3x"; "1", "" or "abc" add nothing, and neither does "3" left under
    // another method.
    const int count = split.installmentsText.trimmed().toInt(&ok);
    if (split.method == u"credit_card" && ok && count >= 2)
        line += QStringLiteral(" · ") + QString::number(count) + u'x';
    column->addWidget(
        revenueReviewText(line, QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name())));
    return box;
}

} // namespace

// The label is also kept as the dynamic property reviewLabel, so a row can be told apart without
// reading its child labels.
QWidget* revenueReviewRow(const QString& label, const QString& value, bool highlight)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("revenueReviewRow"));
    row->setProperty("reviewLabel", label);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    QLabel* name = revenueReviewText(label, QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    // One fixed width lines the values up across the rows of a card; the top alignment below keeps
    // the label beside the first line of a value that wraps.
    name->setFixedWidth(150);
    line->addWidget(name, 0, Qt::AlignTop);
    const QString style = highlight ? QStringLiteral("font-weight: 700; color: %1;").arg(currentAccent().primary.name())
                                    : QStringLiteral("font-weight: 600;");
    QLabel* shown = revenueReviewText(value, style);
    shown->setObjectName(QStringLiteral("revenueReviewValue"));
    line->addWidget(shown, 1);
    return row;
}

// The rows appear in list order and become children of the card, so pass widgets made for this
// card and don't delete them afterwards.
RevenueSectionCard* revenueReviewCard(const QString& title, const QList<QWidget*>& rows)
{
    auto* card = new RevenueSectionCard;
    card->setProperty("reviewTitle", title);
    card->column()->setSpacing(4);
    card->column()->addWidget(revenueReviewText(
        title, QStringLiteral("font-size: 15px; font-weight: 600; color: %1;").arg(appColors().inkMuted.name())));
    for (QWidget* row : rows)
        card->column()->addWidget(row);
    return card;
}

// Both prices come in as cents and are formatted here, while the discount is shown exactly as the
// caller worded it.
RevenueSectionCard* revenuePricingReviewCard(
    const QString& integralLabel, qint64 integralCents, const QString& discount, qint64 finalCents)
{
    return revenueReviewCard(QStringLiteral("Precificação"),
        { revenueReviewRow(integralLabel, formatCentsBR(integralCents)),
            revenueReviewRow(QStringLiteral("Desconto"), discount),
            revenueReviewRow(QStringLiteral("Valor Final"), formatCentsBR(finalCents), true) });
}

// A simple payment gives label and value rows, a hybrid one a counted heading and a box for each
// form. The instalment row dereferences simpleInstallments(), so simpleHasInstallments() may be
// true only when that holds a value.
RevenueSectionCard* revenuePaymentReviewCard(const RevenuePaymentData& data, const JsonList& bankAccounts)
{
    QList<QWidget*> rows;
    if (!data.isHybrid()) {
        rows.append(revenueReviewRow(QStringLiteral("Modo"), QStringLiteral("Simples")));
        rows.append(revenueReviewRow(QStringLiteral("Método"), revenueMethodLabel(data.method)));
        rows.append(revenueReviewRow(QStringLiteral("Conta"), revenueAccountName(bankAccounts, data.bankAccountId)));
        // A count typed under another method is not stored (the field is hidden): it is not reviewed either.
        if (data.simpleHasInstallments())
            rows.append(revenueReviewRow(
                QStringLiteral("Parcelas"), QString::number(*data.simpleInstallments()) + QStringLiteral("x")));
        // An unset due date leaves the whole row out instead of showing an empty value.
        if (data.firstDueDate.isValid())
            rows.append(revenueReviewRow(
                QStringLiteral("Vencimento"), data.firstDueDate.toString(QStringLiteral("dd/MM/yyyy"))));
        return revenueReviewCard(QStringLiteral("Pagamento"), rows);
    }
    rows.append(revenueReviewText(QStringLiteral("Híbrido — ")
            + countedText(data.splits.size(), QStringLiteral("forma"), QStringLiteral("formas")),
        "font-weight: 600;"));
    // Forms are numbered from 1: the split at index 0 is headed "1.".
    for (int index = 0; index < data.splits.size(); ++index)
        rows.append(revenueReviewSplitBox(index + 1, data.splits.at(index), bankAccounts));
    return revenueReviewCard(QStringLiteral("Pagamento"), rows);
}

QString revenueAccountName(const JsonList& bankAccounts, const std::optional<QString>& accountId)
{
    if (!accountId)
        return QStringLiteral("—");
    for (const QJsonObject& account : bankAccounts) {
        // The first account with the id decides: if its name is empty the dash is returned at
        // once, without looking for another match.
        if (jsonIdAsString(account.value(u"id")) == accountId) {
            const QString name = readText(account, u"name");
            return name.isEmpty() ? QStringLiteral("—") : name;
        }
    }
    return QStringLiteral("—");
}

} // namespace oravela
