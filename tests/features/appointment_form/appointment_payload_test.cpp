// The appointment form's rules without widgets: the payload it closes with, the activity cascade and the
// availability messages.

#include "core/time/clinic_clock.h"
#include "domain/appointments/availability/availability_answers.h"
#include "features/appointment_form/models/activity_cascade.h"
#include "features/appointment_form/models/appointment_block.h"
#include "features/appointment_form/models/appointment_payload.h"
#include "features/appointment_form/models/availability_state.h"
#include "features/appointment_form/models/patient_history_line.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace oravela;

namespace {

// The clinic three hours behind UTC.
struct PayloadTestClock
{
    // Three hours behind UTC turns the form's 09:30 into 12:30Z, which is why the expected
    // instants in these tests sit three hours after the times typed in the form.
    PayloadTestClock() { clock.setOffsetMinutes(-180); }
    ClinicClock clock;
};

// Every payload case starts from this booking. The spaces around the professional and after the
// service are deliberate, since the expected payload holds both trimmed. No duration is typed, so
// the booking runs 30 minutes, and the 31st makes month steps run into shorter months.
AppointmentFormValues payloadBase()
{
    AppointmentFormValues values;
    values.patient = QJsonObject { { "id", 7 }, { "full_name", "Maria" } };
    values.date = QDate(2026, 1, 31);
    values.time = QTime(9, 30);
    values.professionalName = QStringLiteral(" Dra. Ana Souza ");
    values.professionalUserId = QStringLiteral("1");
    values.service = QStringLiteral("Consulta de avaliação ");
    values.room = QStringLiteral("Consultório 1");
    return values;
}

// Turns any payload value into text so one string map can hold every expectation. Lists and
// objects become compact JSON, and a null becomes "null" because its variant gives an empty
// string. A key that is absent reads as undefined, not null, and so gives an empty text. The
// number 7 and the string "7" look alike here.
QString payloadJson(const QJsonValue& value)
{
    return value.isArray() ? QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact))
        : value.isObject() ? QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact))
                           : value.toVariant().toString() + (value.isNull() ? QStringLiteral("null") : QString());
}

} // namespace

// Each case changes one thing about the base booking and compares the keys that change is meant to
// touch. Together they pin which keys exist for a new booking, a series, an edit, a plan session,
// a category booking and hidden prices.
TEST(AppointmentPayload, KeysOfEachKindOfBooking)
{
    struct Case
    {
        const char* name;
        std::function<void(AppointmentFormValues&)> change;
        // A subset of the payload: a key that is in the payload but in neither list goes
        // unnoticed, so a new key needs its own entry here to be covered.
        std::map<QString, QString> expected;
        QStringList absent;
    };
    // Starts at the same instant the base values give, 09:30 in the clinic, so the edit cases
    // differ from a new booking by being edits and not by a changed time.
    const QJsonObject edited { { "id", 55 }, { "starts_at", "2026-01-31T12:30:00.000Z" } };
    const std::vector<Case> cases {
        { "single new appointment", [](AppointmentFormValues&) {},
            { { "patient_id", "7" }, { "professional_name", "Dra. Ana Souza" }, { "service", "Consulta de avaliação" },
                { "starts_at", "2026-01-31T12:30:00.000Z" }, { "ends_at", "2026-01-31T13:00:00.000Z" },
                { "professional_user_id", "1" }, { "services", "[\"Consulta de avaliação\"]" },
                { "service_durations", "[30]" }, { "service_professional_durations", "[null]" },
                { "service_assignments", "[null]" }, { "recurrence", "none" }, { "recurrence_count", "1" },
                { "is_plan_session", "false" }, { "professional_duration_minutes", "null" }, { "notes", "null" },
                { "procedure_category_id", "null" }, { "status", "scheduled" }, { "advance_payment_cents", "null" } },
            { "occurrences", "original_value_cents", "value_cents", "payment_method", "confirmed_warnings",
                "ignore_conflicts", "treatment_plan_item_id", "financial_status" } },
        { "monthly series carries past the month's end",
            [](AppointmentFormValues& v) {
                // Steps are counted from the first day. 31 January plus one month would be 31
                // February, which runs on to 3 March as February 2026 has 28 days, while plus two
                // months is a real 31 March. Counting from the previous occurrence would give 3
                // April instead.
                v.recurrence = QStringLiteral("monthly");
                v.recurrenceCount = 3;
                // 45 minutes from 12:30Z gives the expected end of 13:15Z, and the same 45 becomes
                // the only entry of the service durations.
                v.durationText = QStringLiteral("45");
                // A typed 0 for the professional's own time goes out as null, the same as when
                // nothing is typed.
                v.professionalDurationText = QStringLiteral("0");
            },
            { { "recurrence", "monthly" }, { "recurrence_count", "3" },
                { "occurrences",
                    "[\"2026-01-31T12:30:00.000Z\",\"2026-03-03T12:30:00.000Z\",\"2026-03-31T12:30:00.000Z\"]" },
                { "ends_at", "2026-01-31T13:15:00.000Z" }, { "service_durations", "[45]" },
                { "professional_duration_minutes", "null" } },
            {} },
        { "series with one occurrence moved by the user",
            [](AppointmentFormValues& v) {
                v.recurrence = QStringLiteral("weekly");
                v.recurrenceCount = 2;
                // The list given by the user replaces the computed one. A plain weekly step would
                // put the second visit on 7 February at 09:30, but 9 February at 14:00 is sent, as
                // 17:00Z. Both are wall-clock times, read as the clinic's.
                v.customOccurrences = QList<QDateTime> { QDateTime(QDate(2026, 1, 31), QTime(9, 30)),
                    QDateTime(QDate(2026, 2, 9), QTime(14, 0)) };
            },
            { { "recurrence", "weekly" }, { "recurrence_count", "2" },
                { "occurrences", "[\"2026-01-31T12:30:00.000Z\",\"2026-02-09T17:00:00.000Z\"]" } },
            {} },
        { "custom repetition in weeks keeps the typed amount",
            [](AppointmentFormValues& v) {
                v.recurrence = QStringLiteral("custom");
                v.recurrenceCount = 2;
                // Despite the name, this holds the typed amount in whatever unit is chosen. The
                // payload keeps the 3 as typed, while the occurrences are 3 weeks apart: 31
                // January plus 21 days is 21 February.
                v.recurrenceIntervalDays = 3;
                v.customIntervalUnit = QStringLiteral("week");
                v.telemedicine = true;
            },
            { { "recurrence", "custom" }, { "recurrence_interval_days", "3" }, { "is_telemedicine", "true" },
                { "occurrences", "[\"2026-01-31T12:30:00.000Z\",\"2026-02-21T12:30:00.000Z\"]" } },
            {} },
        { "edit of one occurrence carries no lists or repetition",
            [edited](AppointmentFormValues& v) {
                // Having an appointment under edit is what drops the service lists and the
                // repetition keys, even though the values still carry a service.
                v.editing = edited;
                v.valueText = QStringLiteral("R$ 150,00");
                // A discount above the price is cut to the price: 20000 cents against 15000 is
                // sent as 15000, which leaves a value of 0 and not a negative one.
                v.discountText = QStringLiteral("R$ 200,00");
            },
            { { "original_value_cents", "15000" }, { "discount_cents", "15000" }, { "value_cents", "0" } },
            { "services", "recurrence", "occurrences", "recurrence_count", "service_durations" } },
        { "plan session zeroes the money",
            [](AppointmentFormValues& v) {
                // A plan session sends zero for both the original and the final value although
                // 90,00 is typed below, and marks itself as included in the plan. Without a plan
                // item the item key is still sent, as null.
                v.planId = QStringLiteral("p1");
                v.valueText = QStringLiteral("R$ 90,00");
            },
            { { "treatment_plan_id", "p1" }, { "is_plan_session", "true" }, { "treatment_plan_item_id", "null" },
                { "financial_status", "incluso_plano" }, { "original_value_cents", "0" }, { "value_cents", "0" },
                { "service_plan_items", "[{\"plan_id\":\"p1\"}]" } },
            {} },
        { "category booking with its price",
            [](AppointmentFormValues& v) {
                // Booking by category leaves the procedure's category null and names the pending
                // one, both on its own and as the single entry of the per-service list. With no
                // discount typed, 12000 goes out as both the original and the final value.
                v.pendingCategoryId = QStringLiteral("c2");
                v.viaId = QStringLiteral("c2");
                v.valueText = QStringLiteral("R$ 120,00");
            },
            { { "pending_category_id", "c2" }, { "procedure_category_id", "null" },
                { "service_pending_categories", "[\"c2\"]" }, { "original_value_cents", "12000" },
                { "discount_cents", "0" }, { "value_cents", "12000" } },
            {} },
        { "hidden prices leave the advance out",
            [edited](AppointmentFormValues& v) {
                v.editing = edited;
                // With prices hidden the fields hold a mask, and the money parser reads that mask
                // as 0. Leaving the keys out of the payload keeps a masked price or advance from
                // being sent as a zero.
                v.pricesHidden = true;
                v.valueText = QStringLiteral("****");
                v.advanceText = QStringLiteral("****");
            },
            {}, { "advance_payment_cents", "advance_payment_method", "value_cents", "original_value_cents" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a change made by one case cannot leak into the next.
        AppointmentFormValues values = payloadBase();
        c.change(values);
        // The clock is a temporary that lives until the end of this statement, which covers the
        // call. The payload that comes back is a plain JSON object.
        const QJsonObject payload = buildAppointmentPayload(values, PayloadTestClock().clock);
        for (const auto& [key, text] : c.expected) {
            // Presence is asserted first so that a missing key is reported as missing and not as a
            // text mismatch. Being an assertion, a failure here ends the whole test, and the cases
            // after it do not run.
            ASSERT_TRUE(payload.contains(key)) << key.toStdString();
            EXPECT_EQ(payloadJson(payload.value(key)), text) << key.toStdString();
        }
        for (const QString& key : c.absent)
            EXPECT_FALSE(payload.contains(key)) << key.toStdString();
    }
}

// The list of repeating services is sent just when it says something: the booking repeats, it is
// not an edit, and at least one service that is really in the block is left out. In the other
// cases the key must be absent.
TEST(AppointmentPayload, RepeatingServicesOfABlock)
{
    const auto row = [](std::optional<QString> procedureId, const QString& label) {
        return AdditionalService { .procedureId = procedureId, .label = label };
    };
    // The first label has spaces around it but must match the exclusion "Raio X", and the empty
    // row must not show up as a service. With the main service from the base values the block has
    // three named services, so leaving out "Raio X" gives the main one and "Limpeza", in block
    // order.
    const QList<AdditionalService> block { row(QStringLiteral("103"), QStringLiteral(" Raio X ")),
        row(std::nullopt, QString()), row(QStringLiteral("104"), QStringLiteral("Limpeza")) };
    struct Case
    {
        const char* name;
        QString recurrence;
        // Names of the services that do not repeat. The payload carries the opposite list, the
        // services that do.
        QStringList excluded;
        QList<AdditionalService> rows;
        bool editing;
        // No value means the key must not be in the payload at all, which is different from an
        // empty list.
        std::optional<QString> expected;
    };
    const std::vector<Case> cases {
        { "one left out", "weekly", { "Raio X" }, block, false, R"(["Consulta de avaliação","Limpeza"])" },
        { "main left out", "monthly", { "Consulta de avaliação", "Limpeza" }, block, false, R"(["Raio X"])" },
        { "every service repeats", "weekly", {}, block, false, std::nullopt },
        { "an exclusion no longer in the block", "weekly", { "Sessão antiga" }, block, false, std::nullopt },
        { "no repetition", "none", { "Raio X" }, block, false, std::nullopt },
        { "further rows without an activity", "weekly", { "Avulso" }, { row(std::nullopt, QStringLiteral("Avulso")) },
            false, std::nullopt },
        { "editing", "weekly", { "Raio X" }, block, true, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentFormValues values = payloadBase();
        values.recurrence = c.recurrence;
        values.recurrenceExcludedServices = c.excluded;
        if (c.editing)
            values.editing = QJsonObject { { "id", 55 } };
        // Starts empty, so the key found or missed below can come from nowhere but the call under
        // test.
        QJsonObject payload;
        insertRecurrenceServices(payload, values, c.rows);
        if (c.expected)
            EXPECT_EQ(payloadJson(payload.value("recurrence_services")), *c.expected);
        else
            EXPECT_FALSE(payload.contains("recurrence_services"));
    }
}

TEST(AppointmentPayload, BlockLineAndTheLastRepeatingService)
{
    // One row with a typed duration of 0 and one left untouched. With the main service's 30
    // minutes these give 30 + 0 + 30 = 60 in the line, and the count of 3 takes in the main
    // service and both rows.
    QList<AdditionalService> rows { AdditionalService { .procedureId = QStringLiteral("9"),
                                        .label = QStringLiteral("Raio X"),
                                        .durationText = "0" },
        AdditionalService {} };
    // A typed 0 adds nothing; a row without activity or minutes counts 30 in the line.
    EXPECT_EQ(appointmentBlockLine(QDateTime(QDate(2026, 3, 2), QTime(9, 0)), 30, rows),
        QStringLiteral("Bloco de 3 serviços · 09:00–10:00 (60 min)"));
    // What is booked (a repetition's length, the day agenda's slot) leaves the empty row out.
    EXPECT_EQ(appointmentBookedBlockMinutes(30, rows), 30);
    // A label alone is enough for the row to count as booked. It still has no typed minutes, so it
    // adds the default 30: 30 + 0 + 30 = 60.
    rows[1].label = QStringLiteral("Limpeza");
    EXPECT_EQ(appointmentBookedBlockMinutes(30, rows), 60);

    const QStringList labels { "A", "B" };
    // The first list holds the services that do not repeat, and the last argument says whether the
    // named one should. Switching B off therefore adds it to the list.
    EXPECT_EQ(toggledRepeatingService({}, labels, "B", false), QStringList { "B" });
    // With B already off, switching A off would leave a series in which nothing repeats, so the
    // request is ignored and the list comes back unchanged.
    EXPECT_EQ(toggledRepeatingService({ "B" }, labels, "A", false), QStringList { "B" });
    EXPECT_EQ(toggledRepeatingService({ "B" }, labels, "B", true), QStringList {});
}

TEST(PatientHistoryLine, LastVisitAndRecentNoShows)
{
    // 22:00 in the clinic is already the next day in UTC: days count on the clinic's calendar.
    PayloadTestClock fixed;
    const QDateTime nowUtc(QDate(2026, 3, 11), QTime(1, 0), Qt::UTC);
    // Freezes the clock's present, otherwise the wording for today and yesterday would depend on
    // the day the test runs.
    fixed.clock.setInstantSource([nowUtc] { return nowUtc; });
    // Each visit is one hour before the fixed moment, shifted by whole days; a negative number
    // puts it in the future. Zero days ago is 00:00Z on the 11th, which is 21:00 on the 10th in
    // the clinic, so counting by UTC dates would print the wrong day.
    const auto visit = [&nowUtc](int id, const char* status, int daysAgo, const char* service = "") {
        return QJsonObject { { "id", id }, { "status", status },
            { "starts_at", nowUtc.addDays(-daysAgo).addSecs(-3600).toString(Qt::ISODate) }, { "service", service } };
    };
    struct Case
    {
        const char* name;
        JsonList appointments;
        std::optional<QString> exclude;
        // A patient with no appointments gets no line at all, while one who has appointments but
        // no completed visit gets the sentence saying so.
        std::optional<QString> expected;
    };
    // The no-shows at 170 and 200 days lie on either side of the six-month window, so the first is
    // counted and the second is not. The order of the list does not decide the last visit: the one
    // from 1 day ago wins over the one from 9 days ago listed before it.
    const std::vector<Case> cases {
        { "nothing booked", {}, std::nullopt, std::nullopt },
        { "today with two no-shows",
            { visit(1, "completed", 0, " Limpeza "), visit(2, "no_show", 10), visit(3, "no_show", 170) }, std::nullopt,
            QStringLiteral("Último atendimento 10/03/2026 (hoje) · Limpeza · faltou 2 vezes em 6 meses") },
        { "latest completed wins, older no-show ignored",
            { visit(1, "completed", 9), visit(2, "completed", 1, "Raio X"), visit(3, "no_show", 200) }, std::nullopt,
            QStringLiteral("Último atendimento 09/03/2026 (ontem) · Raio X") },
        { "the edited appointment is not the last visit", { visit(1, "completed", 1), visit(2, "completed", 5) },
            QStringLiteral("1"), QStringLiteral("Último atendimento 05/03/2026 (há 5 dias)") },
        { "a future completed record is not a visit", { visit(1, "completed", -3), visit(2, "no_show", 3) },
            std::nullopt, QStringLiteral("Nenhum atendimento realizado ainda · faltou 1 vez em 6 meses") },
        { "only scheduled", { visit(1, "scheduled", -2) }, std::nullopt,
            QStringLiteral("Nenhum atendimento realizado ainda") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The excluded id is text while the records hold numbers, so the two must match across
        // types. With appointment 1 left out, the visit from 5 days ago, 5 March in the clinic,
        // becomes the last one.
        EXPECT_EQ(patientHistoryLine(c.appointments, fixed.clock, c.exclude), c.expected);
    }
}

TEST(AppointmentPayload, ConfirmedWarningsGoWithTheOverride)
{
    const QJsonObject plain = buildAppointmentPayload(payloadBase(), PayloadTestClock().clock);
    EXPECT_FALSE(plain.contains("ignore_conflicts"));
    // Passing confirmed warnings is what adds both keys: the texts the user accepted and the flag
    // that overrides the conflicts. Without them neither the flag nor an empty list is sent, as
    // the first test also checks.
    const QJsonObject confirmed
        = buildAppointmentPayload(payloadBase(), PayloadTestClock().clock, { QStringLiteral("Conflito: X") });
    EXPECT_EQ(confirmed.value("confirmed_warnings").toArray(), QJsonArray { "Conflito: X" });
    EXPECT_TRUE(confirmed.value("ignore_conflicts").toBool());
}

TEST(AppointmentPayload, MissingFieldsDurationsAndMoney)
{
    // A field holding nothing but spaces counts as missing, and two missing fields share one
    // sentence instead of giving two messages.
    EXPECT_EQ(appointmentMissingFieldsMessage(QStringLiteral(" "), QString()),
        QStringLiteral("Escolha o profissional e a atividade do agendamento"));
    EXPECT_EQ(appointmentMissingFieldsMessage(QStringLiteral("Ana"), QString()),
        QStringLiteral("Escolha a atividade do agendamento"));
    EXPECT_FALSE(appointmentMissingFieldsMessage(QStringLiteral("Ana"), QStringLiteral("X")));

    // The activity lasts 40 minutes in each row. Text that is refused, "abc" or a 0 where zero is
    // not allowed, falls back to those 40 minutes and reports an error at the same time, so the
    // duration alone does not tell whether the input was valid.
    struct
    {
        const char* text;
        bool zeroAllowed;
        int duration;
        const char* error;
    } const durations[] = {
        { "", false, 40, nullptr },
        { "50", false, 50, nullptr },
        { "0", false, 40, "Use ao menos 1 minuto na atividade principal." },
        { "0", true, 0, nullptr },
        { "abc", false, 40, "Informe a duração em minutos." },
    };
    for (const auto& d : durations) {
        SCOPED_TRACE(d.text);
        AppointmentFormValues values;
        values.activityDurationMinutes = 40;
        values.durationText = QString::fromLatin1(d.text);
        values.allowsZeroDuration = d.zeroAllowed;
        EXPECT_EQ(appointmentEffectiveDuration(values), d.duration);
        // No error and a null expectation both become an empty text here, so one comparison covers
        // the valid and the refused rows.
        EXPECT_EQ(appointmentDurationError(values).value_or(QString()), QString::fromUtf8(d.error ? d.error : ""));
    }
    // A third decimal is rounded, not cut: 10,005 becomes 1001 cents. The large amount further
    // down is 2^53 + 1 cents, the first whole number a double cannot hold, so parsing through a
    // double would lose its last cent.
    EXPECT_EQ(appointmentMoneyCents(QStringLiteral("R$ 10,005")), 1001);
    EXPECT_EQ(appointmentMoneyCents(QStringLiteral("****")), 0);
    // Past what a double holds to the cent.
    EXPECT_EQ(appointmentMoneyCents(QStringLiteral("R$ 90.071.992.547.409,93")), 9007199254740993);
}

TEST(ActivityCascadeRules, PicksFiltersAndCategoryBookings)
{
    // The subcategory has neither a duration nor a price, so the 50 minutes and 9000 cents
    // expected for it below must come from its parent.
    const JsonList categories { QJsonObject { { "id", "c1" }, { "name", "Estética" }, { "duration_minutes", 50 },
        { "price_cents", 9000 },
        { "children", QJsonArray { QJsonObject { { "id", "s1" }, { "name", "Facial" } } } } } };
    // Procedure 2 is in the category and, through its extra list, in the subcategory too;
    // procedure 1 is in the category alone and 3 is in none. One has a label and the others a
    // name, and both kinds must give a readable text.
    const JsonList procedures {
        QJsonObject { { "id", 2 }, { "label", "Preenchimento" }, { "category_id", "c1" },
            { "category_ids", QJsonArray { "s1" } } },
        QJsonObject { { "id", 1 }, { "name", "Botox" }, { "category_id", "c1" } },
        QJsonObject { { "id", 3 }, { "name", "Consulta" } },
    };
    const ActivityCascade cascade(categories, procedures);
    const auto labels = [](const JsonList& list) {
        QStringList names;
        for (const QJsonObject& p : list)
            names.append(procedureLabel(p));
        return names;
    };
    // The category alone lists both of its procedures, with Botox first although it comes second
    // in the source list. Adding the subcategory narrows the list to the one procedure that names
    // it.
    EXPECT_EQ(labels(cascade.filtered(procedures, QStringLiteral("c1"), std::nullopt)),
        (QStringList { "Botox", "Preenchimento" }));
    EXPECT_EQ(labels(cascade.filtered(procedures, QStringLiteral("c1"), QStringLiteral("s1"))),
        QStringList { "Preenchimento" });
    const JsonList members { QJsonObject { { "id", 9 }, { "allowed_procedure_ids", QJsonArray { 3 } } } };
    // Professional 9 allows just procedure 3, yet procedure 1, passed as the last argument, stays
    // in the list, so narrowing by professional does not drop it.
    EXPECT_EQ(labels(cascade.proceduresFor(members, QStringLiteral("9"), QStringLiteral("1"))),
        (QStringList { "Botox", "Consulta" }));

    // Applying a pick takes the earlier choice and returns a new one, so the steps below chain
    // their results. With both a category and a subcategory given, the pending booking is for the
    // narrower one.
    const ActivityChoice pending = cascade.apply({},
        { .typeId = QStringLiteral("c1"),
            .viaId = QStringLiteral("s1"),
            .label = cascade.categoryPath(QStringLiteral("c1"), QStringLiteral("s1")),
            .pendingCategory = true });
    EXPECT_EQ(pending.pendingCategoryId, QStringLiteral("s1"));
    EXPECT_EQ(pending.service, QStringLiteral("Estética - Facial"));
    EXPECT_EQ(cascade.categoryDurationFor(QStringLiteral("s1")), 50);
    EXPECT_EQ(cascade.categoryPriceFor(QStringLiteral("s1")), 9000);
    // Moving up to the category keeps the booking by category, now for the whole category.
    const ActivityChoice wider = cascade.apply(pending, { .typeId = QStringLiteral("c1") });
    EXPECT_EQ(wider.pendingCategoryId, QStringLiteral("c1"));
    EXPECT_EQ(wider.service, QStringLiteral("Estética"));
    // Picking a real procedure ends the booking by category: the pending id is cleared and the
    // service takes the procedure's label.
    const ActivityChoice chosen = cascade.apply(wider,
        { .typeId = QStringLiteral("c1"),
            .viaId = QStringLiteral("s1"),
            .procedureId = QStringLiteral("2"),
            .label = QStringLiteral("Preenchimento") });
    EXPECT_FALSE(chosen.pendingCategoryId);
    EXPECT_EQ(chosen.service, QStringLiteral("Preenchimento"));
    // The match ignores case and outer spaces, and it fills in the subcategory along with the
    // procedure's id.
    const ActivityChoice resolved = cascade.resolveService(QStringLiteral(" preenchimento"), std::nullopt);
    EXPECT_EQ(resolved.procedureId, QStringLiteral("2"));
    EXPECT_EQ(resolved.viaId, QStringLiteral("s1"));

    // An activity outside every category, picked under "Todas as categorias", stays listed and chosen; under a
    // category it stays under that category.
    for (const std::optional<QString>& typeId : { std::optional<QString>(), std::optional(QStringLiteral("c1")) }) {
        SCOPED_TRACE(typeId.value_or(QStringLiteral("no category")).toStdString());
        // The pick is built from the bare procedure id and the current choice. Procedure 3 has no
        // category, so the type must stay what it was, empty or "c1", and not be replaced by
        // something looked up from the procedure.
        const ActivityChoice loose = cascade.apply(
            { .typeId = typeId }, activityValuePick(cascade, { .typeId = typeId }, QStringLiteral("3")));
        EXPECT_EQ(loose.typeId, typeId);
        EXPECT_EQ(loose.procedureId, QStringLiteral("3"));
        EXPECT_EQ(loose.service, QStringLiteral("Consulta"));
        if (!typeId)
            EXPECT_TRUE(labels(cascade.filtered(procedures, loose.typeId, loose.viaId)).contains("Consulta"));
    }
}

TEST(AvailabilityMessages, ConflictsFirstThenWarnings)
{
    // The conflict has no room, which is why its message ends in "sem sala". The second warning is
    // blank and must be dropped, which leaves two messages out of three entries.
    const QJsonObject answer {
        { "conflicts",
            QJsonArray { QJsonObject { { "patient_name", "João" }, { "professional_name", "Dra. Ana" },
                { "starts_at", "2026-01-31T12:30:00Z" }, { "ends_at", "2026-01-31T13:00:00Z" } } } },
        { "warnings",
            QJsonArray { QJsonObject { { "message", "Fora do expediente" } }, QJsonObject { { "message", " " } } } }
    };
    const AvailabilityVerdict verdict = readBookingValidationAnswer(answer, PayloadTestClock().clock);
    const QStringList messages = verdict.messages();
    EXPECT_EQ(messages,
        (QStringList { QStringLiteral("Conflito: João (09:30–10:00) — Dra. Ana · sem sala"),
            QStringLiteral("Fora do expediente") }));
    // The banner shows the first message and counts the rest, so two messages give "(+1)".
    EXPECT_EQ(availabilityBannerTitle(verdict),
        QStringLiteral("Este horário já está ocupado · ") + messages.first() + QStringLiteral(" (+1)"));

    // The professional of a conflict is named as the team knows them.
    const JsonList members { QJsonObject { { "name", "Dra. Ana" }, { "display_name", "Ana" } } };
    // The conflict carries the registered name. When the team list has a member with that name,
    // the member's display name takes its place in the message.
    const AvailabilityVerdict named = readBookingValidationAnswer(answer, PayloadTestClock().clock, members);
    EXPECT_EQ(named.messages().first(), QStringLiteral("Conflito: João (09:30–10:00) — Ana · sem sala"));
}
