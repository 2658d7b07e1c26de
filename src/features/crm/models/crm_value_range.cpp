/*
 * Turns the text typed in an amount field into a number, and numbers back into field and chip
 * text. Input is trimmed, matched against whole-string patterns, rewritten with a point as decimal
 * sign and only then converted. The result keeps blank apart from unreadable: both lack a value,
 * but blank is valid.
 */
#include "features/crm/models/crm_value_range.h"

#include "core/utils/app_masks.h"

#include <QRegularExpression>

#include <cmath>

namespace oravela {

namespace {

std::optional<double> crmRangeNumber(const QString& text)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Digits alone are no guarantee: a run too long for a double fails here, and the bound is then
    // reported as invalid.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

CrmRangeBound readCrmRangeBound(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return { std::nullopt, true };
    static const QRegularExpression commaForm(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+),\\d+$|^-?\\d+$"));
    static const QRegularExpression groupedForm(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+$"));
    static const QRegularExpression pointForm(QStringLiteral("^-?\\d+\\.\\d+$"));
    QString plain;
    if (trimmed.contains(u',')) {
        if (!commaForm.match(trimmed).hasMatch())
            return { std::nullopt, false };
        // Dots go before the comma becomes a point, or the new decimal point would be removed too:
        // "1.500,50" becomes "1500,50", then "1500.50".
        plain = QString(trimmed).remove(u'.').replace(u',', u'.');
    } else if (groupedForm.match(trimmed).hasMatch()) {
        plain = QString(trimmed).remove(u'.');
    } else if (pointForm.match(trimmed).hasMatch() || commaForm.match(trimmed).hasMatch()) {
        plain = trimmed;
    } else {
        return { std::nullopt, false };
    }
    const std::optional<double> number = crmRangeNumber(plain);
    return { number, number.has_value() };
}

QString crmRangeFieldText(std::optional<double> value)
{
    if (!value)
        return {};
    return QString::number(*value, 'f', 2).replace(u'.', u',');
}

QString crmRangeLabel(const CrmValueRange& range)
{
    if (range.min && range.max)
        return AppMasks::formatCurrency(range.min) + QStringLiteral(" – ") + AppMasks::formatCurrency(range.max);
    if (range.min)
        return QStringLiteral("A partir de ") + AppMasks::formatCurrency(range.min);
    if (range.max)
        return QStringLiteral("Até ") + AppMasks::formatCurrency(range.max);
    return QStringLiteral("Faixa de valor");
}

} // namespace oravela
