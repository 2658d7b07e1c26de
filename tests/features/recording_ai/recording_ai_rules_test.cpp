/*
 * Pins down the plain rules behind recordings, their transcription and the post-visit cards, with
 * literal numbers, JSON objects and exact Portuguese texts. Most tests call the rules directly and
 * need no window or service; the one about dates runs in a clinic session, because its results
 * depend on the clinic's time zone. Session rules take a session's JSON plus a small context or
 * filter object, so a case changes one field and calls the rule again. Expected texts are compared
 * letter by letter, down to the non-breaking space in a price.
 */
#include "features/post_visit/models/post_visit_rules.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/models/transcription_sessions.h"
#include "features/recording_ai/models/trim_clock.h"

#include "screen_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

using namespace recording_ai;

TEST(RecordingAiRulesTest, DurationsEstimatesAndTheProgressBar)
{
    EXPECT_EQ(durationText(QJsonValue()), "0:00");
    EXPECT_EQ(durationText(59), "0:59");
    // Minutes are not folded into hours, so 3605 seconds is 60 minutes and 5 seconds, "60:05". A
    // missing JSON value reads as zero.
    EXPECT_EQ(durationText(125), "2:05");
    EXPECT_EQ(durationText(3605), "60:05");
    const struct
    {
        qint64 seconds;
        qint64 plain;
        qint64 withTranscription;
    } estimates[] = { { 0, 20, 35 }, { 50, 21, 40 }, { 600, 26, 89 }, { 3600, 56, 359 } };
    // The rows fit 20 seconds plus a hundredth of the recording, or 35 plus nine hundredths when
    // it is also transcribed: 600 gives 20 + 6 = 26 and 35 + 54 = 89. At 50 seconds the halves
    // 20.5 and 39.5 go up to 21 and 40.
    for (const auto& c : estimates) {
        EXPECT_EQ(transcriptionEstimate(c.seconds, false).count(), c.plain) << c.seconds;
        EXPECT_EQ(transcriptionEstimate(c.seconds, true).count(), c.withTranscription) << c.seconds;
    }
    // Up to the estimate the bar covers 0.92 in proportion, so 30 of 120 seconds is 0.25 × 0.92 =
    // 0.23. A zero estimate counts as already reached. Past the estimate the bar creeps on, 0.955
    // at twice the time, but stays below 0.99 however late the answer is.
    EXPECT_DOUBLE_EQ(progressValue(0, 0), 0.92);
    EXPECT_EQ(remainingText(0, 0), "Quase lá, finalizando…");
    EXPECT_DOUBLE_EQ(progressValue(30, 120), 0.23);
    // With 90 seconds left the minute and a half is told as 2; 50 left is under a minute, and 15
    // left is already "almost there".
    EXPECT_EQ(remainingText(30, 120), "Faltam cerca de 2 minutos");
    EXPECT_EQ(remainingText(70, 120), "Falta menos de 1 minuto");
    EXPECT_EQ(remainingText(105, 120), "Quase lá, finalizando…");
    EXPECT_DOUBLE_EQ(progressValue(240, 120), 0.955);
    EXPECT_LT(progressValue(100000, 1), 0.99);
}

TEST(RecordingAiRulesTest, LongTranscriptsAreReadInBlocks)
{
    // Text without a sentence end or a space is cut hard at 1500 characters, and the remainder of
    // 1000 makes the last block.
    const QStringList plain = transcriptBlocks(QString(4000, u'a'));
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[0].size(), 1500);
    EXPECT_EQ(plain[1].size(), 1500);
    EXPECT_EQ(plain[2].size(), 1000);
    // The last sentence end before 1500 cuts; a sentence end only at index 0 leaves the cut to a space.
    const QString sentences = QString(1000, u'b') + QStringLiteral(". ") + QString(1000, u'c');
    // The block keeps its full stop and loses the space after it: 1001 characters, although 1500
    // would fit.
    EXPECT_EQ(transcriptBlocks(sentences).first(), QString(1000, u'b') + u'.');
    const QString spaced = QStringLiteral("! ") + QString(1200, u'd') + u' ' + QString(1000, u'e');
    EXPECT_EQ(transcriptBlocks(spaced).first(), QStringLiteral("! ") + QString(1200, u'd'));
    // Lines that are empty or hold only spaces separate blocks and never become one.
    EXPECT_EQ(transcriptBlocks(QStringLiteral("um\n\n   \ndois")), (QStringList { "um", "dois" }));
}

TEST(RecordingAiRulesTest, OutputsAnalysesAndTheNotesLabel)
{
    const JsonList outputs { { { "kind", "analysis_medical" }, { "status", "completed" }, { "label", "primeira" } },
        { { "kind", "analysis_medical" }, { "status", "pending" }, { "label", "segunda" } },
        { { "kind", "analysis_commercial" }, { "status", "failed" } },
        { { "kind", "outra" }, { "status", "completed" } }, { { "kind", "summary" }, { "status", "running" } } };
    // Of two outputs of one kind the first listed stays, so "primeira" wins over the pending
    // "segunda". An unknown kind such as "outra" is kept, while "summary" is not an analysis. Here
    // the kinds come back in the reverse of the order they first appear in.
    const JsonList analyses = analysisOutputs(outputs);
    ASSERT_EQ(analyses.size(), 3);
    EXPECT_EQ(analyses[0].value("kind").toString(), "outra");
    EXPECT_EQ(analyses[1].value("kind").toString(), "analysis_commercial");
    EXPECT_EQ(analyses[2].value("label").toString(), "primeira");
    // The list holds both a pending analysis and a running summary, so there is work under way
    // whichever way the flag is set.
    EXPECT_TRUE(pendingIn(outputs, true));
    EXPECT_TRUE(pendingIn(outputs, false));
    EXPECT_EQ(announcementFor({ { { "kind", "analysis_legal" }, { "status", "failed" } } }, false)->text,
        "A IA não terminou. Tente de novo.");
    EXPECT_EQ(recordingAiLabel(std::nullopt, true), "Transcrição automática (IA) da gravação da consulta");
    EXPECT_EQ(recordingAiLabel(QDateTime(QDate(2025, 3, 5), QTime(14, 30)), false),
        "Gerado pela IA a partir da gravação de 05/03/2025 às 14:30");
}

// The clinic's clock, not the computer's, dates what goes into the note: 01:30 UTC is 22:30 of the day
// before at the clinic (UTC−3).
TEST_F(DemoClinicTest, RecordingDatesAreTheClinics)
{
    session();
    EXPECT_EQ(clinicDateTimeText(QStringLiteral("2026-12-18T01:30:00Z")), "17/12/2026 22:30");
    // A text that cannot be read as a date comes back unchanged, whereas a missing value becomes a
    // dash.
    EXPECT_EQ(clinicDateTimeText(QStringLiteral("não é data")), "não é data");
    EXPECT_EQ(clinicDateTimeText(QJsonValue()), "—");
    // Two recordings of the same clinic day whose UTC dates differ can be joined.
    const JsonList sessions { { { "id", "a" }, { "started_at", "2026-12-18T01:30:00Z" } },
        { { "id", "b" }, { "started_at", "2026-12-17T15:00:00Z" } },
        { { "id", "c" }, { "started_at", "2026-12-17T16:00:00Z" }, { "archived_at", "2026-12-18" } },
        { { "id", "d" }, { "started_at", "2026-12-17T17:00:00Z" }, { "status", "recording" } } };
    // Session "b" starts at 12:00 of 17/12 at the clinic and "a" at 22:30 of the same day. The
    // session itself, the archived "c" and the still recording "d" are left out.
    const JsonList candidates = transcription_sessions::mergeCandidates(sessions[0], sessions);
    ASSERT_EQ(candidates.size(), 1);
    EXPECT_EQ(candidates.first().value("id").toString(), "b");
    // A start that cannot be read gives no day to compare, so nothing is offered.
    EXPECT_TRUE(transcription_sessions::mergeCandidates({ { "id", "x" }, { "started_at", "?" } }, sessions).isEmpty());
    // 02:00 UTC on 12/03 is 23:00 on 11/03 at the clinic, hence the date in the text.
    EXPECT_EQ(post_visit::describe(
                  { { "unsigned_prescriptions", 2 }, { "quote", true }, { "recorded_at", "2026-03-12T02:00:00Z" } }),
        "Pós-consulta de 11/03: 2 receitas para assinar, orçamento para aprovar.");
    // A count of zero drops its item from the list, and without a recording time the date goes as
    // well.
    EXPECT_EQ(post_visit::describe({ { "unsigned_prescriptions", 0 }, { "quote", true } }),
        "Pós-consulta: orçamento para aprovar.");
}

TEST(RecordingAiRulesTest, TheTrimClockTakesDigitsOnly)
{
    const struct
    {
        const char* text;
        std::optional<double> seconds;
    } cases[] = { { "45", 45 }, { "12:30", 750 }, { "1:02:03", 3723 }, { "90", 90 }, { "75:30", 4530 },
        { "0:12,5", 12.5 }, { "2,5", 2.5 }, { "100:00", 6000 }, { " 1 : 05 ", 65 }, { "1:75", std::nullopt },
        { "-5", std::nullopt }, { ":30", std::nullopt }, { "1::2", std::nullopt }, { "1:2:3:4", std::nullopt },
        { "1e3", std::nullopt }, { "+5", std::nullopt }, { "inf", std::nullopt }, { "0x10", std::nullopt },
        { "1.", std::nullopt }, { "", std::nullopt } };
    // Comparing optionals keeps a refused text apart from a time of zero.
    for (const auto& c : cases)
        EXPECT_EQ(parseTrimClock(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

TEST(RecordingAiRulesTest, OneSetOfRulesForTheCardAndItsMenu)
{
    using namespace transcription_sessions;
    // One of the three parts has a blank id; the other two are still enough for a split.
    const QJsonObject processing { { "id", "1" }, { "status", "processing" }, { "stored_file_id", "f" },
        { "audio_parts",
            QJsonArray {
                QJsonObject { { "id", "p1" } }, QJsonObject { { "id", "" } }, QJsonObject { { "id", "p2" } } } } };
    // The stored status "processing" does not block the actions by itself; the transcribing flag
    // of the context does, as the next call shows.
    SessionActions can = actionsFor(processing, { .canWrite = true });
    EXPECT_TRUE(can.transcribe && can.trim && can.duplicate && can.split && can.audioTools && can.copyAudioUrl);
    EXPECT_FALSE(can.recover);
    EXPECT_FALSE(can.merge);
    can = actionsFor(processing, { .canWrite = true, .transcribing = true });
    EXPECT_FALSE(can.transcribeEnabled || can.trim || can.split);
    // Read-only users play and copy the audio, nothing else.
    can = actionsFor(processing, { .canWrite = false });
    EXPECT_TRUE(can.copyAudioUrl);
    EXPECT_FALSE(
        can.transcribe || can.trim || can.split || can.transfer || can.archive || can.remove || can.aiAssistant);
    // A session recorded here now is not "interrupted"; seen from elsewhere it is.
    const QJsonObject recording { { "id", "9" }, { "status", "recording" } };
    // The same session JSON gives both answers: only a match between its id and the context's own
    // recording id takes the recovery away.
    EXPECT_FALSE(actionsFor(recording, { .canWrite = true, .ownRecordingId = "9" }).recover);
    EXPECT_TRUE(actionsFor(recording, { .canWrite = true, .ownRecordingId = "8" }).recover);
    // No status counts as completed: no transcription offered, the audio tools are.
    can = actionsFor({ { "id", "2" }, { "stored_file", QJsonObject { { "id", "f2" } } } }, { .canWrite = true });
    EXPECT_FALSE(can.transcribe);
    // The audio is recognised from a nested stored_file object with an id just as from the flat
    // stored_file_id used above.
    EXPECT_TRUE(can.audioTools);
    EXPECT_EQ(statusChip(QJsonValue()).text, "—");
    // Thirty characters are cut to 21 plus the ellipsis.
    EXPECT_EQ(shortAuthor(QString(30, u'x')), QString(21, u'x') + u'…');
    // A failure code without a text of its own is shown as it came, in brackets.
    EXPECT_EQ(failureMessage(QStringLiteral("xyz")), "A transcrição falhou (xyz).");
    EXPECT_EQ(splitText(2, 3).left(17), "O trecho 3 sai de");
    // The first argument is the last part that stays: with 2 the text speaks of parts 1 to 2 in
    // the plural, with 1 it turns to the singular.
    EXPECT_TRUE(splitText(2, 3).contains("Ficam aqui os trechos 1 a 2, e a IA passa a ler só eles."));
    EXPECT_TRUE(splitText(1, 2).contains("Fica aqui o trecho 1, e a IA passa a ler só ele."));
}

TEST(RecordingAiRulesTest, FiltersAndOrder)
{
    using namespace transcription_sessions;
    const JsonList sessions { { { "id", "1" }, { "started_at", "2026-12-10T10:00:00Z" }, { "duration_seconds", 10 },
                                  { "summary", "Queixa de dor" } },
        { { "id", "2" }, { "duration_seconds", 90 }, { "medical_record_id", "7" } },
        { { "id", "3" }, { "started_at", "2026-12-12T10:00:00Z" }, { "summary", "cefaléia" } },
        { { "id", "4" }, { "started_at", "2026-12-13T10:00:00Z" }, { "archived_at", "x" } } };
    SessionFilters filters;
    // Captures the filters by reference, so each call sees the changes made just before it.
    const auto ids = [&] {
        QStringList shown;
        for (const QJsonObject& session : filtered(sessions, filters))
            shown.append(session.value("id").toString());
        return shown;
    };
    // Newest first: the 12th, the 10th, then the session without a start. The archived one is
    // hidden.
    EXPECT_EQ(ids(), (QStringList { "3", "1", "2" }));
    filters.longestFirst = true;
    // Now 90 seconds, then 10, then the session without a duration.
    EXPECT_EQ(ids(), (QStringList { "2", "1", "3" }));
    filters.search = QStringLiteral("Dor");
    // Search ignores case, yet accents count: "cefaleia" below does not find "cefaléia".
    EXPECT_EQ(ids(), QStringList { "1" });
    filters.search = QStringLiteral("cefaleia");
    EXPECT_TRUE(ids().isEmpty());
    filters.clear();
    // Clearing drops the search but keeps the chosen order, which is why "1" comes before "3"
    // below.
    EXPECT_TRUE(filters.longestFirst);
    // This marker selects the sessions that have no medical record.
    filters.record = QStringLiteral("__none__");
    EXPECT_EQ(ids(), (QStringList { "1", "3" }));
    filters.record = QStringLiteral("7");
    EXPECT_EQ(ids(), QStringList { "2" });
    filters.clear();
    filters.showArchived = true;
    // Archived sessions replace the others in the list; they are not added to them.
    EXPECT_EQ(ids(), QStringList { "4" });
}

TEST(RecordingAiRulesTest, PostVisitCardsReadTheirNumbersStrictly)
{
    using namespace post_visit;
    EXPECT_EQ(planItemLine({ { "description", "Limpeza" }, { "sessions", 3 }, { "price_amount_cents", 15000 } }),
        QStringLiteral("Limpeza · 3x · R$\u00a0150,00 cada"));
    // A price sent as text is not converted: the line leaves it out rather than show a doubtful
    // amount.
    EXPECT_EQ(planItemLine({ { "description", "Limpeza" }, { "sessions", 3 }, { "price_amount_cents", "150" } }),
        "Limpeza · 3x");
    // A number made only of spaces counts as empty, so the phone takes its place.
    EXPECT_EQ(sendingPhone({ { "whatsapp", "  " }, { "phone", "11 9999" } }), "11 9999");
    // An unknown status is shown as a draft on the badge, while contractStatus hands it back
    // unchanged.
    EXPECT_EQ(contractBadge({ { "status", "outro" } }).text, "Rascunho");
    EXPECT_EQ(contractStatus({ { "status", "outro" } }), "outro");
    EXPECT_EQ(signAllLabel(1), "Assinar a receita e enviar");
    EXPECT_EQ(signAllLabel(2), "Assinar todas as receitas e enviar");
    EXPECT_TRUE(offerSignAfterPrescriptionSave({ { "id", "p" } }));
    // The id has to be a JSON string; the number 3 counts as no id.
    EXPECT_FALSE(offerSignAfterPrescriptionSave({ { "id", 3 } }));
    EXPECT_FALSE(offerSignAfterPrescriptionSave({ { "id", "p" }, { "signed", true } }));
    // The status inside "output" picks the view: a running output still shows the introduction, a
    // done one the result.
    EXPECT_EQ(
        viewOf(QJsonObject { { "output", QJsonObject { { "status", "running" } } } }, false), PostVisitView::intro);
    EXPECT_EQ(viewOf(QJsonObject { { "output", QJsonObject { { "status", "done" } } } }, false), PostVisitView::ready);
    EXPECT_EQ(viewOf(std::nullopt, true), PostVisitView::error);
}

} // namespace

} // namespace oravela::tests
