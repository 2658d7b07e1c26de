// The public survey page as someone with the link answers it on the demo service: a score and a comment
// sent without a session, then the link answering that it is gone; a blank comment sends the score alone.

#include "core/diagnostics/error_message.h"
#include "features/auth/public_survey_screen.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixes the window at 1024 by 700 for the tests below; the checks on how the score chips wrap
// depend on that width.
class PublicSurveyScreenTest : public ScreenTest
{
protected:
    // An override replaces the base SetUp, so it has to be called explicitly, and before the
    // window is touched.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
    }
};

} // namespace

TEST_F(PublicSurveyScreenTest, SomeoneAnswersAndTheLinkIsThenGone)
{
    auto* screen = show(new PublicSurveyScreen(QStringLiteral("demo-pesquisa")));
    // The question comes from the service, so nothing is measured or pressed until it shows.
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, "O que mais pesou na sua nota?"); }));
    settleLayouts();
    grabToPng(screen, "public_survey_1024");
    EXPECT_FALSE(button(screen, "Enviar resposta")->isEnabled()) << "no score yet";
    // The score chips wrap in centred lines.
    QWidget* chips = button(screen, "0")->parentWidget();
    // Starts from the chips "0" and "1" and then stretches lineEnd to the rightmost chip with the
    // same y, which gives the extent of the first line.
    const QRect firstLine = button(screen, "0")->geometry().united(button(screen, "1")->geometry());
    int lineEnd = firstLine.right();
    for (QPushButton* chip : chips->findChildren<QPushButton*>()) {
        if (chip->y() == firstLine.y())
            lineEnd = std::max(lineEnd, chip->geometry().right());
    }
    // QRect::right() is the last column inside, hence the 1 taken from the width. In a row 500
    // wide, a line from 8 to 491 leaves 8 on the left and 500 - 1 - 491 = 8 on the right. One
    // pixel of difference is allowed for an odd remainder.
    EXPECT_LE(std::abs(firstLine.left() - (chips->width() - 1 - lineEnd)), 1);
    // A line that filled the row would have equal margins of 0 and prove nothing about centring.
    EXPECT_GT(firstLine.left(), 0);
    EXPECT_EQ(button(screen, "0")->width(), 44);
    // The set keeps distinct y values, so its size is the number of lines.
    QSet<int> lines;
    for (QPushButton* chip : chips->findChildren<QPushButton*>())
        lines.insert(chip->y());
    EXPECT_LE(lines.size(), 2) << "the eleven scores take two lines at most";
    // Zero is a real score and must not be taken for "none chosen": it has to enable the send
    // button and appear in the body.
    click(screen, "0");
    // The chosen score stands out from the others.
    const auto fillOf = [screen](const char* label) {
        QAbstractButton* chip = button(screen, label);
        return chip->grab().toImage().pixelColor(6, chip->height() / 2);
    };
    EXPECT_TRUE(button(screen, "0")->isChecked());
    EXPECT_NE(fillOf("0"), fillOf("1"));
    EXPECT_EQ(fillOf("1"), fillOf("2"));
    type(screen->commentField(), "   ");
    click(screen, "Enviar resposta");
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, "Obrigado pela sua resposta!"); }));
    const auto sent = service().requestsTo("POST", "/v1/public/surveys/demo-pesquisa/respond");
    ASSERT_EQ(sent.size(), 1u);
    // The blank comment is left out altogether, not sent as an empty text.
    EXPECT_EQ(sent.front().json().toObject(), (QJsonObject { { "score", 0 } }));
    EXPECT_TRUE(sent.front().header("Authorization").isEmpty());

    // The same link opened anew on the same service, which has stored the answer by now.
    auto* again = show(new PublicSurveyScreen(QStringLiteral("demo-pesquisa")));
    ASSERT_TRUE(waitUntil([again] { return shows(again, QString::fromUtf8("Pesquisa indisponível")); }));
}

TEST_F(PublicSurveyScreenTest, ARefusedAnswerKeepsTheFormAndAFailedLoadOffersARetry)
{
    // A 404 on sending is worded as a survey already answered, and the score and comment stay in
    // the form.
    service().replace("POST", "/v1/public/surveys/{token}/respond",
        [](const RecordedRequest&) { return FakeAnswer::json(QJsonObject {}, 404); });
    auto* screen = show(new PublicSurveyScreen(QStringLiteral("demo-pesquisa")));
    ASSERT_TRUE(waitUntil([screen] { return button(screen, "7") != nullptr; }));
    click(screen, "7");
    type(screen->commentField(), QString::fromUtf8("Ótimo suporte"));
    click(screen, "Enviar resposta");
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, QString::fromUtf8("Esta pesquisa já foi respondida.")); }));
    EXPECT_EQ(screen->score(), 7);
    EXPECT_EQ(screen->commentField()->toPlainText(), QString::fromUtf8("Ótimo suporte"));

    // The first load fails with 500 and the second brings a question, so the retry button must
    // cause a fresh request.
    int loads = 0;
    service().replace("GET", "/v1/public/surveys/{token}", [&loads](const RecordedRequest&) {
        return ++loads == 1 ? FakeAnswer::json(QJsonObject {}, 500)
                            : FakeAnswer::json(QJsonObject { { "question", "Nota <b>de 0 a 10</b>?" } });
    });
    // A token with a space, slashes and dots must still arrive at the {token} handler, the only
    // source of the question expected after the retry.
    auto* retried = show(new PublicSurveyScreen(QStringLiteral("outro token/../x")));
    ASSERT_TRUE(waitUntil([retried] {
        return shows(retried, QString::fromUtf8("Não foi possível carregar a pesquisa. Tente novamente."));
    }));
    click(retried, "Tentar novamente");
    ASSERT_TRUE(waitUntil([retried] { return shows(retried, "Nota <b>de 0 a 10</b>?"); }));
    EXPECT_TRUE(shows(retried, QString::fromUtf8("Pesquisa de satisfação")));
    // The service's texts are shown as they came, never as markup.
    for (QLabel* label : retried->findChildren<QLabel*>()) {
        // Finding the text above is not enough, since a label that rendered the tags would hold
        // the same string. Its format has to be plain text.
        if (label->text().contains(u'<')) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
}

TEST_F(PublicSurveyScreenTest, AnAnswerWhoseReplyWasLostIsSaidUnknownAndSentAgainUnderItsKey)
{
    // The shared count tells how many answers the service stored, as opposed to how many requests
    // it received.
    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "POST", "/v1/public/surveys/{token}/respond",
        [](const RecordedRequest&, int) { return QJsonObject {}; });
    auto* screen = show(new PublicSurveyScreen(QStringLiteral("demo-pesquisa")));
    ASSERT_TRUE(waitUntil([screen] { return button(screen, "9") != nullptr; }));
    click(screen, "9");
    click(screen, "Enviar resposta");
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, ErrorTexts::unconfirmedSave); }));
    // The chosen score survives the lost reply, so the second press needs no new choice.
    EXPECT_EQ(screen->score(), 9);
    click(screen, "Enviar resposta");
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, "Obrigado pela sua resposta!"); }));
    // Two requests, one stored answer: the repeated key kept the second from counting again.
    EXPECT_EQ(*stored, 1);
    const QList<QByteArray> keys
        = idempotencyKeys(service().requestsTo("POST", "/v1/public/surveys/demo-pesquisa/respond"));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.at(0), keys.at(1));
}
