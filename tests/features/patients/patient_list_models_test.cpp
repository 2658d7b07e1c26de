// The pure rules of the patients list: page count, which rows show, the sort chip's value, and the
// clinic's option lists read from its settings.

#include "core/time/clinic_clock.h"
#include "features/patients/constants/patient_form_options.h"
#include "features/patients/models/patient_bulk_outcome.h"
#include "features/patients/models/patient_field_edits.h"
#include "features/patients/models/patient_list_query.h"
#include "features/patients/models/patient_tags.h"
#include "features/patients/models/patient_tile_texts.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Copies the status fields first and inserts the name last; insert replaces an existing key, so
// the name argument wins. Without a status argument the row has neither "status" nor "is_active",
// the case of a patient whose activity is simply not stated.
QJsonObject patientRow(const char* name, const QJsonObject& status = {})
{
    QJsonObject row = status;
    row.insert("full_name", QString::fromUtf8(name));
    return row;
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as which
// patients are shown.
QStringList rowNames(const JsonList& rows)
{
    QStringList names;
    for (const QJsonObject& row : rows)
        names.append(row.value(u"full_name").toString());
    return names;
}

// Text that fails to parse gives an empty object rather than an error. A typo in a case below
// would therefore read like a clinic without settings and could pass as a fallback to the
// defaults.
QJsonValue patientSettings(const char* json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

TEST(PatientListModels, PageCountNeverFallsBelowOne)
{
    // The totals sit on both sides of the page boundary: 20 rows still fit one page, 21 need a
    // second, and 45 need a third that is partly filled. Zero rows still give page one.
    const struct
    {
        qint64 total;
        int pages;
    } cases[] = { { 0, 1 }, { 1, 1 }, { 20, 1 }, { 21, 2 }, { 40, 2 }, { 45, 3 } };
    for (const auto& c : cases)
        EXPECT_EQ(patientPageCount(c.total), c.pages) << c.total;
}

TEST(PatientListModels, InactivePatientsHideUnlessSearchedOrFiltered)
{
    // Ana is inactive by her status text and Caio by his flag. Bia says nothing and counts as
    // active. Eva contradicts herself, and the expected lists show that the text "Ativo" wins over
    // a false flag.
    const JsonList rows { patientRow("Ana", { { "status", "Inativo" } }), patientRow("Bia"),
        patientRow("Caio", { { "is_active", false } }), patientRow("Duda", { { "is_active", true } }),
        patientRow("Eva", { { "status", "Ativo" }, { "is_active", false } }) };
    const struct
    {
        const char* name;
        QString search;
        std::optional<QString> status;
        // Order matters here. All five names contain an "a", so the search case shows the
        // regrouping alone: active rows first, then Ana and Caio, each group in its incoming
        // order. With a status filter the rows come back untouched, even those that don't match
        // it, because the policy leaves that choice to whoever sent the rows.
        QStringList shown;
    } cases[] = {
        { "neither: active only", {}, {}, { "Bia", "Duda", "Eva" } },
        { "search: inactive after active", "a", {}, { "Bia", "Duda", "Eva", "Ana", "Caio" } },
        { "status filter: as sent", {}, QStringLiteral("Inativo"), { "Ana", "Bia", "Caio", "Duda", "Eva" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowNames(applyInactivePolicy(rows, c.search, c.status)), c.shown) << c.name;
}

TEST(PatientListModels, QueryFiltersSortValueAndClearing)
{
    PatientListQuery query;
    query.page = 3;
    query.ageBucket = QStringLiteral("60+");
    query.tag = QStringLiteral("VIP");
    query.createdFrom = QStringLiteral("2026-01-01");
    const PatientFilters filters = query.filters();
    // The bucket text is split into bounds: "60+" becomes a minimum of 60 and leaves the maximum
    // unset.
    EXPECT_EQ(filters.ageMin, 60);
    EXPECT_FALSE(filters.ageMax) << "the oldest bucket has no upper bound";
    EXPECT_EQ(filters.tags, QStringList { "VIP" });
    EXPECT_FALSE(filters.q) << "an empty search is not sent";
    EXPECT_TRUE(query.hasActiveFilters());

    query.applySortValue(QStringLiteral("created_at:desc"));
    EXPECT_EQ(query.sortValue(), u"created_at:desc");
    // A value without a direction means ascending. The "desc" applied just before must not carry
    // over to the new column.
    query.applySortValue(QStringLiteral("status"));
    EXPECT_EQ(query.sortValue(), u"status:asc");

    // Clearing also resets the sort to the name, ascending, so the "status:asc" set above is gone
    // along with the age, tag and date filters.
    query.clearFilters();
    EXPECT_FALSE(query.hasActiveFilters());
    EXPECT_EQ(query.sortValue(), u"full_name:asc");
    EXPECT_EQ(query.page, 3) << "clearing keeps the page; the answer brings it back within range";
}

TEST(PatientFormOptionsTest, ListsFallBackAndNormalise)
{
    const QStringList insurers = PatientFormOptions::defaultInsuranceOptions();
    const struct
    {
        const char* name;
        QJsonValue settings;
        // A pointer to the reader lets one table drive the insurer, tag and how-found lists, which
        // must therefore share this exact signature.
        QStringList (*read)(const QJsonValue&);
        // Traced through the insurers: "outros" is taken out of the middle and put back at the end
        // as "Outros", giving Amil, Unimed, Outros. For tags, " vip " is trimmed and matches "VIP"
        // whatever its case, so it is dropped. A list left with nothing but blanks counts as empty
        // and gives the defaults.
        QStringList expected;
    } cases[] = {
        { "no settings", QJsonValue(), &PatientFormOptions::insuranceOptionsFromSettings, insurers },
        { "patients not a map", patientSettings(R"({"patients": [1]})"), &PatientFormOptions::tagOptionsFromSettings,
            PatientFormOptions::defaultTagOptions() },
        { "empty list", patientSettings(R"({"patients": {"how_found_options": []}})"),
            &PatientFormOptions::howFoundOptionsFromSettings, PatientFormOptions::defaultHowFoundOptions() },
        { "blank insurers", patientSettings(R"({"patients": {"insurance_options": [" ", ""]}})"),
            &PatientFormOptions::insuranceOptionsFromSettings, insurers },
        { "others forced last once",
            patientSettings(R"({"patients": {"insurance_options": ["Amil", "outros", "Unimed"]}})"),
            &PatientFormOptions::insuranceOptionsFromSettings, { "Amil", "Unimed", "Outros" } },
        { "first spelling wins", patientSettings(R"({"patients": {"tag_options": ["VIP", "Novo", " vip "]}})"),
            &PatientFormOptions::tagOptionsFromSettings, { "VIP", "Novo" } },
        { "stored empty tags give the defaults", patientSettings(R"({"patients": {"tag_options": []}})"),
            &PatientFormOptions::tagOptionsFromSettings, PatientFormOptions::defaultTagOptions() },
        { "blank tags only", patientSettings(R"({"patients": {"tag_options": [" "]}})"),
            &PatientFormOptions::tagOptionsFromSettings, PatientFormOptions::defaultTagOptions() },
        { "numbers as text", patientSettings(R"({"patients": {"how_found_options": ["Site", 42]}})"),
            &PatientFormOptions::howFoundOptionsFromSettings, { "Site", "42" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.settings), c.expected) << c.name;
}

TEST(PatientFieldEditsTest, TheRowShowsTheNewestValueNotRefused)
{
    // Each step: begin an edit to a value, or finish edit number n; then what the row shows.
    const struct
    {
        const char* name;
        QList<std::pair<int, const char*>> steps; // (0, value) begins; (n, "ok"/"no") finishes edit n
        const char* shown;
        // True just for the cases that leave an edit unfinished, such as two begun and one
        // answered.
        bool stillPending = false;
    } cases[] = {
        { "accepted", { { 0, "B" }, { 1, "ok" } }, "B" },
        { "refused: back to the old value", { { 0, "B" }, { 1, "no" } }, "A" },
        { "older accepted while newer on its way", { { 0, "B" }, { 0, "C" }, { 1, "ok" } }, "C", true },
        { "older refused while newer on its way", { { 0, "B" }, { 0, "C" }, { 1, "no" } }, "C", true },
        { "older refused after newer accepted", { { 0, "B" }, { 0, "C" }, { 2, "ok" }, { 1, "no" } }, "C" },
        { "newer refused, older accepted late", { { 0, "B" }, { 0, "C" }, { 2, "no" }, { 1, "ok" } }, "B" },
        { "both refused", { { 0, "B" }, { 0, "C" }, { 2, "no" }, { 1, "no" } }, "A" },
    };
    // A new tracker and the starting value "A" for each case, so no edit leaks from one sequence
    // into the next.
    for (const auto& c : cases) {
        PatientFieldEdits edits;
        QJsonValue shown = QStringLiteral("A");
        QList<PatientFieldEdits::Edit> started;
        for (const auto& [edit, text] : c.steps) {
            if (edit == 0) {
                // The value shown so far is handed over as the one to go back to, so this has to
                // run before the next line overwrites it.
                started.append(edits.begin("7", "status", shown, QString::fromLatin1(text)));
                shown = QString::fromLatin1(text);
            } else {
                // Edits are numbered from 1 in the order they began, hence the minus one. With B
                // and then C begun and both refused, the row must return to "A", not to "B",
                // although "B" was showing when C began. The QByteArray makes the comparison one
                // of text, not of pointers.
                shown = edits.finish("7", "status", started.at(edit - 1), QByteArray(text) == "ok");
            }
        }
        EXPECT_EQ(shown.toString(), QLatin1String(c.shown)) << c.name;
        EXPECT_EQ(edits.isPending("7", "status"), c.stillPending) << c.name;
    }
}

TEST(PatientBulkOutcomeTest, CountsInTheSingularOrPluralAndNamesEveryRefusal)
{
    PatientBulkOutcome one;
    one.changed = 1;
    EXPECT_EQ(one.doneText(QStringLiteral("Ativo")), u"1 paciente marcado como ativo.");
    EXPECT_TRUE(one.failedText().isEmpty());

    PatientBulkOutcome several;
    several.changed = 7;
    // Both names end up in the sentence but just the first reason does: "Outro motivo." is not
    // shown. The blank name is replaced by "paciente sem nome".
    several.refuse(QStringLiteral("Ana Souza"), QStringLiteral("Bloqueado."));
    several.refuse(QStringLiteral(" "), QStringLiteral("Outro motivo."));
    EXPECT_EQ(several.doneText(QStringLiteral("Inativo")), u"7 pacientes marcados como inativo.");
    EXPECT_EQ(several.failedText(), u"Não foi possível alterar o status de Ana Souza, paciente sem nome: Bloqueado.");

    // With nothing changed the text is empty, so there is no "0 pacientes" to announce.
    EXPECT_TRUE(PatientBulkOutcome {}.doneText(QStringLiteral("Ativo")).isEmpty());
}

TEST(PatientTileTextsTest, MasksContactsAndDatesTheLastAppointmentOnTheClinicsDay)
{
    EXPECT_EQ(patientMaskedValue(QString()), u"");
    // Up to four characters become a fixed four stars, so "ab" gives away neither its content nor
    // its length. Longer values keep their last four: 11 digits become seven stars and "4321".
    EXPECT_EQ(patientMaskedValue(QStringLiteral("1234")), u"****");
    EXPECT_EQ(patientMaskedValue(QStringLiteral("ab")), u"****");
    EXPECT_EQ(patientMaskedValue(QStringLiteral("11987654321")), u"*******4321");

    // The clinic is three hours behind UTC, so its current year is still 2025 at this instant.
    // That is why the March 2025 appointment is written without a year and the 2024 one with
    // "/24"; taking the year from UTC would add "/25" to the first.
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // 22:00 on the 31st of December in the clinic, already the next year in UTC.
    clock.setInstantSource([] { return QDateTime(QDate(2026, 1, 1), QTime(1, 0), Qt::UTC); });
    const struct
    {
        const char* name;
        QJsonObject patient;
        // The first flag opens the phone and the second the e-mail; an empty pair masks both.
        PatientContactRights rights;
        const char* line;
    } cases[] = {
        { "masked phone", { { "phone", "11987654321" }, { "email", "a@b.com" } }, {}, "*******4321" },
        { "phone in the clear", { { "phone", "11987654321" } }, { true, false }, "(11) 98765-4321" },
        { "phone with its country code", { { "phone", "5511987654321" } }, { true, false }, "(11) 98765-4321" },
        { "empty phone falls back to the e-mail", { { "phone", "" }, { "email", "ana@x.com" } }, {}, "*****.com" },
        { "e-mail in the clear", { { "email", "ana@x.com" } }, { false, true }, "ana@x.com" },
        { "this clinic year", { { "last_appointment_at", "2025-03-05T13:00:00Z" } }, {}, "últ. 05/03" },
        { "an earlier year", { { "phone", "9999" }, { "last_appointment_at", "2024-03-05T13:00:00Z" } }, {},
            "**** · últ. 05/03/24" },
        // 23:30 in the clinic on the 30th, the 31st in UTC.
        { "the clinic's day, not UTC's", { { "last_appointment_at", "2025-12-31T02:30:00Z" } }, {}, "últ. 30/12" },
        { "not a date", { { "last_appointment_at", "ontem" } }, {}, "" },
        { "nothing", {}, {}, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(patientTileContactLine(c.patient, c.rights, clock), QString::fromUtf8(c.line)) << c.name;
}

TEST(PatientTileTextsTest, TagChipsShowTwoThenTheCountOfTheRest)
{
    // The number 3 is not a tag and is skipped. Five remain, two are shown and the rest make "+3";
    // had the number been counted, the last chip would read "+4".
    const QJsonObject patient { { "tags", QJsonArray { "VIP", 3, "Retorno", "A", "B", "C" } } };
    EXPECT_EQ(patientTagChipTexts(PatientTags::of(patient)), (QStringList { "VIP", "Retorno", "+3" }));
    EXPECT_EQ(patientTagChipTexts({ "VIP", "Retorno" }), (QStringList { "VIP", "Retorno" }));
    EXPECT_TRUE(patientTagChipTexts({}).isEmpty());
}
