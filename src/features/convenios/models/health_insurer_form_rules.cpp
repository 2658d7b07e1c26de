/*
 * Turns an insurer record into form texts, checks those texts and turns them back into a request
 * body. healthInsurerFormValuesOf() fills the form, applyAnsOperator() overwrites part of it from
 * a search result, and healthInsurerPayload() builds the body. The payload runs none of the checks
 * and sends an unreadable number as null, so the error functions have to be asked before it. The
 * functions share no changing state and work on what they are passed.
 */
#include "features/convenios/models/health_insurer_form_rules.h"

#include "core/json/json_read.h"
#include "core/utils/app_masks.h"
#include "features/convenios/models/health_insurer_record.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace oravela {

namespace {

// A number stored as a whole one shows in its plain decimal form.
QString insurerFormNumberText(const QJsonValue& value)
{
    // The comparison turns away fractions: 30 shows as "30", while 2.5 falls through to the last
    // line and shows as "2.5". Whole numbers need this path because QString::number on a double
    // would write 1000000 as "1e+06".
    if (const std::optional<qint64> whole = jsonWholePart(value); whole && value.toDouble() == double(*whole))
        return QString::number(*whole);
    if (value.isString())
        return value.toString();
    // A null or missing value leaves the field empty.
    return value.isDouble() ? QString::number(value.toDouble()) : QString();
}

QJsonValue insurerFormTextOrNull(const QString& text)
{
    // A blank field becomes an explicit null, so its key is still in the body.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

QJsonValue insurerFormNumberOrNull(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    // " 30 " gives 30. Blank text, "abc" and a number too large for 64 bits all give null, so a
    // typing error looks like an empty field here; insurerNumberError() is what tells them apart.
    return ok ? QJsonValue(number) : QJsonValue(QJsonValue::Null);
}

} // namespace

HealthInsurerFormValues healthInsurerFormValuesOf(const QJsonObject& insurer)
{
    HealthInsurerFormValues values;
    // Kind, channel and version get a fallback because the payload sends them as they stand,
    // without turning an empty text into null. An empty record starts as an ANS operator with
    // "portal_upload" and "4.03.00".
    values.kind = readText(insurer, u"kind", ansOperatorKind);
    if (values.kind.isEmpty())
        values.kind = ansOperatorKind;
    values.channel = readText(insurer, u"billing_channel");
    if (values.channel.isEmpty())
        values.channel = QStringLiteral("portal_upload");
    values.version = readText(insurer, u"tiss_version");
    if (values.version.isEmpty())
        values.version = QStringLiteral("4.03.00");
    // A record without the flag, such as the empty one of a new insurer, starts active.
    values.active = healthInsurerIsActive(insurer);
    values.name = readText(insurer, u"name");
    values.registry = readText(insurer, u"ans_registry");
    values.cnpj = AppMasks::formatDocument(readText(insurer, u"cnpj"));
    values.providerCode = readText(insurer, u"provider_code");
    values.dayFrom = insurerFormNumberText(insurer.value(u"submission_day_from"));
    values.dayTo = insurerFormNumberText(insurer.value(u"submission_day_to"));
    values.paymentTerm = insurerFormNumberText(insurer.value(u"payment_term_days"));
    values.authorizationValidity = insurerFormNumberText(insurer.value(u"authorization_validity_days"));
    values.returnWindow = insurerFormNumberText(insurer.value(u"return_window_days"));
    values.cardMask = readText(insurer, u"card_mask");
    values.portal = readText(insurer, u"portal_url");
    values.notes = readText(insurer, u"notes");
    return values;
}

QJsonObject healthInsurerPayload(const HealthInsurerFormValues& values)
{
    QJsonObject body { { "kind", values.kind }, { "name", values.name.trimmed() } };
    // For another kind these three keys are absent from the body, not null.
    if (values.kind == ansOperatorKind) {
        body.insert("ans_registry", insurerFormTextOrNull(values.registry));
        body.insert("billing_channel", values.channel);
        body.insert("tiss_version", values.version);
    }
    body.insert("cnpj", insurerFormTextOrNull(values.cnpj));
    body.insert("provider_code", insurerFormTextOrNull(values.providerCode));
    body.insert("submission_day_from", insurerFormNumberOrNull(values.dayFrom));
    body.insert("submission_day_to", insurerFormNumberOrNull(values.dayTo));
    body.insert("payment_term_days", insurerFormNumberOrNull(values.paymentTerm));
    body.insert("authorization_validity_days", insurerFormNumberOrNull(values.authorizationValidity));
    body.insert("return_window_days", insurerFormNumberOrNull(values.returnWindow));
    body.insert("card_mask", insurerFormTextOrNull(values.cardMask));
    body.insert("portal_url", insurerFormTextOrNull(values.portal));
    body.insert("notes", insurerFormTextOrNull(values.notes));
    body.insert("is_active", values.active);
    return body;
}

std::optional<QString> insurerNameError(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Informe o nome do convênio");
    return std::nullopt;
}

std::optional<QString> ansRegistryError(const QString& text)
{
    // The registry is compared as text, so leading zeros count: "012345" passes and "12345" does
    // not. A blank one passes, as the field is optional.
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || sixDigits.match(trimmed).hasMatch())
        return std::nullopt;
    return QStringLiteral("O registro ANS tem 6 dígitos");
}

std::optional<QString> insurerCnpjError(const QString& text)
{
    // The alphanumeric CNPJ: twelve letters or digits, then two check digits.
    static const QRegularExpression shape(QStringLiteral("^[A-Z0-9]{12}\\d{2}$"));
    // Punctuation is skipped and letters go to upper case: "ab.cde.fgh/0001-00" becomes
    // "ABCDEFGH000100", fourteen characters that fit the shape. A letter or digit outside ASCII is
    // refused at once instead of being skipped, which would let the rest pass as if it had not
    // been typed.
    QString bare;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            bare.append(c.toUpper());
        else if (c.isLetterOrNumber())
            return QStringLiteral("CNPJ inválido");
    }
    if (bare.isEmpty() || shape.match(bare).hasMatch())
        return std::nullopt;
    return QStringLiteral("CNPJ inválido");
}

std::optional<QString> insurerNumberError(const QString& text, int minimum, int maximum)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    // toLongLong() accepts a sign, so the digits pattern is what refuses "+5". A number that
    // overflows leaves ok false and gets the message as well. With limits 1 and 31, "31" passes
    // and "32" does not.
    if (ok && digits.match(trimmed).hasMatch() && number >= minimum && number <= maximum)
        return std::nullopt;
    return QStringLiteral("Use um número de %1 a %2").arg(minimum).arg(maximum);
}

std::optional<QString> insurerPortalError(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A bare domain name parses as a path with no scheme and is refused. The host test refuses a
    // text that has only the scheme, such as "https:".
    if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return std::nullopt;
    return QStringLiteral("Informe o link completo, com https://");
}

QString ansOperatorTitle(const QJsonObject& ansOperator)
{
    const QString trade = readText(ansOperator, u"trade_name").trimmed();
    return trade.isEmpty() ? readText(ansOperator, u"legal_name") : trade;
}

QString ansOperatorSubtitle(const QJsonObject& ansOperator)
{
    // The registry always comes first; city and modality join only when present, as in "Registro
    // ANS 123456 · Recife/PE". Without a city the state is left out too.
    QStringList parts { QStringLiteral("Registro ANS ") + readText(ansOperator, u"ans_registry") };
    const QString city = readText(ansOperator, u"city");
    if (!city.isEmpty())
        parts.append(city + u'/' + readText(ansOperator, u"state"));
    const QString modality = readText(ansOperator, u"modality");
    if (!modality.isEmpty())
        parts.append(modality);
    return parts.join(QStringLiteral(" · "));
}

void applyAnsOperator(HealthInsurerFormValues& values, const QJsonObject& ansOperator)
{
    // Takes the name by the same rule as ansOperatorTitle(), so the form receives the name the
    // search listed; a change to one belongs in the other. Name, registry and CNPJ are replaced
    // even when the operator has no value for them, and the other fields keep what was typed.
    const QString trade = readText(ansOperator, u"trade_name").trimmed();
    values.name = trade.isEmpty() ? readText(ansOperator, u"legal_name") : trade;
    values.registry = readText(ansOperator, u"ans_registry");
    values.cnpj = AppMasks::formatDocument(readText(ansOperator, u"cnpj"));
}

} // namespace oravela
