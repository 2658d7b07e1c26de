// The ticket being written, apart from any screen: its captures (at most eight, each upload following its
// own capture), starting anew and throwing away, and the texts and body the composer sends.

#include "features/support_tickets/models/support_ticket_texts.h"
#include "features/support_tickets/pending_shot_upload.h"
#include "features/support_tickets/support_ticket_draft.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// The byte text is the decimal form of the colour and not a real PNG, so a test can tell which
// capture sits at a place by comparing pngBytes alone.
AnnotationResult shot(QRgb colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return AnnotationResult { image, {}, QByteArray::number(colour), QSizeF(4, 4) };
}

// The id is taken by value because a coroutine keeps its own copy of such a parameter, where a
// reference could outlive the caller's temporary. With nothing to await, the task finishes without
// an event loop.
QCoro::Task<QString> uploaded(QString id) { co_return id; }

TEST(SupportTicketDraft, KeepsAtMostEightCapturesAndIgnoresPlacesOutsideTheList)
{
    SupportTicketDraftController draft;
    draft.start(TicketDraftStart {});
    // The spy is made after start(), so it counts only what the captures below cause.
    QSignalSpy changes(&draft, &Notifier::changed);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(draft.addShot(shot(qRgb(i, 0, 0))).has_value());
    // One signal for each accepted capture.
    EXPECT_EQ(changes.size(), 8);
    EXPECT_TRUE(draft.isFull());
    EXPECT_FALSE(draft.addShot(shot(qRgb(9, 9, 9))).has_value());
    EXPECT_EQ(draft.shots().size(), 8);
    // Still the capture made with i = 7: the refused ninth neither replaced the last one nor
    // pushed out the first.
    EXPECT_EQ(draft.shots().last().result.pngBytes, QByteArray::number(qRgb(7, 0, 0)));

    // With eight captures the valid places are 0 to 7, so -1 and 8 are the nearest ones outside on
    // either side.
    draft.removeShot(-1);
    draft.removeShot(8);
    EXPECT_FALSE(draft.replaceShot(8, shot(qRgb(1, 1, 1))).has_value());
    EXPECT_FALSE(draft.replaceShot(-1, shot(qRgb(1, 1, 1))).has_value());
    // The count stays at 8 across the refused ninth capture and the four calls with bad places, so
    // a call that alters nothing must not signal.
    EXPECT_EQ(changes.size(), 8);
    EXPECT_EQ(draft.shots().size(), 8);

    draft.removeShot(0);
    EXPECT_EQ(changes.size(), 9);
    // The later captures move down by one: the one made with i = 1 is now at place 0.
    EXPECT_EQ(draft.shots().first().result.pngBytes, QByteArray::number(qRgb(1, 0, 0)));
}

TEST(SupportTicketDraft, AReMarkedCaptureKeepsItsPlaceButNotTheOldUpload)
{
    SupportTicketDraftController draft;
    draft.start(TicketDraftStart {});
    const quint64 first = *draft.addShot(shot(qRgb(1, 0, 0)));
    const quint64 second = *draft.addShot(shot(qRgb(2, 0, 0)));
    draft.attachUpload(first, PendingShotUpload::start(uploaded(QStringLiteral("f1"))));
    draft.attachUpload(second, PendingShotUpload::start(uploaded(QStringLiteral("f2"))));

    // A copy, so editing its bytes leaves the draft's own capture alone until replaceShot() is
    // called.
    AnnotationResult remarked = draft.shots().at(1).result;
    remarked.pngBytes = "marked again";
    const std::optional<quint64> replaced = draft.replaceShot(1, remarked);
    ASSERT_TRUE(replaced.has_value());
    // The place stays the same but the key is new. Uploads are looked up by key, so one begun for
    // the old picture can't pass for the re-marked one.
    EXPECT_NE(*replaced, second);
    EXPECT_EQ(draft.indexOf(*replaced), 1);
    EXPECT_EQ(draft.uploadFor(second), nullptr);
    EXPECT_EQ(draft.uploadFor(*replaced), nullptr);
    EXPECT_NE(draft.uploadFor(first), nullptr);

    // An upload of a capture no longer in the draft is not kept.
    draft.attachUpload(second, PendingShotUpload::start(uploaded(QStringLiteral("late"))));
    EXPECT_EQ(draft.uploadFor(second), nullptr);
}

TEST(SupportTicketDraft, StartingAnewAndDiscardingForgetEverything)
{
    SupportTicketDraftController draft;
    QSignalSpy changes(&draft, &Notifier::changed);
    // Before start() there is no ticket to minimize, so the call neither sets the state nor
    // signals.
    draft.minimize();
    EXPECT_FALSE(draft.isMinimized());
    EXPECT_EQ(changes.size(), 0);

    TicketDraftStart start;
    start.diagnostics = QJsonObject { { "route", "/agenda" } };
    start.category = QStringLiteral("question");
    start.subject = QStringLiteral("Agenda");
    start.helpUrl = QStringLiteral("https://ajuda.oravela.com.br/x");
    start.helpLabel = QStringLiteral("Ajuda");
    draft.start(start);
    const quint64 key = *draft.addShot(shot(qRgb(1, 0, 0)));
    draft.attachUpload(key, PendingShotUpload::start(uploaded(QStringLiteral("f1"))));
    draft.minimize();
    EXPECT_TRUE(draft.isMinimized());

    // Starting over a ticket that is still open and minimized, with no discard() between, must
    // drop its captures and uploads and show it again.
    draft.start(start);
    EXPECT_FALSE(draft.isMinimized());
    EXPECT_TRUE(draft.shots().isEmpty());
    EXPECT_EQ(draft.uploadFor(key), nullptr);
    EXPECT_EQ(draft.fields().category, "question");

    // The second start() emptied the list, so a capture is added again to give discard() something
    // to remove.
    draft.addShot(shot(qRgb(1, 0, 0)));
    draft.discard();
    EXPECT_FALSE(draft.isActive());
    // The category falls back to "bug" and not to an empty text, while the subject does become
    // empty.
    EXPECT_EQ(draft.fields().category, "bug");
    EXPECT_TRUE(draft.fields().subject.isEmpty());
    EXPECT_TRUE(draft.diagnostics().isEmpty());
    EXPECT_TRUE(draft.shots().isEmpty());
    EXPECT_FALSE(draft.helpUrl().has_value());
}

TEST(SupportTicketTexts, BarHeadingAndNoticeTexts)
{
    struct Case
    {
        qsizetype shots;
        const char* bar;
        const char* heading;
    };
    // The bar leaves out the count at zero, but the heading shows it as "(0)". For one capture the
    // heading turns singular and drops the number.
    for (const Case& c : { Case { 0, "Chamado em rascunho", "Telas do problema (0)" },
             Case { 1, "Chamado em rascunho · 1 print", "Tela do problema" },
             Case { 3, "Chamado em rascunho · 3 prints", "Telas do problema (3)" } }) {
        SCOPED_TRACE(c.shots);
        EXPECT_EQ(draftBarText(c.shots), QString::fromUtf8(c.bar));
        EXPECT_EQ(shotsHeading(c.shots), QString::fromUtf8(c.heading));
    }

    struct Notice
    {
        int failed;
        std::optional<QString> reason;
        bool staff;
        const char* text;
    };
    // A failed upload outranks the staff text, as the third row has both. Its reason holds "%1",
    // which must come out unchanged: filling the text with chained arg() calls could replace it
    // with a later value. The last row shows the wording used when no reason is given, and that
    // two failures read the same as one.
    for (const Notice& n : {
             Notice { 0, std::nullopt, false, "Chamado #1043 aberto. Respondemos por aqui mesmo." },
             Notice { 0, std::nullopt, true,
                 "Chamado #1043 aberto na sua conta da equipe. Ele não aparece para esta clínica." },
             Notice {
                 1, QStringLiteral("sem rede %1"), true, "Chamado #1043 aberto, mas o print não subiu: sem rede %1" },
             Notice { 2, std::nullopt, false, "Chamado #1043 aberto, mas o print não subiu: erro desconhecido" },
         }) {
        SCOPED_TRACE(n.text);
        EXPECT_EQ(ticketOpenedNotice(QStringLiteral("#1043"), n.failed, n.reason, n.staff), QString::fromUtf8(n.text));
    }
}

TEST(SupportTicketTexts, TheBodySendsTheSummaryForEmptyDetailsAndTheStaffFlagOnlyWhenSet)
{
    TicketSubmission empty;
    empty.subject = QStringLiteral("A agenda não abre");
    empty.category = QStringLiteral("bug");
    // A lone line break counts as empty, so the subject is sent as the description.
    empty.description = QStringLiteral("\n");
    empty.diagnostics = QJsonObject { { "route", "/agenda" } };
    const QJsonObject plain = supportTicketBody(empty);
    EXPECT_EQ(plain.value(u"description").toString(), empty.subject);
    EXPECT_EQ(plain.value(u"description_html").toString(), QString());
    EXPECT_EQ(plain.value(u"screenshot_stored_file_ids").toArray(), QJsonArray {});
    EXPECT_EQ(plain.value(u"diagnostics").toObject(), empty.diagnostics);
    // The key must be absent, not present with false.
    EXPECT_FALSE(plain.contains(u"open_as_staff"));

    TicketSubmission staff = empty;
    staff.description = QStringLiteral("Fica carregando");
    staff.descriptionHtml = QStringLiteral("<p>Fica carregando</p>");
    staff.screenshotFileIds = { QStringLiteral("f1"), QStringLiteral("f2") };
    staff.openAsStaff = true;
    const QJsonObject body = supportTicketBody(staff);
    EXPECT_EQ(body.value(u"description").toString(), "Fica carregando");
    EXPECT_EQ(body.value(u"description_html").toString(), "<p>Fica carregando</p>");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(body.value(u"screenshot_stored_file_ids").toArray(), (QJsonArray { "f1", "f2" }));
    // Compared as a QJsonValue, so a missing key or a text "true" would fail here.
    EXPECT_EQ(body.value(u"open_as_staff"), QJsonValue(true));
}

} // namespace
