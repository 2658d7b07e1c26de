// The clinical history's rules without a screen: which origin an entry belongs to, how the four sources
// merge, searching, filtering on the clinic's days, and the sections of an entry's detail body.

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/clinical_history/models/document_deletion.h"
#include "features/clinical_history/models/history_entries.h"
#include "features/clinical_history/models/history_filter.h"
#include "features/clinical_history/models/patient_reach.h"
#include "features/clinical_history/models/record_actions.h"
#include "features/clinical_history/models/record_edit.h"
#include "features/clinical_history/models/record_instant.h"
#include "features/clinical_history/models/record_sections.h"
#include "features/clinical_history/models/record_whatsapp.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that fails to parse, or holds something other than an object, comes back as an empty object
// rather than an error, so a typo in a literal shows up only as an entry without fields.
QJsonObject historyJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// The keys keep the list's order, so comparing two results checks which entries are there and
// their order at once. A key is the source and the id, as in "record:1".
QStringList historyKeys(const QList<HistoryEntry>& entries)
{
    QStringList keys;
    for (const HistoryEntry& entry : entries)
        keys.append(entry.key);
    return keys;
}

TEST(ClinicalHistoryRulesTest, OriginOfAnEntry)
{
    // The rows fix which field wins. A known metadata origin comes first; "bogus" is not one, so
    // that row falls to history_origin. An appointment with triage text is "triagem", but three
    // spaces count as no triage and leave "outros". Metadata that is a string is passed over, and
    // the record type decides.
    const struct
    {
        const char* entry;
        const char* origin;
    } cases[] = {
        { R"({"record_type": "evolution", "metadata": {"origin": "triagem"}})", "triagem" },
        { R"({"record_type": "agendamento", "metadata": {"triage": "PA 12x8"}})", "triagem" },
        { R"({"record_type": "agendamento", "metadata": {"triage": "   "}})", "outros" },
        { R"({"record_type": "agendamento", "history_origin": "medico"})", "medico" },
        { R"({"record_type": "note", "metadata": {"origin": "bogus"}, "history_origin": "outros"})", "outros" },
        { R"({"record_type": "documento", "is_document": true})", "medico" },
        { R"({"record_type": "anamnesis", "metadata": "not a map"})", "medico" },
        { R"({"record_type": "outra coisa"})", "outros" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(medicalRecordOrigin(historyJson(c.entry)), QString::fromUtf8(c.origin)) << c.entry;
}

// Records, documents, prescriptions and forms each count their ids from 1: the same id is four entries.
TEST(ClinicalHistoryRulesTest, MergeKeepsEntriesOfTheSameIdApart)
{
    // The only record has no recorded_at, so its reading must hold no instant. The documents and
    // prescriptions below carry created_at instead, which the merge has to copy into recorded_at.
    const JsonList records { historyJson(R"({"id": 1, "record_type": "note"})") };
    const JsonList documents { historyJson(R"({"id": 1, "title": "Atestado", "created_at": "2026-12-01T10:00:00Z"})") };
    // A title of two spaces counts as missing, so the merge puts "Receita" in its place, and the
    // instructions become the body.
    const JsonList prescriptions { historyJson(
        R"({"id": 1, "title": "  ", "instructions": "Dipirona", "created_at": "2026-12-02T10:00:00Z"})") };
    // Of three forms only the first may come through: the second was never completed and the third
    // has no answers. The spaces around the form's name must not reach the title built from it.
    const JsonList forms { historyJson(R"({"id": 1, "form_name": " Anamnese ", "completed_at": "2026-12-03T10:00:00Z",
                                           "answers": [{"question": "Q", "answer": "A"}]})"),
        historyJson(R"({"id": 2, "completed_at": null, "answers": [{"question": "Q"}]})"),
        historyJson(R"({"id": 3, "completed_at": "2026-12-03T10:00:00Z", "answers": []})") };
    const QList<HistoryEntry> merged = mergeClinicalHistory(records, documents, prescriptions, forms);
    // The order is that of the arguments, not of time: the sources' dates rise from 1 to 3
    // December and the oldest still comes before the newest.
    EXPECT_EQ(historyKeys(merged), (QStringList { "record:1", "document:1", "prescription:1", "form:1" }));
    // The size is worked out from the raw lists, so it has to leave out the same forms as the
    // merge: 1 + 1 + 1 + 1 = 4, not the 6 objects passed in.
    EXPECT_EQ(clinicalHistorySize(records, documents, prescriptions, forms), merged.size());
    // Each entry is read as merged: a document's and a prescription's time is their creation.
    for (const HistoryEntry& entry : merged) {
        // This has to stop the test, since the next checks go through the reading and would crash
        // on a missing one.
        ASSERT_TRUE(entry.reading) << entry.key.toStdString();
        EXPECT_EQ(entry.reading->origin, medicalRecordOrigin(entry.record)) << entry.key.toStdString();
        // Both sides are optionals, so the undated record passes by being empty on both. The check
        // on the document after the loop proves that a real time is read too.
        EXPECT_EQ(entry.reading->instant, recordInstantMsecs(entry.record.value(u"recorded_at")))
            << entry.key.toStdString();
    }
    EXPECT_TRUE(merged[1].reading->instant);
    EXPECT_EQ(merged[1].record.value("recorded_at").toString(), "2026-12-01T10:00:00Z");
    EXPECT_EQ(merged[2].record.value("title").toString(), "Receita");
    EXPECT_EQ(merged[2].record.value("body").toString(), "Dipirona");
    EXPECT_EQ(merged[3].record.value("title").toString(), "Formulário Anamnese preenchido pelo paciente");
    // The merged form's own id becomes the text "formulario-1", while its key stays "form:1"; the
    // two are not interchangeable.
    EXPECT_EQ(merged[3].record.value("id").toString(), "formulario-1");
    EXPECT_EQ(medicalRecordOrigin(merged[2].record), "medico");
    EXPECT_EQ(medicalRecordOrigin(merged[3].record), "outros");
}

// A long history is read in runs: the records keep the answer's order, before the other sources.
TEST(ClinicalHistoryRulesTest, MergeOfALongHistoryKeepsTheRecordsInOrder)
{
    JsonList records;
    QStringList expected;
    // Ids run from 4500 down to 1 and each time is id minutes after the epoch, so the input is
    // already newest first and a position can be turned into an id by subtraction.
    for (int id = 4500; id > 0; --id) {
        records.append(QJsonObject { { "id", id }, { "record_type", "note" },
            { "recorded_at", QDateTime::fromMSecsSinceEpoch(id * 60'000, Qt::UTC).toString(Qt::ISODate) } });
        expected.append(QStringLiteral("record:%1").arg(id));
    }
    // The document dates from 2026 and the records from 1970, yet it is expected last: the merge
    // joins the sources and leaves sorting to the filter.
    expected.append(QStringLiteral("document:7"));
    const QList<HistoryEntry> merged
        = mergeClinicalHistory(records, { historyJson(R"({"id": 7, "created_at": "2026-12-01T10:00:00Z"})") }, {}, {});
    EXPECT_EQ(historyKeys(merged), expected);
    // Position 2000 holds id 4500 - 2000 = 2500. A place deep in the list shows a run joined at
    // the wrong offset, which the ends might hide.
    EXPECT_EQ(merged.at(2000).record.value(u"id").toInt(), 2500);
    // Each run's readings stay with their records.
    EXPECT_EQ(merged.at(2000).reading->instant, std::optional<qint64>(2500 * 60'000));
}

TEST(ClinicalHistoryRulesTest, SearchIgnoresAccentsCaseAndWordOrder)
{
    // The accent is written as an HTML entity and the words are split by tags, so a match needs
    // the body turned into plain text first.
    const QJsonObject body = historyJson(R"({"title": "Retorno", "body": "<p>Press&atilde;o <b>alta</b></p>"})");
    const QJsonObject title = historyJson(R"({"title": "Alta pressão", "author": {"name": "Dra. Ana"}})");
    // Every word must be found, in any order and in any of the searched fields: "retorno alta"
    // takes one word from the title and one from the body. A blank query matches everything. "ana"
    // is found only through the author's name, and "b>" must find nothing although the raw markup
    // contains it.
    const struct
    {
        const char* query;
        bool inBody;
        bool inTitle;
    } cases[] = {
        { "pressao   ALTA", true, true },
        { "   ", true, true },
        { "retorno alta", true, false },
        { "ana", false, true },
        { "baixa", false, false },
        { "b>", false, false },
    };
    // Both entries are tried with every query, so most rows prove a hit or a miss for two
    // different field layouts.
    for (const auto& c : cases) {
        EXPECT_EQ(medicalRecordMatchesSearch(body, QString::fromUtf8(c.query)), c.inBody) << c.query;
        EXPECT_EQ(medicalRecordMatchesSearch(title, QString::fromUtf8(c.query)), c.inTitle) << c.query;
    }
}

// 23:30 at the clinic on 15 December is already the 16th in UTC: the period reads the clinic's day.
TEST(ClinicalHistoryRulesTest, PeriodAndOrderFollowTheClinicsDays)
{
    ClinicClock clock;
    // At 180 minutes behind UTC, record 1 at 02:30Z falls at 23:30 on the 15th and record 2 at
    // 03:30Z at 00:30 on the 16th. Their UTC day is the same, so only the clinic's day tells them
    // apart.
    clock.setOffsetMinutes(-180);
    const QList<HistoryEntry> entries = mergeClinicalHistory(
        {
            historyJson(R"({"id": 1, "record_type": "note", "recorded_at": "2026-12-16T02:30:00Z"})"),
            historyJson(R"({"id": 2, "record_type": "note", "recorded_at": "2026-12-16T03:30:00Z"})"),
            historyJson(R"({"id": 3, "record_type": "note"})"),
            historyJson(R"({"id": 4, "record_type": "evolution", "recorded_at": "2026-12-14T12:00:00Z"})"),
        },
        {}, {}, {});
    // An untouched filter lets all four through and only orders them: newest first, with the
    // undated record 3 at the end although it was given before record 4.
    HistoryFilter filter;
    EXPECT_EQ(historyKeys(filteredHistory(entries, filter, clock)),
        (QStringList { "record:2", "record:1", "record:4", "record:3" }));
    // Start and end are the same day and both are inclusive, so the period is one whole clinic
    // day. Reading UTC days would leave it empty. The undated record drops out as soon as a period
    // is set.
    filter.start = QDate(2026, 12, 15);
    filter.end = QDate(2026, 12, 15);
    EXPECT_EQ(historyKeys(filteredHistory(entries, filter, clock)), QStringList { "record:1" });
    // The period is cleared first, so that the next result comes from the record type alone; with
    // it still set, record 4 of the 14th would be left out.
    filter.start.reset();
    filter.end.reset();
    filter.recordTypes = { "evolution" };
    EXPECT_EQ(historyKeys(filteredHistory(entries, filter, clock)), QStringList { "record:4" });
    EXPECT_TRUE(filter.isActive());
    // Choosing a sub-tab also drops the record types picked before, which is why the filter stops
    // being active here.
    filter.chooseSubTab("tudo");
    EXPECT_FALSE(filter.isActive());
}

// The panel reads a sub-tab's entries and every count in one pass: it must agree with the two separate
// readings for every sub-tab, an unknown one included.
TEST(ClinicalHistoryRulesTest, OnePassSubTabAgreesWithItsCounts)
{
    // The origins split as follows: medico has ids 1, 5 and 6, triagem has 2, outros has 3 and 4.
    // Id 4 is an evolution moved to outros by its metadata.
    const QList<HistoryEntry> entries = mergeClinicalHistory(
        {
            historyJson(R"({"id": 1, "record_type": "note"})"),
            historyJson(R"({"id": 2, "record_type": "agendamento", "metadata": {"triage": "pressão"}})"),
            historyJson(R"({"id": 3, "record_type": "agendamento"})"),
            historyJson(R"({"id": 4, "record_type": "evolution", "metadata": {"origin": "outros"}})"),
            historyJson(R"({"id": 5, "record_type": "anamnesis"})"),
        },
        { historyJson(R"({"id": 6, "title": "Atestado"})") }, {}, {});
    // The unknown "nenhuma" is only required to agree with the separate readings; what it returns
    // is not fixed here.
    for (const char* subTab : { "medico", "triagem", "outros", "tudo", "nenhuma" }) {
        const HistorySubTab chosen = historySubTab(entries, subTab);
        EXPECT_EQ(historyKeys(chosen.entries), historyKeys(historyOfSubTab(entries, subTab))) << subTab;
        EXPECT_EQ(chosen.counts, historySubTabCounts(entries)) << subTab;
        // A merge given whole has its entries moved out, the records with them.
        QList<HistoryEntry> whole = entries;
        // Copies of a QList share their data until one is written to. Detaching gives this list
        // storage of its own, so its entries can be moved out while the original stays whole for
        // the next rounds.
        whole.detach();
        const HistorySubTab moved = historySubTab(std::move(whole), subTab);
        EXPECT_EQ(historyKeys(moved.entries), historyKeys(chosen.entries)) << subTab;
        // Keys could survive a move that left the records empty, so the records are compared as
        // well.
        EXPECT_TRUE(std::ranges::equal(moved.entries, chosen.entries, [](const HistoryEntry& a, const HistoryEntry& b) {
            return a.record == b.record;
        })) << subTab;
        EXPECT_EQ(moved.counts, chosen.counts) << subTab;
    }
    // The checks above would pass if both readings were wrong in the same way, so two counts are
    // fixed by hand. They cover the whole history, not the chosen sub-tab: "tudo" is 6 even when
    // "medico" is asked for.
    EXPECT_EQ(historySubTab(entries, "medico").counts.value("medico"), 3);
    EXPECT_EQ(historySubTab(entries, "medico").counts.value("tudo"), 6);
    // A long history is read in runs on several threads; the runs join in the history's order.
    QList<HistoryEntry> longHistory;
    // 700 copies of 6 entries make 4200. The keys repeat in a fixed pattern, so runs joined out of
    // step would break it.
    for (int copy = 0; copy < 700; ++copy)
        longHistory += entries;
    for (const char* subTab : { "medico", "triagem", "tudo" }) {
        const HistorySubTab chosen = historySubTab(longHistory, subTab);
        EXPECT_EQ(historyKeys(chosen.entries), historyKeys(historyOfSubTab(longHistory, subTab))) << subTab;
        EXPECT_EQ(chosen.counts, historySubTabCounts(longHistory)) << subTab;
    }
}

// Thousands of entries, given in a scrambled order, come newest first as a few would; undated ones last in
// the order given.
TEST(ClinicalHistoryRulesTest, ALongHistoryIsOrderedAsAShortOne)
{
    constexpr int count = 3001;
    JsonList records;
    for (int i = 0; i < count; ++i) {
        // 3001 is prime, so stepping by 7 and wrapping visits each id exactly once: position 1
        // gives 7, and position 429 gives 3003 - 3001 = 2.
        const int id = i * 7 % count;
        QJsonObject record { { "id", id }, { "record_type", "note" } };
        // The seven multiples of 500 from 0 to 3000 stay undated. Every other id is ten minutes
        // later than the one before it, so a higher id means a newer entry.
        if (id % 500 != 0)
            record.insert("recorded_at",
                QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(id) * 600).toString(Qt::ISODate));
        records.append(record);
    }
    QStringList expected;
    // Dated entries are expected purely by falling id, whatever place the scrambled input gave
    // them.
    for (int id = count - 1; id >= 0; --id) {
        if (id % 500 != 0)
            expected.append(QStringLiteral("record:%1").arg(id));
    }
    // The undated ones are taken from the input and not from a count of ids, as they must keep the
    // order given: 0, 1500, 3000, 1000, 2500, 500, 2000. An unstable sort would fail here.
    for (const QJsonObject& record : records) {
        if (record.value("id").toInt() % 500 == 0)
            expected.append(QStringLiteral("record:%1").arg(record.value("id").toInt()));
    }
    HistoryFilter filter;
    // The sub-tab that holds every origin is set by name, so the result depends on the ordering
    // alone.
    filter.subTab = QStringLiteral("tudo");
    EXPECT_EQ(historyKeys(filteredHistory(mergeClinicalHistory(records, {}, {}, {}), filter, ClinicClock())), expected);
}

TEST(ClinicalHistoryRulesTest, PickersOfferWhatTheEntriesHold)
{
    // The entries hold one tag with a blank name and one author with no name; neither may be
    // offered. Author 7 appears twice under different names and may be offered only once.
    const QList<HistoryEntry> entries = mergeClinicalHistory(
        {
            historyJson(
                R"({"id": 1, "record_type": "note", "author": {"id": 7, "name": "Ana"}, "tag": {"id": " 3 ", "name": "Retorno"}})"),
            historyJson(R"({"id": 2, "record_type": "evolution", "author": {"id": 8}, "tag": {"id": 4, "name": ""}})"),
            historyJson(R"({"id": 3, "record_type": "note", "author": {"id": 7, "name": "Ana S."}})"),
        },
        {}, {}, {});
    // Each option becomes "value=label", so one comparison covers the value, the label and the
    // order.
    const auto labels = [](const QList<AppSelectOption>& options) {
        QStringList texts;
        for (const AppSelectOption& option : options)
            texts.append(option.value.toString() + "=" + option.label);
        return texts;
    };
    EXPECT_EQ(labels(recordTypeOptions(entries)), (QStringList { "note=Nota", "evolution=Evolução" }));
    // The tag's id is trimmed from " 3 " to "3", so that variants of the same id can meet in one
    // option.
    EXPECT_EQ(labels(recordTagOptions(entries)), (QStringList { "3=Retorno" }));
    // The single option for author 7 carries the name from entry 3, not the one from entry 1.
    EXPECT_EQ(labels(recordAuthorOptions(entries)), (QStringList { "7=Ana S." }));
}

TEST(ClinicalHistoryRulesTest, DetailSectionsChooseTheirSource)
{
    const auto titles = [](const QList<RecordSection>& sections) {
        QStringList texts;
        for (const RecordSection& section : sections)
            texts.append(section.title + ": " + section.text);
        return texts;
    };
    // In the first row two legacy fields differ only in case and spacing, so they give one
    // section, with the first text kept as written. A dosage alone gives none. With triage it
    // shows as "2", the blank unit leaving no trailing space, and a list of procedures is joined
    // by commas. The last row shows a fixed order: the complaint precedes the allergies although
    // the JSON names them the other way round.
    const struct
    {
        const char* entry;
        QStringList sections;
    } cases[] = {
        { R"({"metadata": {"legacy_fields": {"chief_complaint": "Dor  nas costas", "symptoms": "dor nas COSTAS"}}})",
            { "Queixa principal: Dor  nas costas" } },
        { R"({"body": "x", "metadata": {"legacy_fields": {"symptoms": " "}, "queixa_principal": "Dor"}})", {} },
        { R"({"metadata": {"dosage_amount": 2, "dosage_unit": "ml"}})", {} },
        { R"({"metadata": {"triage": "PA 12x8", "dosage_amount": 2, "dosage_unit": " ", "additional_procedures": ["A", "B"]}})",
            { "Triagem: PA 12x8", "Dosagem aplicada: 2", "Procedimentos adicionais: A, B" } },
        { R"({"metadata": {"alergias": "Dipirona", "queixa_principal": "Dor"}})",
            { "Queixa principal: Dor", "Alergias: Dipirona" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(titles(recordDetailSections(historyJson(c.entry))), c.sections) << c.entry;
    // With a blank body, triage text does not count as content but a main complaint does, so
    // having sections to show and having content are separate questions.
    EXPECT_FALSE(recordHasContent(historyJson(R"({"body": " ", "metadata": {"triage": "x"}})")));
    EXPECT_TRUE(recordHasContent(historyJson(R"({"body": " ", "metadata": {"queixa_principal": "Dor"}})")));
}

TEST(ClinicalHistoryRulesTest, SectionIconFollowsTheTitle)
{
    // The match is on the exact title: "Triagem" has its own icon, while "triagem" and the empty
    // title fall to "notes", as does a title with no icon of its own.
    const struct
    {
        const char* title;
        const char* icon;
    } cases[] = {
        { "Triagem", "monitor_heart" },
        { "Evolução", "timeline" },
        { "Materiais utilizados", "inventory_2" },
        { "Dosagem aplicada", "vaccines" },
        { "Procedimentos adicionais", "add_circle" },
        { "Justificativa dos adicionais", "add_circle" },
        { "Observações", "sticky_note_2" },
        { "Queixa principal", "report_problem" },
        { "Diagnóstico", "medical_information" },
        { "Exame físico", "accessibility_new" },
        { "Alergias", "notes" },
        { "triagem", "notes" },
        { "", "notes" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recordSectionIcon(QString::fromUtf8(c.title)), QString::fromUtf8(c.icon)) << c.title;
        // A name that matches the table could still be unknown to the icon registry, so each one
        // is looked up there too.
        EXPECT_TRUE(hasIcon(QString::fromUtf8(c.icon))) << c.icon;
    }
}

TEST(ClinicalHistoryRulesTest, ObservationsSplitAtTheirMarkers)
{
    // Text before the first marker gets the default title. The label written after a marker is
    // taken off, and the materials marker gives its title with no label at all. The last marker is
    // followed by its label only.
    const QString text = QString::fromUtf8("Primeira frase. \xF0\x9F\x93\x9D Observações: segunda frase. "
                                           "\xF0\x9F\x93\xA6 luvas, gaze \xE2\x9E\x95 Procedimentos adicionais:");
    const QList<RecordSection> parts = splitRecordObservations(text);
    // Four stretches of text give three parts, because the last has nothing after its label. The
    // test stops here on another size, as the next lines index into the list.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], (RecordSection { "Observações", "Primeira frase." }));
    EXPECT_EQ(parts[1], (RecordSection { "Observações", "segunda frase." }));
    EXPECT_EQ(parts[2], (RecordSection { "Materiais utilizados", "luvas, gaze" }));
    EXPECT_EQ(splitRecordObservations("sem marcas"), (QList<RecordSection> { { "Observações", "sem marcas" } }));
}

TEST(ClinicalHistoryRulesTest, OnlyAMissingWhatsAppFallsBackToThePhone)
{
    // Only a null or absent whatsapp leads to the phone, which is then trimmed. An empty or blank
    // text counts as an answer, so the result is empty even though a phone is there. A blank email
    // counts as none.
    const struct
    {
        const char* patient;
        const char* phone;
        bool hasEmail;
    } cases[] = {
        { R"({"whatsapp": "  ", "phone": "(11) 5555-0000", "email": " "})", "", false },
        { R"({"whatsapp": "", "phone": "(11) 5555-0000"})", "", false },
        { R"({"whatsapp": null, "phone": " (11) 5555-0000 "})", "(11) 5555-0000", false },
        { R"({"phone": "(11) 5555-0000"})", "(11) 5555-0000", false },
        { R"({"whatsapp": "(11) 9999-0000", "phone": "(11) 5555-0000"})", "(11) 9999-0000", false },
        { R"({"email": "a@b.com"})", "", true },
    };
    for (const auto& c : cases) {
        const PatientReach reach = patientReach(historyJson(c.patient));
        EXPECT_EQ(reach.phone, QString::fromUtf8(c.phone)) << c.patient;
        EXPECT_EQ(reach.hasEmail(), c.hasEmail) << c.patient;
    }
}

// A chat opened from a note starts with its text; documents and prescriptions go as files, never pasted.
TEST(ClinicalHistoryRulesTest, WhatsAppMessageOfAnEntry)
{
    // The first row has both a body and a delta: the message follows the delta, whose line break
    // the HTML body lacks. An entry is held back by its flag or by its key: record 3 is stopped by
    // is_document, the last two by their prefix alone.
    const struct
    {
        const char* key;
        const char* record;
        const char* message;
    } cases[] = {
        { "record:1", R"({"body": "<p>Dor <b>lombar</b></p>", "body_delta": [{"insert": "Dor lombar\nRepouso\n"}]})",
            "Dor lombar\nRepouso" },
        { "record:2", R"({"body": "Retorno em 15 dias"})", "Retorno em 15 dias" },
        { "record:3", R"({"body": "Laudo", "is_document": true})", "" },
        { "document:4", R"({"body": "Atestado de repouso"})", "" },
        { "prescription:5", R"({"body": "Amoxicilina 500 mg"})", "" },
    };
    for (const auto& c : cases) {
        // Only the key and the record are given and the reading is left unset, so the message must
        // be built without it.
        const HistoryEntry entry { QString::fromLatin1(c.key), historyJson(c.record) };
        EXPECT_EQ(recordWhatsAppMessage(entry).trimmed(), QString::fromUtf8(c.message)) << c.key;
    }
}

TEST(ClinicalHistoryRulesTest, WhoMayCorrectTheSuppliesOfAnEntry)
{
    // The first row meets every condition and each later one breaks a single condition: the right
    // to write, an explicit editable flag, not being a legacy entry, a usable appointment id, and
    // the appointment type. A missing editable counts as no here, and so does an id of one space.
    const struct
    {
        const char* entry;
        bool canWrite;
        bool allowed;
    } cases[] = {
        { R"({"record_type": "agendamento", "editable": true, "metadata": {"appointment_id": 9003}})", true, true },
        { R"({"record_type": "agendamento", "editable": true, "metadata": {"appointment_id": 9003}})", false, false },
        { R"({"record_type": "agendamento", "metadata": {"appointment_id": 9003}})", true, false },
        { R"({"record_type": "agendamento", "editable": false, "metadata": {"appointment_id": 9003}})", true, false },
        { R"({"record_type": "agendamento", "editable": true, "is_legacy": true, "metadata": {"appointment_id": 9003}})",
            true, false },
        { R"({"record_type": "agendamento", "editable": true, "metadata": {"appointment_id": " "}})", true, false },
        { R"({"record_type": "agendamento", "editable": true, "metadata": "9003"})", true, false },
        { R"({"record_type": "evolution", "editable": true, "metadata": {"appointment_id": 9003}})", true, false },
    };
    // The right is printed along with the entry because the first two rows share the same JSON and
    // differ only in it.
    for (const auto& c : cases)
        EXPECT_EQ(canEditRecordSupplies(historyJson(c.entry), c.canWrite), c.allowed) << c.entry << c.canWrite;
}

TEST(ClinicalHistoryRulesTest, DocumentDeletionOffer)
{
    // The present moment is passed in, so ages are exact: a document from 14:31 the day before is
    // 23 h 59 min old, and one from 14:30 is exactly 24 h old.
    const QDateTime now(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);
    const auto user = [](QStringList permissions) -> UserMap {
        QJsonArray list;
        for (const QString& permission : permissions)
            list.append(permission);
        return QJsonObject { { "role", "member" }, { "permissions", list } };
    };
    const UserMap deletes = user({ "documents.delete", "documents.write" });
    // Under 24 hours the delete right removes directly; at 24 hours it takes the write right as
    // well, and only to ask. A creation time in the future counts as young. The mere presence of
    // pending_deletion, even as null, wins over a young age. Prescriptions answer to
    // medical_records.delete instead, and plain records are never offered a deletion here.
    const struct
    {
        const char* key;
        const char* record;
        UserMap user;
        DocumentDeletion action;
    } cases[] = {
        { "document:1", R"({"created_at": "2026-12-15T14:31:00Z"})", deletes, DocumentDeletion::remove },
        { "document:1", R"({"created_at": "2026-12-15T14:30:00Z"})", deletes, DocumentDeletion::request },
        { "document:1", R"({"created_at": "2026-12-15T14:30:00Z"})", user({ "documents.delete" }),
            DocumentDeletion::none },
        // An age that cannot be read is not young enough: only a request takes it out.
        { "document:1", R"({"created_at": "nada"})", deletes, DocumentDeletion::request },
        // The history passes no status: an old draft is asked for like any other document.
        { "document:1", R"({"created_at": "2025-12-16T14:30:00Z", "status": "draft"})", deletes,
            DocumentDeletion::request },
        { "document:1", R"({"created_at": "2026-12-17T09:00:00Z"})", deletes, DocumentDeletion::remove },
        { "document:1", R"({"created_at": "2026-12-16T10:00:00Z", "pending_deletion": null})", deletes,
            DocumentDeletion::pending },
        { "prescription:1", R"({"created_at": "2026-12-16T10:00:00Z"})", deletes, DocumentDeletion::none },
        { "prescription:1", R"({"created_at": "2026-12-16T10:00:00Z"})", user({ "medical_records.delete" }),
            DocumentDeletion::remove },
        { "record:1", R"({})", deletes, DocumentDeletion::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ(documentDeletionAction({ c.key, historyJson(c.record) }, c.user, now), c.action) << c.record;
}

// Each line as its value; a disabled line as "~" and its value, the edit window's hint as "~hint".
QString actionLine(const QList<RecordActionItem>& items)
{
    QStringList values;
    // An enabled item with no value would come out as "hint" without the tilde, so a hint that can
    // be clicked still fails the comparison.
    for (const RecordActionItem& item : items)
        values.append((item.enabled ? QString() : QStringLiteral("~")) + (item.value.isEmpty() ? "hint" : item.value));
    return values.join(u' ');
}

TEST(ClinicalHistoryRulesTest, EntryControlsByKindStateAndRights)
{
    // Despite its name this set does not include WhatsApp, which is why the rows using it expect
    // no "whatsapp" line. Rights that are not named keep their defaults.
    const RecordActionRights all { .canWrite = true, .canEditEvolution = true, .canDeleteRecords = true };
    const RecordActionRights chat { .canUseWhatsApp = true };
    const RecordActionRights writes { .canWrite = true };
    const RecordActionRights corrects { .canEditEvolution = true };
    const RecordActionRights deletes { .canDeleteRecords = true };
    // A missing editable flag does not close an entry, so an evolution without it still has its
    // pencil, but "supplies" needs the flag to be true. Attaching comes with writing or with
    // correcting evolutions, not with deleting. The WhatsApp right alone changes nothing, so a
    // closed entry shows it no hint. The document's deletion is passed in, and a pending one
    // appears disabled even with no rights at all. A form response has no menu.
    const struct
    {
        const char* key;
        const char* record;
        RecordActionRights rights;
        DocumentDeletion deletion;
        bool pencil;
        const char* menu;
    } cases[] = {
        { "record:1", R"({"record_type": "evolution", "editable": true})", all, DocumentDeletion::none, true,
            "view attach export archive delete" },
        { "record:1", R"({"record_type": "evolution"})", chat, DocumentDeletion::none, false, "view whatsapp export" },
        { "record:1", R"({"record_type": "evolution"})", corrects, DocumentDeletion::none, true, "view attach export" },
        // Closed by the service: no pencil and no deletion, only the hint, for whoever could have changed it.
        { "record:1", R"({"record_type": "evolution", "editable": false})", writes, DocumentDeletion::none, false,
            "view attach export archive ~hint" },
        { "record:1", R"({"record_type": "note", "editable": false})", deletes, DocumentDeletion::none, false,
            "view export ~hint" },
        { "record:1", R"({"record_type": "note", "editable": false})", chat, DocumentDeletion::none, false,
            "view whatsapp export" },
        { "record:1", R"({"record_type": "agendamento", "editable": true, "metadata": {"appointment_id": 7}})", writes,
            DocumentDeletion::none, true, "view attach export supplies archive" },
        { "record:1", R"({"record_type": "agendamento", "metadata": {"appointment_id": 7}})", writes,
            DocumentDeletion::none, true, "view attach export archive" },
        // A document is never edited, attached to or archived; its deletion is the one it was offered.
        { "document:3", R"({"is_document": true, "editable": true})", all, DocumentDeletion::remove, false,
            "view export move_document delete_document" },
        { "document:3", R"({"is_document": true})", RecordActionRights {}, DocumentDeletion::pending, false,
            "view export ~pending_document_deletion" },
        { "prescription:2", R"({"is_prescription": true})", writes, DocumentDeletion::request, false,
            "view export request_document_deletion" },
        { "form:4", R"({"is_form_response": true})", all, DocumentDeletion::none, false, "" },
    };
    for (const auto& c : cases) {
        const HistoryEntry entry { QString::fromLatin1(c.key), historyJson(c.record) };
        EXPECT_EQ(actionLine(recordActionItems(entry, c.rights, c.deletion)), QString::fromLatin1(c.menu))
            << c.key << c.record;
        EXPECT_EQ(recordOffersEditButton(entry, c.rights), c.pencil) << c.key << c.record;
    }
    // The hint needs all three: a record key, the flag set to false, and a user who could
    // otherwise change it. The checks below take away the user's right and then the record key.
    const HistoryEntry closed { QStringLiteral("record:1"), historyJson(R"({"editable": false})") };
    EXPECT_EQ(recordEditWindowClosedHint(closed, true),
        "Editar e excluir só nas primeiras 24h. Para corrigir, faça uma nova anotação.");
    EXPECT_TRUE(recordEditWindowClosedHint(closed, false).isEmpty());
    EXPECT_TRUE(
        recordEditWindowClosedHint({ QStringLiteral("document:1"), historyJson(R"({"editable": false})") }, true)
            .isEmpty());
}

// The long lists read times by hand: every shape must read as the full reader reads it, the odd ones
// included, and the clinic's day must be the clock's, before the epoch and on either side of midnight.
TEST(ClinicalHistoryRulesTest, HandReadTimesAgreeWithTheFullReader)
{
    // The list mixes good and bad shapes without marking them, since the full reader decides:
    // offsets with and without a colon, fractions of different lengths, no zone, spaces around the
    // text, and days, hours or minutes out of range. A shape added here needs no expected value.
    const char* texts[] = { "2026-12-18T13:00:00Z", "2026-12-18T13:00:00.250Z", "2026-12-18T13:00:00.123456Z",
        "2026-12-18T10:00:00-03:00", "2026-12-18T10:00:00.5-0300", "2026-12-18T23:30:00+05:30",
        "2026-12-18T23:30:00+0530", "2026-12-18T13:00:00", "2026-12-18T13:00:00.125", "2026-12-18 13:00:00Z",
        " 2026-12-18T13:00:00Z ", "2026-12-18T13:00:00+14:00", "2026-12-18T13:00:00-12:00", "1969-12-31T23:59:59.999Z",
        "0001-01-01T00:00:00Z", "2024-02-29T12:00:00Z", "2026-12-18", "2026-02-30T10:00:00Z", "2026-13-01T10:00:00Z",
        "2026-12-18T24:00:00Z", "2026-12-18T13:60:00Z", "2026-12-18T13:00:60Z", "2026-12-18T13:00Z",
        "2026-12-18t13:00:00z", "18/12/2026 13:00", "2026-12-18T13:00:00Zx", "2026-12-18T13:00:00+03:0",
        "2026-12-18T13:00:00.12Z", "", "  " };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::optional<QDateTime> full = parseServiceInstant(QString::fromLatin1(text));
        const std::optional<qint64> hand = recordInstantMsecs(QString::fromLatin1(text));
        // Accepting a text the other reader refuses is as wrong as reading another time, so this
        // is checked first; when both refuse, there is nothing more to compare.
        ASSERT_EQ(hand.has_value(), full.has_value());
        if (hand) {
            EXPECT_EQ(*hand, full->toMSecsSinceEpoch());
        }
    }
    // Only text is read as a time; a bare number or a null value gives none.
    EXPECT_FALSE(recordInstantMsecs(QJsonValue(1766062800)));
    EXPECT_FALSE(recordInstantMsecs(QJsonValue()));

    for (const std::optional<int> offset :
        { std::optional(-180), std::optional(330), std::optional(0), std::optional<int>() }) {
        ClinicClock clock;
        clock.setOffsetMinutes(offset);
        // The pairs sit on either side of midnight. At -180, 02:59:59.999Z is still the 15th and
        // 03:00Z is the 16th; at +330 the same happens between 18:29Z and 18:30Z. Before the epoch
        // the count is negative: -1000 ms cut toward zero would land on 1 January 1970 instead of
        // 31 December 1969.
        for (const char* text : { "2026-12-16T02:59:59.999Z", "2026-12-16T03:00:00Z", "2026-12-15T18:29:00Z",
                 "2026-12-15T18:30:00Z", "1969-12-31T23:59:59Z", "1960-06-01T01:00:00Z" }) {
            SCOPED_TRACE(text);
            const QDateTime full = clock.at(*parseServiceInstant(QString::fromLatin1(text)));
            // The results are used without a check, so a text added to this list must be one that
            // both readers accept.
            const qint64 msecs = *recordInstantMsecs(QString::fromLatin1(text));
            EXPECT_EQ(recordClinicTime(msecs, clock), full);
            EXPECT_EQ(recordClinicDay(msecs, clock), full.date());
        }
    }
}

// Where the clinic runs on the computer's zone, the day reader keeps what it learnt of a day: it must still
// give each instant's own day across changes of the clock, those at midnight included, newest first or in
// any order.
TEST(ClinicalHistoryRulesTest, DaysReadInBulkAgreeAcrossClockChanges)
{
    const QByteArray before = qgetenv("TZ");
    // An unset variable and an empty one both read as empty bytes, so whether it was set is kept
    // apart for the restore at the end.
    const bool had = qEnvironmentVariableIsSet("TZ");
    // Summer time starting and ending at midnight, one ending at 00:30 (its last half hour before midnight
    // comes twice, the second time on the day before), and one changing at 02:00 and 03:00; then the zones
    // of the computer's own records, whose stretches between changes the reader keeps.
    for (const char* zone : { "BRT3BRST,M11.1.0/0,M2.3.0/0", "BRT3BRST,M11.1.0/0,M2.3.0/0:30",
             "NZST-12NZDT,M9.5.0,M4.1.0/3", "America/Sao_Paulo", "Pacific/Auckland" }) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        // The C library keeps the zone it read last, so it must be told to read the variable again
        // before any local time is worked out.
        tzset();
        const ClinicClock computerZone;
        QList<qint64> instants;
        // Each window covers four days in 20-minute steps, 288 instants, set around a change in
        // these zones: the rules of the first two fall on 17 February 2019 and 4 November 2018,
        // those of the third on 7 April 2019 and 30 September 2018.
        for (const QDate& from : { QDate(2019, 2, 15), QDate(2018, 11, 2), QDate(2019, 4, 5), QDate(2018, 9, 28) }) {
            const qint64 start = QDateTime(from, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
            for (qint64 step = 0; step < 4 * 24 * 3; ++step)
                instants.append(start + step * 20 * 60'000 + 7'000);
        }
        // Two years every seven hours, each hour of the day in turn, a few instants before the epoch among them.
        const qint64 twoYears = QDateTime(QDate(2018, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        // Seven and 24 share no factor, so the steps pass through all 24 hours before repeating:
        // 0, 7, 14, 21, 4 and so on, 2502 instants in all.
        for (qint64 step = 0; step < 2 * 365 * 24 / 7; ++step)
            instants.append(twoYears + step * 7 * 3'600'000 + 59'000);
        // The name hides the saved zone only inside this loop; the restore below still reads the
        // outer one.
        for (const qint64 before : { -1LL, -3'600'000LL * 20, -86'400'000LL * 400 })
            instants.append(before);
        std::ranges::sort(instants, std::greater<>());
        QList<qint64> shuffled = instants;
        // The swaps follow a fixed pattern, not chance, so a failure repeats on the next run. The
        // bound keeps the partner seven places ahead inside the list.
        for (qsizetype each = 0; each + 7 < shuffled.size(); each += 5)
            std::swap(shuffled[each], shuffled[each + 7]);
        for (const QList<qint64>& order : { instants, shuffled }) {
            // Each order gets a new reader, so days learnt in the sorted pass cannot help or spoil
            // the shuffled one.
            RecordDayReader reader(computerZone);
            for (const qint64 msecs : order)
                ASSERT_EQ(reader.dayOf(msecs), recordClinicDay(msecs, computerZone)) << msecs;
        }
    }
    // The zone belongs to the whole process, so the variable goes back to its old value or is
    // removed if it was never set.
    if (had)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    // Without this last call the C library could keep the final test zone for tests that run later
    // in the same process.
    tzset();
}

} // namespace
