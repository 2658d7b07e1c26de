// The stock date field as a user types in it and as its host answers.

#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "features/stock/models/stock_date_input.h"
#include "features/stock/stock_date_field.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLineEdit>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Checks how stock dates are read from text and how the field passes them on: one test calls the
// reading functions directly, the others press keys in a shown StockDateField. The field starts at
// 10 March 2026, and its callback appends to sent, so an empty list means the host heard nothing,
// while a nullopt entry means the date was cleared. Values go in through setValue and come back
// through that callback.
class StockDateFieldTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        field = show(new StockDateField(QStringLiteral("De"), QDate(2026, 3, 10), QDate(2020, 1, 1), QDate(2032, 1, 1),
            [this](std::optional<QDate> date) { sent.append(date); }));
    }

    // Types over the whole text, as a user who selected it does: the text is never empty on the way.
    void typeAll(const QString& text)
    {
        field->edit()->setFocus();
        // With the old text selected, the first key replaces it. An empty string has no key to
        // press, so Delete removes the selection instead.
        field->edit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field->edit(), Qt::Key_Delete);
        else
            type(field->edit(), text);
    }

    StockDateField* field = nullptr;
    QList<std::optional<QDate>> sent;
};

} // namespace

TEST(StockDateInput, ReadsWholeDatesTwoDigitYearsAndRefusesImpossibleDays)
{
    // "01/02/25" is still typing, since it may grow into "01/02/2025", and becomes 1 February 2025
    // once finished. "31/02/2025" is whole, so it is invalid before that.
    const struct
    {
        const char* text;
        bool finished;
        StockDateInput::Kind kind;
        QDate date;
    } cases[] {
        { "", false, StockDateInput::Kind::empty, {} },
        { "01/02", false, StockDateInput::Kind::typing, {} },
        { "01/02/25", false, StockDateInput::Kind::typing, {} },
        { "01/02/25", true, StockDateInput::Kind::date, QDate(2025, 2, 1) },
        { "01/02/2025", false, StockDateInput::Kind::date, QDate(2025, 2, 1) },
        { "31/02/2025", false, StockDateInput::Kind::invalid, {} },
        { "31/02/25", true, StockDateInput::Kind::invalid, {} },
        { "01/02", true, StockDateInput::Kind::invalid, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.finished ? " (done)" : ""));
        const StockDateInput input = c.finished ? readStockDateFinished(c.text) : readStockDateTyping(c.text);
        EXPECT_EQ(input.kind, c.kind);
        // Rows without a date expect a null QDate, which is what value_or gives for an input that
        // holds none.
        EXPECT_EQ(input.date.value_or(QDate()), c.date);
    }
    EXPECT_EQ(stockPeriodRange(QDate(2026, 12, 18)).first, QDate(2020, 1, 1));
    EXPECT_EQ(stockPeriodRange(QDate(2026, 12, 18)).last, QDate(2032, 1, 1));
}

TEST_F(StockDateFieldTest, AnImpossibleOrShortDateKeepsTheTextInErrorAndNeverClearsTheHostsDate)
{
    EXPECT_EQ(field->edit()->text(), u"10/03/2026");
    // Eight digits become 31/02/2025, day first, and the field adds the slashes.
    typeAll(QStringLiteral("31022025"));
    EXPECT_EQ(field->edit()->text(), u"31/02/2025");
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(field->hasError());
    typeAll(QStringLiteral("0102"));
    QTest::keyClick(field->edit(), Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty()) << "a short date sends nothing";
    EXPECT_EQ(field->edit()->text(), u"01/02");
    EXPECT_TRUE(field->hasError());
}

TEST_F(StockDateFieldTest, WholeDatesTwoDigitYearsClearingAndThePickerReachTheHost)
{
    typeAll(QStringLiteral("05042026"));
    // On the way the text passes "05/04/20", which could be read as 2020; a single entry shows
    // that it was not sent.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.back(), QDate(2026, 4, 5));
    field->setValue(QDate(2026, 4, 5));
    EXPECT_EQ(field->edit()->text(), u"05/04/2026") << "the host's echo leaves the text alone";

    typeAll(QStringLiteral("010225"));
    QTest::keyClick(field->edit(), Qt::Key_Return);
    // Return ends the entry, so the two-digit year is accepted and the text is rewritten with four
    // digits.
    EXPECT_EQ(sent.back(), QDate(2025, 2, 1));
    EXPECT_EQ(field->edit()->text(), u"01/02/2025");

    typeAll(QString());
    EXPECT_EQ(sent.back(), std::nullopt);

    // Queued before pick() asks, so no picker has to be operated.
    answers().answerNext(datePickerKey, QVariant(QDate(2027, 7, 7)));
    field->pick();
    ASSERT_TRUE(waitUntil([&] { return sent.back() == QDate(2027, 7, 7); }));
    EXPECT_EQ(field->edit()->text(), u"07/07/2027");

    field->setValue(std::nullopt);
    EXPECT_EQ(field->edit()->text(), u"") << "the host dropped its date";
}
