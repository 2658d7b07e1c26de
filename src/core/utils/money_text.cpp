/*
 * Writes integer cents as pt_BR money text and decides when an amount is masked or withheld.
 * Formatting splits the magnitude into units and cents and adds the sign at the end. The
 * visibility helpers read flags and permission lists from the service's JSON, where an absent flag
 * counts as visible.
 */
#include "core/utils/money_text.h"

#include <QJsonArray>

#include <cmath>

namespace oravela {

QString groupThousands(const QString& digits)
{
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits still to come are a multiple of three: in "1234567"
        // before the 2 (six left) and before the 5 (three left). The test on i keeps "123" from
        // starting with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(u'.');
        out.append(digits.at(i));
    }
    return out;
}

QString formatCents(qint64 cents)
{
    const bool negative = cents < 0;
    // Unsigned magnitude: the most negative value has no positive counterpart in qint64.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    const QString units = groupThousands(QString::number(magnitude / 100));
    // Padded to two digits, so 5 cents reads "0,05" and not "0,5".
    const QString fraction = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + QStringLiteral("R$\u00A0") + units + u',' + fraction;
}

std::optional<qint64> roundedCents(double cents)
{
    // Rounded before the range test, so the value tested is the one that is cast. The test on the
    // magnitude also refuses -2^63, in keeping with a limit that is the same for either sign.
    const double rounded = std::round(cents);
    // 2^63 as a double lies one past the largest qint64.
    if (!std::isfinite(rounded) || std::abs(rounded) >= 0x1p63)
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

QString moneyFromCents(std::optional<qint64> cents, const QString& empty, bool hidden)
{
    // Hidden wins over missing: a withheld amount shows the stars even when no amount came with
    // it.
    if (hidden)
        return QStringLiteral("****");
    if (!cents)
        return empty;
    return formatCents(*cents);
}

bool pricesHidden(const QJsonObject& record) { return record.value(u"prices_hidden").toBool(false); }

bool costsHidden(const QJsonObject& record) { return record.value(u"costs_hidden").toBool(false); }

std::optional<QString> hiddenValuePaymentReason(const QJsonObject& entry)
{
    if (!entry.value(u"amount_hidden").toBool(false))
        return std::nullopt;
    // Only an "expense" category points to the cost permission; any other type, or no category,
    // points to the sale one.
    const bool expense = entry.value(u"category").toObject().value(u"type").toString() == u"expense";
    const QString label = expense ? QStringLiteral("Ver valores de custo") : QStringLiteral("Ver valores de venda");
    return QStringLiteral("Precisa da marcação \"") + label
        + QStringLiteral("\", em Configurações > Equipe e acesso > Financeiro > Valores, para registrar este "
                         "pagamento.");
}

bool userSeesValues(const QJsonObject& user, QStringView permission)
{
    const QJsonValue permissions = user.value(u"permissions");
    // An absent, non-array or empty list means no restriction, so a user is limited only once the
    // list holds an entry.
    if (!permissions.isArray() || permissions.toArray().isEmpty())
        return true;
    const QJsonArray list = permissions.toArray();
    return std::any_of(
        list.begin(), list.end(), [permission](const QJsonValue& value) { return value.toString() == permission; });
}

} // namespace oravela
