/*
 * Builds small form pieces that keep nothing between calls, apart from the last day held inside
 * the connection keepDayOnClear() makes. Both choice lists begin with a row whose value is a null
 * QVariant, so picking it means no answer rather than some key. The card and label builders return
 * widgets without a parent, so the caller has to put them in a layout or give them an owner.
 */
#include "features/financial/widgets/financial_fields.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_date_field.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

QList<AppSelectOption> bankAccountChoices(const JsonList& accounts)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Não informada"), QVariant()) };
    for (const QJsonObject& account : accounts) {
        const QString name = readText(account, u"name");
        // An account without a readable id still gets its row, with an empty string as the value.
        options.append(labeledValueOption(
            name.isEmpty() ? QStringLiteral("—") : name, jsonIdAsString(account.value(u"id")).value_or(QString())));
    }
    return options;
}

QList<AppSelectOption> paymentMethodChoices(PaymentMethodSet set)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Não informada"), QVariant()) };
    for (const PaymentMethod& method : paymentMethods(set))
        options.append(labeledValueOption(method.label, method.key));
    return options;
}

void keepDayOnClear(AppDateField* field, std::function<void(QDate)> chosen)
{
    // `last` starts as the day the field holds at this call, so fill the field first. With the
    // field as context, the connection ends when the field is destroyed.
    QObject::connect(field, &AppDateField::valueChanged, field,
        [field, chosen = std::move(chosen), last = field->value()](QDate day) mutable {
            if (!day.isValid()) {
                field->setValue(last);
                return;
            }
            last = day;
            if (chosen)
                chosen(day);
        });
}

QWidget* financialRowsCard(const QList<QWidget*>& rows)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* row : rows)
        layout->addWidget(row);
    auto* card = new AppSurfaceCard;
    card->setContent(content);
    return card;
}

QLabel* financialMutedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
    return label;
}

} // namespace oravela
