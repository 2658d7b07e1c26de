#pragma once

#include "core/utils/character_filter.h"
#include "core/utils/cpf_cnpj_input_formatter.h"
#include "core/utils/currency_input_formatter.h"
#include "core/utils/pattern_mask.h"
#include "core/utils/phone_input_formatter.h"
#include "core/utils/stateless_digit_mask.h"
#include "core/utils/time_of_day_mask.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace oravela {

// The Brazilian input masks of every form and the matching text operations. A field holds its formatter
// through installInputFormatter (core/widgets). None of the text operations throws on bad input.
class AppMasks
{
public:
    static inline const QString cpfPattern = QStringLiteral("000.000.000-00");
    static inline const QString cnpjPattern = QStringLiteral("00.000.000/0000-00");
    static inline const QString cepPattern = QStringLiteral("00000-000");
    static inline const QString mobilePattern = QStringLiteral("(00) 00000-0000");
    static inline const QString landlinePattern = QStringLiteral("(00) 0000-0000");
    static inline const QString datePattern = QStringLiteral("00/00/0000");
    static inline const QString timePattern = QStringLiteral("00:00");

    // Shared formatters, created at first use and kept for the whole run. A pattern mask remembers the
    // input of the field it serves, so a shared one serves one field on screen at a time (it takes the
    // text of another field as its new input); fields shown together take their own from the new* ones.
    static const std::shared_ptr<PatternMask>& cpf();
    static const std::shared_ptr<PatternMask>& cnpj();
    static const std::shared_ptr<PatternMask>& cep();
    static const std::shared_ptr<PatternMask>& date();
    // Every phone field's formatter (shared: it keeps no state).
    static const std::shared_ptr<PhoneInputFormatter>& phone();
    // CPF or CNPJ by the number of digits.
    static const std::shared_ptr<CpfCnpjInputFormatter>& cpfCnpj();
    // Digits and ",".
    static const std::shared_ptr<CharacterFilter>& decimal();
    static const std::shared_ptr<CharacterFilter>& digitsOnly();

    // A new formatter for each field. `initialText` primes the mask as if pasted into the empty field.
    // An amount typed as cents; read it back with parseCurrencyCents.
    static std::unique_ptr<CurrencyInputFormatter> currency(bool allowNegative = false);
    static std::unique_ptr<PatternMask> newCpf();
    static std::unique_ptr<PatternMask> newCep(const QString& initialText = {});
    static std::unique_ptr<PatternMask> newDate();
    // A time of day: a digit that makes an impossible time ("29:12") is refused.
    static std::unique_ptr<TimeOfDayMask> newTime();

    // The text without its non-digits.
    static QString strip(QStringView text);
    // 11 digits in the CPF form, 14 in the CNPJ form; any other text (one with letters too) unchanged.
    static QString formatDocument(const QString& text);
    // A phone for reading (cards, lists, details): a leading 55 of 12 or 13 digits is dropped; 11 digits in
    // the mobile form, 10 in the landline form; any other text, and one no phone field could show (a foreign
    // number, an extension), unchanged.
    static QString formatPhone(const QString& text);
    // Sensitive values by their last 4 characters: "****" up to 4, else one "*" per hidden character. A
    // character is what the reader sees as one (an emoji, a letter with a combining accent).
    static QString maskSensitive(const QString& text);

    // The money text of an amount in reais; the empty text when there is none or it lies past maxMoneyCents.
    static QString formatCurrency(std::optional<double> amount);
    // Reads a typed amount: every character but digits and "," is dropped and "," is the decimal point.
    // The sign survives only when the field allows negative values (a "-" before the first digit). An
    // amount past maxMoneyCents is no amount, for both readers.
    static std::optional<double> parseCurrency(const QString& text, bool allowNegative = false);
    // The same reading as exact cents (rounded half up past the second decimal).
    static std::optional<qint64> parseCurrencyCents(const QString& text, bool allowNegative = false);

    // A date typed as dd/MM/yyyy, strictly (no rolling over); a two-digit year means 20yy.
    static std::optional<QDate> parseDate(const QString& text);
    // The validation message of a typed date, or nullopt (an empty text is the caller's business).
    static std::optional<QString> dateError(const QString& text);
    // Eight digits read as day, month, year → "yyyy-MM-dd"; nullopt when they are no date.
    static std::optional<QString> brDateToIso(const QString& text);
};

} // namespace oravela
