// A confirmed write of one record: what it calls after each kind of answer, and the list read again when the
// answer was lost.

#include "core/api/api_request.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/modal_answers.h"

#include "kit_test.h"
#include "wait_for.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

using namespace oravela;
using oravela::tests::KitTest;
using oravela::tests::waitUntil;

namespace {

class ConfirmedWriteTest : public KitTest
{
protected:
    // Sends one confirmed write that ends in `outcome` (none: done) and returns what it called, in order.
    QStringList run(std::exception_ptr outcome, bool withReload)
    {
        auto owner = std::make_unique<QWidget>(m_page);
        auto calls = std::make_shared<QStringList>();
        answers().answerNext(confirmDialogKey, true);
        ConfirmedWrite write { {},
            [outcome]() -> QCoro::Task<> {
                if (outcome)
                    std::rethrow_exception(outcome);
                co_return;
            },
            [calls] { calls->append(QStringLiteral("done")); },
            [calls](std::exception_ptr error) {
                calls->append(isOutcomeUnknown(error) ? QStringLiteral("failed unknown") : QStringLiteral("failed"));
            } };
        if (withReload)
            write.reload = [calls] { calls->append(QStringLiteral("reload")); };
        confirmThenWriteOnce(owner.get(), m_inFlight, QStringLiteral("r1"), std::move(write));
        EXPECT_TRUE(waitUntil([&] { return !m_inFlight.contains(QStringLiteral("r1")); }));
        return *calls;
    }

    QSet<QString> m_inFlight;
};

std::exception_ptr lostAnswer()
{
    return std::make_exception_ptr(RequestFailure(
        RequestFailure::Kind::ReceiveTimeout, ApiRequest::del(QStringLiteral("/v1/rooms/r1")), QString(), true));
}

std::exception_ptr refusal() { return std::make_exception_ptr(PlainFailure(QStringLiteral("Sala em uso"))); }

} // namespace

// Only a lost answer reads the list again, after its failure was told; a refusal leaves the list as it is, and a
// write without a reload just tells the failure.
TEST_F(ConfirmedWriteTest, ALostAnswerReadsTheListAgainAfterTellingTheFailure)
{
    struct Case
    {
        const char* name;
        std::exception_ptr outcome;
        bool withReload;
        QStringList calls;
    };
    const Case cases[] = {
        { "done", nullptr, true, { QStringLiteral("done") } },
        { "refused", refusal(), true, { QStringLiteral("failed") } },
        { "lost", lostAnswer(), true, { QStringLiteral("failed unknown"), QStringLiteral("reload") } },
        { "lost, no reload", lostAnswer(), false, { QStringLiteral("failed unknown") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.outcome, c.withReload), c.calls);
    }
}
