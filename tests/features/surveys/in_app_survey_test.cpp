// The in-app satisfaction survey: the answer body item by item, which marks need a reason, and a user
// answering with a low mark that asks for one, or putting the survey off.

#include "app/manual_notice_clock.h"
#include "core/api/error_texts.h"
#include "core/api/notification/notification_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/star_rating_row.h"
#include "core/widgets/notices/app_notice_clock.h"
#include "core/widgets/notices/app_snack_bar.h"
#include "features/surveys/in_app_survey_dialog.h"
#include "features/surveys/models/in_app_survey_answers.h"
#include "features/surveys/widgets/in_app_survey_view.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The fixture packs in three edge cases. A bare 3 sits between the modules, the second module has
// no label, and the key "agenda" appears both as a module and as a service, so only the group
// tells those two apart.
const char* const surveyTestSurvey = R"({"id":"s1","modules":[{"key":"agenda","label":"Agenda"},3,
    {"key":"crm"}],"services":[{"key":"agenda","label":"Implantação"}]})";

// Text that does not parse, or whose top level is not an object, gives an empty object here. A
// typo in a test's JSON therefore shows up as missing items, not as a parse error.
QJsonObject surveyJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

} // namespace

TEST(InAppSurveyAnswersRules, TheBodyCarriesRatedAndUnusedItemsPerGroup)
{
    InAppSurveyAnswers answers(surveyJson(surveyTestSurvey));
    ASSERT_EQ(answers.items().size(), 3) << "an element that is not a map is left out";
    // The indexes below count on the order of the items: modules in their listed order, then
    // services. With the bare 3 skipped, index 2 is the service that shares the key "agenda" with
    // index 0.
    const SurveyItem& agenda = answers.items()[0];
    const SurveyItem& crm = answers.items()[1];
    const SurveyItem& setup = answers.items()[2];
    EXPECT_FALSE(answers.hasModuleRating());
    // The service is rated before any module, so the check that follows proves that a mark counts
    // by its group and not merely by being there.
    answers.rate(setup, 5);
    answers.setNotUsed(crm, true);
    EXPECT_FALSE(answers.hasModuleRating()) << "a rated service and a \"Não uso\" mark do not count";
    answers.rate(agenda, 2);
    EXPECT_TRUE(answers.hasModuleRating());
    answers.setReason(agenda, "  Lenta ");
    // Each group is keyed by item key, so the two "agenda" entries do not collide. An unused item
    // carries neither stars nor reason, a rated item without a reason sends an empty string, and
    // an empty free text is still sent. Spaces around the reason and the liked text are trimmed.
    EXPECT_EQ(answers.body(" Gosto ", ""), surveyJson(R"({"modules":{"agenda":{"stars":2,"reason":"Lenta"},
        "crm":{"not_used":true}},"services":{"agenda":{"stars":5,"reason":""}},"liked":"Gosto","suggestions":""})"));
    answers.rate(crm, 4);
    EXPECT_FALSE(answers.answer(crm).notUsed) << "a star clears the mark";
    answers.setNotUsed(agenda, true);
    EXPECT_FALSE(answers.answer(agenda).stars.has_value()) << "the mark clears the stars";
    // The reason outlives the "not used" mark and still has its spaces, so the trimming seen above
    // belongs to building the body, not to storing the reason.
    EXPECT_EQ(answers.answer(agenda).reason, u"  Lenta ");
}

TEST(InAppSurveyAnswersRules, LowMarksNeedAReasonByTheSurveysThreshold)
{
    // Without a threshold in the survey, 3 stars need a reason and 4 do not. A threshold of 0 asks
    // for none, since even 1 star is above it. A fractional 4.9 still takes in a mark of 4.
    const struct
    {
        const char* survey;
        int stars;
        bool needs;
    } cases[] = {
        { R"({"modules":[{"key":"a"}]})", 3, true },
        { R"({"modules":[{"key":"a"}]})", 4, false },
        { R"({"modules":[{"key":"a"}],"reason_max_stars":0})", 1, false },
        { R"({"modules":[{"key":"a"}],"reason_max_stars":4.9})", 4, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.survey);
        InAppSurveyAnswers answers(surveyJson(c.survey));
        answers.rate(answers.items().front(), c.stars);
        EXPECT_EQ(answers.needsReason(answers.items().front()), c.needs);
    }
    InAppSurveyAnswers servicesOnly(surveyJson(R"({"services":[{"key":"suporte"}]})"));
    servicesOnly.rate(servicesOnly.items().front(), 5);
    EXPECT_FALSE(servicesOnly.hasModuleRating()) << "a survey without modules can only be put off";
}

namespace {

class InAppSurveyScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The manual clock goes in before a test opens a survey, so the snack bar's four seconds
        // pass by calls to advance and no test has to wait for them.
        scope().overrideWithValue(appNoticeClockProvider, static_cast<AppNoticeClock&>(clock));
        resizeWindow(1366, 768);
    }

    InAppSurveyView* openSurvey(const QJsonObject& survey)
    {
        // The lambda is not itself a coroutine: it passes the fixture pointer and the body on to a
        // static one. A coroutine's parameters are copied into its frame, so a held answer stays
        // valid after these local lambdas are gone.
        auto answer = [this](QJsonObject body) -> QCoro::Task<> { return recordAnswer(this, body); };
        auto later = [this]() -> QCoro::Task<> { return recordLater(this); };
        // The follow-up is empty because the tests look at the callbacks' records instead. The
        // survey stays open when this method returns.
        whileAlive(&window(), showInAppSurveyDialog(&window(), survey, answer, later), [] {});
        InAppSurveyView* view = nullptr;
        // The predicate stores what it finds, so after a timeout the view is still null and is
        // returned as such. Callers assert on it before use.
        waitUntil([&view] { return (view = visibleDialog<InAppSurveyView>()) != nullptr; });
        return view;
    }

    // The body is recorded before anything can hold or fail it, so a refused try counts in `sent`
    // too. Each flag works once, and holding comes before refusing: with both set, the answer
    // waits at the gate and then fails.
    static QCoro::Task<> recordAnswer(InAppSurveyScreenTest* test, QJsonObject body)
    {
        test->sent.append(body);
        if (test->holdNext) {
            // Cleared before the wait, so a later send is not held as well.
            test->holdNext = false;
            co_await qCoro(&test->gate, &QAction::triggered);
        }
        if (test->refuseNext) {
            test->refuseNext = false;
            // An exception thrown in a QCoro task is rethrown to whoever awaits it, which is how
            // the dialog learns that the send failed.
            throw std::runtime_error("offline");
        }
        co_return;
    }

    static QCoro::Task<> recordLater(InAppSurveyScreenTest* test)
    {
        ++test->laters;
        // This is the one coroutine keyword in the function. Without it the body would be an
        // ordinary function that returns no task.
        co_return;
    }

    ManualNoticeClock clock;
    QList<QJsonObject> sent;
    int laters = 0;
    bool refuseNext = false;
    bool holdNext = false;
    // Lets a held answer go on.
    QAction gate;
};

} // namespace

TEST_F(InAppSurveyScreenTest, ALowMarkAsksForAReasonAndTheAnswerIsSentAfterARetry)
{
    InAppSurveyView* view = openSurvey(surveyJson(surveyTestSurvey));
    ASSERT_NE(view, nullptr);
    QWidget* agenda = findNamed<QWidget>(view, "inAppSurveyRow_modules_agenda");
    ASSERT_NE(agenda, nullptr);
    click(view, "Enviar");
    ASSERT_TRUE(waitUntil([view] { return shows(view, QString::fromUtf8("Avalie pelo menos um módulo.")); }));
    // A service gets a good mark first, to show that the second try is refused for want of a rated
    // module and not for want of any mark.
    findNamed<QWidget>(view, "inAppSurveyRow_services_agenda")->findChild<StarRatingRow*>()->star(4)->click();
    click(view, "Enviar");
    EXPECT_TRUE(sent.isEmpty()) << "a rated service alone is no answer";
    EXPECT_TRUE(shows(view, QString::fromUtf8("Avalie pelo menos um módulo.")));
    // The survey names no threshold, so by the default rule 2 stars are low enough to need a
    // reason, and the row shows its text field.
    agenda->findChild<StarRatingRow*>()->star(2)->click();
    auto* reason = agenda->findChild<QPlainTextEdit*>("inAppSurveyReason");
    ASSERT_TRUE(reason->isVisibleTo(view));
    click(view, "Enviar");
    EXPECT_EQ(fieldFrameOf(reason)->errorText(), u"Conte o motivo dessa nota");
    EXPECT_TRUE(sent.isEmpty());
    type(reason, "Demora para abrir");
    settleLayouts();
    grabToPng(view, "in_app_survey");
    // The refusal is used up by the first send: that one is recorded and fails, the next is
    // recorded and succeeds. That is why two bodies are expected in the end.
    refuseNext = true;
    click(view, "Enviar");
    ASSERT_TRUE(waitUntil(
        [view] { return shows(view, QString::fromUtf8("Não deu para enviar agora. Tente de novo em instantes.")); }));
    EXPECT_EQ(reason->toPlainText(), u"Demora para abrir");
    click(view, "Enviar");
    ASSERT_TRUE(waitUntil([] { return visibleDialog<InAppSurveyView>() == nullptr; }));
    ASSERT_EQ(sent.size(), 2);
    // The module nobody touched is absent from the body, not sent with empty values.
    EXPECT_EQ(
        sent.back().value("modules").toObject(), surveyJson(R"({"agenda":{"stars":2,"reason":"Demora para abrir"}})"));
    EXPECT_EQ(laters, 0);
    // A snack bar at the window's foot, not a notice, for 4 s.
    const AppSnackBar* thanks = AppSnackBar::shownOn(screenParent());
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->message(), QString::fromUtf8("Obrigado! Sua avaliação chegou para a equipe."));
    // QRect::bottom() is top + height - 1, hence the + 1. In a window 768 high the bar's lower
    // edge must lie at 752, so bottom() reads 751.
    EXPECT_EQ(thanks->geometry().bottom() + 1, window().height() - 16);
    EXPECT_TRUE(notices().isEmpty());
    // One millisecond short of the limit the same bar is still there; the next one completes 4000
    // and takes it away.
    clock.advance(std::chrono::milliseconds(3999));
    EXPECT_EQ(AppSnackBar::shownOn(screenParent()), thanks);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(AppSnackBar::shownOn(screenParent()), nullptr);
}

// The answer goes out as it stood at "Enviar": a mark or text given while it travels would be closed away
// unsent, so the survey takes none until it is answered, and a failure gives the fields back.
TEST_F(InAppSurveyScreenTest, TheSurveyTakesNoAnswerWhileItIsSending)
{
    InAppSurveyView* view = openSurvey(surveyJson(surveyTestSurvey));
    ASSERT_NE(view, nullptr);
    findNamed<QWidget>(view, "inAppSurveyRow_modules_agenda")->findChild<StarRatingRow*>()->star(4)->click();
    QPlainTextEdit* suggestions = nullptr;
    for (QPlainTextEdit* area : view->findChildren<QPlainTextEdit*>()) {
        // The survey has several text areas, so the right one is found by its frame's label. The
        // frame is tested first because an area may have none.
        if (fieldFrameOf(area) && fieldFrameOf(area)->label() == QString::fromUtf8("Sugestões de melhoria e críticas"))
            suggestions = area;
    }
    ASSERT_NE(suggestions, nullptr);
    // Both flags together give a send that hangs until the gate opens and then fails, so a single
    // test sees the locked and the released state.
    holdNext = true;
    refuseNext = true;
    // Checked before sending, so that the hidden button below is known to be a change.
    ASSERT_TRUE(view->dialogTitle()->closeButton()->isVisibleTo(view));
    click(view, "Enviar");
    // There is no wait here: the click itself must run the send as far as the gate.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(view->dialogTitle()->closeButton()->isVisibleTo(view)) << "no closing while the answer travels";

    type(suggestions, "Mais atalhos");
    EXPECT_TRUE(suggestions->toPlainText().isEmpty());
    StarRatingRow* crm = findNamed<QWidget>(view, "inAppSurveyRow_modules_crm")->findChild<StarRatingRow*>();
    crm->star(3)->click();
    // A rating of 0 means no star took the click.
    EXPECT_EQ(crm->rating(), 0);

    // Resumes the held coroutine, which goes on to the refusal and throws.
    gate.trigger();
    ASSERT_TRUE(waitUntil(
        [view] { return shows(view, QString::fromUtf8("Não deu para enviar agora. Tente de novo em instantes.")); }));
    type(suggestions, "Mais atalhos");
    EXPECT_EQ(suggestions->toPlainText(), u"Mais atalhos");
    EXPECT_TRUE(view->dialogTitle()->closeButton()->isVisibleTo(view));
}

TEST_F(InAppSurveyScreenTest, PuttingOffClosesAndSnoozes)
{
    InAppSurveyView* view = openSurvey(surveyJson(surveyTestSurvey));
    ASSERT_NE(view, nullptr);
    click(view, "Depois");
    ASSERT_TRUE(waitUntil([this] { return laters == 1; }));
    // Checked without another wait: once the putting off is counted, the survey must already be
    // gone.
    EXPECT_EQ(visibleDialog<InAppSurveyView>(), nullptr);
    EXPECT_TRUE(sent.isEmpty());
}

// An answer whose reply was lost is said as unknown, and sending again reuses its key: the service counts it once.
TEST_F(InAppSurveyScreenTest, AnAnswerWhoseReplyWasLostIsSentAgainUnderItsKey)
{
    session();
    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "POST",
        QStringLiteral("/v1/in-app-survey/{id}/answer"), [](const RecordedRequest&, int) { return QJsonObject(); });
    // This callback goes through the notification API instead of recordAnswer, so real requests
    // reach the test's service and their keys can be compared.
    const auto answer = [](QJsonObject body) -> QCoro::Task<> {
        return readProvider(notificationApiProvider).answerInAppSurvey(QStringLiteral("7"), body);
    };
    whileAlive(&window(), showInAppSurveyDialog(&window(), surveyJson(surveyTestSurvey), answer, {}), [] {});
    InAppSurveyView* view = nullptr;
    ASSERT_TRUE(waitUntil([&view] { return (view = visibleDialog<InAppSurveyView>()) != nullptr; }));
    findNamed<QWidget>(view, "inAppSurveyRow_modules_agenda")->findChild<StarRatingRow*>()->star(5)->click();
    click(view, "Enviar");
    ASSERT_TRUE(waitUntil([view] { return shows(view, ErrorTexts::unconfirmedSave); }));
    click(view, "Enviar");
    ASSERT_TRUE(waitUntil([] { return visibleDialog<InAppSurveyView>() == nullptr; }));
    const auto sends = service().requestsTo("POST", "/v1/in-app-survey/7/answer");
    ASSERT_EQ(sends.size(), 2u);
    // With exactly two sends, first and last are the whole list. Equal keys are what let the count
    // below stay at 1 although two requests arrived.
    EXPECT_EQ(idempotencyKeys(sends).first(), idempotencyKeys(sends).last());
    EXPECT_EQ(*stored, 1);
}
