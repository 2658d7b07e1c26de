// The record page's pure rules: which tab an address opens, the sheet's masked and formatted values, and
// the timeline and appointment filters with their date order.

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/patient_record/models/patient_appointment_filter.h"
#include "features/patient_record/models/patient_form_sends.h"
#include "features/patient_record/models/patient_record_data.h"
#include "features/patient_record/models/patient_record_tabs.h"
#include "features/patient_record/models/patient_sheet_values.h"
#include "features/patient_record/models/patient_timeline_filter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that does not parse, or whose root is not an object, gives an empty object and no error, so
// a slip in a literal shows up as missing values in the assertions.
QJsonObject recordModelsJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// The order of the records is kept, which is what the sorting tests compare. A record without the
// key adds an empty string, so the length still matches the number of records.
QStringList recordModelsTitles(const JsonList& records, const char* key = "title")
{
    QStringList titles;
    for (const QJsonObject& record : records)
        titles.append(record.value(QLatin1String(key)).toString());
    return titles;
}

} // namespace

TEST(PatientRecordTabs, AddressKeysPickTheTabInAnyCaseAndFallBackToTheSheet)
{
    const struct
    {
        // An absent key and an unknown one are separate cases, nullopt and "nada", and both lead
        // to tab 0.
        std::optional<QString> key;
        int index;
    } cases[] = { { QStringLiteral("FOTOS"), 6 }, { QStringLiteral("juridico"), 7 }, { QStringLiteral("saude"), 12 },
        { QStringLiteral("nada"), 0 }, { std::nullopt, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(patientRecordTabIndex(c.key), c.index) << c.key.value_or("none").toStdString();
    EXPECT_EQ(patientRecordTabs().size(), 13);
    // The tab at index 7 answers to the address key "juridico" but is labelled "Compliance", so a
    // key cannot be derived from its label.
    EXPECT_EQ(patientRecordTabs().at(7).label, u"Compliance");
    EXPECT_EQ(patientRecordTabCount(patientRecordTabs().at(9), 0), 0) << "a count of 0 is still shown";
    // A count that is not known stays nullopt and must not turn into 0, which would read as a real
    // count.
    EXPECT_EQ(patientRecordTabCount(patientRecordTabs().at(9), std::nullopt), std::nullopt);
    EXPECT_EQ(patientRecordTabCount(patientRecordTabs().at(0), 4), std::nullopt) << "the sheet has no count";
}

TEST(PatientRecordStatus, StoredStatusElseTheActiveFlag)
{
    EXPECT_EQ(patientRecordStatus(recordModelsJson(R"({"status": "Lead"})")), u"Lead");
    // Without a stored status, only an explicit false makes the patient inactive. The empty object
    // on the next line has no flag at all and counts as active.
    EXPECT_EQ(patientRecordStatus(recordModelsJson(R"({"is_active": false})")), u"Inativo");
    EXPECT_EQ(patientRecordStatus(QJsonObject {}), u"Ativo");
}

TEST(PatientSheetValues, HiddenDataIsDottedAndPhonesCarryTheirCountryCode)
{
    const QJsonObject patient = recordModelsJson(
        R"({"pii_hidden": ["cpf"], "phone": "(11) 91234-5678", "whatsapp": "(21) 99999-0000", "whatsapp_same_as_phone": true})");
    // The mask is six dots whatever the value: the 14 characters here do not show in its length.
    // Only fields listed in "pii_hidden" are masked, so "rg" below passes unchanged.
    EXPECT_EQ(patientPiiDisplayValue(patient, "cpf", "123.456.789-09"), u"••••••");
    EXPECT_EQ(patientPiiDisplayValue(patient, "cpf", ""), u"") << "an empty value stays empty (shown as a dash)";
    EXPECT_EQ(patientPiiDisplayValue(patient, "rg", "12.345"), u"12.345");
    // The record has no country code, so +55 is put in front. The last case of this test stores
    // "+351", and that code is used instead.
    EXPECT_EQ(patientPhoneText(patient), u"+55 (11) 91234-5678");
    EXPECT_EQ(patientWhatsappText(patient), u"+55 (11) 91234-5678") << "same as phone wins over the stored number";
    EXPECT_EQ(
        patientWhatsappText(recordModelsJson(R"({"whatsapp": "9", "whatsapp_country_code": "+351"})")), u"+351 9");
}

// The sheet names the three known genders in any of their spellings and shows any other as stored.
TEST(PatientSheetValues, GenderNamesTheKnownOnesAndShowsAnyOtherAsStored)
{
    // Known spellings are matched without outer blanks, as " masculino " shows. An unknown text
    // keeps its wording but loses those blanks as well, and an empty one stays empty.
    const std::pair<const char*, const char*> cases[]
        = { { "F", "Feminino" }, { " masculino ", "Masculino" }, { "other", "Outro" }, { "nao_binario", "nao_binario" },
              { " Prefiro não dizer ", "Prefiro não dizer" }, { "", "" } };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(patientSheetGender(QString::fromUtf8(stored)), QString::fromUtf8(shown)) << stored;
}

TEST(PatientSheetValues, CustomFieldsFollowTheirDefinitions)
{
    const QJsonObject patient = recordModelsJson(R"({"custom_fields": {"a": false, "b": "2026-03-05", "c": "ontem",
        "d": "   ", "e": "x", "f": {"name": "laudo.pdf"}}})");
    const JsonList definitions { recordModelsJson(R"({"key": "a", "label": "Alergia", "type": "boolean"})"),
        recordModelsJson(R"({"key": "b", "type": "date"})"), recordModelsJson(R"({"key": "c", "type": "date"})"),
        recordModelsJson(R"({"key": "d", "label": "Vazio"})"),
        recordModelsJson(R"({"key": "e", "label": "Oculto", "show_in_record": false})"),
        recordModelsJson(R"({"key": "f", "label": "Laudo", "type": "file"})"),
        recordModelsJson(R"({"key": "g", "label": "Sem resposta"})") };
    const QList<PatientSheetField> fields = patientCustomSheetFields(patient, definitions);
    // Of the seven definitions a, b, c and f remain: d holds only blanks, e is switched off by
    // "show_in_record" and g has no answer. The test stops here on a wrong size, since the at()
    // calls below need four entries.
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields.at(0).label, u"Alergia");
    // A stored false is an answer and is shown as "Não", unlike a missing value, which drops the
    // field.
    EXPECT_EQ(fields.at(0).value, u"Não");
    EXPECT_EQ(fields.at(1).label, u"b") << "no label: the key";
    EXPECT_EQ(fields.at(1).value, u"05/03/2026");
    EXPECT_EQ(fields.at(2).value, u"ontem") << "a text that is not a date stays as written";
    ASSERT_TRUE(fields.at(3).file);
    EXPECT_EQ(fields.at(3).file->value(u"name").toString(), u"laudo.pdf");
}

TEST(PatientSheetValues, BoxWidthsShareTheRowWithTwelvePixelGaps)
{
    // Three columns have two gaps: (924 - 24) / 3 = 300.
    EXPECT_EQ(patientSheetBoxWidth(924, 3, 1), 300);
    // A box over two columns also takes the gap between them: 300 + 12 + 300 = 612.
    EXPECT_EQ(patientSheetBoxWidth(924, 3, 2), 612);
    EXPECT_EQ(patientSheetBoxWidth(600, 2, 2), 600);
    // A span wider than the row is cut to its two columns. Each is (600 - 12) / 2 = 294, so the
    // box is 294 + 12 + 294 = 600, as in the line above.
    EXPECT_EQ(patientSheetBoxWidth(600, 2, 5), 600);
}

TEST(PatientTimelineFilter, SearchesTitleDescriptionAndAuthorAndOrdersByInstant)
{
    const JsonList events {
        recordModelsJson(R"({"title": "A", "event_type": "note", "created_at": "2026-01-02T10:00:00Z"})"),
        recordModelsJson(R"({"title": "B", "event_type": "created"})"),
        // Later as an instant, though its text sorts before the first one's.
        recordModelsJson(
            R"({"title": "C", "event_type": "note", "created_at": "2026-01-02T09:00:00-03:00", "user": {"name": "Dra. HELENA"}})")
    };
    // Newest first: C at 09:00-03:00 is 12:00 UTC, two hours after A at 10:00 UTC. B has no date
    // and goes last.
    EXPECT_EQ(recordModelsTitles(filterPatientTimeline(events, {})), (QStringList { "C", "A", "B" }));
    // The search drops outer blanks and ignores case, so "  helena " finds "Dra. HELENA".
    EXPECT_EQ(recordModelsTitles(filterPatientTimeline(events, { QStringLiteral("  helena ") })), QStringList { "C" });
    // Accents typed or not find the same author.
    EXPECT_EQ(recordModelsTitles(filterPatientTimeline(events, { QStringLiteral("hélena") })), QStringList { "C" });
    EXPECT_EQ(
        recordModelsTitles(filterPatientTimeline(events, { {}, QStringLiteral("created") })), QStringList { "B" });
    const PatientTimelineFilter spaces { QStringLiteral("   ") };
    // A search of blanks counts as an active filter, yet once trimmed it is empty and keeps all
    // three events.
    EXPECT_TRUE(spaces.isActive());
    EXPECT_EQ(filterPatientTimeline(events, spaces).size(), 3);
}

TEST(PatientTimelineFilter, CopiedTextNamesTheAuthorWithAColon)
{
    // An event without a title gets the word "Evento", and the absent description and author leave
    // no empty lines behind.
    EXPECT_EQ(patientTimelineEventText(QJsonObject {}), u"Evento");
    EXPECT_EQ(
        patientTimelineEventText(recordModelsJson(R"({"title": "Nota", "description": "x", "user": {"name": "Ana"}})")),
        u"Nota\nx\nPor: Ana");
}

TEST(PatientAppointmentFilter, MatchesServiceProfessionalOrRoomAndStatus)
{
    const JsonList appointments {
        recordModelsJson(R"({"service": "Fisioterapia", "status": "completed", "starts_at": "2026-01-01T10:00:00Z"})"),
        recordModelsJson(R"({"service": "Consulta", "room": "Sala 2", "status": "cancelled"})"),
        recordModelsJson(R"({"service": "Retorno", "professional_name": "Dr. Fisio", "status": "scheduled",
            "starts_at": "2026-02-01T10:00:00Z"})")
    };
    // The appointment in February comes before the one in January, and the one without a start
    // goes last.
    EXPECT_EQ(recordModelsTitles(filterPatientAppointments(appointments, {}), "service"),
        (QStringList { "Retorno", "Fisioterapia", "Consulta" }));
    // One word finds two records through different fields: "Fisioterapia" by its service and
    // "Retorno" by its professional, "Dr. Fisio".
    EXPECT_EQ(recordModelsTitles(filterPatientAppointments(appointments, { QStringLiteral("FISIO") }), "service"),
        (QStringList { "Retorno", "Fisioterapia" }));
    EXPECT_EQ(recordModelsTitles(filterPatientAppointments(appointments, { QStringLiteral("sala 2") }), "service"),
        QStringList { "Consulta" });
    EXPECT_EQ(
        recordModelsTitles(filterPatientAppointments(appointments, { {}, QStringLiteral("completed") }), "service"),
        QStringList { "Fisioterapia" });
    EXPECT_EQ(patientAppointmentStatusOptions().first().label, u"Todos status");
}

// A receptionist's computer may run on another zone: record dates follow the clinic, even near midnight.
TEST(PatientRecordDates, InstantsReadOnTheClinicClock)
{
    ProviderScope scope;
    // The scope must be installed before readProvider is used. Declared after the scope, it is
    // also destroyed first, so the scope outlives its installation.
    ProviderScope::Installed installed { scope };
    readProvider(clinicClockProvider).setOffsetMinutes(-180);

    // With the clinic at -180 minutes, 02:30 UTC on 1 March is 23:30 of the day before, and
    // February 2026 ends on the 28th.
    EXPECT_EQ(patientSheetDate(QStringLiteral("2026-03-01T02:30:00Z")), QStringLiteral("28/02/2026"));
    EXPECT_EQ(patientFormSendDay(QJsonValue(QStringLiteral("2026-03-01T02:30:00Z"))), QStringLiteral("28/02/2026"));
    // A date without a time is no instant and must not be shifted: read as midnight UTC it would
    // become 28/02/2026.
    EXPECT_EQ(patientSheetDate(QStringLiteral("2026-03-01")), QStringLiteral("01/03/2026"));
    const QString line = patientTimelineEventText(recordModelsJson(
        R"({"title":"Consulta","occurred_at":"2026-03-01T02:30:00Z","created_at":"2026-03-01T02:30:00Z"})"));
    EXPECT_TRUE(line.contains(QStringLiteral("28/02/2026 23:30"))) << line.toStdString();
}

TEST(PatientAppointmentDetails, WhenWithWhomAndWhereAsTheAppointmentHasThem)
{
    ProviderScope scope;
    ProviderScope::Installed installed { scope };
    readProvider(clinicClockProvider).setOffsetMinutes(-180);
    // The parts are joined with " · ", and a missing one takes its separator with it. A start that
    // cannot be read, like "amanhã", is left out as if absent, and so is a null room. In the
    // second row 13:00 UTC becomes 10:00 at the clinic.
    const struct
    {
        const char* appointment;
        const char* details;
    } cases[] = {
        { R"({"starts_at": "2026-03-01T02:30:00Z", "professional_name": "Dra. Ana", "room": "Sala 2"})",
            "28/02/2026 23:30 · Dra. Ana · Sala: Sala 2" },
        { R"({"starts_at": "2026-03-01T13:00:00.000Z", "room": "Sala 2"})", "01/03/2026 10:00 · Sala: Sala 2" },
        { R"({"professional_name": "Dra. Ana", "starts_at": "amanhã"})", "Dra. Ana" },
        { R"({"room": null})", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appointment);
        EXPECT_EQ(patientAppointmentDetails(recordModelsJson(c.appointment)), QString::fromUtf8(c.details));
    }
    // Stacked, only the professional's line leads with an avatar.
    const QList<PatientAppointmentLine> lines = patientAppointmentLines(recordModelsJson(cases[0].appointment));
    // The first row has all three parts, so it gives three lines in the order start, professional,
    // room. The checks below go by these positions.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(1).text, u"Dra. Ana");
    EXPECT_TRUE(lines.at(1).person);
    EXPECT_FALSE(lines.at(0).person || lines.at(2).person);
}
