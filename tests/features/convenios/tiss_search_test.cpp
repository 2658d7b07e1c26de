// The TISS search field and the CBO field: one request per pause, none for one character or for the value
// already chosen, typing abandoned on leaving, only the newest text's answer shown, and a stored CBO code named
// once the service knows it.

#include "core/api/tiss/tiss_api.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/convenios/cbo_field.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_search_field.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QJsonArray>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Runs the fields on a clock the test moves by hand, so the pause after typing can be checked to
// the millisecond. Answers from the service still take real time and are awaited with waitUntil.
class TissSearchTest : public ScreenTest
{
protected:
    // The base set-up goes first, then the clock is replaced, before a test creates a field that
    // would read it.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
    }

    // The const_cast is there because service() cannot be called on a const object; the count
    // itself changes nothing.
    std::size_t termReads() const
    {
        return const_cast<TissSearchTest*>(this)->service().requestsTo("GET", "/v1/tiss/terms").size();
    }

    ManualClock clock;
};

} // namespace

// Typing adds to what the field already holds, so the text grows from "c" to "cons", "consul" and
// "consult".
TEST_F(TissSearchTest, OneRequestPerPauseAndOnlyTheNewestTextsAnswer)
{
    session();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // Exists to take the focus away from the search field later on.
    auto* other = new QLineEdit(page);
    column->addWidget(other);
    // The label of a chosen term is its code alone, which is why the field reads "consult" after
    // the choice below.
    auto* field = new TissSearchField(
        { .search = [](QString text) { return readProvider(tissApiProvider).getTissTerms(text, QStringLiteral("22")); },
            .optionLabel = tissTermLabel,
            .selectedLabel = [](const QJsonObject& term) { return term.value(u"code").toString(); },
            .clearable = true },
        page);
    column->addWidget(field);
    show(page);
    field->input()->setFocus();
    type(field->input(), QStringLiteral("c"));
    clock.advance(1s);
    EXPECT_EQ(termReads(), 0u) << "one character asks nothing";
    type(field->input(), QStringLiteral("ons"));
    // The pause is 300 ms: nothing is asked at 299, and one millisecond more sends the request.
    clock.advance(299ms);
    EXPECT_EQ(termReads(), 0u);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([field] { return !field->offered().isEmpty(); }));
    EXPECT_EQ(termReads(), 1u);
    EXPECT_EQ(service().requestsTo("GET", "/v1/tiss/terms").back().queryValue(QStringLiteral("q")), u"cons");

    // An answer for a text typed over no longer counts.
    service().replace("GET", "/v1/tiss/terms", [](const RecordedRequest& request) {
        // The query comes back as the code of the term, so an offered term tells which request it
        // belongs to.
        const QJsonArray terms { QJsonObject { { "code", request.queryValue(QStringLiteral("q")) }, { "term", "x" } } };
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "terms", terms } });
        // Just the answer for "consul" is held back, so it arrives after the one for "consult".
        return request.queryValue(QStringLiteral("q")) == u"consul" ? answer.after(400ms) : answer;
    });
    type(field->input(), QStringLiteral("ul"));
    clock.advance(300ms);
    // The request for "consul" must have left before more is typed; otherwise the pause would
    // start again and there would be no late answer to drop.
    ASSERT_TRUE(waitUntil([this] { return termReads() == 2u; }));
    type(field->input(), QStringLiteral("t"));
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([field] {
        return !field->offered().isEmpty() && field->offered().first().value(u"code").toString() == u"consult";
    }));
    // Real time, longer than the 400 ms delay, so the late answer has come in before the list is
    // looked at again.
    waitUntil([] { return false; }, 700ms);
    EXPECT_EQ(field->offered().first().value(u"code").toString(), u"consult")
        << "the late answer for consul is dropped";

    QSignalSpy chosen(field, &TissSearchField::selected);
    field->choose(field->offered().first());
    EXPECT_EQ(field->input()->text(), u"consult");
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_TRUE(field->offered().isEmpty()) << "the list does not reopen for the chosen value";
    type(field->input(), QStringLiteral("x"));
    // Losing the focus undoes the typed "x" at once. The clock is not moved after it, so no search
    // starts, and no second selection is signalled.
    other->setFocus();
    EXPECT_EQ(field->input()->text(), u"consult") << "leaving brings the chosen value back";
    EXPECT_EQ(chosen.size(), 1);

    QSignalSpy cleared(field, &TissSearchField::cleared);
    field->clear();
    EXPECT_TRUE(field->committedText().isEmpty());
    EXPECT_EQ(cleared.size(), 1);
}

// The spy is made at the start, so the single change counted near the end also proves that naming
// the code and calling setCode signal nothing.
TEST_F(TissSearchTest, AStoredCboCodeIsNamedOnceTheServiceKnowsIt)
{
    session();
    auto* field = show(new CboField(QStringLiteral("223208")));
    QSignalSpy changed(field, &CboField::changed);
    EXPECT_EQ(field->search()->committedText(), u"223208") << "the bare code first";
    ASSERT_TRUE(waitUntil([field] { return field->search()->committedText() != u"223208"; }));
    EXPECT_EQ(field->search()->committedText(), u"223208 · Cirurgião-dentista clínico geral");
    // Naming a stored code uses the same address as searching, with its own table and limit.
    const auto resolve = service().requestsTo("GET", "/v1/tiss/terms").front();
    EXPECT_EQ(resolve.queryValue(QStringLiteral("table")), u"24");
    EXPECT_EQ(resolve.queryValue(QStringLiteral("limit")), u"5");

    field->setCode(QStringLiteral("999999"));
    // First the second request has to leave, then the next line gives its answer time to arrive.
    waitUntil([this] { return service().requestsTo("GET", "/v1/tiss/terms").size() == 2; });
    waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(field->search()->committedText(), u"999999") << "no exact match: the bare code stays";

    // From the keyboard: the clear button takes no focus, Enter on the emptied field clears.
    auto* clearButton = field->search()->findChild<QAction*>(QStringLiteral("tissSearchClear"));
    ASSERT_NE(clearButton, nullptr);
    EXPECT_TRUE(clearButton->isVisible());
    field->search()->input()->setFocus();
    retype(field->search()->input(), QString());
    QTest::keyClick(field->search()->input(), Qt::Key_Return);
    ASSERT_EQ(changed.size(), 1);
    // Clearing is reported as a change to an empty optional, not to an empty text.
    EXPECT_FALSE(changed.last().at(0).value<std::optional<QString>>());
    EXPECT_TRUE(field->search()->committedText().isEmpty());
    EXPECT_FALSE(clearButton->isVisible()) << "no value, no clear button";
    QTest::keyClick(field->search()->input(), Qt::Key_Return);
    EXPECT_EQ(changed.size(), 1) << "nothing left to clear";
}
