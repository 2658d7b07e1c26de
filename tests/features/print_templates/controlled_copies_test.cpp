// The controlled-prescription copies: read from the clinic's prescription settings, saved at once with the
// other prescription settings sent back whole, the previous choice back when a save fails, nothing saved
// after a failed read or without permission.

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/page/loading_state.h"
#include "features/print_templates/models/controlled_copies.h"
#include "features/print_templates/widgets/controlled_copies_section.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonDocument>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the copies section through its segments and checks both ends: what the section shows and
// which requests reached the fake service. Segment 0 stands for one copy and segment 1 for two,
// and the service starts out holding two. Tests open the section through openSection(), which
// returns once the read has ended, then compare shownCopies() with the recorded PUT requests.
// Answers are replaced or faults injected just before the step they should affect, because they
// stay in force for the requests that follow.
class ControlledCopiesTest : public ScreenTest
{
protected:
    // The wait ends when the read is over, whether it worked or not; a test that cares which asks
    // isLoaded().
    ControlledCopiesSection* openSection(bool mayChange = true)
    {
        session();
        auto* section = show(new ControlledCopiesSection(mayChange));
        EXPECT_TRUE(waitUntil([section] { return !section->isLoading(); }));
        return section;
    }

    static void clickSegment(ControlledCopiesSection* section, int index)
    {
        auto* bar = section->findChild<AppSegmentedBar*>();
        QTest::mouseClick(bar->segments().at(index), Qt::LeftButton);
    }

    // Only the start is compared, because the failure's own detail follows it in the notice.
    bool noticeStartsWith(const QString& start) const
    {
        const QStringList shown = notices();
        return std::any_of(
            shown.cbegin(), shown.cend(), [&start](const QString& notice) { return notice.startsWith(start); });
    }

    // The cast lets a const helper reach service(); the recorded requests are only read. The list
    // covers the whole test, so it grows with each save.
    std::vector<RecordedRequest> writes() const
    {
        return const_cast<ControlledCopiesTest*>(this)->service().requestsTo("PUT", "/v1/settings/organization");
    }
};

} // namespace

// A whole-valued 2.0 counts as two, while 4, a missing key, a missing settings object and
// prescriptions given as a number all fall back to one copy.
TEST(ControlledCopies, OnlyACountOfTwoGivesTwoCopies)
{
    const struct
    {
        const char* reply;
        int copies;
    } cases[] = {
        { R"({"organization": {"settings": {"prescriptions": {"controlled_copies": 2.0}}}})", 2 },
        { R"({"organization": {"settings": {"prescriptions": {"controlled_copies": 4}}}})", 1 },
        { R"({"organization": {"settings": {"prescriptions": {}}}})", 1 },
        { R"({"organization": {"settings": {"prescriptions": 3}}})", 1 },
        { R"({"organization": {}})", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(readControlledCopies(QJsonDocument::fromJson(c.reply).object()).copies, c.copies) << c.reply;
    // Two replies are refused instead of read as one copy: one without the organization object,
    // and one whose count is the text "2".
    for (const char* broken :
        { R"({})", R"({"organization": {"settings": {"prescriptions": {"controlled_copies": "2"}}}})" })
        EXPECT_THROW(readControlledCopies(QJsonDocument::fromJson(broken).object()), ResponseTypeError) << broken;
    // With no other settings to carry along, the body to send holds the count alone.
    EXPECT_EQ(controlledCopiesSection({}, 2),
        QJsonDocument::fromJson(R"({"prescriptions": {"controlled_copies": 2}})").object());
}

TEST_F(ControlledCopiesTest, AChoiceSavesAtOnceWithTheOtherPrescriptionSettings)
{
    ControlledCopiesSection* section = openSection();
    EXPECT_EQ(section->shownCopies(), 2);
    EXPECT_TRUE(shows(section, QStringLiteral("1ª via fica na farmácia, 2ª via com o paciente.")));
    // Two copies are already shown, so pressing segment 1 is no change and must send nothing.
    clickSegment(section, 1);
    EXPECT_TRUE(writes().empty()) << "the value already shown";

    clickSegment(section, 0);
    EXPECT_EQ(section->shownCopies(), 1);
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QStringLiteral("As próximas receitas controladas saem em 1 via.")); }));
    // The validity days come from what the section read; the test never sets them. A body with the
    // count alone would fail here.
    EXPECT_EQ(writes().back().json().toObject(),
        QJsonDocument::fromJson(
            R"({"settings": {"prescriptions": {"controlled_copies": 1, "special_control_validity_days": 30}}})")
            .object());

    // Replaced only now, so that the first save above went through and the service holds one copy.
    service().replace(
        "PUT", "/v1/settings/organization", FakeAnswer::json(QJsonObject { { "message", "Sem acesso" } }, 403));
    clickSegment(section, 1);
    ASSERT_TRUE(waitUntil([this] { return noticeStartsWith(QStringLiteral("Erro ao salvar as vias da receita: ")); }));
    // The value to go back to is the last one saved, 1, not the 2 the section opened with.
    EXPECT_EQ(section->shownCopies(), 1) << "back to what the service holds";
}

// A save whose answer is lost may have been stored: it is told as unconfirmed and the stored value shown.
TEST_F(ControlledCopiesTest, AChoiceWhoseAnswerIsLostShowsWhatTheClinicHolds)
{
    ControlledCopiesSection* section = openSection();
    ASSERT_EQ(section->shownCopies(), 2);
    // The service stores the choice and then drops the answer, so it holds 1 while the section
    // hears nothing.
    service().injectFault("PUT", "/v1/settings/organization", { FakeFault::Kind::dropAfterWork });
    clickSegment(section, 0);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The first read came from opening the section; the second is the one the lost answer sets
    // off.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/settings/organization").size() == 2; }));
    ASSERT_TRUE(waitUntil([section] { return section->shownCopies() == 1 && !section->isWriting(); }))
        << "the stored choice, not the one before it";
    // The section reads again but does not send the choice a second time by itself.
    EXPECT_EQ(writes().size(), 1u);
}

TEST_F(ControlledCopiesTest, TheReadShowsASpinnerWithRoomAboveAndBelow)
{
    // openSection() is not used here, because it returns only after loading has ended and the
    // spinner has to be seen before that.
    session();
    auto* section = show(new ControlledCopiesSection(true));
    auto* spinner = section->findChild<LoadingState*>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisibleTo(section));
    // The least height is 36 + 2 * 16 = 68 px.
    EXPECT_GE(spinner->sizeHint().height(), 36 + 2 * 16) << "16 px above and below the 36 px spinner";
    EXPECT_TRUE(waitUntil([section] { return !section->isLoading(); }));
}

TEST_F(ControlledCopiesTest, NothingIsSavedAfterAFailedReadOrWithoutPermission)
{
    service().replace(
        "GET", "/v1/settings/organization", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    // The helper's wait succeeds here too, since a failed read also ends the loading.
    ControlledCopiesSection* failed = openSection();
    EXPECT_FALSE(failed->isLoaded());
    EXPECT_TRUE(noticeStartsWith(QStringLiteral("Erro ao carregar as vias da receita: ")));
    // Segment 1 would be a change from one copy to two, so the press is one that could send a
    // save.
    clickSegment(failed, 1);
    EXPECT_TRUE(writes().empty());

    // The read now works and its empty settings mean one copy. Only the missing permission is left
    // to stop the press on segment 1.
    service().replace("GET", "/v1/settings/organization", [this](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "organization", QJsonObject { { "settings", QJsonObject() } } } });
    });
    ControlledCopiesSection* readOnly = openSection(false);
    clickSegment(readOnly, 1);
    EXPECT_EQ(readOnly->shownCopies(), 1);
    EXPECT_TRUE(writes().empty());
}
