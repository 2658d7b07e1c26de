/*
 * Turns stored financial settings into the texts a form shows, and the form's texts back into JSON
 * to be saved: notice preferences, default rates, bank accounts, and the order and colour of
 * categories. The functions keep no state between calls; each works from its arguments and returns
 * a new value. Reading fills gaps with defaults, while the writing side decides, field by field,
 * whether an unreadable or untouched text becomes null, zero or a default, or leaves the stored
 * value alone.
 */
#include "features/financial/models/financial_settings_rules.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_rules.h"
#include "domain/financial/financial_entry.h"

#include <QJsonValue>
#include <QLocale>

#include <algorithm>

namespace oravela {

namespace {

// Used both when no day count is stored and when the typed one can't be read, so the two
// directions agree.
constexpr int financialNoticeDefaultDays = 3;
constexpr int financialNoticeMaxDays = 90;

// A blank fee and a zero fee stay distinct: blank text is sent as null, while text that can't be
// parsed as currency becomes 0.
QJsonValue financialSettingsOptionalCents(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QJsonValue::Null;
    return AppMasks::parseCurrencyCents(text).value_or(0);
}

} // namespace

// Reading and writing the preferences both walk this list, so a key added here is handled in both
// directions and starts switched on.
const QStringList& financialNoticeKeys()
{
    static const QStringList keys { QStringLiteral("parcela_vencida"), QStringLiteral("parcela_proxima"),
        QStringLiteral("despesa_vencida"), QStringLiteral("despesa_proxima"), QStringLiteral("meta_receita") };
    return keys;
}

QHash<QString, bool> financialNoticeFlags(const QJsonObject& pricingConfig)
{
    const QJsonObject prefs = pricingConfig.value(u"notification_preferences").toObject();
    QHash<QString, bool> flags;
    // A flag that is missing or not a boolean takes its default: on for each key except
    // "meta_receita".
    for (const QString& key : financialNoticeKeys())
        flags.insert(key, prefs.value(key).toBool(key != u"meta_receita"));
    return flags;
}

// The stored count is shown without being held to the range; that happens when the preferences are
// built for saving.
QString financialNoticeDaysText(const QJsonObject& pricingConfig)
{
    const QJsonValue days = pricingConfig.value(u"notification_preferences").toObject().value(u"dias_antecedencia");
    const std::optional<qint64> whole = jsonWholePart(days);
    return QString::number(whole.value_or(financialNoticeDefaultDays));
}

QJsonObject financialNoticePreferences(const QHash<QString, bool>& flags, const QString& daysText)
{
    // Any whole number is held to the range, however long; only a text that is none counts as the default.
    bool ok = false;
    qint64 days = daysText.trimmed().toLongLong(&ok);
    if (!ok)
        days = financialNoticeDefaultDays;
    QJsonObject prefs;
    // A key absent from `flags` is written as false, not as its reading default, so callers should
    // pass the full set that financialNoticeFlags gives.
    for (const QString& key : financialNoticeKeys())
        prefs.insert(key, flags.value(key));
    // For example, "-5" is saved as 0 and "200" as 90.
    prefs.insert(QStringLiteral("dias_antecedencia"), std::clamp<qint64>(days, 0, financialNoticeMaxDays));
    return prefs;
}

std::optional<double> financialRateText(const QString& text)
{
    const std::optional<Percent> percent = parsePercent(text);
    return percent ? std::optional<double>(percent->value()) : std::nullopt;
}

QString financialPlainNumberText(const QJsonValue& value)
{
    // The shortest form that reads back as the same number: saving a field left as shown changes nothing.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QString financialRateFieldText(const QJsonValue& value)
{
    // Shown with a decimal comma, as typed rates are; a text is kept as it came.
    QString text = financialPlainNumberText(value);
    // The number 2.5 is shown as "2,5", but the stored text "2.5" keeps its point.
    return value.isDouble() ? text.replace(u'.', u',') : text;
}

// Works on its own copy of the config, so unrelated keys survive. A rate whose text can't be read
// leaves the key as it was, absent included.
QJsonObject financialPricingBody(QJsonObject config, const QString& taxText, const QString& cardFeeText)
{
    if (const std::optional<double> tax = financialRateText(taxText))
        config.insert(QStringLiteral("default_tax_percentage"), *tax);
    if (const std::optional<double> fee = financialRateText(cardFeeText))
        config.insert(QStringLiteral("default_card_fee_percentage"), *fee);
    return config;
}

QString bankAccountSubtitle(const QJsonObject& account)
{
    QStringList parts;
    for (const QString& text :
        { account.value(u"bank_name").toString(), account.value(u"account_number").toString() }) {
        if (!text.isEmpty())
            parts.append(text);
    }
    parts.append(QStringLiteral("Saldo ") + formatFinancialCents(financialCents(account, u"current_balance_cents")));
    // The first ten characters are the day, so a full timestamp such as "2024-03-05T10:00:00" also
    // reads as 2024-03-05.
    const QDate day = QDate::fromString(account.value(u"balance_date").toString().left(10), Qt::ISODate);
    if (day.isValid())
        parts.append(QStringLiteral("com as baixas depois de ") + financialDateText(day));
    return parts.join(QStringLiteral(" · "));
}

// Builds the body for a new account when `editing` is none, else for a change to that stored
// account. The texts the form opened with tell which balances the user touched.
QJsonObject bankAccountBody(const BankAccountForm& form, const std::optional<QJsonObject>& editing)
{
    const auto cents = [](const QString& text) { return AppMasks::parseCurrencyCents(text, true).value_or(0); };
    QJsonObject body { { "name", form.name.trimmed() }, { "bank_name", form.bankName.trimmed() },
        { "agency", form.agency.trimmed() }, { "account_number", form.accountNumber.trimmed() },
        { "account_type", form.accountType } };
    // An untouched initial balance is sent from the stored cents rather than parsed back from its
    // displayed text.
    const bool initialKept = editing && form.initialBalanceText == form.openedInitialBalanceText;
    const qint64 initial
        = initialKept ? financialCents(*editing, u"initial_balance_cents") : cents(form.initialBalanceText);
    body.insert("initial_balance_cents", initial);
    // A new account starts with its current balance equal to the initial one. When editing, the
    // key is sent only if its text changed, so saving another field doesn't overwrite the balance.
    if (!editing)
        body.insert("current_balance_cents", initial);
    else if (form.currentBalanceText != form.openedCurrentBalanceText)
        body.insert("current_balance_cents", cents(form.currentBalanceText));
    const QDate stored
        = editing ? QDate::fromString(editing->value(u"balance_date").toString().left(10), Qt::ISODate) : QDate();
    // When editing, the date goes out only if the day differs from the stored one.
    if (!editing || stored != form.balanceDay)
        body.insert("balance_date", form.balanceDay.toString(Qt::ISODate));
    body.insert("pix_fee_cents", financialSettingsOptionalCents(form.pixFeeText));
    body.insert("boleto_fee_cents", financialSettingsOptionalCents(form.boletoFeeText));
    body.insert("basket_fee_cents", financialSettingsOptionalCents(form.basketFeeText));
    bool ok = false;
    const int day = form.basketDayText.trimmed().toInt(&ok);
    // Only days 1 to 31 are kept; "0", "32", blank or non-numeric text is sent as null.
    body.insert("basket_due_day", ok && day >= 1 && day <= 31 ? QJsonValue(day) : QJsonValue(QJsonValue::Null));
    return body;
}

int financialCategoryOrder(const QJsonObject& category)
{
    const qint64 order = jsonWholePart(category.value(u"display_order")).value_or(0);
    // Clamped before narrowing, so a huge stored order can't overflow int, nor can adding one to
    // it in nextFinancialCategoryOrder.
    return static_cast<int>(std::clamp<qint64>(order, -1000000, 1000000));
}

// Strict ordering fit for sorting: display order first, then name by plain character code, so "Z"
// comes before "a". Categories equal in both are neither before the other.
bool financialCategoryBefore(const QJsonObject& a, const QJsonObject& b)
{
    const int left = financialCategoryOrder(a);
    const int right = financialCategoryOrder(b);
    if (left != right)
        return left < right;
    return a.value(u"name").toString() < b.value(u"name").toString();
}

// None means no colour is set (not a string, or empty); a text that is set but unreadable gives
// the grey fallback instead.
std::optional<QColor> financialCategoryColor(const QJsonValue& color)
{
    const QString text = color.isString() ? color.toString() : QString();
    if (text.isEmpty())
        return std::nullopt;
    // The "#" stands for an opaque alpha byte; "0x" marks hexadecimal, anything else is read as decimal.
    QString number = text;
    if (const qsizetype hash = number.indexOf(u'#'); hash >= 0)
        number.replace(hash, 1, QStringLiteral("0xFF"));
    number = number.trimmed();
    const bool negative = number.startsWith(u'-');
    if (negative || number.startsWith(u'+'))
        number.remove(0, 1);
    bool read = false;
    qint64 value = 0;
    if (number.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        const QString digits = number.mid(2);
        // Digits are checked by hand because toLongLong would also accept a second sign, leading
        // spaces or another "0x" prefix.
        const bool hexadecimal = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
        });
        value = hexadecimal ? digits.toLongLong(&read, 16) : 0;
        read = read && hexadecimal;
    } else {
        const bool decimal = !number.isEmpty()
            && std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        value = decimal ? number.toLongLong(&read, 10) : 0;
        read = read && decimal;
    }
    if (!read)
        return QColor::fromRgba(0xFF9E9E9E);
    // Negating in unsigned arithmetic gives the two's complement bits, so "-16777216" becomes
    // 0xFF000000, opaque black.
    const quint64 bits = negative ? quint64(0) - quint64(value) : quint64(value);
    // Only the low 32 bits count, as alpha, red, green and blue. "#336699" was read as 0xFF336699
    // and is opaque; "#80336699" was read as 0xFF80336699, and dropping the top byte leaves its
    // own alpha of 0x80.
    return QColor::fromRgba(static_cast<QRgb>(bits & 0xFFFFFFFFu));
}

int nextFinancialCategoryOrder(const JsonList& categories, const QString& type, const std::optional<QString>& parentId)
{
    // Starting at -1 gives the first category of a group order 0, and also keeps the result from
    // going below 0 when the stored orders are negative.
    int largest = -1;
    for (const QJsonObject& category : categories) {
        if (category.value(u"type").toString() != type)
            continue;
        // Only siblings count: same type and same parent, where no parent matches no parent.
        // Siblings at 0 and 4 give 5; gaps aren't refilled.
        if (jsonIdAsString(category.value(u"parent_id")) != parentId)
            continue;
        largest = std::max(largest, financialCategoryOrder(category));
    }
    return largest + 1;
}

} // namespace oravela
