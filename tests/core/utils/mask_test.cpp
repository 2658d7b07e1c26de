/*
 * Plays typing, pasting, deleting and program-set values through the input formatters, and checks
 * the readers and printers of money, dates, documents and phones. Field stands in for a text
 * field: each action builds the value the user would have produced, and formatFieldEdit turns the
 * old and new values into what is shown. Because the shown value feeds the next edit, the order of
 * the chained calls matters. The table tests build a formatter for each row, so that nothing typed
 * in one row reaches the next.
 */
#include "core/utils/app_masks.h"
#include "core/utils/date_slash_formatter.h"
#include "core/utils/money_text.h"

#include <climits>
#include <gtest/gtest.h>
#include <limits>

using namespace oravela;

namespace {

// Plays edits on a formatter the way a text field would: each step changes the shown value and the
// formatter rewrites it (formatFieldEdit, as the field binding does).
class Field
{
public:
    // The field keeps its formatter alive, as a line edit does.
    explicit Field(std::shared_ptr<InputFormatter> formatter, QString text = {})
        : m_formatter(std::move(formatter))
        , m_value(TextEditValue::withCaretAtEnd(std::move(text)))
    {
    }

    Field& type(const QString& characters)
    {
        // Each character is an edit of its own, so the formatter may refuse one and still take the
        // next. paste sends its whole text as a single edit.
        for (const QChar c : characters)
            edit(replaceSelection(QString(c)));
        return *this;
    }
    Field& paste(const QString& text)
    {
        edit(replaceSelection(text));
        return *this;
    }
    // The program puts `text` in (a stored value), as setText does.
    Field& give(const QString& text)
    {
        // The last argument tells formatFieldEdit that the program set the text; edit passes false
        // for what the user does. The whole old text is replaced, with the caret at the end.
        m_value = formatFieldEdit(*m_formatter, m_value, TextEditValue::withCaretAtEnd(text), true);
        return *this;
    }
    Field& selectAll()
    {
        // Only the selection changes, without a call to the formatter; the next paste, key or
        // backspace then replaces the whole text.
        m_value.selectionStart = 0;
        m_value.selectionEnd = int(m_value.text.size());
        return *this;
    }
    Field& backspace()
    {
        // With a selection, backspace removes just the selected text. Without one it removes the
        // character before the caret, and at position 0 it does nothing and the formatter is not
        // called.
        TextEditValue next = m_value;
        if (m_value.selectionStart != m_value.selectionEnd)
            return edit(replaceSelection({}));
        if (m_value.caret() == 0)
            return *this;
        // The removed character may be a literal of the mask rather than a digit; the formatter
        // sees the raw result and decides what to put back.
        next.text.remove(m_value.caret() - 1, 1);
        next.selectionStart = next.selectionEnd = m_value.caret() - 1;
        return edit(next);
    }
    Field& moveCaret(int position)
    {
        // Both ends get the same position, which clears any selection. The position counts the
        // literals too, so 4 in "123.456" is just after the dot.
        m_value.selectionStart = m_value.selectionEnd = position;
        return *this;
    }
    const QString& text() const { return m_value.text; }
    int caret() const { return m_value.caret(); }

private:
    TextEditValue replaceSelection(const QString& inserted) const
    {
        TextEditValue next = m_value;
        // A selection may run backwards, so its ends are put in order first. With 1 to 2 selected
        // in "abc", inserting "X" gives "aXc" and the caret at 2.
        const int start = std::min(m_value.selectionStart, m_value.selectionEnd);
        const int end = std::max(m_value.selectionStart, m_value.selectionEnd);
        next.text.replace(start, end - start, inserted);
        next.selectionStart = next.selectionEnd = start + int(inserted.size());
        return next;
    }
    Field& edit(const TextEditValue& next)
    {
        // The formatter gets the value before and after the edit, which lets it refuse a key by
        // returning to the old one.
        m_value = formatFieldEdit(*m_formatter, m_value, next, false);
        return *this;
    }

    // Shared, because some tests keep their own pointer to the formatter they give to the field.
    std::shared_ptr<InputFormatter> m_formatter;
    // The last value the formatter returned, apart from caret and selection moves made directly
    // here.
    TextEditValue m_value;
};

// The space after "R$" is a no-break space, so an expected text written with a plain space would
// not match.
const QString nbsp = QStringLiteral("\u00A0");

// Builds the expected text of an amount without its sign. A minus goes before the "R$", so
// negative amounts are written as "-" + money(...).
QString money(const char* amount) { return QStringLiteral("R$") + nbsp + QString::fromUtf8(amount); }

} // namespace

TEST(MaskTypingTest, TypingDigitsOneByOneShowsEachIntermediateText)
{
    struct Case
    {
        const char* name;
        // A function rather than a formatter, so that each row starts with a new one and no
        // earlier input.
        std::function<std::shared_ptr<InputFormatter>()> make;
        const char* typed;
        // What the field shows after each typed character, one entry per character. A refused key
        // repeats the entry before it, as in "2912", where the 9 leaves "2" and the 1 then gives
        // "21".
        QStringList shown;
    };
    // The phone rows show how the digit count picks the form. Eleven digits starting with 55 still
    // read as area code 55, "(55) 11987-6543"; only the twelfth turns the 55 into a country code,
    // "+55 (11) 9876-5432". Twelve digits starting with 11 fit no form, so that key is refused.
    const Case cases[] = {
        { "cpf", [] { return AppMasks::cpf(); }, "12345678901",
            { "1", "12", "123", "123.4", "123.45", "123.456", "123.456.7", "123.456.78", "123.456.789", "123.456.789-0",
                "123.456.789-01" } },
        { "cep", [] { return AppMasks::cep(); }, "012345678",
            { "0", "01", "012", "0123", "01234", "01234-5", "01234-56", "01234-567", "01234-567" } },
        { "time", [] { return AppMasks::newTime(); }, "0930", { "0", "09", "09:3", "09:30" } },
        { "time refuses hours past 23", [] { return AppMasks::newTime(); }, "2912", { "2", "2", "21", "21:2" } },
        { "time refuses a first digit past 2", [] { return AppMasks::newTime(); }, "3", { "" } },
        { "time refuses minutes past 59", [] { return AppMasks::newTime(); }, "23605",
            { "2", "23", "23", "23:0", "23:05" } },
        { "phone: landline up to ten digits, mobile at the eleventh, a twelfth refused",
            [] { return AppMasks::phone(); }, "119876543210",
            { "(1", "(11", "(11) 9", "(11) 98", "(11) 987", "(11) 9876", "(11) 9876-5", "(11) 9876-54", "(11) 9876-543",
                "(11) 9876-5432", "(11) 98765-4321", "(11) 98765-4321" } },
        { "phone with its country code: the 55 stays", [] { return AppMasks::phone(); }, "55119876543210",
            { "(5", "(55", "(55) 1", "(55) 11", "(55) 119", "(55) 1198", "(55) 1198-7", "(55) 1198-76", "(55) 1198-765",
                "(55) 1198-7654", "(55) 11987-6543", "+55 (11) 9876-5432", "+55 (11) 98765-4321",
                "+55 (11) 98765-4321" } },
        { "phone typed after +55", [] { return AppMasks::phone(); }, "+5511987654321",
            { "+", "+5", "+55", "+55 (1", "+55 (11", "+55 (11) 9", "+55 (11) 98", "+55 (11) 987", "+55 (11) 9876",
                "+55 (11) 9876-5", "+55 (11) 9876-54", "+55 (11) 9876-543", "+55 (11) 9876-5432",
                "+55 (11) 98765-4321" } },
        { "document switches to CNPJ at the twelfth digit", [] { return AppMasks::cpfCnpj(); }, "123456789012",
            { "1", "12", "123", "123.4", "123.45", "123.456", "123.456.7", "123.456.78", "123.456.789", "123.456.789-0",
                "123.456.789-01", "12.345.678/9012" } },
        { "currency typed as cents", [] { return AppMasks::currency(); }, "123456",
            { money("0,01"), money("0,12"), money("1,23"), money("12,34"), money("123,45"), money("1.234,56") } },
        { "currency ignores a minus when negatives are not allowed", [] { return AppMasks::currency(); }, "-5",
            { "", money("0,05") } },
        { "currency keeps a typed sign when negatives are allowed", [] { return AppMasks::currency(true); }, "-50",
            { "-", "-" + money("0,05"), "-" + money("0,50") } },
        { "typed date with slashes", [] { return std::make_unique<DateSlashFormatter>(); }, "280220271",
            { "2", "28", "28/0", "28/02", "28/02/2", "28/02/20", "28/02/202", "28/02/2027", "28/02/2027" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto formatter = c.make();
        Field field(formatter);
        const QString typed = QString::fromUtf8(c.typed);
        // Stops the row when the lengths differ, since the loop indexes shown by the position in
        // typed.
        ASSERT_EQ(typed.size(), c.shown.size());
        for (int i = 0; i < typed.size(); ++i) {
            field.type(typed.mid(i, 1));
            EXPECT_EQ(field.text(), c.shown.at(i)) << "after typing " << typed.left(i + 1).toStdString();
            // The caret must stay at the end even when a literal was added, or the next character
            // would land in the wrong place.
            EXPECT_EQ(field.caret(), field.text().size());
        }
    }
}

// A pasted impossible time leaves the field as it was; deleting is always allowed.
TEST(MaskTypingTest, ATimeFieldNeverHoldsAnImpossibleTime)
{
    Field field(AppMasks::newTime());
    field.paste(QStringLiteral("29:12"));
    EXPECT_EQ(field.text(), QString());
    field.paste(QStringLiteral("23:59"));
    EXPECT_EQ(field.text(), QStringLiteral("23:59"));
    // Removes the 2 from "23:59". The digits left, 359, are laid out again as "35:9", although
    // typing a 3 first would be refused.
    field.moveCaret(1).backspace();
    EXPECT_EQ(field.text(), QStringLiteral("35:9")) << "what is left after a deletion stays, for the field to flag";
    const struct
    {
        const char* digits;
        bool possible;
    } prefixes[] = { { "", true }, { "0", true }, { "2", true }, { "3", false }, { "19", true }, { "24", false },
        { "235", true }, { "236", false }, { "0000", true }, { "23599", false } };
    // A prefix passes when more digits could still complete it to a time: "235" can become 23:59,
    // while "236" cannot become anything. "23599" fails because a time holds four digits.
    for (const auto& prefix : prefixes) {
        SCOPED_TRACE(prefix.digits);
        EXPECT_EQ(TimeOfDayMask::canBeginTime(QString::fromLatin1(prefix.digits)), prefix.possible);
    }
}

TEST(MaskTypingTest, PastingAndDeletingKeepTheMaskedForm)
{
    // The first two checks reach the same text from a number with its literals and from bare
    // digits, so pasted literals are not counted twice.
    auto cpf = AppMasks::cpf();
    EXPECT_EQ(Field(cpf).paste("123.456.789-01").text(), "123.456.789-01");
    EXPECT_EQ(Field(AppMasks::cpf()).paste("12345678901").text(), "123.456.789-01");
    // A pasted number keeps its country code; one with an extension no phone form can hold stays whole.
    EXPECT_EQ(Field(AppMasks::phone()).paste("+55 (11) 98765-4321").text(), "+55 (11) 98765-4321");
    // The 9 of the extension would make fourteen digits with the 55, more than the thirteen of the
    // longest phone form.
    EXPECT_EQ(Field(AppMasks::phone()).paste("+55 (11) 98765-4321 ramal 9").text(), "+55 (11) 98765-4321 ramal 9");

    // Deleting only a literal leaves the text and puts the caret before that literal.
    Field literal(AppMasks::cpf());
    // "123456" shows as "123.456" and position 4 is just after the dot. The deletion takes the
    // dot, the mask puts it back, and the caret ends at 3, so a further backspace would reach the
    // digit 3.
    literal.type("123456").moveCaret(4).backspace();
    EXPECT_EQ(literal.text(), "123.456");
    EXPECT_EQ(literal.caret(), 3);

    // The stateless phone mask gives the literal back and moves the caret before the next digit.
    Field phone(AppMasks::phone());
    // In "(11) 9" position 4 is just after the closing bracket. The bracket comes back and the
    // caret goes to 5, just before the 9.
    phone.type("119").moveCaret(4).backspace();
    EXPECT_EQ(phone.text(), "(11) 9");
    EXPECT_EQ(phone.caret(), 5);

    // A digit typed into a full phone that no form could hold is refused, rather than another one dropped.
    Field full(AppMasks::phone());
    // The field already holds eleven digits. One more would make twelve that do not start with 55,
    // so the text stays whole.
    full.type("11987654321").moveCaret(5).type("5");
    EXPECT_EQ(full.text(), "(11) 98765-4321");

    // A digit deleted in the middle closes the gap.
    Field middle(AppMasks::cpf());
    // Position 5 in "123.456.789-01" is just after the 4. Without it the digits are 1235678901,
    // laid out as "123.567.890-1", and the caret stays behind the dot at 4.
    middle.type("12345678901").moveCaret(5).backspace();
    EXPECT_EQ(middle.text(), "123.567.890-1");
    EXPECT_EQ(middle.caret(), 4);
}

TEST(MaskTypingTest, AFieldFilledWithoutTheMaskIsTakenAsItsInput)
{
    // The text goes into the field through its constructor, so the formatter has not seen it
    // before the first edit. It must take the shown text as its input; starting from nothing would
    // lose the digits already there.
    auto date = AppMasks::date();
    EXPECT_EQ(Field(date, "28/02/2027").backspace().text(), "28/02/202");
    auto again = AppMasks::date();
    Field full(again, "28/02/2027");
    full.type("1");
    EXPECT_EQ(full.text(), "28/02/2027");

    // Here the mask is built with its digits instead, and the field is given the matching masked
    // text. Both hold the same eight digits before the deletion.
    const std::shared_ptr<PatternMask> cep = AppMasks::newCep("01234567");
    EXPECT_EQ(cep->unmaskedText(), "01234567");
    EXPECT_EQ(Field(cep, "01234-567").backspace().text(), "01234-56");
}

TEST(MaskTypingTest, DeletingEmptiesCurrencyAndDocumentFields)
{
    // Deleting the only digit of "0,01" leaves nothing but zeros, and the field becomes empty
    // rather than "0,00". A typed 0 does show "0,00", so an empty amount and a zero amount stay
    // apart.
    Field amount(AppMasks::currency());
    amount.type("1");
    amount.backspace();
    EXPECT_EQ(amount.text(), "");
    amount.type("0");
    EXPECT_EQ(amount.text(), money("0,00"));
    Field longer(AppMasks::currency());
    // "123" shows 1,23. Deleting the 3 leaves the digits 12, which are read as cents again and
    // give 0,12.
    longer.type("123").backspace();
    EXPECT_EQ(longer.text(), money("0,12"));

    // A loaded negative amount stays negative when edited in a field that allows negatives.
    Field negative(AppMasks::currency(true), "-" + money("5,00"));
    // Deleting the last zero of 5,00 leaves the digits 50, so the amount becomes 0,50 and keeps
    // its sign.
    negative.backspace();
    EXPECT_EQ(negative.text(), "-" + money("0,50"));

    Field document(AppMasks::cpfCnpj());
    // Twelve digits show in the CNPJ form; with eleven left the text must return to the CPF form.
    document.type("123456789012").backspace();
    EXPECT_EQ(document.text(), "123.456.789-01");
}

TEST(MoneyTextTest, FormatsCentsAndReadsThemBack)
{
    struct Case
    {
        qint64 cents;
        QString text;
    };
    const Case cases[] = {
        { 0, money("0,00") },
        { 1, money("0,01") },
        { 250, money("2,50") },
        { 123456, money("1.234,56") },
        { 100000000, money("1.000.000,00") },
        { -123456, "-" + money("1.234,56") },
        { -5, "-" + money("0,05") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(formatCents(c.cents), c.text);
        EXPECT_EQ(AppMasks::parseCurrencyCents(c.text, true), c.cents);
        // Without the flag for negatives the sign is dropped and the amount is still read, so -5
        // cents comes back as 5.
        EXPECT_EQ(AppMasks::parseCurrencyCents(c.text), std::abs(c.cents));
        EXPECT_DOUBLE_EQ(*AppMasks::parseCurrency(c.text, true), c.cents / 100.0);
        EXPECT_EQ(AppMasks::formatCurrency(c.cents / 100.0), c.text);
    }
    // Kept out of the table because the smallest qint64 has no positive counterpart: std::abs in
    // the loop above would overflow on it.
    EXPECT_EQ(formatCents(LLONG_MIN), "-" + money("92.233.720.368.547.758,08"));
}

TEST(MoneyTextTest, ReadsTypedAmountsLikeTheCurrencyReader)
{
    struct Case
    {
        const char* text;
        std::optional<double> amount;
        std::optional<qint64> cents;
    };
    // A point groups thousands and a comma starts the decimals, so "1.234" is 1234 reais and "0,5"
    // is 50 cents. "10,255" keeps its third decimal as a double but rounds up to 1026 cents. A
    // text without digits or with two commas is no amount.
    const Case cases[] = {
        { "R$ 1.234,56", 1234.56, 123456 },
        { "1.234", 1234, 123400 },
        { "0,5", 0.5, 50 },
        { "10,255", 10.255, 1026 },
        { "   ", std::nullopt, std::nullopt },
        { ",", std::nullopt, std::nullopt },
        { "1,2,3", std::nullopt, std::nullopt },
        { "R$", std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppMasks::parseCurrency(QString::fromUtf8(c.text)), c.amount);
        EXPECT_EQ(AppMasks::parseCurrencyCents(QString::fromUtf8(c.text)), c.cents);
    }
    EXPECT_EQ(AppMasks::formatCurrency(std::nullopt), "");

    // A minus sign is kept only where the field allows negative amounts.
    EXPECT_EQ(AppMasks::parseCurrencyCents(QStringLiteral("-R$\u00A05,00")), 500);
    // The same text gives 500 or -500 depending on the flag alone.
    EXPECT_EQ(AppMasks::parseCurrencyCents(QStringLiteral("-R$\u00A05,00"), true), -500);
    EXPECT_EQ(AppMasks::parseCurrency(QStringLiteral("-5,5"), true), -5.5);
}

TEST(MoneyTextTest, BothReadersRefuseTheSameAmountsPastTheLargest)
{
    struct Case
    {
        const char* text;
        std::optional<qint64> cents;
    };
    // The largest qint64 is 9223372036854775807 cents, written 92.233.720.368.547.758,07. The
    // limit applies after rounding: ",065" rounds to ",07" and fits, while ",075" rounds to ",08"
    // and is refused.
    const Case cases[] = {
        { "92.233.720.368.547.758,07", LLONG_MAX },
        { "92.233.720.368.547.758,065", LLONG_MAX },
        { "92.233.720.368.547.758,08", std::nullopt },
        { "92.233.720.368.547.758,075", std::nullopt },
        { "92.233.720.368.547.759", std::nullopt },
        { "100.000.000.000.000.000,00", std::nullopt },
        { "99999999999999999999999", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(AppMasks::parseCurrencyCents(text), c.cents);
        // The negative limit mirrors the positive one, so the smallest amount read is -LLONG_MAX
        // and negating the expected cents cannot overflow.
        EXPECT_EQ(AppMasks::parseCurrencyCents("-" + text, true), c.cents ? std::optional(-*c.cents) : std::nullopt);
        // A double could hold larger amounts, but parseCurrency has to refuse whatever the cents
        // reader refuses, or the two would disagree about one text.
        EXPECT_EQ(AppMasks::parseCurrency(text).has_value(), c.cents.has_value());
        EXPECT_EQ(AppMasks::parseCurrency("-" + text, true).has_value(), c.cents.has_value());
    }
}

TEST(MoneyTextTest, AmountsPastTheLargestAreNotShown)
{
    struct Case
    {
        double reais;
        QString text;
    };
    // 9.2e16 reais are 9.2e18 cents, just under the limit of about 9.22e18; 9.3e16 reais are past
    // it. Infinity and NaN have no count of cents, so they also give an empty text.
    const Case cases[] = {
        { 9.2e16, money("92.000.000.000.000.000,00") },
        { -9.2e16, "-" + money("92.000.000.000.000.000,00") },
        { 9.3e16, QString() },
        { -9.3e16, QString() },
        { 1e300, QString() },
        { std::numeric_limits<double>::infinity(), QString() },
        { std::numeric_limits<double>::quiet_NaN(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reais);
        EXPECT_EQ(AppMasks::formatCurrency(c.reais), c.text);
    }
    // Every amount up to the largest 64-bit count of cents is typed and read back exactly; a digit more is
    // refused.
    const struct
    {
        // In the second row the first nineteen digits are exactly the largest qint64, so the two
        // 9s after them are refused. In the third, eighteen 9s fit and the nineteenth does not.
        const char* typed;
        QString shown;
        qint64 cents;
    } longest[] = {
        { "99999999999999999", money("999.999.999.999.999,99"), 99999999999999999 },
        { "922337203685477580799", money("92.233.720.368.547.758,07"), std::numeric_limits<qint64>::max() },
        { "9999999999999999999", money("9.999.999.999.999.999,99"), 999999999999999999 },
    };
    for (const auto& c : longest) {
        SCOPED_TRACE(c.typed);
        Field amount(AppMasks::currency());
        amount.type(c.typed);
        EXPECT_EQ(amount.text(), c.shown);
        EXPECT_EQ(AppMasks::parseCurrencyCents(amount.text()), c.cents);
    }
}

TEST(MoneyTextTest, ShowsWithheldAndMissingAmounts)
{
    // A missing amount shows a dash unless the caller gives another text. A withheld amount shows
    // "****" even though its value is known.
    EXPECT_EQ(moneyFromCents(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(moneyFromCents(std::nullopt, QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(moneyFromCents(250), money("2,50"));
    EXPECT_EQ(moneyFromCents(250, QStringLiteral("—"), true), QStringLiteral("****"));

    EXPECT_TRUE(pricesHidden(QJsonObject { { "prices_hidden", true } }));
    EXPECT_FALSE(pricesHidden(QJsonObject {}));
    EXPECT_TRUE(costsHidden(QJsonObject { { "costs_hidden", true } }));

    EXPECT_EQ(hiddenValuePaymentReason(QJsonObject { { "amount_hidden", false } }), std::nullopt);
    // The category decides which permission the message names: an expense asks for cost values,
    // and a payment without a category asks for sale values.
    EXPECT_EQ(hiddenValuePaymentReason(
                  QJsonObject { { "amount_hidden", true }, { "category", QJsonObject { { "type", "expense" } } } }),
        QStringLiteral("Precisa da marcação \"Ver valores de custo\", em Configurações > Equipe e acesso > "
                       "Financeiro > Valores, para registrar este pagamento."));
    EXPECT_TRUE(hiddenValuePaymentReason(QJsonObject { { "amount_hidden", true } })->contains(u"Ver valores de venda"));

    // An absent or empty permission list counts as seeing the values. Only a list with entries
    // restricts, and then the wanted permission must be in it; "patients.read" alone is not
    // enough.
    EXPECT_TRUE(userSeesValues(QJsonObject {}));
    EXPECT_TRUE(userSeesValues(QJsonObject { { "permissions", QJsonArray {} } }));
    EXPECT_FALSE(userSeesValues(QJsonObject { { "permissions", QJsonArray { "patients.read" } } }));
    EXPECT_TRUE(userSeesValues(QJsonObject { { "permissions", QJsonArray { "values.revenue" } } }));
    EXPECT_TRUE(
        userSeesValues(QJsonObject { { "permissions", QJsonArray { "values.costs" } } }, kCostValuesPermission));
}

TEST(MaskTextTest, DatesAreReadStrictly)
{
    struct Case
    {
        const char* text;
        std::optional<QDate> date;
        std::optional<QString> error;
    };
    const QString incomplete = QStringLiteral("Data incompleta: digite dia, mês e ano, por exemplo 28/02/2027.");
    const QString missing = QStringLiteral("Essa data não existe: confira o dia e o mês.");
    // An incomplete date and an impossible one get different messages, and an empty text gets
    // neither a date nor an error. A two-digit year is read as 20xx here, so "28/02/27" is 2027,
    // and 29/02 passes in 2028 but not in 2027.
    const Case cases[] = {
        { "28/02/2027", QDate(2027, 2, 28), std::nullopt },
        { "28/02/27", QDate(2027, 2, 28), std::nullopt },
        { " 29/02/2028 ", QDate(2028, 2, 29), std::nullopt },
        { "29/02/2027", std::nullopt, missing },
        { "31/02/2025", std::nullopt, missing },
        { "31/04/2027", std::nullopt, missing },
        { "00/01/2027", std::nullopt, missing },
        { "28/13/2027", std::nullopt, missing },
        { "28/2/2027", std::nullopt, incomplete },
        { "28/02", std::nullopt, incomplete },
        { "28-02-2027", std::nullopt, missing },
        { "", std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppMasks::parseDate(QString::fromUtf8(c.text)), c.date);
        EXPECT_EQ(AppMasks::dateError(QString::fromUtf8(c.text)), c.error);
    }
    // brDateToIso accepts dashes, which parseDate refuses in the table above. It still needs all
    // eight digits and a day that exists.
    EXPECT_EQ(AppMasks::brDateToIso("28-02-2027"), "2027-02-28");
    EXPECT_EQ(AppMasks::brDateToIso("2802202"), std::nullopt);
    EXPECT_EQ(AppMasks::brDateToIso("31/02/2025"), std::nullopt);
}

TEST(MaskTextTest, FormatsDocumentsPhonesAndSensitiveValues)
{
    // A text whose length fits neither form, such as "123", comes back unchanged, and one already
    // in its form is not altered.
    const std::pair<const char*, const char*> documents[] = {
        { "123.456.789-01", "123.456.789-01" },
        { "12345678901", "123.456.789-01" },
        { "12.345.678/0001-99", "12.345.678/0001-99" },
        { "123", "123" },
        { "", "" },
        // An alphanumeric CNPJ keeps its letters, even where its digits alone would fill a mask.
        { "12.ABC.345/6789-01", "12.ABC.345/6789-01" },
        { "12abc3456789012", "12abc3456789012" },
    };
    for (const auto& [input, expected] : documents) {
        SCOPED_TRACE(input);
        EXPECT_EQ(AppMasks::formatDocument(input), expected);
    }
    // A leading 55 is dropped only when a whole number follows it. "55119876543" has eleven
    // digits, so its 55 is the area code and stays.
    const std::pair<const char*, const char*> phones[] = {
        { "5511987654321", "(11) 98765-4321" },
        { "+55 11 3210-4567", "(11) 3210-4567" },
        { "55119876543", "(55) 11987-6543" },
        { "11987654321", "(11) 98765-4321" },
        { "12345", "12345" },
        { "", "" },
    };
    for (const auto& [input, expected] : phones) {
        SCOPED_TRACE(input);
        EXPECT_EQ(AppMasks::formatPhone(input), expected);
    }
    // One "*" per character the reader sees, and only whole characters shown.
    const std::pair<const char*, const char*> sensitive[] = {
        { "", "" },
        { "abcd", "****" },
        { "abcde", "*bcde" },
        { "12345678901", "*******8901" },
        { "😀😀😀😀", "****" },
        { "😀😀😀😀😀", "*😀😀😀😀" },
        { "12345😀", "**345😀" },
        { "😀1234", "*1234" },
        { "abcde\u0301", "*bcde\u0301" },
        { "joe\u0301123", "**e\u0301123" },
    };
    for (const auto& [input, expected] : sensitive) {
        SCOPED_TRACE(input);
        EXPECT_EQ(AppMasks::maskSensitive(QString::fromUtf8(input)), QString::fromUtf8(expected));
    }
    EXPECT_EQ(AppMasks::strip(u"(11) 9-8"), "1198");
}

// One phone formatter for every field and every list: a Brazilian number with or without its 55 reads as the
// same number, and what no phone form can hold is shown and stored as it is.
TEST(PhoneFormatterTest, ShowsStoresAndListsEachKindOfNumber)
{
    struct Case
    {
        const char* name;
        const char* stored;
        const char* field; // what the field shows when given the stored value
        const char* listed; // formatPhone, for cards and lists
        const char* typedStores; // what the field stores once the user typed the stored text into it
    };
    // The list drops the country code that the field shows. "123" differs as well: the field
    // already lays it out as "(12) 3", while the list leaves it alone. In all three columns, a
    // number with an extension, a foreign one or plain words must keep its text.
    const Case cases[] = {
        { "mobile with 55", "5511912341234", "+55 (11) 91234-1234", "(11) 91234-1234", "5511912341234" },
        { "mobile", "11912341234", "(11) 91234-1234", "(11) 91234-1234", "11912341234" },
        { "landline with 55", "551132104567", "+55 (11) 3210-4567", "(11) 3210-4567", "551132104567" },
        { "landline", "1132104567", "(11) 3210-4567", "(11) 3210-4567", "1132104567" },
        { "written with its signs", "+55 11 91234-1234", "+55 (11) 91234-1234", "(11) 91234-1234", "5511912341234" },
        { "eleven digits from 55 are the area code 55", "55119123412", "(55) 11912-3412", "(55) 11912-3412",
            "55119123412" },
        { "extension", "(11) 91234-1234 ramal 21", "(11) 91234-1234 ramal 21", "(11) 91234-1234 ramal 21",
            "(11) 91234-1234 ramal 21" },
        { "foreign", "+1 415 555 0100", "+1 415 555 0100", "+1 415 555 0100", "+1 415 555 0100" },
        { "foreign without its plus, too long for Brazil", "351912345678901", "351912345678901", "351912345678901",
            "351912345678901" },
        { "too long even with 55", "55119123412345", "55119123412345", "55119123412345", "55119123412345" },
        { "words", "ligar à tarde", "ligar à tarde", "ligar à tarde", "ligar à tarde" },
        { "few digits", "123", "(12) 3", "123", "123" },
        { "empty", "", "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(Field(AppMasks::phone()).give(stored).text(), QString::fromUtf8(c.field));
        EXPECT_EQ(AppMasks::formatPhone(stored), QString::fromUtf8(c.listed));
        Field typed(AppMasks::phone());
        typed.paste(stored);
        // storedText is asked of a new formatter, so the stored value must follow from the shown
        // text alone. "+55 (11) 91234-1234" stores its digits, 5511912341234.
        EXPECT_EQ(AppMasks::phone()->storedText(typed.text()), QString::fromUtf8(c.typedStores));
    }
}

// A stored value a field's form cannot hold whole arrives as it is, and edits keep it so until it fits.
TEST(MaskTypingTest, GivenValuesAreNeverCut)
{
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<InputFormatter>()> make;
        QString given;
        QString shown;
    };
    // Given values differ from typed ones: "24:00" is shown although typing it would be refused.
    // Money made only of digits is read as cents, so "21900" becomes 219,00, but "219.5" stays, as
    // reading its digits as cents would turn it into 21,95.
    const Case cases[] = {
        { "cpf digits", [] { return AppMasks::newCpf(); }, "12345678901", "123.456.789-01" },
        { "cpf with more digits", [] { return AppMasks::newCpf(); }, "123456789012", "123456789012" },
        { "document of fifteen digits", [] { return AppMasks::cpfCnpj(); }, "123456789012345", "123456789012345" },
        { "postcode", [] { return AppMasks::newCep(); }, "01310100", "01310-100" },
        { "date", [] { return AppMasks::newDate(); }, "28/02/2027", "28/02/2027" },
        { "date in the service's shape", [] { return AppMasks::newDate(); }, "2027-02-28", "2027-02-28" },
        { "date in words", [] { return AppMasks::newDate(); }, "dezembro de 2026", "dezembro de 2026" },
        { "time", [] { return AppMasks::newTime(); }, "09:30", "09:30" },
        { "time with seconds", [] { return AppMasks::newTime(); }, "09:30:00", "09:30:00" },
        { "end of the day", [] { return AppMasks::newTime(); }, "24:00", "24:00" },
        { "money", [] { return AppMasks::currency(); }, money("219,00"), money("219,00") },
        { "money typed as cents", [] { return AppMasks::currency(); }, "21900", money("219,00") },
        { "money with six decimals", [] { return AppMasks::currency(); }, money("12,3456"), money("12,3456") },
        { "money with a point for decimals", [] { return AppMasks::currency(); }, "219.5", "219.5" },
        { "percentage", [] { return AppMasks::decimal(); }, "12,5", "12,5" },
        { "percentage with a point", [] { return AppMasks::decimal(); }, "12.5", "12.5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Field(c.make()).give(c.given).text(), c.shown);
    }

    Field date(AppMasks::newDate());
    // The text is no date, so the deletion only takes the last character and no mask is applied to
    // the rest.
    date.give("dezembro de 2026").backspace();
    EXPECT_EQ(date.text(), "dezembro de 202") << "an edit that still does not fit stays as typed";
    // Pasting over the selection replaces the words with eight digits, which the date form can
    // hold, so the slashes appear.
    date.selectAll().paste("28022027");
    EXPECT_EQ(date.text(), "28/02/2027") << "once it fits, the field's form comes back";
    date.type("a");
    EXPECT_EQ(date.text(), "28/02/2027") << "a key that would not fit a shown value is refused";

    Field amount(AppMasks::currency());
    // The first deletion leaves three decimals, which still do not fit. The second leaves 12,34, a
    // normal amount, and from there the 5 is added as a new last cent.
    amount.give(money("12,3456")).backspace().backspace();
    EXPECT_EQ(amount.text(), money("12,34"));
    amount.type("5");
    EXPECT_EQ(amount.text(), money("123,45")) << "typed as cents again";
}
