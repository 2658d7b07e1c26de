// The social inbox's rules as tables: sizes, file types, shortened errors, channels and tag tones, titles,
// tile times on the clinic's clock, the list's width and the send body of each channel.

#include "core/time/clinic_clock.h"
#include "features/marketing/models/social_inbox_rules.h"
#include "features/marketing/social/social_inbox_adapters.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

// Both tables hold the values on either side of each rule's limit.
TEST(SocialInboxRules, SizesAndFileTypes)
{
    // The unit changes at 1024 and at 1048576 bytes. Kilobytes are rounded to whole numbers, so
    // one byte below a megabyte reads 1024 KB, and megabytes keep one decimal: 5500000 / 1048576
    // is about 5.25 and shows as 5.2 MB.
    const struct
    {
        qint64 bytes;
        const char* shown;
    } sizes[] = { { 0, "0 B" }, { 1023, "1023 B" }, { 1024, "1 KB" }, { 1048575, "1024 KB" }, { 1048576, "1.0 MB" },
        { 5500000, "5.2 MB" } };
    for (const auto& c : sizes)
        EXPECT_EQ(socialFormatSize(c.bytes), QString::fromUtf8(c.shown)) << c.bytes;

    // The type follows the text after the last dot, in either case, so a.b.png is a picture. No
    // dot, nothing after it or an extension outside the list all give the general binary type.
    const struct
    {
        const char* name;
        const char* type;
    } types[] = { { "laudo.PDF", "application/pdf" }, { "foto.JPEG", "image/jpeg" }, { "a.b.png", "image/png" },
        { "planilha.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" },
        { "notas.txt", "text/plain" }, { "LEIAME", "application/octet-stream" },
        { "arquivo.", "application/octet-stream" }, { "video.mp4", "application/octet-stream" } };
    for (const auto& c : types)
        EXPECT_EQ(socialMimeFor(QString::fromUtf8(c.name)), QString::fromUtf8(c.type)) << c.name;
}

TEST(SocialInboxRules, ErrorsAreCutAt160Characters)
{
    // The ellipsis comes on top of the 160 characters kept, so the cut text is 161 long. A text of
    // exactly 160 is left whole.
    EXPECT_EQ(socialFriendlyError(QString(200, u'x')), QString(160, u'x') + QStringLiteral("…"));
    EXPECT_EQ(socialFriendlyError(QString(160, u'y')), QString(160, u'y'));
}

TEST(SocialInboxRules, ChannelsTonesAndTitles)
{
    EXPECT_EQ(socialChannelMeta(QStringLiteral("email")).label, u"E-mail");
    EXPECT_EQ(socialChannelMeta(QStringLiteral("in_person")).label, u"Presencial");
    // A channel outside the four known keys still gets a label, an icon and a neutral tone, so the
    // conversation can be drawn.
    const SocialChannelMeta other = socialChannelMeta(QStringLiteral("instagram"));
    EXPECT_EQ(other.label, u"Outro");
    EXPECT_EQ(other.icon, u"forum_outlined");
    EXPECT_EQ(other.tone, BadgeTone::neutral);
    EXPECT_EQ(socialChannelKeys(), (QStringList { "whatsapp", "email", "phone", "in_person" }));

    EXPECT_EQ(socialTagTone(QJsonValue(QStringLiteral("danger"))), BadgeTone::danger);
    EXPECT_EQ(socialTagTone(QJsonValue(QStringLiteral("gold"))), BadgeTone::gold);
    // Only tone names are understood. A raw colour code or a missing value falls back to sage.
    EXPECT_EQ(socialTagTone(QJsonValue(QStringLiteral("#C62828"))), BadgeTone::sage);
    EXPECT_EQ(socialTagTone(QJsonValue()), BadgeTone::sage);

    // The title is the first of these that is there: the patient's name, the subject, the external
    // key, then the fixed word. A null patient counts as no patient.
    const struct
    {
        QJsonObject conversation;
        const char* title;
    } titles[] = {
        { QJsonObject { { "patient", QJsonObject { { "full_name", "Maria" } } }, { "subject", "Orçamento" } },
            "Maria" },
        { QJsonObject { { "patient", QJsonValue::Null }, { "subject", "Orçamento" }, { "external_key", "a@b.dev" } },
            "Orçamento" },
        { QJsonObject { { "external_key", "a@b.dev" } }, "a@b.dev" },
        { QJsonObject {}, "Conversa" },
    };
    for (const auto& c : titles)
        EXPECT_EQ(socialConversationTitle(c.conversation), QString::fromUtf8(c.title));
    EXPECT_EQ(socialSlaLook(QStringLiteral("late")).label, u"Atrasado");
    // A state without a label of its own gives an empty one.
    EXPECT_TRUE(socialSlaLook(QStringLiteral("paused")).label.isEmpty());
}

TEST(SocialInboxRules, TileTimesFollowTheClinicsDay)
{
    // 22:30 at the clinic (UTC−3) is already the next day in UTC.
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // This instant is 22:30 on 15 March at the clinic, so 15 March is "today" in the table below.
    clock.setInstantSource([] { return QDateTime(QDate(2026, 3, 16), QTime(1, 30), Qt::UTC); });
    // 12:05 UTC is 09:05 on the clinic's today. 01:00 UTC on the 16th is 22:00 on the 15th, so it
    // still shows a time. 20:00 UTC on the 14th is the clinic's yesterday and shows only the date.
    // Text that is no date, and null, show nothing.
    const struct
    {
        QJsonValue moment;
        const char* shown;
    } cases[] = {
        { QStringLiteral("2026-03-15T12:05:00Z"), "09:05" },
        { QStringLiteral("2026-03-16T01:00:00Z"), "22:00" },
        { QStringLiteral("2026-03-14T20:00:00Z"), "14/03" },
        { QStringLiteral("ontem"), "" },
        { QJsonValue(), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(socialShortTime(c.moment, clock), QString::fromUtf8(c.shown)) << c.moment.toString().toStdString();
    // In the thread a message carries both date and time, even when it is from today.
    EXPECT_EQ(socialMessageTime(QStringLiteral("2026-03-15T12:05:00Z"), clock), u"15/03 09:05");
    EXPECT_TRUE(socialMessageTime(QStringLiteral("??"), clock).isEmpty()) << "an unreadable moment shows no time";
}

TEST(SocialInboxRules, ListWidthAndFilters)
{
    // The list takes 35 percent of the width: 315 of 900 and 350 of 1000. At 2000 that would be
    // 700, so the upper limit of 360 applies.
    EXPECT_EQ(socialListWidth(900), 315);
    EXPECT_EQ(socialListWidth(1000), 350);
    EXPECT_EQ(socialListWidth(2000), 360);

    SocialInboxFilters filters;
    EXPECT_FALSE(filters.active());
    filters.search = QStringLiteral("  maria ");
    EXPECT_FALSE(filters.active()) << "the search is not a filter \"Limpar filtros\" clears";
    filters.mine = true;
    filters.unanswered = true;
    filters.tag = QStringLiteral("tg1");
    EXPECT_TRUE(filters.active());
    // The search loses its outer spaces, and the "mine" switch becomes the user's id written as
    // text.
    const ConversationFilter withUser = socialConversationFilter(filters, 7);
    EXPECT_EQ(withUser.q, QStringLiteral("maria"));
    EXPECT_EQ(withUser.assignedTo, QStringLiteral("7"));
    EXPECT_EQ(withUser.tag, QStringLiteral("tg1"));
    EXPECT_TRUE(withUser.unanswered);
    EXPECT_FALSE(socialConversationFilter(filters, std::nullopt).assignedTo) << "no id, no assignee filter";
}

TEST(SocialInboxRules, TheSendBodyOfEachChannel)
{
    const SocialComposedText none;
    // The signature flag belongs to e-mail alone: the WhatsApp and phone bodies below have none,
    // though they are also built with true.
    const QJsonObject emailFiles = socialMessagePayload(QStringLiteral("email"), none, { "f1", "f2" }, true);
    EXPECT_EQ(emailFiles,
        (QJsonObject {
            { "direction", "out" }, { "attachment_ids", QJsonArray { "f1", "f2" } }, { "include_signature", true } }))
        << "an e-mail of attachments alone carries no body";
    // The three fields hold the same words as plain text, as HTML and in WhatsApp's own marking,
    // so each body shows which one its channel takes.
    const SocialComposedText bold { QStringLiteral("Oi"), QStringLiteral("<p><b>Oi</b></p>"), QStringLiteral("*Oi*") };
    // WhatsApp takes no files here: f1 is passed in and the list still goes out empty.
    EXPECT_EQ(socialMessagePayload(QStringLiteral("whatsapp"), bold, { "f1" }, true),
        (QJsonObject { { "direction", "out" }, { "body", "*Oi*" }, { "attachment_ids", QJsonArray() } }));
    EXPECT_EQ(socialMessagePayload(QStringLiteral("phone"), bold, {}, true),
        (QJsonObject { { "direction", "out" }, { "body", "Oi" }, { "attachment_ids", QJsonArray() } }));
    const QJsonObject email = socialMessagePayload(QStringLiteral("email"), bold, {}, false);
    EXPECT_EQ(email.value(u"body_html").toString(), u"<p><b>Oi</b></p>");
    // Reading the body back into a message must keep a signature flag of false, not lose it as if
    // unset.
    const OutgoingInboxMessage outgoing = socialOutgoingOf(email);
    EXPECT_EQ(outgoing.body, u"Oi");
    EXPECT_EQ(outgoing.includeSignature, false);
}

TEST(SocialInboxRules, AnEmailBubbleKeepsItsBoldAndItalicPieces)
{
    using Style = MarkupSpan::Style;
    const QList<MarkupSpan> spans = socialEmailSpans(
        QStringLiteral("<p> Recebi o <b>orçamento</b>, <i>obrigada</i></p><script>alert('x')</script><p>fim </p>"));
    // The script leaves no piece behind. Spaces at the outer edges go, while the one before the
    // bold word stays, and the paragraph break becomes a newline at the head of the last piece.
    EXPECT_EQ(spans,
        (QList<MarkupSpan> { { QStringLiteral("Recebi o "), Style::plain },
            { QStringLiteral("orçamento"), Style::bold }, { QStringLiteral(", "), Style::plain },
            { QStringLiteral("obrigada"), Style::italic }, { QStringLiteral("\nfim"), Style::plain } }));
}

TEST(SocialInboxRules, EmailBodiesKeepNoScriptOrPicture)
{
    const QString text = socialEmailText(QStringLiteral(
        "<p>Olá <b>Ana</b></p><script>alert('x')</script><img src=\"https://tracker.example.com/p.png\"><p>fim</p>"));
    EXPECT_TRUE(text.contains(u"Olá Ana"));
    EXPECT_TRUE(text.contains(u"fim"));
    EXPECT_FALSE(text.contains(u"alert"));
    EXPECT_FALSE(text.contains(u"tracker"));
    // 2048 bytes read as 2 KB after the name. An attachment with neither name nor size still gets
    // a label.
    const QJsonObject message { { "attachments",
        QJsonArray { QJsonObject { { "original_name", "a.pdf" }, { "size_bytes", 2048 } }, QJsonObject {} } } };
    EXPECT_EQ(
        socialAttachmentLabels(message), (QStringList { QStringLiteral("a.pdf · 2 KB"), QStringLiteral("anexo") }));
}
