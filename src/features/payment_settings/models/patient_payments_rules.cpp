/*
 * Turns the settings' JSON and the texts typed into its forms into checked values: account lists,
 * labels, fee texts, a webhook address, refund cents and the body that opens an account. The
 * functions are free and share no state beyond compiled patterns, so they can be called in any
 * order. Input that cannot be used comes back as an empty optional, or for the account opening as
 * a notice to show, and nothing here throws on its own account. Money is handled as whole cents
 * and becomes a decimal number at the last moment.
 */
#include "features/payment_settings/models/patient_payments_rules.h"

#include "core/utils/app_masks.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace oravela {

JsonList configAccounts(const QJsonObject& config) { return readList(config, u"accounts"); }

// The match is exact, so an account with a missing or differently written status counts as not
// connected.
bool isConnectedAccount(const QJsonObject& account) { return account.value(u"status").toString() == u"connected"; }

JsonList connectedConfigAccounts(const QJsonObject& config)
{
    JsonList connected;
    for (const QJsonObject& account : configAccounts(config)) {
        if (isConnectedAccount(account))
            connected.append(account);
    }
    return connected;
}

QString paymentEnvironmentLabel(const QString& environment)
{
    if (environment == u"production")
        return QStringLiteral("Produção");
    if (environment == u"sandbox")
        return QStringLiteral("Sandbox (teste)");
    return QStringLiteral("—");
}

// Accounts whose readiness is not an object or not "pending" are passed over. With two pending
// accounts asking for 3 and 40 seconds, the first is raised to 5 and the second stays 40, so the
// wait is 5.
ReadinessPoll readinessPollOf(const JsonList& accounts)
{
    QStringList labels;
    std::optional<int> delay;
    for (const QJsonObject& account : accounts) {
        const QJsonValue readinessValue = account.value(u"readiness");
        if (!readinessValue.isObject())
            continue;
        const QJsonObject readiness = readinessValue.toObject();
        if (readiness.value(u"state").toString() != u"pending")
            continue;
        labels.append(readiness.value(u"label").toVariant().toString());
        const std::optional<qint64> asked = jsonWholePart(readiness.value(u"retry_after_seconds"));
        // The clamp runs on the 64-bit value before narrowing to int, so a huge number from the
        // service becomes 60 instead of overflowing.
        const int seconds = int(std::clamp<qint64>(asked.value_or(30), 5, 60));
        delay = delay ? std::min(*delay, seconds) : seconds;
    }
    return { labels.join(QLatin1Char('|')), delay };
}

QString formatFeePercent(double value)
{
    QString text = QString::number(value, 'f', 2);
    // The match must reach the end of the text and may take the point with it: "2.50" becomes
    // "2.5" and "100.00" becomes "100", since the zeros before the point are not at the end.
    static const QRegularExpression trailingZeros(QStringLiteral("\\.?0+$"));
    if (text.contains(QLatin1Char('.')))
        text.remove(trailingZeros);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QStringList acceptedPaymentMethods(const QJsonObject& config)
{
    // A missing value or one that is no array brings the three defaults; an array is taken as it
    // stands, minus entries that are not strings.
    const QJsonValue value = config.value(u"accepted_methods");
    if (!value.isArray())
        return { QStringLiteral("pix"), QStringLiteral("boleto"), QStringLiteral("credit_card") };
    QStringList methods;
    for (const QJsonValue& method : value.toArray()) {
        if (method.isString())
            methods.append(method.toString());
    }
    return methods;
}

// Works on its own copy of the list, so the caller's stays as it was when the change is refused.
// Unticking "pix" in pix and boleto leaves boleto; unticking boleto after that gives none.
std::optional<QStringList> toggledPaymentMethods(QStringList methods, const QString& method, bool ticked)
{
    if (ticked)
        methods.append(method);
    else
        methods.removeAll(method);
    methods.removeDuplicates();
    if (methods.isEmpty())
        return std::nullopt;
    return methods;
}

std::optional<QString> webhookAddress(const QString& origin, const QJsonObject& webhookPaths, const QString& provider)
{
    const QJsonValue path = webhookPaths.value(provider);
    if (!path.isString() || path.toString().trimmed().isEmpty())
        return std::nullopt;
    QString base = origin;
    // Exactly one slash joins the two parts, whether the origin ends with several or the path
    // starts with none.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString tail = path.toString();
    return base + (tail.startsWith(QLatin1Char('/')) ? tail : QLatin1Char('/') + tail);
}

std::optional<qint64> parseRefundCents(const QString& text)
{
    // A dot only groups thousands (three digits after it), so "12.50" is no amount rather than R$ 1.250,00.
    static const QRegularExpression amount(QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})+|\\d{1,13})(?:,(\\d{1,2}))?$"));
    // The money field writes its amount after the currency sign.
    QString typed = text.trimmed();
    if (typed.startsWith(u"R$"))
        typed = typed.mid(2).trimmed();
    const QRegularExpressionMatch match = amount.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern limits ungrouped digits to 13 but not the number of dotted groups, so the length
    // is checked again without the dots. Thirteen digits times 100 still fit in 64 bits.
    const QString whole = match.captured(1).remove(QLatin1Char('.'));
    if (whole.size() > 13)
        return std::nullopt;
    // Padding before cutting makes one decimal mean tenths: "1,5" gives "500", then "50", so 150
    // cents. Without decimals it gives "00".
    const QString fraction = QString(match.captured(2) + QStringLiteral("00")).left(2);
    return whole.toLongLong() * 100 + fraction.toLongLong();
}

namespace {

// The list's order decides which blank field is named first. It points into the caller's form, so
// nothing is copied. Complement, birth date and company type are left out because
// accountOpeningBody treats them by its own conditions.
std::optional<QString> firstBlankOpeningField(const AccountOpeningForm& form)
{
    const QList<std::pair<const QString*, QString>> required { { &form.name,
                                                                   QStringLiteral("Razão social ou nome da clínica") },
        { &form.email, QStringLiteral("E-mail") }, { &form.document, QStringLiteral("CNPJ ou CPF") },
        { &form.mobilePhone, QStringLiteral("Celular") }, { &form.income, QStringLiteral("Faturamento mensal") },
        { &form.postalCode, QStringLiteral("CEP") }, { &form.address, QStringLiteral("Rua") },
        { &form.addressNumber, QStringLiteral("Número") }, { &form.province, QStringLiteral("Bairro") } };
    for (const auto& [text, name] : required) {
        if (text->trimmed().isEmpty())
            return name;
    }
    return std::nullopt;
}

AccountOpeningBody refusedOpening(QString notice) { return { std::nullopt, std::move(notice) }; }

} // namespace

// Checks run from the general to the particular and the first failure ends them, so one notice is
// shown at a time. An income of 500000 cents goes out as 5000.0.
AccountOpeningBody accountOpeningBody(const AccountOpeningForm& form)
{
    if (const std::optional<QString> blank = firstBlankOpeningField(form))
        return refusedOpening(QStringLiteral("Preencha \"%1\".").arg(*blank));
    const QString document = AppMasks::strip(form.document);
    if (document.size() != 11 && document.size() != 14)
        return refusedOpening(QStringLiteral("Informe um CPF (11 dígitos) ou CNPJ (14)."));
    const std::optional<qint64> income = AppMasks::parseCurrencyCents(form.income);
    if (!income || *income <= 0)
        return refusedOpening(QStringLiteral("Faturamento mensal inválido."));
    QJsonObject body { { "name", form.name.trimmed() }, { "email", form.email.trimmed() }, { "document", document },
        { "mobile_phone", AppMasks::strip(form.mobilePhone) }, { "income_value", double(*income) / 100.0 },
        { "postal_code", AppMasks::strip(form.postalCode) }, { "address", form.address.trimmed() },
        { "address_number", form.addressNumber.trimmed() }, { "province", form.province.trimmed() } };
    if (!form.complement.trimmed().isEmpty())
        body.insert(QStringLiteral("complement"), form.complement.trimmed());
    // Fourteen digits mean a company, which needs its type and has any birth date ignored; eleven
    // mean a person, who needs a valid birth date and has any company type ignored.
    if (document.size() == 14) {
        if (!form.companyType)
            return refusedOpening(QStringLiteral("Escolha o tipo de empresa."));
        body.insert(QStringLiteral("company_type"), *form.companyType);
    } else {
        const std::optional<QString> birth = AppMasks::brDateToIso(AppMasks::strip(form.birthDate));
        if (!birth)
            return refusedOpening(QStringLiteral("Data de nascimento inválida — use DD/MM/AAAA."));
        body.insert(QStringLiteral("birth_date"), *birth);
    }
    return { body, {} };
}

bool saysDocumentHasAccount(const QString& message)
{
    static const QRegularExpression known(
        QStringLiteral("(j[áa] (existe|possui|tem)|cadastrad)"), QRegularExpression::CaseInsensitiveOption);
    return known.match(message).hasMatch();
}

} // namespace oravela
