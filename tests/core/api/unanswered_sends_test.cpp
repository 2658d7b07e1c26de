// A composer's sends over a connection that loses answers: a send whose outcome is unknown keeps its key for
// the same content sent again, and only for it; once the service has answered, the same content is new.

#include "core/api/api_caller.h"
#include "core/api/request_failure.h"
#include "core/conversation/unanswered_sends.h"
#include "core/diagnostics/error_message.h"

#include "api_test_helpers.h"
#include "lost_answers.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

class UnansweredSendsTest : public ServiceTest
{
protected:
    double timeoutScale() const override { return 0.01; }

    void SetUp() override
    {
        ServiceTest::SetUp();
        service().on("POST", "/v1/notes", [this](const RecordedRequest& request) {
            if (request.json().toObject().value(u"body").toString() == u"recusada")
                return FakeAnswer::json(QJsonObject { { "message", "Recusada" } }, 422);
            ++stored;
            return FakeAnswer::json(QJsonObject { { "note", QJsonObject { { "id", stored } } } }, 201);
        });
    }

    // One send of `body` through `sends`; its failure, if any.
    std::exception_ptr send(const UnansweredSends& sends, const QString& body)
    {
        const ApiRequest request = ApiRequest::post(apiPath({ u"notes" })).withBody(QJsonObject { { "body", body } });
        ApiCaller caller(scope().read(httpClientProvider));
        const QByteArray content = unansweredSendContent({ QStringLiteral("c1"), body });
        return errorOf(sends.send<QJsonObject>(content, [&] { return caller.fetchObject(request); }));
    }

    QList<QByteArray> keys() { return idempotencyKeys(service().requestsTo("POST", "/v1/notes")); }

    int stored = 0;
};

} // namespace

TEST_F(UnansweredSendsTest, TheSameContentSentAgainAfterALostAnswerIsStoredOnce)
{
    const FakeFault faults[] = { { FakeFault::Kind::dropAfterWork }, { FakeFault::Kind::cutBody },
        { FakeFault::Kind::truncatedJson }, { FakeFault::Kind::late, 600ms } };
    const UnansweredSends sends;
    for (const FakeFault& fault : faults) {
        SCOPED_TRACE(int(fault.kind));
        service().clearRequests();
        const int before = stored;
        service().injectFault("POST", "/v1/notes", fault);
        const std::exception_ptr lost = send(sends, QStringLiteral("Olá"));
        ASSERT_TRUE(isOutcomeUnknown(lost));
        EXPECT_TRUE(sends.isUnanswered(unansweredSendContent({ QStringLiteral("c1"), QStringLiteral("Olá") })));
        EXPECT_FALSE(send(sends, QStringLiteral("Olá")));
        EXPECT_EQ(stored, before + 1) << "the retry met the first send";
        ASSERT_EQ(keys().size(), 2);
        EXPECT_EQ(keys().at(0), keys().at(1));
        // Answered now: the same words are another message.
        EXPECT_FALSE(send(sends, QStringLiteral("Olá")));
        EXPECT_EQ(stored, before + 2);
        EXPECT_NE(keys().at(2), keys().at(0));
    }
}

TEST_F(UnansweredSendsTest, OnlyTheSameContentTakesTheKeyAndARefusalEndsIt)
{
    const UnansweredSends sends;
    service().injectFault("POST", "/v1/notes", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(isOutcomeUnknown(send(sends, QStringLiteral("Primeira"))));
    EXPECT_FALSE(send(sends, QStringLiteral("Outra")));
    EXPECT_NE(keys().at(1), keys().at(0)) << "other words are another send";
    EXPECT_FALSE(send(sends, QStringLiteral("Primeira")));
    EXPECT_EQ(keys().at(2), keys().at(0)) << "the lost one still waits for its retry";
    EXPECT_EQ(stored, 2);

    // A refusal is an answer: the next try is a send of its own.
    ASSERT_TRUE(send(sends, QStringLiteral("recusada")));
    ASSERT_TRUE(send(sends, QStringLiteral("recusada")));
    EXPECT_NE(keys().at(4), keys().at(3));
    // Another composer keeps its own: the same words there are a send of their own.
    const UnansweredSends other;
    service().injectFault("POST", "/v1/notes", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(isOutcomeUnknown(send(sends, QStringLiteral("Terceira"))));
    EXPECT_FALSE(send(other, QStringLiteral("Terceira")));
    EXPECT_NE(keys().at(6), keys().at(5));
}
