// What the team's records show a manager: when an audited action happened on the clinic's calendar, the
// audit log searched, filtered and paged with late answers dropped, one action in full with its dashboard
// link, and who of the team is online, with disconnecting a member; a read that changes nothing keeps
// the boxes and their focus.

#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/select/app_select_avatar.h"
#include "core/widgets/select/app_select_field.h"
#include "features/access/audit_time.h"
#include "features/access/models/access_history_rules.h"
#include "features/access/models/member_audit_rules.h"
#include "features/access/models/procedure_groups.h"
#include "features/access/models/team_presence_rules.h"
#include "features/access/widgets/access_history_view.h"
#include "features/access/widgets/access_pager.h"
#include "features/access/widgets/audit_detail_dialog.h"
#include "features/access/widgets/audit_event.h"
#include "features/access/widgets/audit_logs_tab.h"
#include "features/access/widgets/audit_member_box.h"
#include "features/access/widgets/member_access_history_dialog.h"
#include "features/access/widgets/member_audit_dialog.h"
#include "features/access/widgets/member_procedures_card.h"
#include "features/access/widgets/team_presence_card.h"

#include "answered.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFrame>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Checks the team's records at two levels: plain functions that turn JSON and dates into text,
// groups and colours, and real widgets shown against a fake service. The widget tests share one
// fixture, whose manual timer clock is moved by hand to fire the search pause and the presence
// poll, while the service's answers land as the event loop runs. A test therefore queues a
// dialog's answer or changes the service's answer before the click that uses it, then waits for
// the state to change, and only then compares the texts shown and the requests sent.
QDateTime auditUtc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

// Pins the borders between the wordings: up to an hour counts in minutes (59 min gives "há 59
// min"), 61 minutes already gives the clock time of "hoje", the day before gives "ontem", and
// anything older the full date. Every day is counted on the clinic's calendar, not on UTC's.
TEST(AccessAuditTime, RelativeOnTheClinicsCalendar)
{
    struct Case
    {
        const char* now; // UTC; the clinic is at UTC−3
        const char* at;
        const char* shown;
    };
    // Shown times are the UTC ones moved back three hours: 13:29Z reads as 10:29. An action dated
    // one minute after now gets the same words as one 20 seconds old, so a small difference
    // between two clocks shows no negative age.
    const Case cases[] = {
        { "2026-12-16T14:30:00Z", "2026-12-16T14:29:40Z", "agora há pouco" },
        { "2026-12-16T14:30:00Z", "2026-12-16T14:31:00Z", "agora há pouco" }, // in the future
        { "2026-12-16T14:30:00Z", "2026-12-16T13:31:00Z", "há 59 min" },
        { "2026-12-16T14:30:00Z", "2026-12-16T13:29:00Z", "hoje 10:29" },
        // 00:30 at the clinic: three hours ago was yesterday evening there, though the same UTC day.
        { "2026-12-17T03:30:00Z", "2026-12-17T00:30:00Z", "ontem 21:30" },
        // 30 hours back: the previous calendar day at 11:30, two calendar days back just after midnight.
        { "2026-12-16T14:30:00Z", "2026-12-15T08:30:00Z", "ontem 05:30" },
        { "2026-12-17T03:30:00Z", "2026-12-15T21:30:00Z", "15/12/2026 18:30" },
        { "2026-12-16T14:30:00Z", "2026-12-14T13:30:00Z", "14/12/2026 10:30" }, // 49 h
    };
    for (const Case& c : cases) {
        // A new clock for each row, so that the offset and the fixed instant of one case cannot
        // reach the next.
        ClinicClock clock;
        clock.setOffsetMinutes(-180);
        const QDateTime now = auditUtc(c.now);
        // The lambda holds its own copy of `now`, so the clock stands still for the whole case and
        // the result does not depend on when the test runs.
        clock.setInstantSource([now] { return now; });
        EXPECT_EQ(auditRelativeOrDate(QString::fromLatin1(c.at), clock), QString::fromUtf8(c.shown)) << c.at;
    }
    // This clock keeps its defaults because neither input holds an instant to convert: empty text
    // stays empty, and text that is no date comes back as it was received.
    ClinicClock clock;
    EXPECT_EQ(auditRelativeOrDate(QString(), clock), QString());
    EXPECT_EQ(auditRelativeOrDate(QStringLiteral("ontem"), clock), u"ontem");
}

// Actions come from JSON with loosely filled fields, so each reader needs a fallback: no action
// gives a general title, an unknown action shows its own code, and a null user is named "Sistema".
TEST(AccessAuditEvent, TitlesCategoriesAndWarnings)
{
    // The warning here is the text "true", not the boolean. The same object later stands for an
    // action without a warning on the card.
    const QJsonObject bare { { "warning", "true" } };
    EXPECT_EQ(auditEventTitle(bare), u"Ação registrada");
    EXPECT_FALSE(auditEventWarned(bare)) << "only the value true counts";
    EXPECT_EQ(auditEventTitle(QJsonObject { { "action", "patients.create" } }), u"patients.create");
    EXPECT_EQ(auditEventActor(QJsonObject { { "user", QJsonValue::Null } }), u"Sistema");
    // Categories are compared exactly: capitals and unknown names are neutral.
    const AppColorsExt& colors = appColors();
    const AccentPalette& accent = AccentPalette::light();
    // Payment and appointment have fixed colours of their own, while the others follow the danger
    // colour or the light accent palette. A change of the palette therefore moves the security,
    // create and neutral rows only.
    const struct
    {
        const char* category;
        const char* icon;
        QColor color;
    } categories[] = {
        { "destructive", "remove_circle_outline", colors.danger },
        { "appointment", "event_available", QColor(0x5A, 0x7A, 0x9B) },
        { "payment", "payments", QColor(0x5A, 0x8B, 0x6C) },
        { "security", "lock", accent.tertiary },
        { "create", "add_circle_outline", accent.primary },
        { "", "history", accent.secondary },
        { "PAYMENT", "history", accent.secondary },
        { "outra", "history", accent.secondary },
    };
    for (const auto& c : categories) {
        const QString category = QString::fromLatin1(c.category);
        EXPECT_EQ(auditCategoryIconName(category), QString::fromLatin1(c.icon)) << c.category;
        EXPECT_EQ(auditCategoryColor(category), c.color) << c.category;
    }
    // The card: the icon in its colour on a light tint, and a chevron unless the warning badge stands there.
    const RecordCardContent card = auditEventCardContent();
    EXPECT_TRUE(card.tintedCircle);
    EXPECT_EQ(card.trailingIcon(bare), u"chevron_right");
    EXPECT_FALSE(card.pill(bare).has_value());
    const QJsonObject warned { { "warning", true } };
    EXPECT_TRUE(card.trailingIcon(warned).isEmpty());
    EXPECT_EQ(card.pill(warned)->label, u"Advertência");
    EXPECT_TRUE(card.pill(warned)->icon.isEmpty()) << "the gold badge holds its word alone";
}

// Covers the layout sums of the presence grid and the order in which a status text is chosen:
// online with a place, online without one, last seen, and plain offline when no date is known.
TEST(AccessPresence, RulesOfTheTeamBoxes)
{
    // The columns stay between one and four: 100 px, too narrow for a box of the usual width,
    // still gives one, and 2000 px stops at four.
    const std::pair<int, int> widths[] = { { 320, 1 }, { 1000, 3 }, { 2000, 4 }, { 100, 1 } };
    for (const auto& [width, columns] : widths)
        EXPECT_EQ(presenceGridColumns(width), columns) << width;
    // At 1000 px there are three columns; three boxes of 328 take 984 px, which leaves 16 px for
    // the space between them.
    EXPECT_EQ(presenceBoxWidth(1000), 328);
    // An id may arrive as text, so "42" is read as the number 42. Text that is no number, or no
    // field at all, gives no id, and the card then has nobody to disconnect.
    EXPECT_EQ(presenceMemberId(QJsonObject { { "user_id", "42" } }), 42);
    EXPECT_EQ(presenceMemberId(QJsonObject { { "user_id", "abc" } }), std::nullopt);
    EXPECT_EQ(presenceMemberId(QJsonObject {}), std::nullopt);
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // An empty current_label counts as no place at all; otherwise the text would end as "em " with
    // nothing after it.
    EXPECT_EQ(presenceStatusText(QJsonObject { { "is_online", true }, { "current_label", "" } }, clock), u"online");
    EXPECT_EQ(
        presenceStatusText(QJsonObject { { "is_online", true }, { "current_label", "Agenda" } }, clock), u"em Agenda");
    EXPECT_EQ(presenceStatusText(QJsonObject { { "is_online", false } }, clock), u"offline");
    // With no is_online field the member counts as away, and the last visit is told on the
    // clinic's calendar: 01:30Z on the 17th is 22:30 on the 16th.
    EXPECT_EQ(
        presenceStatusText(QJsonObject { { "last_seen_at", "2026-12-17T01:30:00Z" } }, clock), u"visto 16/12 22:30");
    // Text that is no date becomes a dash here, unlike the access history, which shows such text
    // as it was sent.
    EXPECT_EQ(presenceShortDate(QJsonValue("nunca"), clock), u"—");
}

// Covers the texts of one history row: its length in minutes, its title and the line below it,
// each with the fallback used when the service leaves a field out.
TEST(AccessHistory, RowsAndMinutes)
{
    // 135 minutes are two hours and 15, shown as "2h 15min", while a whole hour drops its minutes.
    // The member dashboard formats differently and keeps "0min", so the two formatters cannot be
    // swapped.
    const std::pair<QJsonValue, const char*> minutes[]
        = { { 45, "45min" }, { 60, "1h" }, { 135, "2h 15min" }, { QJsonValue(), "—" } };
    for (const auto& [value, shown] : minutes)
        EXPECT_EQ(accessHistoryMinutes(value), QString::fromUtf8(shown));
    // A block without a reason is told as one outside working hours; only a given reason such as
    // "device" changes the words.
    EXPECT_EQ(accessEventTitle(QJsonObject { { "type", "blocked" } }, false), u"Bloqueado: fora do horário");
    EXPECT_EQ(accessEventTitle(QJsonObject { { "type", "blocked" }, { "reason", "device" } }, false),
        u"Bloqueado: computador não autorizado");
    // An event without a type falls through to "Saiu", so a type that is not handled would read as
    // a departure.
    EXPECT_EQ(accessEventTitle(QJsonObject {}, false), u"Saiu");
    // The second argument adds the member's name to the title, as the whole team's list needs. A
    // user without a name leaves a dash rather than a title that ends in a separator.
    EXPECT_EQ(accessEventTitle(QJsonObject { { "type", "login" }, { "user", QJsonObject {} } }, true), u"Entrou · —");
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // An empty address drops its whole part, separator included, so the line is the date alone.
    // With an address the " · IP " part follows, even when the date could not be read.
    EXPECT_EQ(
        accessEventSubtitle(QJsonObject { { "created_at", "2026-12-17T01:30:00Z" }, { "ip_address", "" } }, clock),
        u"16/12/2026 22:30");
    EXPECT_EQ(accessEventSubtitle(QJsonObject { { "created_at", "ontem" }, { "ip_address", "10.0.0.5" } }, clock),
        u"ontem · IP 10.0.0.5");
    EXPECT_EQ(accessEventSubtitle(QJsonObject {}, clock), u"—");
    // The option "all" turns into no value, which keeps the type parameter out of the request
    // instead of asking for a type of that name.
    EXPECT_EQ(accessHistoryTypeParam(QStringLiteral("all")), std::nullopt);
    // The active days are shown as sent, never made a whole number or zero.
    const std::pair<QJsonValue, const char*> days[] = { { 12, "12" }, { 12.5, "12.5" }, { "12 de 90", "12 de 90" },
        { QJsonValue(), "0" }, { QJsonValue::Null, "0" } };
    for (const auto& [value, shown] : days)
        EXPECT_EQ(accessHistoryDaysActive(value), QString::fromUtf8(shown)) << shown;
}

// Each procedure falls in one group, found by its category first and then by a child of that
// category. The labels come out as "avaliação", "Estética", "Estética › Facial", "Sem categoria":
// the order ignores capitals, since by character code the capital E would come before the small a.
TEST(AccessProcedures, GroupedByCategoryAndSubcategory)
{
    // The spaces around " Estética " are trimmed from the label. Category 3 has an empty name and
    // so cannot head a group.
    const JsonList categories {
        QJsonObject { { "id", 1 }, { "name", " Estética " },
            { "children", QJsonArray { QJsonObject { { "id", 11 }, { "name", "Facial" } } } } },
        QJsonObject { { "id", 2 }, { "name", "avaliação" } },
        QJsonObject { { "id", 3 }, { "name", "" } },
    };
    // Traced by id: 1 and 6 land in "Estética › Facial", 6 with its ids sent as text; 2 names
    // child 21, which category 1 does not have, and stays in "Estética"; 3 goes to "avaliação"; 4,
    // whose category has no name, and 5, without a category, share "Sem categoria".
    const JsonList procedures {
        QJsonObject { { "id", 1 }, { "name", "peeling" }, { "category_id", 1 }, { "category_ids", QJsonArray { 11 } } },
        QJsonObject { { "id", 2 }, { "label", "Botox" }, { "category_id", 1 }, { "category_ids", QJsonArray { 21 } } },
        QJsonObject { { "id", 3 }, { "name", "Consulta" }, { "category_id", 2 } },
        QJsonObject { { "id", 4 }, { "name", "Sem nome de categoria" }, { "category_id", 3 } },
        QJsonObject { { "id", 5 }, { "name", "Avulso" } },
        QJsonObject {
            { "id", 6 }, { "name", "Limpeza" }, { "category_id", "1" }, { "category_ids", QJsonArray { "11" } } },
    };
    const QList<ProcedureGroup> groups = groupProceduresByCategory(categories, procedures);
    QStringList labels;
    for (const ProcedureGroup& group : groups)
        labels.append(group.label);
    EXPECT_EQ(labels, (QStringList { "avaliação", "Estética", "Estética › Facial", "Sem categoria" }));
    // Stops the test here when a group is lacking, since the lines below index the list up to its
    // fourth entry.
    ASSERT_EQ(groups.size(), 4);
    // Within the group the rows follow their names and not the order received: "Limpeza", sent
    // last, comes before "peeling", sent first.
    EXPECT_EQ(memberProcedureLabel(groups[2].procedures[0]), u"Limpeza");
    EXPECT_EQ(memberProcedureLabel(groups[2].procedures[1]), u"peeling");
    EXPECT_EQ(groups[3].procedures.size(), 2);
}

// Covers the figures of a member's dashboard: how a value is written in its unit, how it compares
// with the period before, and which days a named period spans.
TEST(AccessMemberAudit, ValuesChangesAndPeriods)
{
    // Minutes are rounded before they are split into hours, so 59.6 becomes 60 and then "1h 0min",
    // never "60min". Without a known unit the value is a whole number: 12.5 rounds to 13 and 12.4
    // to 12.
    const std::tuple<const char*, double, const char*> values[]
        = { { "minutes", 135, "2h 15min" }, { "minutes", 45, "45min" }, { "minutes", 120, "2h 0min" },
              { "minutes", 59.6, "1h 0min" }, { "", 12.5, "13" }, { "count", 12.4, "12" } };
    for (const auto& [unit, value, shown] : values)
        EXPECT_EQ(memberAuditValue(QString::fromLatin1(unit), value), QString::fromUtf8(shown)) << value;
    // The change is measured against the previous value: from 20 to 15 is −5 of 20, thus -25%. No
    // change counts as rising, with its plus sign. A previous value of zero cannot be divided by,
    // so any growth from it is given as +100%.
    const std::tuple<double, double, const char*, bool> deltas[]
        = { { 15, 20, "-25%", false }, { 20, 20, "+0%", true }, { 5, 0, "+100%", true } };
    for (const auto& [current, previous, text, rising] : deltas) {
        const std::optional<MemberAuditDelta> delta = memberAuditDelta(current, previous);
        ASSERT_TRUE(delta.has_value());
        EXPECT_EQ(delta->text, QString::fromLatin1(text));
        EXPECT_EQ(delta->rising, rising);
    }
    // Zero in both periods has no change to tell, so there is no badge at all rather than "+0%".
    EXPECT_FALSE(memberAuditDelta(0, 0).has_value());
    // Seen from January, the month before lies in the previous year, so the year must step back
    // with the month.
    EXPECT_EQ(memberAuditRange(QStringLiteral("last_month"), QDate(2026, 1, 10)),
        (QPair<QDate, QDate> { QDate(2025, 12, 1), QDate(2025, 12, 31) }));
    // Both ends count: 4 to 10 March are seven days, today among them, so the start is six days
    // back and not seven.
    EXPECT_EQ(memberAuditRange(QStringLiteral("last_7"), QDate(2026, 3, 10)),
        (QPair<QDate, QDate> { QDate(2026, 3, 4), QDate(2026, 3, 10) }));
    // The current month ends today and not on its last day, which keeps days still to come out of
    // the request.
    EXPECT_EQ(memberAuditRange(QStringLiteral("this_month"), QDate(2026, 3, 10)),
        (QPair<QDate, QDate> { QDate(2026, 3, 1), QDate(2026, 3, 10) }));
}

// Gives each test a 1280 by 800 window, a session, a timer clock under the test's control and a
// desktop that records addresses instead of opening them.
class AccessRecordsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Timers built on this clock wait for advance(), so a pause of 350 ms or a poll of 30 s
        // costs the test no real time and can be stopped one millisecond short.
        scope().overrideWithValue<AppClock>(appClockProvider, timers);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1280, 800);
        session();
    }

    // Shows the tab and waits for its first page. The wait uses EXPECT because a gtest ASSERT
    // returns without a value and so cannot stand in a function that returns a pointer; after a
    // failed wait the test goes on with a tab that is not ready.
    AuditLogsTab* openAudit()
    {
        auto* tab = show(new AuditLogsTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
        return tab;
    }

    // Holds every read of the log since the last clearRequests(), from whichever widget sent it.
    // The member dashboard reads its rows at the same path, so back() may be the dialog's request
    // once one is open.
    std::vector<RecordedRequest> auditReads() { return service().requestsTo("GET", "/v1/audit-logs"); }

    static QStringList titles(AuditLogsTab* tab) { return listedTitles(tab->list()->view()); }

    // The card of member 1, who may do every activity, with the switch turned off: its first section, whose
    // first `ticks` rows are ticked; none when the section is missing or shorter.
    QTreeWidgetItem* restrictedProcedures(MemberProceduresCard* card, int ticks)
    {
        // The tree and the switch can be used only after the lists have arrived. A null result is
        // for the caller's ASSERT_TRUE, since this function cannot assert by itself.
        if (!waitUntil([card] { return !card->isLoading(); }))
            return nullptr;
        // The click flips the switch, so it must start turned on; for a member who already has a
        // list it would lift the restriction instead.
        card->allSwitch()->toggle()->click();
        QTreeWidgetItem* section = card->tree()->topLevelItem(0);
        // Two rows are required whatever `ticks` says, as one caller ticks the second row later.
        // `ticks` must not go beyond the rows of the section, and the callers here ask for one or
        // two.
        if (!section || section->childCount() < 2)
            return nullptr;
        for (int row = 0; row < ticks; ++row)
            section->child(row)->setCheckState(0, Qt::Checked);
        return section;
    }

    // Both are handed to the scope in SetUp() and used directly by the tests, which move the time
    // with `timers` and read the opened addresses from `desktop`.
    ManualClock timers;
    RecordingDesktopService desktop;
};

// Two rules at once: typing sends a single request after a pause of 350 ms, and when answers
// arrive out of order the newest request decides what is shown.
TEST_F(AccessRecordsTest, SearchSendsOneRequestAndALateOlderAnswerLoses)
{
    AuditLogsTab* tab = openAudit();
    EXPECT_EQ(tab->pager()->text(), u"Página 1 de 3");
    EXPECT_FALSE(tab->clearButton()->isVisible());
    // The warnings-only read answers late; the search typed after it must win.
    service().injectFault("GET", "/v1/audit-logs", FakeFault { FakeFault::Kind::late, 600ms });
    // The first page's read is forgotten here, so that the counts below run 1 for the chip, 2 for
    // the search and 3 for the blank search.
    service().clearRequests();
    tab->warningsButton()->click();
    ASSERT_TRUE(waitUntil([this] { return auditReads().size() == 1; }));
    type(tab->searchField(), QStringLiteral("ana"));
    // One millisecond short of the pause. The step of 1 ms that follows completes the 350, which
    // pins the length of the pause from both sides.
    timers.advance(349ms);
    // A search sent too soon would leave now; nothing shows that none left.
    QTest::qWait(20);
    EXPECT_EQ(auditReads().size(), 1u) << "no search sent before the pause";
    timers.advance(1ms);
    ASSERT_TRUE(waitUntil([this] { return auditReads().size() == 2; }));
    EXPECT_EQ(auditReads().back().queryValue(QStringLiteral("search")), u"ana");
    // The search does not replace the filter set before it: the newer request carries both, so its
    // answer alone is enough for the screen.
    EXPECT_EQ(auditReads().back().queryValue(QStringLiteral("warning_only")), u"1");
    // The search is answered first, while the older read is still held back. Checking the rows now
    // would prove nothing about the late answer, hence the second wait below.
    ASSERT_TRUE(waitUntil([&] { return tab->state().status() == LoadStatus::ready; }));
    // The late answer of the warnings alone arrives, to be dropped.
    ASSERT_TRUE(waitUntilAnswered(service(), "GET", QStringLiteral("/v1/audit-logs"), 2));
    const JsonList shown = readList(*tab->state().value(), u"logs");
    ASSERT_FALSE(shown.isEmpty());
    // Each row is matched on its title and its actor together, because the service may have found
    // "ana" in either. A row that came from the warnings alone would probably hold it in neither.
    for (const QJsonObject& event : shown)
        EXPECT_TRUE(QString(auditEventTitle(event) + auditEventActor(event)).contains(u"ana", Qt::CaseInsensitive))
            << auditEventTitle(event).toStdString();
    EXPECT_EQ(titles(tab).size(), shown.size());
    EXPECT_TRUE(tab->clearButton()->isVisible());
    // Spaces only apply no search at all.
    retype(tab->searchField(), QStringLiteral("   "));
    // The whole pause in one step, as the border itself is already pinned above.
    timers.advance(350ms);
    ASSERT_TRUE(waitUntil([this] { return auditReads().size() == 3; }));
    // The parameter must be absent, not sent empty, so this asks for the list of its values and
    // not for the first one.
    EXPECT_TRUE(auditReads().back().queryValues(QStringLiteral("search")).isEmpty());
}

// The period, "Limpar" and the pager each end in a new request, and each is checked in the query
// sent as well as on the screen.
TEST_F(AccessRecordsTest, PeriodAndPagerAskTheService)
{
    AuditLogsTab* tab = openAudit();
    // The answer has to be queued before the click, since the click opens the dialog that takes
    // it. The two dates stand for the period a person would have chosen.
    answers().answerNext(CompactDateRangeDialog::dialogKey, QVariantList { QDate(2026, 3, 1), QDate(2026, 3, 15) });
    tab->rangeButton()->click();
    ASSERT_TRUE(waitUntil([tab] { return tab->rangeButton()->text() == u"01/03 – 15/03"; }));
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    // A copy of the request, so that later reads do not change what is compared here.
    const RecordedRequest ranged = auditReads().back();
    EXPECT_EQ(ranged.queryValue(QStringLiteral("from")), u"2026-03-01");
    EXPECT_EQ(ranged.queryValue(QStringLiteral("to")), u"2026-03-15");
    // The fake service has no action in these two weeks, and the empty page must say that nothing
    // was found, which differs from the words for a log without any action.
    EXPECT_EQ(tab->body()->status(), PageStatus::empty);
    EXPECT_EQ(tab->body()->emptyState()->title(), u"Nenhuma movimentação encontrada");
    tab->clearButton()->click();
    // The ready state alone could still belong to the empty answer, so the pager is awaited too:
    // it is used next.
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready && tab->pager()->isVisible(); }));
    EXPECT_EQ(tab->rangeButton()->text(), u"Período");
    EXPECT_FALSE(tab->pager()->previousButton()->isEnabled());
    tab->pager()->nextButton()->click();
    tab->pager()->nextButton()->click(); // a second click still asks for page 2 until the answer comes
    ASSERT_TRUE(waitUntil([tab] { return tab->pager()->text() == u"Página 2 de 3"; }));
    // Had each click added one to the page, the two clicks would have asked for page 3. Page 2
    // here shows that the target is counted from the page on screen.
    EXPECT_EQ(auditReads().back().queryValue(QStringLiteral("page")), u"2");
    tab->pager()->nextButton()->click();
    ASSERT_TRUE(waitUntil([tab] { return tab->pager()->text() == u"Página 3 de 3"; }));
    EXPECT_FALSE(tab->pager()->nextButton()->isEnabled());
    grabToPng(&window(), QStringLiteral("access_audit_logs"));
}

// The member boxes open dashboards without filtering the log; "Só advertências" is a chip that turns gold
// while on; a compact window scrolls the boxes, the filters and the rows as one, back to the top on a new page.
TEST_F(AccessRecordsTest, MemberBoxesTheWarningsChipAndTheCompactScroll)
{
    // The window is made narrow before the tab exists, so that the tab takes its compact layout
    // from the start.
    resizeWindow(420, 700);
    auto* tab = new AuditLogsTab;
    // Three kinds of member: a full one, one without an id, and one with its id as text but no
    // name. The second gets no box because there is no dashboard to ask for; the third gets one
    // named by a dash.
    tab->setMembers(JsonList { QJsonObject { { "id", 7 }, { "name", "Juliana Reis" } },
        QJsonObject { { "name", "Sem id" } }, QJsonObject { { "id", "8" } } });
    show(tab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    QStringList names;
    for (const AuditMemberBox* box : tab->findChildren<AuditMemberBox*>()) {
        names.append(box->name());
        EXPECT_EQ(box->width(), 150);
    }
    EXPECT_EQ(names, (QStringList { "Juliana Reis", "—" }));
    EXPECT_TRUE(shows(tab, QStringLiteral("Ver dashboard")));
    // An empty answer closes the dialog at once. Once it is no longer pending, the box has asked
    // for its dashboard, without a real dialog having to be shown and closed.
    answers().answerNext(MemberAuditDialog::dialogKey, std::nullopt);
    service().clearRequests();
    QTest::mouseClick(tab->findChildren<AuditMemberBox*>().first(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return !answers().hasPending(MemberAuditDialog::dialogKey); }));
    EXPECT_TRUE(auditReads().empty()) << "a box does not filter the log";

    // The list is as tall as its rows and does not scroll by itself, so the outer scroll area is
    // the one that moves everything.
    ASSERT_TRUE(tab->list()->fitsContent());
    QScrollBar* scroll = tab->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([scroll] { return scroll->maximum() > 0; }));
    // Scrolled to the end first, because from the top a return to zero would show nothing.
    scroll->setValue(scroll->maximum());
    tab->pager()->nextButton()->click();
    ASSERT_TRUE(waitUntil([tab] { return tab->pager()->text() == u"Página 2 de 3"; }));
    EXPECT_EQ(scroll->value(), 0);

    AppTabChip* warnings = tab->warningsButton();
    service().clearRequests();
    warnings->click();
    EXPECT_TRUE(warnings->isSelected());
    ASSERT_TRUE(waitUntil([this] { return auditReads().size() == 1; }));
    EXPECT_EQ(auditReads().back().queryValue(QStringLiteral("warning_only")), u"1");
    // The log stood on page 2. Switching a filter must go back to page 1, as the filtered log may
    // have fewer pages than the one being left.
    EXPECT_EQ(auditReads().back().queryValue(QStringLiteral("page")), u"1");
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    EXPECT_TRUE(tab->clearButton()->isVisible());
    grabToPng(&window(), QStringLiteral("access_audit_logs_compact"));
    tab->clearButton()->click();
    // Checked without waiting: the chip and "Limpar" change with the click itself and not with the
    // answer to the read it causes.
    EXPECT_FALSE(warnings->isSelected());
    EXPECT_FALSE(tab->clearButton()->isVisible());
}

// The member boxes by keyboard: Tab reaches each one, which shows the focus, and Enter opens its dashboard.
TEST_F(AccessRecordsTest, AMembersDashboardOpensFromTheKeyboard)
{
    auto* tab = new AuditLogsTab;
    tab->setMembers(JsonList { QJsonObject { { "id", 7 }, { "name", "Juliana Reis" } },
        QJsonObject { { "id", 8 }, { "name", "Igor Nunes" } } });
    show(tab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    const QList<AuditMemberBox*> boxes = tab->findChildren<AuditMemberBox*>();
    ASSERT_EQ(boxes.size(), 2);
    tab->setFocus(Qt::TabFocusReason);
    // The stops are gathered from the whole window, so a box that takes focus by code but is
    // skipped by Tab would still be caught.
    const QList<QWidget*> stops = tabStops(&window());
    for (AuditMemberBox* box : boxes)
        EXPECT_TRUE(stops.contains(box)) << box->name().toStdString();
    EXPECT_TRUE(showsFocus(boxes.last()));
    answers().answerNext(MemberAuditDialog::dialogKey, std::nullopt);
    boxes.last()->setFocus(Qt::TabFocusReason);
    // The layout has to settle before the picture, or the box could be drawn at a size or place it
    // does not keep.
    settleLayouts();
    grabToPng(&window(), QStringLiteral("access_audit_member_box_focus"));
    QTest::keyClick(boxes.last(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([this] { return !answers().hasPending(MemberAuditDialog::dialogKey); }));
}

// The two failures differ in what is already on screen. With no rows an error page with a retry
// takes the place of the list; with rows shown, only a notice appears and the rows and page number
// stay.
TEST_F(AccessRecordsTest, AFailedFirstLoadOffersARetryAndALaterOneKeepsTheRows)
{
    service().injectFault("GET", "/v1/audit-logs", FakeFault { FakeFault::Kind::truncatedJson });
    auto* tab = show(new AuditLogsTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->body()->status() == PageStatus::error; }));
    // A failed read must not look like a log without actions, which would tell the manager that
    // nothing had happened.
    EXPECT_FALSE(shows(tab, QStringLiteral("Nenhuma movimentação registrada")));
    // The injected fault was used up by the first read, so the retry gets the normal answer.
    tab->body()->errorState()->retryButton()->click();
    ASSERT_TRUE(waitUntil([tab] { return tab->body()->status() == PageStatus::data; }));
    const QStringList before = titles(tab);
    // Valid JSON of the wrong shape: "logs" is text where a list is expected. It must fail like a
    // broken answer instead of passing for an empty list. Unlike an injected fault, the
    // replacement stays in force for later reads.
    service().replace("GET", "/v1/audit-logs", FakeAnswer::json(QJsonObject { { "logs", "none" } }));
    tab->pager()->nextButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().first().startsWith(u"Erro ao carregar auditoria: ")) << notices().first().toStdString();
    EXPECT_EQ(titles(tab), before);
    // The pager shows the page of the rows on screen, not the one that was asked for, so it stays
    // at 1 after the failed step to page 2.
    EXPECT_EQ(tab->pager()->text(), u"Página 1 de 3");
}

TEST_F(AccessRecordsTest, TheDetailShowsTheActionAndOpensOnlyADashboardPath)
{
    // Each field tries one rule: markup in the name must be shown letter by letter, 13:00Z must
    // read as 10:00 at the clinic, a detail without label and value must do no harm, and the
    // module holds characters that have a meaning in an address.
    const QJsonObject event { { "warning", true }, { "user", QJsonObject { { "name", "Ana <b>Souza</b>" } } },
        { "ip_address", "10.0.0.5" }, { "created_at", "2026-12-16T13:00:00Z" },
        { "details", QJsonArray { QJsonObject { { "label", "Valor" }, { "value", "R$ 10,00" } }, QJsonObject {} } },
        { "link", QJsonObject { { "module", "financeiro/contas?aba=1#x" } } } };
    // Shown with show(), which returns at once, so that the test can go on and press the link
    // itself.
    auto* dialog = new AuditDetailDialog(event, &window());
    dialog->show();
    EXPECT_TRUE(shows(dialog, QStringLiteral("Detalhes")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Movimentação realizada mesmo com advertência do sistema.")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Ana <b>Souza</b> · hoje 10:00 · 10.0.0.5")));
    auto* link = findNamed<QPushButton>(dialog, QStringLiteral("auditDetailLink"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), u"Abrir");
    link->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    const QUrl opened = desktop.opened.first();
    // The whole module text belongs to the path. Its "?" and "#" must be encoded when the address
    // is built; otherwise "aba=1" would turn up as the query and "x" as the fragment, which the
    // next two checks exclude.
    EXPECT_EQ(opened.path(), u"/financeiro/contas?aba=1#x");
    EXPECT_TRUE(opened.query().isEmpty());
    EXPECT_TRUE(opened.fragment().isEmpty());
    // Two leading slashes would make a URL resolver take "outro.example" for the host. The address
    // opened must keep the host of the first link.
    openAuditModule(dialog, QStringLiteral("//outro.example/pagina"));
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened.last().host(), opened.host()) << "a path never names another host";
    // An empty module opens nothing, not even the dashboard's start page: the count stays at 2.
    openAuditModule(dialog, QString());
    EXPECT_EQ(desktop.opened.size(), 2);
    // The dialog belongs to the window and would stay on it; deleting it ends its life here.
    delete dialog;
}

// Follows one disconnection through its three outcomes: no question when the member has no usable
// id, a question answered with no, and one answered with yes. Only the last may send a request.
TEST_F(AccessRecordsTest, PresenceShowsTheTeamAndDisconnectsAMember)
{
    auto* card = show(new TeamPresenceCard);
    ASSERT_TRUE(waitUntil([card] { return card->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(card->onlineText(), u"3 online");
    // The state turns ready before the boxes are drawn, so the first text is awaited; the ones
    // after it come with the same drawing.
    EXPECT_TRUE(waitUntil([card] { return shows(card, QStringLiteral("em Agenda")); }));
    EXPECT_TRUE(shows(card, QStringLiteral("online")));
    EXPECT_TRUE(shows(card, QStringLiteral("offline")));
    // The status dot sits on the avatar: green for the three online, the outline's grey for the two offline.
    EXPECT_EQ(card->findChildren<QLabel*>(QStringLiteral("teamPresenceDotOnline")).size(), 3);
    EXPECT_EQ(card->findChildren<QLabel*>(QStringLiteral("teamPresenceDotOffline")).size(), 2);
    grabToPng(&window(), QStringLiteral("access_team_presence"));
    // Every online member offers "Desconectar"; "42" as text is an id, "abc" is none and asks nothing.
    const QList<QPushButton*> leaves = card->findChildren<QPushButton*>(QStringLiteral("teamPresenceDisconnect"));
    ASSERT_EQ(leaves.size(), 3);
    // The third button belongs to the member whose id is "abc". It is shown like the others, but
    // its click must stop before the question.
    leaves[2]->click();
    // A question would come at once; nothing shows that none came.
    QTest::qWait(50);
    EXPECT_EQ(visibleDialog<QDialog>(), nullptr) << "no question for a member without an id";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/access/members/abc/disconnect").empty());
    answers().answerNext(confirmDialogKey, false);
    // The second button is that of member 42. After the "no" nothing is read again, so the same
    // pointer serves for the next click.
    leaves[1]->click();
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); })) << "the question was asked";
    // A disconnection sent despite the "no" would leave now.
    QTest::qWait(50);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/access/members/42/disconnect").empty());
    answers().answerNext(confirmDialogKey, true);
    leaves[1]->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Dr. Bruno Lima foi desconectado."); }));
    // One request in all: the refused question sent none, and the accepted one sent exactly one.
    EXPECT_EQ(service().requestsTo("POST", "/v1/access/members/42/disconnect").size(), 1u);
    // Three were online and one has left. Because the notice comes after the new read, no further
    // wait is needed for the count.
    EXPECT_EQ(card->onlineText(), u"2 online") << "the notice follows the team read again";
}

// A disconnection whose answer was lost is told as unconfirmed, and the team read again shows who is online.
TEST_F(AccessRecordsTest, ADisconnectionWhoseAnswerWasLostReadsTheTeamAgain)
{
    auto* card = show(new TeamPresenceCard);
    ASSERT_TRUE(waitUntil([card] { return card->state().status() == LoadStatus::ready; }));
    ASSERT_EQ(card->onlineText(), u"3 online");
    // The service does the work and then drops the connection, so the member is disconnected
    // although the client never hears of it. The path is given as a pattern, which covers every
    // member's id.
    service().injectFault("POST", "/v1/access/members/{id}/disconnect", { FakeFault::Kind::dropAfterWork });
    // Marks the newest notice, so that the search below looks only at those that come after the
    // click.
    const int told = newestNotice();
    answers().answerNext(confirmDialogKey, true);
    card->findChildren<QPushButton*>(QStringLiteral("teamPresenceDisconnect"))[1]->click();
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesSince(told);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    })) << notices().join(u" | ").toStdString();
    // The client cannot know from the lost answer whether it worked. The count falls from 3 to 2
    // only because the card reads the team again.
    EXPECT_TRUE(waitUntil([card] { return card->onlineText() == u"2 online"; }));
    EXPECT_FALSE(noticesSince(told).contains(u"Dr. Bruno Lima foi desconectado."));
}

// "Desconectar" pressed again after a lost answer is the same disconnection; one pressed after an answer is new.
TEST_F(AccessRecordsTest, ADisconnectionRetriedAfterALostAnswerKeepsItsKey)
{
    auto* card = show(new TeamPresenceCard);
    ASSERT_TRUE(waitUntil([card] { return card->state().status() == LoadStatus::ready; }));
    // Here the answer is lost before the work is done, so the member is still online and the same
    // button can be pressed again.
    loseFirstAnswerBeforeWork(service(), "POST", QStringLiteral("/v1/access/members/{id}/disconnect"));
    // Looks the button up anew for each press, because a read of the team may rebuild the boxes
    // and leave an older pointer dangling. It reports failure by its result, as a lambda that
    // returns bool cannot use ASSERT.
    const auto pressBruno = [this, card] {
        QPushButton* leave = nullptr;
        waitUntil([card, &leave] {
            const QList<QPushButton*> shown
                = card->findChildren<QPushButton*>(QStringLiteral("teamPresenceDisconnect"));
            // The second button is Bruno's, so at least two must be there before it is indexed,
            // and it must be visible before it is clicked.
            leave = shown.size() > 1 && shown[1]->isVisible() ? shown[1] : nullptr;
            return leave != nullptr;
        });
        if (!leave)
            return false;
        answers().answerNext(confirmDialogKey, true);
        leave->click();
        return true;
    };
    int told = newestNotice();
    ASSERT_TRUE(pressBruno());
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesSince(told);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    })) << notices().join(u" | ").toStdString();
    // The first round is the retry of the lost request, the second a new disconnection after a
    // proper answer. Each round expects Bruno's own notice, so he must hold the second button both
    // times.
    for (int press = 0; press < 2; ++press) {
        told = newestNotice();
        ASSERT_TRUE(pressBruno());
        ASSERT_TRUE(waitUntil([&] { return noticesSince(told).contains(u"Dr. Bruno Lima foi desconectado."); }));
    }
    std::vector<RecordedRequest> sent;
    for (const RecordedRequest& request : service().requests()) {
        if (request.method == "POST" && request.path.endsWith(u"/disconnect"))
            sent.push_back(request);
    }
    // Three requests are expected: the first two under one idempotency key, so that the service
    // can tell a repeat, and the third under another, or it would be taken for the one already
    // done.
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(sent)));
}

// A second "Desconectar" while the first is on its way asks nothing and sends nothing.
TEST_F(AccessRecordsTest, ASecondDisconnectionWhileTheFirstIsOnItsWaySendsNothing)
{
    auto* card = show(new TeamPresenceCard);
    ASSERT_TRUE(waitUntil([card] { return card->state().status() == LoadStatus::ready; }));
    const QString path = QStringLiteral("/v1/access/members/{id}/disconnect");
    // The answer takes a second, which leaves time for the second click while the first request is
    // still open.
    service().replace("POST", path, FakeAnswer::json(QJsonObject()).after(1000ms));
    // Two answers are queued although one question is expected. If the second click did ask, it
    // would use up the other answer and send at once, which the count below would show.
    answers().answerNext(confirmDialogKey, true);
    answers().answerNext(confirmDialogKey, true);
    const auto disconnections = [this] {
        const std::vector<RecordedRequest>& sent = service().requests();
        return std::count_if(sent.begin(), sent.end(), [](const RecordedRequest& request) {
            return request.method == "POST" && request.path.endsWith(u"/disconnect");
        });
    };
    QPushButton* leave = card->findChildren<QPushButton*>(QStringLiteral("teamPresenceDisconnect"))[1];
    leave->click();
    // Waits until the request has really left; a second click before that would test the question
    // and not the time on the way.
    ASSERT_TRUE(waitUntil([&] { return disconnections() == 1; }));
    leave->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Dr. Bruno Lima foi desconectado."); }));
    EXPECT_EQ(disconnections(), 1);
    // The unused answer is the proof: it is still there because nobody asked for it.
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "no second question";
}

// The presence poll runs every 30 seconds but only for a visible window, and its failure is
// silent: the card hides and no notice is shown, as nobody asked for that read.
TEST_F(AccessRecordsTest, PresenceReadsAgainOnlyWhileTheWindowShowsAndHidesOnFailure)
{
    auto* card = show(new TeamPresenceCard);
    ASSERT_TRUE(waitUntil([card] { return card->state().status() == LoadStatus::ready; }));
    const auto reads = [this] { return service().requestsTo("GET", "/v1/access/presence").size(); };
    EXPECT_EQ(reads(), 1u);
    window().hide();
    timers.advance(30s);
    // A read would leave as the tick runs; nothing shows that none left.
    QTest::qWait(50);
    EXPECT_EQ(reads(), 1u) << "a hidden window asks nothing";
    window().show();
    // The failing answer is in place before the clock moves, since the tick sends its read at
    // once.
    service().replace("GET", "/v1/access/presence", FakeAnswer::json(QJsonObject { { "message", "x" } }, 503));
    timers.advance(30s);
    // Both conditions are needed: the count proves that the visible window read again, and the
    // state that this read has been answered.
    ASSERT_TRUE(waitUntil([&] { return reads() == 2u && card->state().status() == LoadStatus::failed; }));
    EXPECT_FALSE(card->isVisible()) << "a failed read hides the card";
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(AccessRecordsTest, PresenceKeepsTheFocusedButtonThroughAReadThatChangesNothing)
{
    auto* card = show(new TeamPresenceCard);
    ASSERT_TRUE(waitUntil([card] { return card->state().status() == LoadStatus::ready; }));
    const auto reads = [this] { return service().requestsTo("GET", "/v1/access/presence").size(); };
    // Moves the clock by one poll and waits for its answer. The count is compared with the one
    // before because the state is already ready when the wait starts and would otherwise pass at
    // once.
    const auto readAgain = [&] {
        const size_t before = reads();
        timers.advance(30s);
        return waitUntil([&] { return reads() > before && card->state().status() == LoadStatus::ready; });
    };
    const QList<QPushButton*> leaves = card->findChildren<QPushButton*>(QStringLiteral("teamPresenceDisconnect"));
    ASSERT_EQ(leaves.size(), 3);
    // A QPointer turns null when its button is deleted, so the test can tell a box that was kept
    // from one that was rebuilt without touching a dead pointer.
    const QPointer<QPushButton> leave = leaves[1];
    leave->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(readAgain());
    ASSERT_FALSE(leave.isNull()) << "the same members keep their boxes";
    EXPECT_EQ(card->window()->focusWidget(), leave.data());

    // The opposite case: a team of one member who was not there before, so that keeping the old
    // boxes would now be wrong.
    const QJsonObject member { { "user_id", 7 }, { "name", "Gabriel Rocha" }, { "is_online", true } };
    service().replace("GET", "/v1/access/presence",
        FakeAnswer::json(QJsonObject { { "members", QJsonArray { member } }, { "online_count", 1 } }));
    ASSERT_TRUE(readAgain());
    EXPECT_EQ(card->onlineText(), u"1 online");
    EXPECT_TRUE(waitUntil([card] { return shows(card, QStringLiteral("Gabriel Rocha")); }));
    EXPECT_FALSE(shows(card, QStringLiteral("Dr. Bruno Lima")));
    // One button for the one member online: the three earlier ones are gone and not merely hidden.
    EXPECT_EQ(card->findChildren<QPushButton*>(QStringLiteral("teamPresenceDisconnect")).size(), 1);
}

// Walks through a member's history with a single dialog: the first request, the filters, the
// figures and a failure. The steps build on each other, as each filter stays set for the following
// reads.
TEST_F(AccessRecordsTest, AMembersHistoryFiltersByPeriodAndKindWithItsAverages)
{
    auto* card = show(new TeamPresenceCard);
    ASSERT_TRUE(waitUntil([card] { return card->state().status() == LoadStatus::ready; }));
    const auto histories = card->findChildren<QPushButton*>(QStringLiteral("teamPresenceHistory"));
    ASSERT_FALSE(histories.isEmpty());
    histories.first()->click();
    MemberAccessHistoryDialog* dialog = nullptr;
    // The dialog appears some time after the click, so the lambda both looks for it and keeps it
    // in `dialog` for the rest of the test.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MemberAccessHistoryDialog>()) != nullptr; }));
    AccessHistoryView* history = dialog->history();
    const auto* title = dialog->findChild<ElidedLabel*>(QStringLiteral("appDialogTitleText"));
    ASSERT_NE(title, nullptr) << "a long name ends in an ellipsis";
    EXPECT_TRUE(title->text().startsWith(u"Histórico de acesso — ")) << title->text().toStdString();
    ASSERT_TRUE(waitUntil([history] { return history->state().status() == LoadStatus::ready; }));
    const auto reads = [this] { return service().requestsTo("GET", "/v1/access/access-history"); };
    // A member's history starts at 90 days, while the team's starts at 30.
    EXPECT_EQ(reads().back().queryValue(QStringLiteral("days")), u"90");
    EXPECT_EQ(reads().back().queryValue(QStringLiteral("user_id")), u"1");
    EXPECT_TRUE(reads().back().queryValues(QStringLiteral("type")).isEmpty());
    // The figures are drawn after the list lands.
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, QStringLiteral("Tempo médio/sessão\n2h 15min")); }));
    EXPECT_TRUE(history->statsBlock()->isVisible());
    EXPECT_NE(history->loadingIndicator()->findChild<BusySpinner*>(), nullptr) << "a member's history spins";
    const auto tiles = history->statsBlock()->findChildren<QFrame*>(QStringLiteral("accessStatTile"));
    ASSERT_EQ(tiles.size(), 4);
    for (const QFrame* tile : tiles) {
        const QLabel* mark = tile->findChild<QLabel*>();
        ASSERT_NE(mark, nullptr);
        EXPECT_FALSE(mark->pixmap().isNull()) << "each figure has its icon";
    }
    grabDialogToPng(dialog, QStringLiteral("access_member_history"));
    ASSERT_TRUE(chooseOption(history->typeField(), QStringLiteral("Só bloqueios")));
    // Compares the newest request, so it waits until the read caused by the choice has left,
    // whatever was sent before.
    ASSERT_TRUE(waitUntil([&] { return reads().back().queryValue(QStringLiteral("type")) == u"blocked"; }));
    ASSERT_TRUE(chooseOption(history->periodField(), QStringLiteral("Últimos 7 dias")));
    ASSERT_TRUE(waitUntil([&] { return reads().back().queryValue(QStringLiteral("days")) == u"7"; }));
    // Choosing a period must not drop the kind chosen before it: the request carries both filters.
    EXPECT_EQ(reads().back().queryValue(QStringLiteral("type")), u"blocked");
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("accessHistoryHeading"))->isVisible());
    // No figures sent hide the block; figures sent, even all unknown, show it with their dashes.
    const auto answerWithStats = [this](const QJsonValue& stats) {
        service().replace("GET", "/v1/access/access-history",
            FakeAnswer::json(QJsonObject { { "events", QJsonArray {} }, { "stats", stats } }));
    };
    AppIconButton* refresh = nullptr;
    // The refresh button has no accessor on the view and is found by its tip, so a change of that
    // text makes the assertion below stop the test.
    for (AppIconButton* button : history->findChildren<AppIconButton*>()) {
        if (button->toolTip() == u"Atualizar histórico")
            refresh = button;
    }
    ASSERT_NE(refresh, nullptr);
    answerWithStats(QJsonValue::Null);
    refresh->click();
    ASSERT_TRUE(waitUntil([history] { return !history->statsBlock()->isVisible(); }));
    // An empty object still counts as figures sent. The times then show a dash, while the active
    // days show "0", because a value that is absent is written as zero there.
    answerWithStats(QJsonObject {});
    refresh->click();
    ASSERT_TRUE(waitUntil([history] { return history->statsBlock()->isVisible(); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("1º acesso médio\n—")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Dias ativos (90d)\n0")));
    // A failed read says so in place of the list, with the filters still usable.
    service().replace("GET", "/v1/access/access-history", FakeAnswer::json(QJsonObject { { "message", "x" } }, 503));
    // Choosing another kind is what sends the failing read. This choice is the one without a type,
    // which also shows that the parameter goes away again.
    ASSERT_TRUE(chooseOption(history->typeField(), QStringLiteral("Entradas, saídas e bloqueios")));
    ASSERT_TRUE(waitUntil([history] { return history->state().status() == LoadStatus::failed; }));
    EXPECT_TRUE(reads().back().queryValues(QStringLiteral("type")).isEmpty());
    EXPECT_EQ(history->statusLabel()->text(), u"Erro ao carregar o histórico.");
    EXPECT_TRUE(history->typeField()->isEnabled());
    // Closes the dialog together with its view before the fixture is torn down.
    delete dialog;
}

TEST_F(AccessRecordsTest, TheTeamsHistoryStartsAtThirtyDaysAndNamesEachMember)
{
    // The first page loads under a thin bar, with no text in place of the list.
    service().injectFault("GET", "/v1/access/access-history", FakeFault { FakeFault::Kind::late, 3000ms });
    // No member means the whole team: the request has no user_id, the titles carry names and the
    // block of averages stays hidden.
    auto* history = show(new AccessHistoryView(std::nullopt, 30));
    ASSERT_TRUE(waitUntil([history] { return history->loadingIndicator()->isVisible(); }));
    EXPECT_NE(history->loadingIndicator()->findChild<QProgressBar*>(), nullptr);
    EXPECT_FALSE(history->statusLabel()->isVisible());
    EXPECT_FALSE(history->list()->isVisible());
    ASSERT_TRUE(waitUntil([history] { return history->state().status() == LoadStatus::ready; }));
    EXPECT_FALSE(history->loadingIndicator()->isVisible());
    const RecordedRequest read = service().requestsTo("GET", "/v1/access/access-history").back();
    EXPECT_EQ(read.queryValue(QStringLiteral("days")), u"30");
    EXPECT_TRUE(read.queryValues(QStringLiteral("user_id")).isEmpty());
    EXPECT_FALSE(history->statsBlock()->isVisible());
    const QStringList titles = listedTitles(history->list()->view());
    EXPECT_TRUE(titles.contains(u"Entrou · Dra. Ana Souza")) << titles.join(u", ").toStdString();
    // A departure without a known member still names one with a dash, so the row keeps its shape.
    EXPECT_TRUE(titles.contains(u"Saiu · —"));
    EXPECT_EQ(history->pager()->text(), u"Página 1 de 4");
    history->pager()->nextButton()->click();
    ASSERT_TRUE(waitUntil([history] { return history->pager()->text() == u"Página 2 de 4"; }));
}

// The first answer does not arrive at all here, so what shows while loading can be checked without
// racing against it.
TEST_F(AccessRecordsTest, AHistoryWithNothingYetTurnsABarForTheTeamAndASpinnerForAMember)
{
    service().replace("GET", "/v1/access/access-history", FakeAnswer::hanging());
    auto* team = show(new AccessHistoryView(std::nullopt, 30));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/access/access-history").empty(); }));
    auto* bar = team->findChild<QProgressBar*>(QStringLiteral("accessHistoryProgress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_LE(bar->height(), 6) << "a thin bar";
    EXPECT_FALSE(team->statusLabel()->isVisible()) << "no text while it loads";
    EXPECT_FALSE(team->list()->isVisible());
    grabToPng(&window(), QStringLiteral("access_team_history_loading"));
    // A view without a parent, on the stack, so it is a window of its own that goes away at the
    // end of the test. It is given a member, and that alone selects the spinner in place of the
    // bar.
    AccessHistoryView member(1, 90);
    member.show();
    EXPECT_TRUE(member.loadingIndicator()->findChild<BusySpinner*>()->isVisible());
    EXPECT_EQ(member.findChild<QProgressBar*>(), nullptr);
    EXPECT_FALSE(member.statusLabel()->isVisible());
    // A failure takes the bar's place.
    service().replace("GET", "/v1/access/access-history", FakeAnswer::json(QJsonObject { { "message", "x" } }, 503));
    // A new load must get through although the first one still hangs; the failure it brings is
    // then the state on screen.
    team->load();
    ASSERT_TRUE(waitUntil([team] { return team->state().status() == LoadStatus::failed; }));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(team->statusLabel()->text(), u"Erro ao carregar o histórico.");
}

// Turning the switch off only opens the tree, and the ticks wait for the save button; turning it
// on again is saved at once. That is why only the second direction can be refused and has to move
// back.
TEST_F(AccessRecordsTest, ProceduresAreChosenAndAFailedSwitchSaveMovesItBack)
{
    auto* card = show(new MemberProceduresCard(1));
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading(); }));
    EXPECT_TRUE(card->allSwitch()->toggle()->isChecked());
    card->allSwitch()->toggle()->click();
    EXPECT_TRUE(card->tree()->isVisible());
    EXPECT_EQ(card->countLabel()->text(), u"0 marcadas");
    // With nothing ticked there is nothing to save, and turning the switch off has sent no
    // request: a restriction is stored only with a list of procedures.
    EXPECT_FALSE(card->saveButton()->isEnabled());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/access/members/1/procedures").empty());
    QTreeWidgetItem* first = card->tree()->topLevelItem(0)->child(0);
    first->setCheckState(0, Qt::Checked);
    EXPECT_EQ(card->countLabel()->text(), u"1 marcada");
    ASSERT_TRUE(card->saveButton()->isEnabled());
    card->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Atividades salvas."); }));
    const QJsonObject body = service().requestsTo("PUT", "/v1/access/members/1/procedures").back().json().toObject();
    EXPECT_EQ(body.value(u"procedure_ids").toArray().size(), 1);
    EXPECT_FALSE(card->saveButton()->isEnabled()) << "nothing left to save";
    grabToPng(&window(), QStringLiteral("access_member_procedures"));

    // Back to every activity: refused by the service, the switch goes back.
    service().replace(
        "PUT", "/v1/access/members/1/procedures", FakeAnswer::json(QJsonObject { { "message", "x" } }, 503));
    const int told = newestNotice();
    card->allSwitch()->toggle()->click();
    ASSERT_TRUE(waitUntil([&] { return newestNotice() > told; }));
    // The switch moves at the click and back after the refusal, so its position is awaited and not
    // read at once.
    ASSERT_TRUE(waitUntil([card] { return !card->allSwitch()->toggle()->isChecked(); }));
    EXPECT_TRUE(card->isRestricted());
    // The single tick saved before is still there, so the refusal did not cost the member's list.
    EXPECT_EQ(card->selected().size(), 1);
}

// Back to every activity with the answer lost: not told as refused, and the card shows what the service stored
// instead of moving the switch back.
TEST_F(AccessRecordsTest, AProceduresSaveWhoseAnswerWasLostShowsWhatIsStored)
{
    auto* card = show(new MemberProceduresCard(3));
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading(); }));
    ASSERT_TRUE(card->isRestricted());
    // The service stores the change and then drops the answer. Moving the switch back, as after a
    // refusal, would show a restriction that no longer exists.
    service().injectFault("PUT", "/v1/access/members/{id}/procedures", { FakeFault::Kind::dropAfterWork });
    const int told = newestNotice();
    card->allSwitch()->toggle()->click();
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesSince(told);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    })) << notices().join(u" | ").toStdString();
    // Until the stored list is read again the switch stays locked.
    ASSERT_TRUE(waitUntil(
        [card] { return !card->isLoading() && card->allSwitch()->isVisible() && card->allSwitch()->isEnabled(); }));
    EXPECT_TRUE(card->allSwitch()->toggle()->isChecked()) << "the service holds no list now";
    EXPECT_FALSE(card->isRestricted());
    EXPECT_TRUE(card->allSwitch()->isEnabled());
}

// Ticks whose save was lost before the service stored them stay on screen, and the retry goes under the first key.
TEST_F(AccessRecordsTest, TicksWhoseSaveWasLostStayToBeSentAgain)
{
    auto* card = show(new MemberProceduresCard(1));
    // Two ticks, not yet saved: the helper turns the switch off and marks the first two rows.
    ASSERT_TRUE(restrictedProcedures(card, 2));
    const QStringList ticked = card->selected();
    int puts = 0;
    // The first save is dropped before anything is stored, and later ones are answered with the
    // body they sent. The counter is held by reference, so it must live as long as the service may
    // call this.
    service().replace("PUT", "/v1/access/members/1/procedures", [&puts](const RecordedRequest& request) {
        if (++puts == 1)
            return FakeAnswer::dropped();
        return FakeAnswer::json(request.json().toObject());
    });
    const int told = newestNotice();
    card->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesSince(told);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    })) << notices().join(u" | ").toStdString();
    // The button returns only after the stored list has been read again. It is enabled because the
    // ticks on screen differ from what the service holds.
    ASSERT_TRUE(waitUntil([card] { return card->saveButton()->isVisible() && card->saveButton()->isEnabled(); }))
        << "nothing is stored yet: the ticks are still to be saved";
    EXPECT_TRUE(card->isRestricted());
    EXPECT_EQ(card->selected(), ticked);
    card->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Atividades salvas."); }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("PUT", "/v1/access/members/1/procedures"));
    ASSERT_EQ(keys.size(), 2);
    // The retry sends the same ticks under the same key, so a save that did get through the first
    // time would not count as a second one.
    EXPECT_EQ(keys.first(), keys.last());
    EXPECT_FALSE(card->saveButton()->isEnabled());
}

// A tick made while "Salvar atividades" waits for its answer is not undone by that answer.
TEST_F(AccessRecordsTest, ATickMadeWhileSavingOutlivesTheAnswer)
{
    auto* card = show(new MemberProceduresCard(1));
    ASSERT_TRUE(restrictedProcedures(card, 1));
    ASSERT_EQ(card->selected().size(), 1);
    const QString first = card->selected().first();
    // The answer names only the first procedure, as that was all the request held, and takes a
    // second to come. The second tick falls in between.
    service().replace("PUT", "/v1/access/members/1/procedures",
        FakeAnswer::json(QJsonObject { { "procedure_ids", QJsonArray { first } } }).after(1000ms));
    card->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/access/members/1/procedures").empty(); }));
    // By now the request has left, so this tick is not part of it. Taking the answer's list as the
    // new selection would remove the tick again.
    card->tree()->topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Atividades salvas."); }));
    EXPECT_EQ(card->selected().size(), 2) << "the second tick stays";
    EXPECT_EQ(card->countLabel()->text(), u"2 marcadas");
    EXPECT_EQ(card->tree()->topLevelItem(0)->child(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(card->saveButton()->isEnabled()) << "the second tick is still to be saved";
}

TEST_F(AccessRecordsTest, ProcedureSectionsStayOpenAndAClinicWithoutActivitiesSaysSo)
{
    auto* card = show(new MemberProceduresCard(1));
    // Checked right after show(), before the event loop has had a chance to deliver the lists.
    EXPECT_TRUE(card->spinner()->isVisible()) << "a spinner while the lists load";
    EXPECT_FALSE(card->allSwitch()->isVisible());
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading(); }));
    EXPECT_FALSE(card->spinner()->isVisible());
    card->allSwitch()->toggle()->click();
    QTreeWidgetItem* section = card->tree()->topLevelItem(0);
    ASSERT_NE(section, nullptr);
    const QStringList lines = section->text(0).split(u'\n');
    ASSERT_EQ(lines.size(), 2) << "the label, then its count below";
    EXPECT_TRUE(lines.at(1).endsWith(u"atividade") || lines.at(1).endsWith(u"atividades"));
    section->setExpanded(true);
    ASSERT_TRUE(click(card, QStringLiteral("Marcar todas")));
    // The section is fetched again, since ticking everything may rebuild the tree and the earlier
    // pointer could then be dead. That is also why an open section could close by itself.
    section = card->tree()->topLevelItem(0);
    EXPECT_TRUE(section->isExpanded()) << "ticking every activity keeps the open section open";
    EXPECT_EQ(section->checkState(0), Qt::Checked);
    ASSERT_TRUE(click(card, QStringLiteral("Limpar")));
    EXPECT_TRUE(card->tree()->topLevelItem(0)->isExpanded());
    grabToPng(&window(), QStringLiteral("access_member_procedures_open"));

    // Restricted without any activity: the text alone, no count, buttons or save.
    service().replace(
        "GET", "/v1/settings/procedures", FakeAnswer::json(QJsonObject { { "procedures", QJsonArray {} } }));
    auto* empty = show(new MemberProceduresCard(3));
    ASSERT_TRUE(waitUntil([empty] { return !empty->isLoading(); }));
    EXPECT_TRUE(empty->emptyLabel()->isVisible());
    EXPECT_FALSE(empty->countLabel()->isVisible());
    EXPECT_FALSE(empty->saveButton()->isVisible());
    EXPECT_FALSE(shows(empty, QStringLiteral("Marcar todas")));
}

// Only one of the lists the card needs is broken, yet the whole card shows the error: the
// procedures could not be grouped without their categories.
TEST_F(AccessRecordsTest, AFailedProceduresLoadOffersARetry)
{
    service().injectFault("GET", "/v1/settings/procedure-categories", FakeFault { FakeFault::Kind::truncatedJson });
    auto* card = show(new MemberProceduresCard(3));
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading(); }));
    EXPECT_TRUE(shows(card, QStringLiteral("Não foi possível carregar as atividades da clínica.")));
    EXPECT_FALSE(card->allSwitch()->isVisible());
    card->retryButton()->click();
    // Waits for the switch as well as for the end of loading, as a second failure would also end
    // the loading but would keep the switch hidden.
    ASSERT_TRUE(waitUntil([card] { return !card->isLoading() && card->allSwitch()->isVisible(); }));
    EXPECT_FALSE(card->allSwitch()->toggle()->isChecked()) << "member 3 has a list";
    EXPECT_EQ(card->countLabel()->text(), u"2 marcadas");
}

// A team wider than the page scrolls its member boxes sideways, each box keeping its width.
TEST_F(AccessRecordsTest, TheMemberBoxesKeepTheirWidthAndScrollSideways)
{
    AuditLogsTab* tab = openAudit();
    JsonList members;
    // Ten boxes of 150 px need at least 1500 px, more than the 1280 of the window, so the strip
    // has to scroll.
    for (int id = 1; id <= 10; ++id)
        members.append(
            QJsonObject { { "id", id }, { "name", QStringLiteral("Dra. Carla Mendes Pereira %1").arg(id) } });
    tab->setMembers(members);
    settleLayouts();
    const auto boxes = tab->findChildren<AuditMemberBox*>(QStringLiteral("auditMemberBox"));
    ASSERT_EQ(boxes.size(), 10);
    for (const AuditMemberBox* box : boxes)
        EXPECT_EQ(box->width(), 150) << box->name().toStdString();
    // The accessor's type does not offer the scroll bars, so the strip is cast; the cast is
    // unchecked and holds only while the strip is a QScrollArea.
    const auto* strip = static_cast<QScrollArea*>(tab->memberStrip());
    EXPECT_GT(strip->horizontalScrollBar()->maximum(), 0);
    grabToPng(&window(), QStringLiteral("access_audit_member_boxes"));
}

// A name longer than its 150 px box ends in "…": the whole of it shows as the tip of the name and of the box
// around it (its avatar, its link); a short name needs none on its label.
TEST_F(AccessRecordsTest, AMembersNameCutInItsBoxReadsWholeInItsTip)
{
    AuditLogsTab* tab = openAudit();
    const QString longName = QStringLiteral("Dra. Maria Aparecida Albuquerque Cavalcanti");
    tab->setMembers(
        { QJsonObject { { "id", 1 }, { "name", longName } }, QJsonObject { { "id", 2 }, { "name", "Ana" } } });
    settleLayouts();
    const auto boxes = tab->findChildren<AuditMemberBox*>(QStringLiteral("auditMemberBox"));
    ASSERT_EQ(boxes.size(), 2);
    const auto* cut = boxes.at(0)->findChild<ElidedLabel*>();
    ASSERT_TRUE(cut);
    EXPECT_EQ(boxes.at(0)->width(), 150) << "the box keeps its width";
    // The size hint is the width the whole name would need. Without this check the tips below
    // could pass with a name that fits.
    EXPECT_LT(cut->width(), cut->sizeHint().width()) << "the name does not fit";
    EXPECT_EQ(cut->toolTip(), longName);
    EXPECT_EQ(boxes.at(0)->toolTip(), longName);
    const auto* avatar = boxes.at(0)->findChild<AppSelectAvatar*>();
    ASSERT_TRUE(avatar);
    // Qt hands the tip event of a widget without a tip to its parent, so an empty tip here is what
    // lets the box's tip show.
    EXPECT_TRUE(avatar->toolTip().isEmpty()) << "over the avatar, the box's tip shows";
    const auto* whole = boxes.at(1)->findChild<ElidedLabel*>();
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->toolTip().isEmpty()) << "nothing cut on the label";
}

// The period chosen in the dialog sets the dates of its dashboard request. A failed read then
// hides the figures of the earlier period, which would otherwise stand under the new one.
TEST_F(AccessRecordsTest, AMembersDashboardFollowsThePeriodChosen)
{
    AuditLogsTab* tab = openAudit();
    tab->setMembers(
        { QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } }, QJsonObject { { "name", "Sem id" } } });
    const auto boxes = tab->findChildren<AuditMemberBox*>(QStringLiteral("auditMemberBox"));
    ASSERT_EQ(boxes.size(), 1) << "a member without an id has no box";
    QTest::mouseClick(boxes.first(), Qt::LeftButton);
    MemberAuditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MemberAuditDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->state().status() == LoadStatus::ready; }));
    const auto dashboards = [this] { return service().requestsTo("GET", "/v1/access/members/1/audit-dashboard"); };
    // The clinic's day is 16 December 2026.
    EXPECT_EQ(dashboards().back().queryValue(QStringLiteral("from")), u"2026-12-01");
    EXPECT_EQ(dashboards().back().queryValue(QStringLiteral("to")), u"2026-12-16");
    // The dialog's own read of the log is the newest one at this path, with the member's id and 50
    // rows, apart from the tab's list behind it.
    const RecordedRequest logs = auditReads().back();
    EXPECT_EQ(logs.queryValue(QStringLiteral("user_id")), u"1");
    EXPECT_EQ(logs.queryValue(QStringLiteral("per_page")), u"50");
    EXPECT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Tempo conectado")); }));
    // Minutes are shown in hours however many there are: 108 hours and 8 minutes are 6488 minutes,
    // with no step up to days.
    EXPECT_TRUE(shows(dialog, QStringLiteral("108h 8min")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("+7%")));
    const auto punches = dialog->findChildren<QFrame*>(QStringLiteral("memberAuditPunchTile"));
    ASSERT_EQ(punches.size(), 3);
    EXPECT_TRUE(shows(punches.at(0), QStringLiteral("08:04")) && shows(punches.at(0), QStringLiteral("Entrada")));
    EXPECT_TRUE(shows(punches.at(1), QStringLiteral("12:10")) && shows(punches.at(1), QStringLiteral("Almoço")));
    EXPECT_TRUE(shows(punches.at(2), QStringLiteral("18:02")) && shows(punches.at(2), QStringLiteral("Saída")));
    const auto* name = dialog->findChild<MemberAvatarRow*>()->findChild<ElidedLabel*>();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->font().pixelSize(), 16) << "the name in the medium title style";
    EXPECT_EQ(punches.at(0)->findChild<QLabel*>(QStringLiteral("memberAuditPunchTime"))->font().pixelSize(), 16)
        << "and so each average time";
    grabDialogToPng(dialog, QStringLiteral("access_member_audit"));
    ASSERT_TRUE(chooseOption(dialog->periodField(), QStringLiteral("Mês anterior")));
    // From December the previous month is November, asked for whole, from the 1st to the 30th.
    ASSERT_TRUE(waitUntil([&] { return dashboards().back().queryValue(QStringLiteral("from")) == u"2026-11-01"; }));
    EXPECT_EQ(dashboards().back().queryValue(QStringLiteral("to")), u"2026-11-30");
    service().replace("GET", "/v1/access/members/1/audit-dashboard", FakeAnswer::json(QJsonObject {}, 500));
    ASSERT_TRUE(chooseOption(dialog->periodField(), QStringLiteral("Últimos 7 dias")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->state().status() == LoadStatus::failed; }));
    EXPECT_EQ(dialog->statusLabel()->text(), u"Erro ao carregar o dashboard.");
    EXPECT_FALSE(dialog->dashboard()->isVisible());
    EXPECT_FALSE(dialog->spinner()->isVisible());
    delete dialog;
}

TEST_F(AccessRecordsTest, AMembersDashboardTurnsASpinnerUntilItsFirstAnswer)
{
    // The dashboard does not answer at all, so the dialog stays in its first loading state for
    // every check below.
    service().replace("GET", "/v1/access/members/1/audit-dashboard", FakeAnswer::hanging());
    AuditLogsTab* tab = openAudit();
    tab->setMembers({ QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } } });
    QTest::mouseClick(tab->findChild<AuditMemberBox*>(QStringLiteral("auditMemberBox")), Qt::LeftButton);
    MemberAuditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<MemberAuditDialog>()) != nullptr; }));
    EXPECT_TRUE(dialog->spinner()->isVisible());
    EXPECT_FALSE(dialog->statusLabel()->isVisible()) << "no text while it loads";
    EXPECT_FALSE(dialog->dashboard()->isVisible());
    delete dialog;
}

} // namespace
