// The managers' rules without widgets: the weekly label and the members' badges, the schedule editor's form
// (what it loads, the hours of the bank both ways, the tolerance, the body it sends), the member dialog's
// body, the kiosk's subtitle and link, the clock file's result and the journey tab's cards and days.

#include "core/time/clinic_clock.h"
#include "features/time_clock/models/jornada_editor_form.h"
#include "features/time_clock/models/jornada_tab_format.h"
#include "features/time_clock/models/member_config_form.h"
#include "features/time_clock/models/rep_import_result.h"
#include "features/time_clock/models/time_clock_kiosks.h"
#include "features/time_clock/models/time_clock_members.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that does not parse, or whose root is not an object, comes back as an empty object without
// any error. A typo in a literal therefore shows up as missing keys in the test that uses it.
QJsonObject jsonOf(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Labels keep the order in which the badges are made, so comparing with a QStringList checks the
// order as well as the presence of a badge.
QStringList badgeLabels(const QJsonObject& member)
{
    QStringList labels;
    for (const TimeClockMemberBadge& badge : timeClockMemberBadges(member))
        labels.append(badge.label);
    return labels;
}

} // namespace

TEST(TimeClockMembers, WeeklyLabelAndBadges)
{
    // Whole hours drop the minutes and other values pad them to two digits: 2610 is 43 × 60 + 30,
    // shown as 43h30, and 2345 is 39 × 60 + 5, shown as 39h05.
    const std::pair<int, const char*> labels[] = { { 2640, "44h/sem" }, { 2610, "43h30/sem" }, { 2345, "39h05/sem" },
        { 2400, "40h/sem" }, { 2430, "40h30/sem" } };
    for (const auto& [minutes, label] : labels)
        EXPECT_EQ(timeClockWeeklyLabel(minutes), QString::fromUtf8(label)) << minutes;

    // Without a setting the PIN is not mentioned, even though has_pin is true.
    EXPECT_EQ(badgeLabels(jsonOf(R"({"setting": null, "has_pin": true})")), (QStringList { "Fora do ponto" }));
    // A stored week still counts for a member who is switched off: 08:00 to 12:00 on one day gives
    // 4h/sem beside "Fora do ponto".
    EXPECT_EQ(badgeLabels(jsonOf(R"({"setting": {"enabled": false, "schedule": {"1": [{"start": "08:00",
        "end": "12:00"}]}}})")),
        (QStringList { "Fora do ponto", "4h/sem" }));
    EXPECT_EQ(badgeLabels(jsonOf(R"({"has_pin": true, "setting": {"enabled": true, "require_geolocation": true,
        "location_policy": "warn"}})")),
        (QStringList { "Ativo", "Local", "Avisa fora", "PIN" }));
    // The status badge comes first and has an empty icon. The list also pins the order after it:
    // selfie, place, policy, PIN.
    QStringList icons;
    for (const TimeClockMemberBadge& badge : timeClockMemberBadges(jsonOf(R"({"has_pin": true, "setting":
        {"enabled": true, "require_selfie": true, "require_geolocation": true, "location_policy": "block"}})")))
        icons.append(badge.icon);
    EXPECT_EQ(icons, (QStringList { "", "photo_camera", "place", "my_location", "pin" }));
    // An overnight segment and times that do not read add nothing; one-digit hours read.
    EXPECT_EQ(badgeLabels(jsonOf(R"({"setting": {"enabled": true, "require_selfie": true, "location_policy": "block",
        "schedule": {"1": [{"start": "22:00", "end": "06:00"}, {"start": "8:00", "end": "12:30"}],
        "2": [{"start": "08h00", "end": "12:00"}, {"start": "08:00:00", "end": "12:00"}]}}})")),
        (QStringList { "Ativo", "Selfie", "Só na clínica", "4h30/sem" }));

    // The three members cover a named one who takes part, one without a name and one with no
    // setting.
    const JsonList members { jsonOf(R"({"user_id": 1, "name": "Ana", "setting": {"enabled": true}})"),
        jsonOf(R"({"user_id": 2, "setting": {"enabled": true}})"), jsonOf(R"({"user_id": 3, "setting": null})") };
    EXPECT_EQ(timeClockEnabledCount(members), 2);
    // Leaving out member 1 keeps 2 and 3, so a member without a setting can still be chosen. The
    // one without a name gets a general label rather than a blank entry.
    const QList<TimeClockMemberChoice> others = timeClockOtherMembers(members, 1);
    ASSERT_EQ(others.size(), 2);
    EXPECT_EQ(others.front().label, u"Colaborador");
    EXPECT_FALSE(timeClockMemberOf(members, 9));
    EXPECT_FALSE(timeClockMemberSetting(members[2]));
}

TEST(JornadaEditorForm, BankHoursRoundTripAndTolerance)
{
    // The bank is stored in minutes but edited in hours with one decimal, so the shown text can
    // lose precision. 100 minutes is 1.666… hours and shows as 1.7, which typed by hand means 102
    // minutes. A field nobody touched must therefore send the stored minutes and not its own text
    // read back.
    struct BankCase
    {
        qint64 stored;
        const char* shown;
    };
    for (const BankCase& c : { BankCase { 100, "1.7" }, BankCase { 450, "7.5" }, BankCase { 9630, "160.5" },
             BankCase { 9600, "160" }, BankCase { 0, "" } }) {
        const QJsonObject setting { { "schedule_type", "bank" }, { "bank_minutes", c.stored } };
        JornadaEditorForm form = jornadaEditorFormOf(setting);
        EXPECT_EQ(form.bankText, QString::fromUtf8(c.shown)) << c.stored;
        // value_or(0) lets the last row pass as well: a stored 0 shows as a blank field, and a
        // blank field may give no amount at all.
        const std::optional<qint64> sent = jornadaBankMinutes(form);
        EXPECT_EQ(sent.value_or(0), c.stored) << "an untouched field sends what was stored: " << c.stored;
    }
    // This form was not loaded from a setting, so the text alone decides: 1.7 × 60 gives 102 here,
    // against the 100 kept above. A comma works as the decimal mark, blanks around the number are
    // dropped, and a second point or an empty field gives no amount.
    JornadaEditorForm typed;
    const std::pair<const char*, std::optional<qint64>> inputs[]
        = { { "7,5", 450 }, { " 1.7 ", 102 }, { "1.2.3", std::nullopt }, { "", std::nullopt } };
    for (const auto& [text, minutes] : inputs) {
        typed.bankText = QString::fromUtf8(text);
        EXPECT_EQ(jornadaBankMinutes(typed), minutes) << text;
    }

    // Both ends of the range are valid and surrounding blanks are ignored.
    for (const char* accepted : { "0", "120", " 10 " })
        EXPECT_FALSE(jornadaToleranceError(QString::fromUtf8(accepted))) << accepted;
    // An empty tolerance is an error for this check, yet the body built from a form with a blank
    // tolerance falls back to 10, as the next test shows.
    for (const char* refused : { "121", "-1", "", "1a" })
        EXPECT_EQ(jornadaToleranceError(QString::fromUtf8(refused)), u"Informe de 0 a 120 minutos.") << refused;
}

TEST(JornadaEditorForm, LoadedSettingAndTheBodySent)
{
    // A member without a stored setting opens as taking part, with selfie and location required
    // and a tolerance of 10.
    const JornadaEditorForm defaults = jornadaEditorFormOf(std::nullopt);
    EXPECT_TRUE(defaults.participating && defaults.requireSelfie && defaults.requireLocation);
    EXPECT_EQ(defaults.toleranceText, u"10");
    // The result is a variant of a body or an error text. std::get throws when it holds the other
    // one, so each such call also checks which of the two came back.
    const QJsonObject sentDefaults = std::get<QJsonObject>(jornadaEditorBody(defaults));
    EXPECT_TRUE(sentDefaults.value("schedule").isNull()) << "no working day";
    EXPECT_TRUE(sentDefaults.value("bank_minutes").isNull());
    EXPECT_EQ(sentDefaults.value("tolerance_minutes"), 10);

    // Monday's two segments, 08:00–12:00 and 13:00–18:00, are read as one span of 08:00–18:00 with
    // a break of 12:00–13:00. Day "3" is stored with an empty list and so does not open as a
    // working day.
    JornadaEditorForm form = jornadaEditorFormOf(jsonOf(R"({"enabled": true, "require_selfie": false,
        "tolerance_minutes": 5, "notify_late": true, "late_notify_user_ids": [3, 2],
        "schedule": {"1": [{"start": "08:00", "end": "12:00"}, {"start": "13:00", "end": "18:00"}], "3": []}})"));
    EXPECT_EQ(form.daysOn, (QSet<QString> { "1" }));
    EXPECT_EQ(form.days.value("1").size(), 2) << "the span and the lunch break";
    EXPECT_EQ(form.lateRecipients, (QSet<qint64> { 2, 3 }));
    form.daysOn.insert("2"); // on without hours: left out
    // The third value marks a break; the span of work added for day "5" further down has false
    // there.
    form.days.insert("4", { { "12:00", "13:00", true } });
    form.daysOn.insert("4"); // breaks alone: no segments
    form.toleranceText = "";
    // Of days 1, 2 and 4, all switched on, only the first has working time, so it is the only key
    // sent. The blank tolerance goes out as 10 and not as the 5 that was loaded, and the
    // recipients loaded as 3, 2 go out in ascending order.
    QJsonObject body = std::get<QJsonObject>(jornadaEditorBody(form));
    EXPECT_EQ(body.value("schedule").toObject().keys(), (QStringList { "1" }));
    EXPECT_EQ(body.value("tolerance_minutes"), 10);
    EXPECT_FALSE(body.value("require_selfie").toBool()) << "carried through";
    EXPECT_EQ(body.value("late_notify_user_ids").toArray(), (QJsonArray { 2, 3 }));

    // 150 is above the limit of 120, so the variant holds the message and there is no body to
    // send.
    form.toleranceText = "150";
    EXPECT_EQ(std::get<QString>(jornadaEditorBody(form)), u"Informe de 0 a 120 minutos.");
    // The tolerance goes back into range so that the bank hours are what gets refused next.
    form.toleranceText = "10";
    form.scheduleType = "bank";
    form.bankText = "0";
    EXPECT_EQ(std::get<QString>(jornadaEditorBody(form)), u"Informe quantas horas o colaborador faz no mês.");
    // 7.5 × 60 is 450 minutes.
    form.bankText = "7,5";
    body = std::get<QJsonObject>(jornadaEditorBody(form));
    EXPECT_EQ(body.value("bank_minutes"), 450);
    EXPECT_EQ(body.value("schedule").toObject().keys(), (QStringList { "1" })) << "the week stays stored";
    // Work from 18:00 to 08:00 ends before it starts. The day is refused although the form is on
    // the hour bank, because the week is sent with that type too.
    form.days.insert("5", { { "18:00", "08:00", false } });
    form.daysOn.insert("5");
    EXPECT_TRUE(std::get<QString>(jornadaEditorBody(form)).startsWith(u"Sexta-feira")) << "an invalid day blocks";
}

TEST(MemberConfigForm, OpeningValuesAndTheRulesSent)
{
    const MemberConfigForm fresh = memberConfigFormOf(jsonOf(R"({"user_id": 4, "setting": null})"));
    // The whole object is compared, so an extra key would fail as much as a missing one. No PIN
    // was given, and kiosk_pin is accordingly absent.
    EXPECT_EQ(memberConfigBody(fresh, {}),
        jsonOf(R"({"enabled": true, "require_selfie": true, "require_geolocation": true, "location_policy": "any",
            "show_punch_reminder": false, "require_face_recognition": false, "tolerance_minutes": 10,
            "rep_pis": ""})"));
    // A setting that exists but lacks "enabled" reads as switched off, while a null setting opens
    // switched on.
    EXPECT_FALSE(memberConfigFormOf(jsonOf(R"({"setting": {}})")).enabled);

    // The stored values contradict each other: the face check is on and the selfie it needs is
    // off. Opening the form already corrects the selfie, whereas the position is corrected when
    // the body is made.
    MemberConfigForm face = memberConfigFormOf(jsonOf(R"({"setting": {"require_face_recognition": true,
        "require_selfie": false, "location_policy": "block", "require_geolocation": false}})"));
    EXPECT_TRUE(face.requireSelfie);
    QJsonObject body = memberConfigBody(face, "1234");
    EXPECT_TRUE(body.value("require_selfie").toBool());
    EXPECT_TRUE(body.value("require_geolocation").toBool()) << "a place rule needs the position";
    EXPECT_EQ(body.value("kiosk_pin").toString(), u"1234");
    // Under "block" the body said true without touching the form's own requireGeolocation. Back on
    // "any", the stored false shows through again.
    face.locationPolicy = "any";
    EXPECT_FALSE(memberConfigBody(face, {}).value("require_geolocation").toBool()) << "the switch's own value";
    EXPECT_FALSE(memberConfigBody(face, {}).contains("kiosk_pin"));

    EXPECT_EQ(memberPinError("123"), u"O PIN deve ter de 4 a 6 dígitos.");
    // Blank passes because a body made without a PIN leaves the key out; 4 and 6 digits are the
    // two ends of the accepted length.
    EXPECT_FALSE(memberPinError("") || memberPinError("1234") || memberPinError("123456"));
    // Ten digits are one too few; eleven pass, and so does a blank field.
    EXPECT_EQ(memberPisError("1234567890"), u"Informe os 11 dígitos do PIS.");
    EXPECT_FALSE(memberPisError("") || memberPisError("12345678901"));
}

TEST(TimeClockKiosks, SubtitleOnTheClinicClockAndTheLink)
{
    // An offset of -180 minutes is three hours behind UTC, so 01:30 UTC on 2 March becomes 22:30
    // on 1 March.
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    EXPECT_EQ(timeClockKioskSubtitle(jsonOf(R"({"unit": null, "last_used_at": null})"), clock), u"Nunca usado");
    EXPECT_EQ(timeClockKioskSubtitle(
                  jsonOf(R"({"unit": {"name": "Centro"}, "last_used_at": "2026-03-02T01:30:00Z"})"), clock),
        u"Centro · Último uso: 01/03/2026 22:30")
        << "the clinic's evening, not the UTC day";
    // A unit without a name is left out together with its separator.
    EXPECT_EQ(timeClockKioskSubtitle(jsonOf(R"({"unit": {}, "last_used_at": null})"), clock), u"Nunca usado");

    // The base address ends in a slash, which must not be doubled before the path.
    const QString link = timeClockKioskUrl("https://app.example/", jsonOf(R"({"token": "a+b&c=d#e"})"));
    EXPECT_TRUE(link.startsWith(u"https://app.example/ponto-kiosk?token="));
    // The token has to be percent-encoded: a bare & would end the value and a bare # would start
    // the fragment. Decoding the link must give back the same characters.
    EXPECT_EQ(QUrlQuery(QUrl(link)).queryItemValue("token", QUrl::FullyDecoded), u"a+b&c=d#e");
}

TEST(RepImportResult, CountsAndUnmatchedLines)
{
    // Missing counts read as zero, and zero takes the plural.
    EXPECT_EQ(repImportLines(jsonOf(R"({})")), (QStringList { "0 batidas importadas." }));
    // Counts of zero get no line of their own, which leaves the single line in the singular.
    EXPECT_EQ(repImportLines(jsonOf(R"({"imported": 1, "duplicates": 0, "before_from": 0})")),
        (QStringList { "1 batida importada." }));
    EXPECT_FALSE(repImportAddedPunches(jsonOf(R"({"imported": 0})")));
    // A name made of blanks is dropped along with its comma. The kind decides the advice: an
    // unknown PIS is filled in on the member's time-clock settings, an unknown CPF is corrected in
    // the member's record.
    EXPECT_EQ(repUnmatchedLine(jsonOf(R"({"kind": "pis", "id": "12345678901", "name": "  ", "punches": 1})")),
        u"PIS 12345678901 (1 batida) não é de ninguém da equipe: informe o PIS no ponto do colaborador e importe de "
        "novo.");
    EXPECT_EQ(repUnmatchedLine(jsonOf(R"({"kind": "cpf", "id": "52998224725", "name": "Rui", "punches": 3})")),
        u"CPF 52998224725, Rui (3 batidas) não é de ninguém da equipe: confira o CPF no cadastro do colaborador e "
        "importe de novo.");
}

TEST(JornadaTabFormat, CardsDaysAndMonths)
{
    // No average entry time is given, so the first card shows a placeholder but keeps its line
    // about late days. Totals do not wrap at a day: 6000 minutes is 100:00.
    QList<JornadaCard> cards = jornadaCards(jsonOf(R"({"worked_minutes": 6000, "balance_minutes": 0,
        "expected_minutes": 5940, "avg_worked_minutes": 480, "worked_days": 12, "late_days": 2})"));
    ASSERT_EQ(cards.size(), 4);
    EXPECT_EQ(cards[0].value, u"--:--");
    EXPECT_EQ(cards[0].line, u"2 dias com atraso");
    EXPECT_EQ(cards[1].line, u"sem faltas no período");
    EXPECT_EQ(cards[2].value, u"100:00");
    EXPECT_EQ(cards[2].line, u"média 08:00 em 12 dias");
    EXPECT_EQ(cards[3].label, u"Saldo do período");
    // A balance of zero counts as positive, with a plus sign and the rising icon.
    EXPECT_EQ(cards[3].value, u"+00:00");
    EXPECT_EQ(cards[3].icon, u"trending_up");
    EXPECT_FALSE(cards[3].negative);
    QStringList icons;
    for (const JornadaCard& card : cards)
        icons.append(card.icon);
    EXPECT_EQ(icons, (QStringList { "login", "logout", "timelapse", "trending_up" }));
    // An hour bank adds a card for the month's quota at index 3 and moves the balance to index 4.
    // 9630 minutes shows as 160:30, -75 as -01:15 and the expected 600 as 10:00.
    cards = jornadaCards(jsonOf(R"({"schedule_type": "bank", "bank_minutes": 9630, "balance_minutes": -75,
        "expected_minutes": 600})"));
    ASSERT_EQ(cards.size(), 5);
    EXPECT_EQ(cards[2].line, u"sem batidas no período");
    EXPECT_EQ(cards[3].value, u"160:30");
    EXPECT_EQ(cards[4].label, u"Saldo do banco");
    EXPECT_EQ(cards[4].value, u"-01:15");
    EXPECT_TRUE(cards[4].negative);
    EXPECT_EQ(cards[4].line, u"esperado até hoje 10:00");
    EXPECT_EQ(cards[3].icon, u"savings") << "the month's quota";
    EXPECT_EQ(cards[4].icon, u"trending_down");

    // The four days are a day off, an excused absence, a late and incomplete day with one
    // unreadable time, and a day with work but no expected hours.
    const QJsonObject summary = jsonOf(R"({"days": [
        {"date": "2026-03-01", "punches": [], "expected_minutes": 0},
        {"date": "2026-03-02", "punches": [], "expected_minutes": 480, "absent": true, "excused": true, "late_minutes": 5},
        {"date": "2026-03-03", "punches": [{"type": "in", "punched_at": "2026-03-03T11:05:00Z"},
            {"type": "lunch_out", "punched_at": "nonsense"}], "late_minutes": 5, "incomplete": true,
            "worked_minutes": 90, "expected_minutes": 480},
        {"date": "2026-03-07", "punches": [{"type": "out", "punched_at": "2026-03-07T01:30:00Z"}], "worked_minutes": 60}]})");
    const QList<QJsonObject> days = jornadaHistoryDays(summary);
    // 2 March has no punches either, but it stays because 480 minutes were expected.
    ASSERT_EQ(days.size(), 3) << "a day off without punches is left out";
    EXPECT_EQ(days[0].value("date").toString(), u"2026-03-07") << "the last day first";
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    EXPECT_EQ(jornadaDayHeading(days[0]), u"07/03 (sáb.)");
    // 01:30 UTC less three hours is 22:30 on 6 March, yet the punch stays under the date the day
    // carries.
    EXPECT_EQ(jornadaPunchLine(days[0], clock), u"S 22:30") << "the clinic's evening before";
    // With no expected minutes the "de …" part is left out.
    EXPECT_EQ(jornadaWorkLine(days[0]), u"Feito 01:00");
    EXPECT_EQ(jornadaDayBadge(days[0]).label, u"Em dia");
    // 11:05 UTC is 08:05 at the clinic. The punch whose time does not read keeps its label and
    // shows no time.
    EXPECT_EQ(jornadaPunchLine(days[1], clock), u"E 08:05 · S-Alm");
    EXPECT_EQ(jornadaWorkLine(days[1]), u"Feito 01:30 de 08:00");
    EXPECT_EQ(jornadaDayBadge(days[1]).label, u"Atraso 5 min") << "late wins over incomplete";
    EXPECT_EQ(jornadaDayBadge(days[2]).label, u"Descartado") << "excused wins over everything";
    EXPECT_EQ(jornadaPunchLine(days[2], clock), u"Sem batidas");
    // A date that does not read gives a dash instead of a wrong day.
    EXPECT_EQ(jornadaDayHeading(jsonOf(R"({"date": "março"})")), u"—");
    EXPECT_TRUE(jornadaHistoryDays(QJsonObject()).isEmpty());

    // Twelve months are offered, the current one first, and the count crosses the year: January
    // 2026 back to February 2025.
    const QList<JornadaMonthOption> months = jornadaMonthOptions(QDate(2026, 1, 20));
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.front().value, u"2026-01");
    EXPECT_EQ(months.front().label, u"Janeiro 2026");
    EXPECT_EQ(months.back().value, u"2025-02");
}
