// The in-app survey as the development service keeps it: per user, and beyond a restart of the service.

#include "core/api/http_client.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Each user signs in by hand: no session of the scope's, whose token the client would send instead.
class SurveyRoutesTest : public DemoClinicTest
{
protected:
    void SetUp() override
    {
        DemoClinicTest::SetUp();
        ASSERT_TRUE(m_state.isValid());
        devService().kept().useFile(keptFile());
        devService().clock().setSource([this] { return m_now; });
    }

    QString keptFile() const { return QDir(m_state.path()).filePath("kept_answers.json"); }
    // The service started again on the same state folder: what it held in memory is gone.
    void restartService() { devService().kept().useFile(keptFile()); }
    QByteArray signIn(const QString& email)
    {
        const ApiResponse answer
            = waitForTask(http().send(ApiRequest::post("/v1/auth/login")
                                          .withBody(QJsonObject { { "email", email }, { "password", "demo1234" } })));
        return "Bearer " + answer.json.toObject().value("token").toString().toUtf8();
    }
    std::optional<QString> pending(const QByteArray& session)
    {
        const QJsonValue survey
            = waitForTask(http().send(ApiRequest::get("/v1/in-app-survey").withHeader("Authorization", session)))
                  .json.toObject()
                  .value("data");
        return survey.isObject() ? std::optional(survey.toObject().value("id").toString()) : std::nullopt;
    }
    void post(const QByteArray& session, const QString& action)
    {
        waitForTask(http().send(ApiRequest::post("/v1/in-app-survey/nps-2026-1/" + action)
                                    .withBody(QJsonObject { { "liked", "A agenda" } })
                                    .withHeader("Authorization", session)));
    }
    HttpClient& http() { return scope().read(httpClientProvider); }

    // The service's clock, owned by the test: no count of days follows the machine's.
    QDateTime m_now = QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);

private:
    QTemporaryDir m_state;
};

} // namespace

TEST_F(SurveyRoutesTest, AnAnsweredSurveyIsNotAskedAgainEvenAfterARestartButOthersStillAreAsked)
{
    const QByteArray owner = signIn("demo@oravela.dev");
    ASSERT_EQ(pending(owner), QStringLiteral("nps-2026-1"));
    post(owner, "answer");
    EXPECT_EQ(pending(owner), std::nullopt);

    restartService();
    EXPECT_EQ(pending(owner), std::nullopt);
    m_now = m_now.addDays(400);
    EXPECT_EQ(pending(owner), std::nullopt);
    // The reception answers for herself.
    EXPECT_EQ(pending(signIn("recepcao@clinica-demo.dev")), QStringLiteral("nps-2026-1"));
}

TEST_F(SurveyRoutesTest, APutOffSurveyStaysAwayForAWeekAcrossARestart)
{
    const QByteArray owner = signIn("demo@oravela.dev");
    post(owner, "snooze");
    restartService();
    m_now = m_now.addDays(6);
    EXPECT_EQ(pending(owner), std::nullopt);
    m_now = m_now.addDays(2);
    EXPECT_EQ(pending(owner), QStringLiteral("nps-2026-1"));
}
