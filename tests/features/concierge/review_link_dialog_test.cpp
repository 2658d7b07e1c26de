// The review link dialog as staff use it: the typed link checked on "Salvar", written into the review flow's
// settings with the others kept, a refused write keeping the dialog and its text.

#include "core/widgets/fields/app_field_frame.h"
#include "features/concierge/review_link_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The concrete path under which recorded writes are looked up; replacing an answer takes the route
// pattern with {id} instead.
const QString flowPath = QStringLiteral("/v1/concierge/flows/avaliacao");

ReviewLinkEnd saved(const QString& link) { return { FormDialogEnd::saved, link }; }

class ReviewLinkDialogTest : public ScreenTest
{
protected:
    // The task goes into the caller's variable, so the dialog can be driven first and its end
    // awaited later. When the wait runs out, only an expectation fails and the pointer comes back
    // null, hence the ASSERT_TRUE after each call.
    ReviewLinkDialog* openDialog(
        QCoro::Task<ReviewLinkEnd>& shown, const QString& current, QSize size = QSize(1024, 700))
    {
        session();
        resizeWindow(size.width(), size.height());
        shown = showReviewLinkDialog(&window(), current);
        ReviewLinkDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ReviewLinkDialog>()) != nullptr; }));
        return dialog;
    }

    // The config of each recorded PUT, refused ones included; a body without one would still
    // count, as an empty object.
    QList<QJsonObject> sentConfigs()
    {
        QList<QJsonObject> configs;
        for (const RecordedRequest& request : service().requestsTo("PUT", flowPath))
            configs.append(request.json().toObject().value(u"config").toObject());
        return configs;
    }
};

} // namespace

TEST_F(ReviewLinkDialogTest, AnAddressWithoutSchemeIsRefusedAndAPlainHttpOneIsWrittenTrimmed)
{
    QCoro::Task<ReviewLinkEnd> shown;
    ReviewLinkDialog* dialog = openDialog(shown, QStringLiteral("https://g.page/r/clinica-demo/review"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->linkField()->text(), QStringLiteral("https://g.page/r/clinica-demo/review"));

    retype(dialog->linkField(), QStringLiteral("abc"));
    // Typing alone does not judge the text.
    EXPECT_TRUE(dialog->linkFrame()->errorText().isEmpty());
    // The check answers within the click: the error is expected right after it, with no wait.
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    grabDialogToPng(dialog, QStringLiteral("review_link_dialog_refused"));
    EXPECT_EQ(dialog->linkFrame()->errorText(), QStringLiteral("Cole o link completo, começando com https://"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(service().requestsTo("PUT", flowPath).empty());

    // Plain http passes although the refusal names https, and the blanks around the link are cut
    // before it is sent. Return submits as the button does.
    retype(dialog->linkField(), QStringLiteral("  http://exemplo.com.br/avaliar  "));
    QTest::keyClick(dialog->linkField(), Qt::Key_Return);
    EXPECT_EQ(waitForTask(std::move(shown)), saved(QStringLiteral("http://exemplo.com.br/avaliar")));
    // The review flow's other settings go back as they were read.
    const QJsonObject expected { { "google_review_link", "http://exemplo.com.br/avaliar" }, { "nota_minima", 4 } };
    // nota_minima is set nowhere in this test, so it can only come from the flow the service
    // holds. Comparing the whole list also fails on a second write.
    EXPECT_EQ(sentConfigs(), QList<QJsonObject> { expected });
}

// Each opening that must send nothing has its own scope, which ends its task before the next one.
// Recorded requests add up over the test, so their absence is checked before the third opening
// writes.
TEST_F(ReviewLinkDialogTest, UnchangedOrCancelledSendsNothingAndAnEmptyLinkRemovesIt)
{
    {
        QCoro::Task<ReviewLinkEnd> shown;
        ReviewLinkDialog* dialog = openDialog(shown, QStringLiteral("https://g.page/r/clinica-demo/review"));
        ASSERT_TRUE(dialog);
        // Only blanks differ: trimmed, the text equals the current link, and the end is the same
        // ReviewLinkEnd {} as after "Cancelar".
        retype(dialog->linkField(), QStringLiteral(" https://g.page/r/clinica-demo/review "));
        ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
        EXPECT_EQ(waitForTask(std::move(shown)), ReviewLinkEnd {});
    }
    {
        QCoro::Task<ReviewLinkEnd> shown;
        ReviewLinkDialog* dialog = openDialog(shown, QStringLiteral("https://g.page/r/clinica-demo/review"));
        ASSERT_TRUE(dialog);
        retype(dialog->linkField(), QStringLiteral("https://outro.link/review"));
        ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
        EXPECT_EQ(waitForTask(std::move(shown)), ReviewLinkEnd {});
    }
    EXPECT_TRUE(service().requestsTo("PUT", flowPath).empty());

    QCoro::Task<ReviewLinkEnd> shown;
    ReviewLinkDialog* dialog = openDialog(shown, QStringLiteral("https://g.page/r/clinica-demo/review"));
    ASSERT_TRUE(dialog);
    // Blanks trim to an empty link, which passes where "abc" is refused; the key is then sent with
    // an empty text, not dropped.
    retype(dialog->linkField(), QStringLiteral("   "));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_EQ(waitForTask(std::move(shown)), saved(QString()));
    const QJsonObject expected { { "google_review_link", "" }, { "nota_minima", 4 } };
    EXPECT_EQ(sentConfigs(), QList<QJsonObject> { expected });
}

TEST_F(ReviewLinkDialogTest, ARefusedWriteKeepsTheDialogAndTheTypedLink)
{
    QCoro::Task<ReviewLinkEnd> shown;
    ReviewLinkDialog* dialog = openDialog(shown, QString(), QSize(1366, 768));
    ASSERT_TRUE(dialog);
    // Set by route pattern, this answer stands for each later write until it is replaced again
    // below.
    service().replace("PUT", "/v1/concierge/flows/{id}",
        FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Link recusado pelo serviço.") } }, 422));
    retype(dialog->linkField(), QStringLiteral("https://g.page/r/nova/review"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(QStringLiteral("Link recusado pelo serviço.")); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->linkField()->text(), QStringLiteral("https://g.page/r/nova/review"));
    grabDialogToPng(dialog, QStringLiteral("review_link_dialog_wide"));

    // Without a review flow at the service, only the link is sent.
    devService().store().remove(QStringLiteral("concierge_flows"), QStringLiteral("avaliacao"));
    service().replace("PUT", "/v1/concierge/flows/{id}", FakeAnswer::json(QJsonObject { { "flow", QJsonObject() } }));
    // The task is still pending after the refusal, so the same dialog can save again with the text
    // it kept.
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_EQ(waitForTask(std::move(shown)), saved(QStringLiteral("https://g.page/r/nova/review")));
    const QList<QJsonObject> configs = sentConfigs();
    // The refused write counts too: one PUT answered 422, one accepted. The assertion also guards
    // back() below.
    ASSERT_EQ(configs.size(), 2);
    // nota_minima is gone with the removed flow, so the settings are read again for this save, not
    // kept from an earlier one.
    EXPECT_EQ(configs.back(), QJsonObject({ { "google_review_link", "https://g.page/r/nova/review" } }));
}
