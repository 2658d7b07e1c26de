// The agenda settings' "Profissionais" tab: members, registered professionals and imported names joined by
// name, the switch that puts a person in the agenda, deletion, who may change what, and the rules behind.

#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/embedded_settings_section.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/agenda_settings/models/agenda_people.h"
#include "features/agenda_settings/widgets/agenda_config_dialog.h"
#include "features/agenda_settings/widgets/agenda_professionals_tab.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Packs order, trimmed name and agenda flag into one list, so a single comparison covers all
// three: a shown "Ana" becomes "Ana +", a hidden "Bia" becomes "Bia -".
QStringList agendaPeopleNames(const QList<AgendaPerson>& people)
{
    QStringList names;
    for (const AgendaPerson& person : people)
        names.append(person.name + (person.inAgenda ? QStringLiteral(" +") : QStringLiteral(" -")));
    return names;
}

} // namespace

// Feeds both joins by hand, without a screen: first members with professionals, then the imported
// history against the people that came out of it.
TEST(AgendaPeople, JoinsMembersAndProfessionalsByNameAndSortsThem)
{
    // Each member carries one edge case: blanks around a name, has_agenda false, an empty name,
    // and neither specialty nor has_agenda. The one with the empty name gets no row, so four
    // members yield three rows.
    const JsonList members { QJsonObject { { "id", 1 }, { "name", " Lia Prates " }, { "specialty", "Derma" } },
        QJsonObject { { "id", 2 }, { "name", "Bia" }, { "has_agenda", false } },
        QJsonObject { { "id", 3 }, { "name", "" } }, QJsonObject { { "id", 4 }, { "name", "Caio" } } };
    // "lia prates" differs from the member " Lia Prates " in case and blanks only, so the two must
    // meet in one row. Her active false outweighs the member's missing has_agenda, which alone
    // would count as shown.
    const JsonList professionals { QJsonObject { { "id", "p1" }, { "name", "lia prates" }, { "active", false } },
        QJsonObject { { "id", "p2" }, { "name", "Zé Alves" }, { "specialty", " Fisio " } },
        QJsonObject { { "id", "p3" }, { "name", "Ana" }, { "active", true } } };
    const QList<AgendaPerson> people = agendaPeople(members, professionals);
    EXPECT_EQ(agendaPeopleNames(people), (QStringList { "Ana +", "Bia -", "Caio +", "Lia Prates -", "Zé Alves -" }))
        << "a professional without active: hidden; a member without has_agenda: shown; one row per name, by "
           "character code";
    // Index 3 follows from the sorted list just compared: Ana 0, Bia 1, Caio 2, Lia 3, Zé 4. A
    // person added to the input shifts these indexes.
    const AgendaPerson& lia = people[3];
    EXPECT_EQ(lia.subtitle, u"Equipe • Derma");
    EXPECT_TRUE(lia.member && lia.professional) << "member and professional of one name share a row";
    EXPECT_EQ(people[4].subtitle, u"Sem acesso ao sistema • Fisio");
    // Caio has no specialty, so his subtitle ends after "Equipe", without the bullet.
    EXPECT_EQ(people[2].subtitle, u"Equipe");

    // "LIA PRATES" has the newest last_at and is still missing from the result, because a name
    // already among the people is left out whatever its case. The entry without any date comes
    // last.
    const JsonList history { QJsonObject { { "name", "LIA PRATES" }, { "last_at", "2026-01-01" } },
        QJsonObject { { "name", "Velho" }, { "last_at", "2024-03-05T10:00:00Z" }, { "upcoming_count", 0 } },
        QJsonObject { { "name", "Novo" }, { "last_at", "2025-06-01T10:00:00Z" }, { "upcoming_count", 2 } },
        QJsonObject { { "name", "Sem datas" } } };
    const QList<AgendaPerson> imported = agendaHistoryPeople(history, people);
    // No history entry says whether it is shown, and all three come out with "+": an imported name
    // counts as being in the agenda until somebody turns it off.
    EXPECT_EQ(agendaPeopleNames(imported), (QStringList { "Novo +", "Velho +", "Sem datas +" }));
    EXPECT_EQ(imported[0].upcomingCount, 2);
}

// Covers two rules that need no widgets: how an imported name's subtitle is worded, and when a
// person is marked as having no working hours.
TEST(AgendaPeople, HistorySubtitlesAndTheMissingHoursWarning)
{
    // Pairs of entry and expected text cover singular and plural, with and without a usable date.
    // "2026-12" has no day, so the date part is dropped and the count stays. Ten o'clock UTC falls
    // on the same calendar day from UTC-10 to UTC+13, so the expected dates don't hang on a
    // conversion to local time.
    const struct
    {
        QJsonObject entry;
        const char* subtitle;
    } cases[] = {
        { { { "upcoming_count", 1 }, { "next_at", "2026-12-20T10:00:00Z" } }, "1 marcado • próximo em 20/12/2026" },
        { { { "upcoming_count", 3 }, { "next_at", "2026-12" } }, "3 marcados" },
        { { { "appointments_count", 1 }, { "last_at", "2024-03-05T10:00:00Z" } },
            "1 agendamento • último em 05/03/2024" },
        { { { "appointments_count", 7 }, { "last_at", "2024-03" } }, "7 agendamentos" },
        { {}, "Só nos agendamentos importados" },
    };
    // The expected texts hold accents and bullets as UTF-8 bytes, hence fromUtf8. The streamed
    // subtitle tells which entry failed, and EXPECT lets the remaining ones run.
    for (const auto& c : cases)
        EXPECT_EQ(agendaHistorySubtitle(c.entry), QString::fromUtf8(c.subtitle)) << c.subtitle;

    // The name keeps its blanks and capitals while the set holds "lia prates", so the lookup has
    // to trim and lower the name before it compares.
    AgendaPerson shown { .name = QStringLiteral(" Lia Prates "), .inAgenda = true };
    const QSet<QString> withHours { QStringLiteral("lia prates") };
    EXPECT_FALSE(agendaPersonWithoutHours(shown, std::nullopt)) << "no list from the service: no warning";
    EXPECT_FALSE(agendaPersonWithoutHours(shown, withHours));
    // An empty set differs from nullopt: the service did send its list and nobody on it has hours,
    // so a shown person is warned about.
    EXPECT_TRUE(agendaPersonWithoutHours(shown, QSet<QString> {}));
    // Each copy changes one field of a person who would be warned about, so the missing warning
    // can only come from that field: first being hidden, then coming from the history.
    AgendaPerson hidden = shown;
    hidden.inAgenda = false;
    EXPECT_FALSE(agendaPersonWithoutHours(hidden, QSet<QString> {}));
    AgendaPerson imported = shown;
    imported.fromHistory = true;
    EXPECT_FALSE(agendaPersonWithoutHours(imported, QSet<QString> {}));
}

// Follows the likeness check from its parts to its text: the words taken from a name, the first
// known name sharing one of them, and the warning built from that name and its subtitle.
TEST(AgendaPeople, ANameLikeSomeoneAlreadyInTheAgenda)
{
    // Titles are dropped and the rest is put in lower case. "Dr. Jo Li" leaves nothing because
    // two-letter words don't count, while the three letters of "Lia" do. Accents are removed and a
    // hyphen separates words, so "Júlia-Castro" gives "julia" and "castro".
    EXPECT_EQ(agendaNameTokens(QStringLiteral("Dra. Lia Moraes")), (QStringList { "lia", "moraes" }));
    EXPECT_TRUE(agendaNameTokens(QStringLiteral("Dr. Jo Li")).isEmpty());
    EXPECT_EQ(agendaNameTokens(QStringLiteral("Profa. Júlia-Castro")), (QStringList { "julia", "castro" }));
    const QStringList known { "Ana Lima", "Lia Prates", "Lia Souza" };
    // "Prof. Lia Moraes" gives lia and moraes. "Ana Lima" shares neither, since whole words are
    // compared and "lima" is not "lia"; "Lia Prates" and "Lia Souza" both share "lia", and the
    // earlier one is returned.
    EXPECT_EQ(similarAgendaPersonName(QStringLiteral("Prof. Lia Moraes"), known), QStringLiteral("Lia Prates"))
        << "the first in the caller's order";
    // A name that leaves no words has nothing to compare, so it resembles nobody, not even the
    // known names that begin with "Lia".
    EXPECT_EQ(similarAgendaPersonName(QStringLiteral("Dr. Jo Li"), known), std::nullopt);
    EXPECT_EQ(similarAgendaPersonWarning(QStringLiteral("Lia Prates"), QStringLiteral("Equipe")),
        QStringLiteral("\"Lia Prates\" já está na agenda (Equipe). Se for a mesma pessoa, feche aqui e toque nela na "
                       "lista: dois cadastros dividem a agenda e o histórico."));
}

namespace {

// Opens the tab against the fake service and finds its rows by object name and the personName
// property. A redraw replaces the row widgets, so the tests look up a row or switch again after
// each change and don't keep the pointer.
class AgendaProfessionalsTabTest : public ScreenTest
{
protected:
    void TearDown() override
    {
        // Dialogs have to be gone before the base class takes the screen down, also when a failed
        // ASSERT left a test before its own reject().
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Opens the tab in its default form, the section inside the settings, and returns once data
    // and rows are there. Answers a test wants for the first load must be replaced before this
    // call.
    AgendaProfessionalsSettingsTab* open()
    {
        session();
        resizeWindow(1366, 768);
        auto* tab = show(new AgendaProfessionalsSettingsTab);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a function that returns a pointer.
        EXPECT_TRUE(waitUntil([tab] { return tab->state().hasValue() && !tab->state().isLoading(); }));
        // Rows added to the shown list become visible on the next turn of the event loop.
        EXPECT_TRUE(waitUntil([tab] { return !shownNames(tab).isEmpty(); }));
        settleLayouts();
        return tab;
    }

    // Looks once and doesn't wait, which makes it the lookup for proving that a row is gone: row()
    // would first wait for the missing row to appear. Rows that exist but aren't visible are
    // passed over.
    static AppSurfaceCard* shownRow(AgendaProfessionalsSettingsTab* tab, const QString& name)
    {
        for (auto* card : tab->findChildren<AppSurfaceCard*>(QStringLiteral("agendaPersonRow"))) {
            if (card->property("personName").toString() == name && card->isVisible())
                return card;
        }
        return nullptr;
    }

    // The person's shown row, waited for: a redraw replaces the rows, and new ones show a turn later.
    static AppSurfaceCard* row(AgendaProfessionalsSettingsTab* tab, const QString& name)
    {
        waitUntil([&] { return shownRow(tab, name) != nullptr; });
        return shownRow(tab, name);
    }

    // Waits for the row through row(). Null when the row never shows or has no switch, which the
    // polling conditions check where the list may be between two redraws.
    static AppSwitch* switchOf(AgendaProfessionalsSettingsTab* tab, const QString& name)
    {
        AppSurfaceCard* card = row(tab, name);
        return card ? card->findChild<AppSwitch*>(QStringLiteral("agendaPersonInAgenda")) : nullptr;
    }

    // The names come in the order findChildren meets the cards, and that order is what the listing
    // test compares with the expected list. Hidden cards are skipped, as in shownRow.
    static QStringList shownNames(AgendaProfessionalsSettingsTab* tab)
    {
        QStringList names;
        for (auto* card : tab->findChildren<AppSurfaceCard*>(QStringLiteral("agendaPersonRow"))) {
            if (card->isVisible())
                names.append(card->property("personName").toString());
        }
        return names;
    }
};

} // namespace

// "prof-sem-acesso" of the settings page: the same list as a page of its own, with its header, count and
// create button, and without "settings.write" neither.
TEST_F(AgendaProfessionalsTabTest, ThePageFormHasItsOwnHeader)
{
    // Repeats the steps of open(), which builds the default form only; here the form is passed to
    // the constructor.
    session();
    resizeWindow(1366, 768);
    auto* tab = show(new AgendaProfessionalsSettingsTab(AgendaProfessionalsSettingsTab::Form::page, nullptr));
    // The two forms exclude each other: the page has a scaffold and no section. ASSERT, since the
    // scaffold is dereferenced further down.
    ASSERT_TRUE(tab->scaffold());
    EXPECT_FALSE(tab->section());
    EXPECT_TRUE(waitUntil([tab] { return tab->state().hasValue() && !tab->state().isLoading(); }));
    EXPECT_TRUE(waitUntil([tab] { return !shownNames(tab).isEmpty(); }));
    EXPECT_EQ(tab->scaffold()->status(), PageStatus::data);
    EXPECT_TRUE(shows(tab, QStringLiteral("Profissionais na agenda")));
    EXPECT_TRUE(
        shows(tab, QStringLiteral("A chave define quem aparece na agenda; o relógio abre a jornada da pessoa.")));
    auto* count = tab->findChild<CountBadge*>(QStringLiteral("agendaProfessionalsCount"));
    ASSERT_TRUE(count);
    // Ten as in the section's badge: the three imported names have rows below but aren't counted.
    EXPECT_EQ(count->label(), u"10 profissionais");
    EXPECT_TRUE(button(tab, QStringLiteral("Novo profissional")));
    settleLayouts();
    grabToPng(&window(), "agenda_professionals_page_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "agenda_professionals_page_1024");

    // The rights change while the page is open, and the create button has to go without the page
    // being built again. Its removal is waited for, as it need not happen within changeUser.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.read" } } });
    EXPECT_TRUE(waitUntil([tab] { return !button(tab, QStringLiteral("Novo profissional")); }));
}

// Checks the whole list as the fake service's default data gives it: order, headings, switches,
// missing-hours labels, delete buttons and count.
TEST_F(AgendaProfessionalsTabTest, ListsTheTeamTheAgendaOnlyPeopleAndTheImportedNames)
{
    AgendaProfessionalsSettingsTab* tab = open();
    // The first ten are sorted by character code: "Dr. Diego" comes before "Dra. Ana" because the
    // full stop has a lower code than the letter a. The imported names follow in their own order,
    // which is why "Dr. Marcos" stands after "Juliana".
    EXPECT_EQ(shownNames(tab),
        (QStringList { "Dr. Bruno Lima", "Dr. Diego Rocha", "Dra. Ana Souza", "Dra. Carla Mendes", "Dra. Helena Prado",
            "Elisa Martins", "Fernanda Alves", "Gustavo Pires", "Igor Nunes", "Juliana Reis", "Dr. Marcos Teixeira",
            "Dra. Júlia Castro", "Fisioterapia (agenda antiga)" }))
        << "the imported \"dra. ana souza \" is Ana's row";
    EXPECT_TRUE(shows(tab, QStringLiteral("Com agendamento marcado, sem cadastro")));
    EXPECT_TRUE(shows(tab, QStringLiteral("Nomes que vieram nos agendamentos importados")));
    EXPECT_TRUE(shows(tab, QStringLiteral("2 marcados")));
    // Diego is the joining rule seen on screen: an inactive professional turns the row off even
    // though the person is also a member.
    EXPECT_FALSE(switchOf(tab, QStringLiteral("Dr. Diego Rocha"))->isChecked()) << "the professional is inactive";
    EXPECT_TRUE(switchOf(tab, QStringLiteral("Dra. Carla Mendes"))->isChecked());
    // Only the shown people the service knows no hours of are warned.
    const auto warned = [tab](const QString& name) {
        return row(tab, name)->findChild<QLabel*>(QStringLiteral("agendaPersonWithoutHours")) != nullptr;
    };
    EXPECT_TRUE(warned(QStringLiteral("Dra. Carla Mendes")));
    EXPECT_TRUE(warned(QStringLiteral("Dra. Helena Prado")));
    EXPECT_FALSE(warned(QStringLiteral("Dra. Ana Souza")));
    EXPECT_FALSE(warned(QStringLiteral("Dr. Bruno Lima"))) << "not in the agenda";
    // Marcos is shown and has no label because he is an imported name, and those are exempt from
    // the check for hours.
    EXPECT_FALSE(warned(QStringLiteral("Dr. Marcos Teixeira")));
    // Only a professional without a login can be deleted.
    EXPECT_TRUE(row(tab, QStringLiteral("Dra. Helena Prado"))->findChild<AppIconButton*>("agendaPersonDelete"));
    // Diego has a professional record like Helena, but he is a member too, and that login keeps
    // the delete button off his row.
    EXPECT_FALSE(row(tab, QStringLiteral("Dr. Diego Rocha"))->findChild<AppIconButton*>("agendaPersonDelete"));
    EXPECT_EQ(tab->section()->countBadge()->label(), u"10 profissionais") << "the imported names are not counted";
    grabToPng(&window(), "agenda_professionals_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "agenda_professionals_1024");
}

// Carla exists as member 3 and professional 303, so one click has to send two PUTs. Helena is a
// professional only, which leaves a single request to refuse in the second half.
TEST_F(AgendaProfessionalsTabTest, TheSwitchSavesWhereThePersonIsKept)
{
    AgendaProfessionalsSettingsTab* tab = open();
    // A member with a registered professional of the same name: both follow.
    switchOf(tab, QStringLiteral("Dra. Carla Mendes"))->click();
    ASSERT_TRUE(waitUntil([tab] { return !switchOf(tab, QStringLiteral("Dra. Carla Mendes"))->isChecked(); }));
    const auto member = service().requestsTo("PUT", "/v1/access/members/3");
    ASSERT_EQ(member.size(), 1u);
    // The member's PUT carries the role next to has_agenda. The professional's body is compared as
    // a whole object, so any field sent besides active fails the test.
    EXPECT_EQ(member.front().json().toObject().value(u"has_agenda"), QJsonValue(false));
    EXPECT_EQ(member.front().json().toObject().value(u"role").toString(), u"staff");
    const auto professional = service().requestsTo("PUT", "/v1/settings/agenda-professionals/303");
    ASSERT_EQ(professional.size(), 1u);
    EXPECT_EQ(professional.front().json().toObject(), (QJsonObject { { "active", false } }));

    // A refused change leaves the switch as stored and says why.
    service().replace("PUT", "/v1/settings/agenda-professionals/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Sem conexão com a agenda" } }, 500));
    switchOf(tab, QStringLiteral("Dra. Helena Prado"))->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao atualizar a agenda: ")) << notices().last().toStdString();
    // Looked up after the notice, because the refusal may have redrawn the row. On means the click
    // was undone and the stored value is shown again.
    EXPECT_TRUE(switchOf(tab, QStringLiteral("Dra. Helena Prado"))->isChecked());
}

// The member is stored and its professional of the same name refused: the switch shows what the service
// now holds (the member out of the agenda), not what it held before.
TEST_F(AgendaProfessionalsTabTest, AMemberStoredBeforeItsProfessionalWasRefusedShowsAsStored)
{
    AgendaProfessionalsSettingsTab* tab = open();
    // Only the professional's PUT is refused; the member's still reaches the default answer and is
    // stored. That leaves has_agenda false beside a professional still active, and one of the two
    // being off is enough to turn the row off.
    service().replace("PUT", "/v1/settings/agenda-professionals/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Sem conexão com a agenda" } }, 500));
    ASSERT_TRUE(switchOf(tab, QStringLiteral("Dra. Carla Mendes"))->isChecked());
    switchOf(tab, QStringLiteral("Dra. Carla Mendes"))->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(u"Erro ao atualizar a agenda: ")) << notices().last().toStdString();
    // One PUT for the member: the refusal of the second request neither repeats the first nor
    // sends another to put it back.
    ASSERT_EQ(service().requestsTo("PUT", "/v1/access/members/3").size(), 1u);
    EXPECT_TRUE(waitUntil([tab] { return !switchOf(tab, QStringLiteral("Dra. Carla Mendes"))->isChecked(); }))
        << "the member is no longer in the agenda";
}

// Starts from a member out of the agenda and a professional without active, which counts as
// hidden. Saving has_agenda alone would leave the joined row off, so active true has to be sent as
// well.
TEST_F(AgendaProfessionalsTabTest, AMemberPutInTheAgendaGivesItsProfessionalAStoredStateToo)
{
    // The registered professional of the same name has no "active" of its own.
    service().replace("GET", "/v1/access/members",
        FakeAnswer::json(QJsonObject { { "members",
            QJsonArray { QJsonObject {
                { "id", 3 }, { "name", "Dra. Carla Mendes" }, { "role", "staff" }, { "has_agenda", false } } } } }));
    service().replace("GET", "/v1/settings/agenda-professionals",
        FakeAnswer::json(QJsonObject {
            { "professionals", QJsonArray { QJsonObject { { "id", 303 }, { "name", "Dra. Carla Mendes" } } } },
            { "history", QJsonArray {} } }));
    AgendaProfessionalsSettingsTab* tab = open();
    ASSERT_FALSE(switchOf(tab, QStringLiteral("Dra. Carla Mendes"))->isChecked());
    switchOf(tab, QStringLiteral("Dra. Carla Mendes"))->click();
    // Both replaced GETs go on answering with the old state, so the switch can't have been turned
    // on by reading the list again: it comes from the change just saved.
    ASSERT_TRUE(waitUntil([tab] { return switchOf(tab, QStringLiteral("Dra. Carla Mendes"))->isChecked(); }));
    const auto member = service().requestsTo("PUT", "/v1/access/members/3");
    ASSERT_EQ(member.size(), 1u);
    EXPECT_EQ(member.front().json().toObject().value(u"has_agenda"), QJsonValue(true));
    const auto professional = service().requestsTo("PUT", "/v1/settings/agenda-professionals/303");
    ASSERT_EQ(professional.size(), 1u);
    EXPECT_EQ(professional.front().json().toObject(), (QJsonObject { { "active", true } }));
}

// An imported name has no record to update. Turning it off registers a professional with active
// false, and only a name with appointments ahead asks first.
TEST_F(AgendaProfessionalsTabTest, AnImportedNameWithAppointmentsAsksBeforeLeavingTheAgenda)
{
    AgendaProfessionalsSettingsTab* tab = open();
    // The answer is queued before the click because the question comes up during it. Each queued
    // answer serves one question, so the second attempt queues its own.
    answers().answerNext(confirmDialogKey, false);
    switchOf(tab, QStringLiteral("Dr. Marcos Teixeira"))->click();
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/settings/agenda-professionals").empty()) << "declined";
    EXPECT_TRUE(switchOf(tab, QStringLiteral("Dr. Marcos Teixeira"))->isChecked());

    answers().answerNext(confirmDialogKey, true);
    switchOf(tab, QStringLiteral("Dr. Marcos Teixeira"))->click();
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("POST", "/v1/settings/agenda-professionals").empty(); }));
    // The body is compared whole: the name as imported and active false. Without that false the
    // new professional would not be known as turned off.
    EXPECT_EQ(service().requestsTo("POST", "/v1/settings/agenda-professionals").front().json().toObject(),
        (QJsonObject { { "name", "Dr. Marcos Teixeira" }, { "active", false } }));
    // While the list is redrawn the row can be missing, so the card is checked before the switch
    // is read.
    ASSERT_TRUE(waitUntil([tab] {
        const AppSurfaceCard* card = row(tab, QStringLiteral("Dr. Marcos Teixeira"));
        return card && !switchOf(tab, QStringLiteral("Dr. Marcos Teixeira"))->isChecked();
    })) << "read again: now a registered, inactive professional";
    // Marcos was the only imported name with appointments ahead. Once he is registered the group
    // is empty, and its heading goes too.
    EXPECT_FALSE(shows(tab, QStringLiteral("Com agendamento marcado, sem cadastro")));

    // Without appointments ahead, no question.
    switchOf(tab, QStringLiteral("Dra. Júlia Castro"))->click();
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/settings/agenda-professionals").size() == 2; }));
}

// Two outcomes of a confirmed deletion: the professional is gone from the list, or the service
// keeps the record as inactive and its own message is shown.
TEST_F(AgendaProfessionalsTabTest, DeletingAsksAndTellsWhenTheServiceKeptThePersonInactive)
{
    AgendaProfessionalsSettingsTab* tab = open();
    answers().answerNext(confirmDialogKey, true);
    row(tab, QStringLiteral("Dra. Helena Prado"))->findChild<AppIconButton*>("agendaPersonDelete")->click();
    // shownRow and not row, since the condition is met by the row's absence.
    ASSERT_TRUE(waitUntil([tab] { return !shownRow(tab, QStringLiteral("Dra. Helena Prado")); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/settings/agenda-professionals/305").size(), 1u);

    service().replace("DELETE", "/v1/settings/agenda-professionals/{id}",
        FakeAnswer::json(QJsonObject { { "deactivated", true }, { "message", "Mantido como inativo." } }));
    // This answer has no list of hours, unlike the default one. That is the nullopt case of the
    // hours check, so Rui is shown without a label although nothing is known of his hours.
    service().replace("GET", "/v1/settings/agenda-professionals",
        FakeAnswer::json(QJsonObject {
            { "professionals", QJsonArray { QJsonObject { { "id", "9" }, { "name", "Rui" }, { "active", true } } } },
            { "history", QJsonArray {} } }));
    // Replacing an answer doesn't touch what the tab already holds; the load fetches it.
    tab->load();
    ASSERT_TRUE(waitUntil([tab] { return row(tab, QStringLiteral("Rui")) != nullptr; }));
    EXPECT_FALSE(row(tab, QStringLiteral("Rui"))->findChild<QLabel*>(QStringLiteral("agendaPersonWithoutHours")))
        << "no hours list from the service: nobody is warned";
    answers().answerNext(confirmDialogKey, true);
    row(tab, QStringLiteral("Rui"))->findChild<AppIconButton*>("agendaPersonDelete")->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Mantido como inativo.")); }));
}

TEST_F(AgendaProfessionalsTabTest, WithoutTheRightOnlyTheHoursOpen)
{
    session();
    // The user is changed before the tab exists, so it is built with the lower rights from the
    // start. open() calls session() again, and the test relies on that call keeping this user.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    AgendaProfessionalsSettingsTab* tab = open();
    // The two controls react differently to missing rights: the delete button isn't there at all,
    // while the switch stays visible and disabled, so the state can still be read.
    EXPECT_FALSE(tab->findChild<AppIconButton*>(QStringLiteral("agendaPersonDelete")));
    EXPECT_FALSE(switchOf(tab, QStringLiteral("Dra. Helena Prado"))->isEnabled());
    EXPECT_FALSE(shows(tab, QStringLiteral("Novo profissional")));
    EXPECT_FALSE(row(tab, QStringLiteral("Dra. Helena Prado"))->isTappable());
    // The row itself can't be tapped now, so the hours button is the way into the dialog. The
    // click returns with the dialog still open, and the test closes it with reject().
    row(tab, QStringLiteral("Dra. Helena Prado"))
        ->findChild<AppIconButton*>(QStringLiteral("agendaPersonHours"))
        ->click();
    auto* dialog = visibleDialog<AgendaConfigDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Configurar Agenda — Dra. Helena Prado");
    EXPECT_EQ(dialog->tabs()->tabBar()->count(), 2) << "the hours and the blocks only";
    dialog->reject();
}

TEST_F(AgendaProfessionalsTabTest, ARowOpensItsConfigurationWithTheOthersToWarnAbout)
{
    AgendaProfessionalsSettingsTab* tab = open();
    // Without a position the click lands in the middle of the card, which must therefore belong to
    // the row and not to its switch or buttons.
    QTest::mouseClick(row(tab, QStringLiteral("Dra. Helena Prado")), Qt::LeftButton);
    auto* dialog = visibleDialog<AgendaConfigDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Profissional — Dra. Helena Prado");
    EXPECT_EQ(dialog->nameField()->text(), u"Dra. Helena Prado");
    // isHidden reads the label's own flag, so the result doesn't depend on whether the dialog
    // around it is on screen. The field already holds Helena's full name, which would match her
    // own row if she weren't left out.
    EXPECT_TRUE(dialog->nameWarning()->isHidden()) << "the person edited is never someone else";
    // "Helena Mendes" gives helena and mendes. Helena herself is left out, and "mendes" leads to
    // Dra. Carla Mendes, whose subtitle appears in the brackets of the warning.
    retype(dialog->nameField(), QStringLiteral("Helena Mendes"));
    EXPECT_FALSE(dialog->nameWarning()->isHidden());
    EXPECT_TRUE(
        dialog->nameWarning()->text().startsWith(u"\"Dra. Carla Mendes\" já está na agenda (Equipe • Ortodontia)"))
        << dialog->nameWarning()->text().toStdString();
    dialog->reject();
}

// The same dialog as by mouse, reached by keyboard alone: the card has to be in the tab order,
// carry the person's name for screen readers and react to Return.
TEST_F(AgendaProfessionalsTabTest, ARowIsReachedByTabAndEnterOpensItsConfiguration)
{
    AgendaProfessionalsSettingsTab* tab = open();
    AppSurfaceCard* card = row(tab, QStringLiteral("Dra. Helena Prado"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(tabTo(tab->window(), card));
    EXPECT_EQ(card->accessibleName(), u"Dra. Helena Prado");
    QTest::keyClick(card, Qt::Key_Return);
    auto* dialog = visibleDialog<AgendaConfigDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Profissional — Dra. Helena Prado");
    dialog->reject();
}

// A clinic with nobody for the agenda: the page and the section say so under the badge, with the create button.
TEST_F(AgendaProfessionalsTabTest, AClinicWithNobodyInTheAgendaSaysSoInBothForms)
{
    session();
    resizeWindow(1366, 768);
    // Members, professionals and history must all be empty, since an entry in one of them would
    // make a row. Both answers are set before a tab is built, because it loads on its own.
    service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray {} } }));
    service().replace("GET", "/v1/settings/agenda-professionals",
        FakeAnswer::json(QJsonObject { { "professionals", QJsonArray {} }, { "history", QJsonArray {} } }));
    for (const auto form :
        { AgendaProfessionalsSettingsTab::Form::page, AgendaProfessionalsSettingsTab::Form::embedded }) {
        auto* tab = show(new AgendaProfessionalsSettingsTab(form, nullptr));
        // Picks the visible EmptyState, as a form may hold others that are not shown. It is looked
        // up anew for each check, so no pointer is kept across a redraw.
        const auto shownEmpty = [tab]() -> EmptyState* {
            for (auto* empty : tab->findChildren<EmptyState*>()) {
                if (empty->isVisible())
                    return empty;
            }
            return nullptr;
        };
        ASSERT_TRUE(waitUntil([&] { return shownEmpty() != nullptr; }));
        EXPECT_EQ(shownEmpty()->title(), u"Nenhum profissional na agenda");
        EXPECT_EQ(shownEmpty()->iconName(), u"badge");
        EXPECT_TRUE(button(shownEmpty(), QStringLiteral("Novo profissional")));
        // Removes this form before the next is shown, so the window holds one of them at a time.
        delete tab;
    }

    // The section in the settings dialog follows a change of the user's rights, as the page does.
    auto* section = show(new AgendaProfessionalsSettingsTab);
    ASSERT_TRUE(waitUntil([section] { return button(section, QStringLiteral("Novo profissional")) != nullptr; }));
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.read" } } });
    EXPECT_TRUE(
        waitUntil([section] { return shows(section, QStringLiteral("Peça ao administrador para cadastrar.")); }));
    // Checked after the hint has appeared, when the change of rights has reached the section.
    EXPECT_FALSE(button(section, QStringLiteral("Novo profissional")));
}

// A switch or a deletion whose answer was lost is told as unconfirmed, and the list is read again: an imported name
// turned off shows as the registered, inactive professional the service created, and is not created a second time.
// An imported name just registered by its switch stays a history row until the list is read again; a tap
// in that wait must not register it once more.
TEST_F(AgendaProfessionalsTabTest, ATapBeforeTheListIsReadAgainRegistersNoSecondProfessional)
{
    AgendaProfessionalsSettingsTab* tab = open();
    const QString professionals = QStringLiteral("/v1/settings/agenda-professionals");
    // The reads so far are the mark: a higher count later means a new read has left.
    const size_t reads = service().requestsTo("GET", professionals).size();
    // The next read never answers, which holds open the gap between the registration and the new
    // list. Júlia has no appointments ahead, so no question comes between the click and the POST.
    service().replace("GET", professionals, FakeAnswer::hanging());
    switchOf(tab, QStringLiteral("Dra. Júlia Castro"))->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", professionals).size() > reads; }))
        << "the list is read again after the registration";
    ASSERT_EQ(service().requestsTo("POST", professionals).size(), 1u);
    // Counted again because the read after the registration has already passed the first mark;
    // with the old number the wait below would end at once and prove nothing.
    const size_t readsNow = service().requestsTo("GET", professionals).size();
    switchOf(tab, QStringLiteral("Dra. Júlia Castro"))->click();
    // A later request of the page marks the moment a second registration would have arrived by.
    tab->load();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", professionals).size() > readsNow; }));
    EXPECT_EQ(service().requestsTo("POST", professionals).size(), 1u) << "registered once";
}

// The service does the work and the connection drops before the answer, so the tab can't know
// whether it was stored. It has to say so and read the list again, for a switch and for a
// deletion.
TEST_F(AgendaProfessionalsTabTest, ASwitchOrDeletionWhoseAnswerWasLostShowsWhatIsStored)
{
    AgendaProfessionalsSettingsTab* tab = open();
    const QString creates = QStringLiteral("/v1/settings/agenda-professionals");
    service().injectFault("POST", creates, { FakeFault::Kind::dropAfterWork });
    // Marks the newest notice, so that only those told after this point count.
    const int told = newestNotice();
    switchOf(tab, QStringLiteral("Dra. Júlia Castro"))->click();
    ASSERT_TRUE(waitUntil([&] {
        // Kept in a local so that begin() and end() belong to the same list.
        const QStringList shown = noticesSince(told);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    })) << notices().join(u" | ").toStdString();
    ASSERT_TRUE(waitUntil([tab] {
        const AppSwitch* toggle = switchOf(tab, QStringLiteral("Dra. Júlia Castro"));
        return toggle && !toggle->isChecked();
    })) << "read again: the professional the service stored, out of the agenda";
    // Júlia is a registered professional by now, so turning her on has a record to change. The
    // POST count stays at one, and that one is the request whose answer was lost.
    switchOf(tab, QStringLiteral("Dra. Júlia Castro"))->click();
    ASSERT_TRUE(waitUntil([tab] { return switchOf(tab, QStringLiteral("Dra. Júlia Castro"))->isChecked(); }));
    EXPECT_EQ(service().requestsTo("POST", creates).size(), 1u) << "turned on again by its record, not created again";

    // A deletion whose answer was lost: the list read again no longer shows the person.
    service().injectFault("DELETE", "/v1/settings/agenda-professionals/{id}", { FakeFault::Kind::dropAfterWork });
    const int before = newestNotice();
    answers().answerNext(confirmDialogKey, true);
    row(tab, QStringLiteral("Dra. Helena Prado"))->findChild<AppIconButton*>("agendaPersonDelete")->click();
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesSince(before);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    })) << notices().join(u" | ").toStdString();
    EXPECT_TRUE(waitUntil([tab] { return !shownRow(tab, QStringLiteral("Dra. Helena Prado")); }));
}

// A refresh that left before a switch was saved answers with the old switch: the list is read once more.
TEST_F(AgendaProfessionalsTabTest, ARefreshThatLeftBeforeASwitchDoesNotBringItBack)
{
    // A small service of its own: active is the stored value, written by the PUT and read by each
    // GET, and holdNext makes one GET slow. With no members, the row depends on active alone.
    const QString professionals = QStringLiteral("/v1/settings/agenda-professionals");
    bool active = true;
    bool holdNext = false;
    service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray {} } }));
    service().replace("GET", professionals, [&](const RecordedRequest&) {
        // The body is built when the request arrives, and only its delivery is delayed. A GET that
        // arrives before the switch is saved therefore brings active true after the PUT has stored
        // false.
        FakeAnswer answer = FakeAnswer::json(QJsonObject {
            { "professionals",
                QJsonArray { QJsonObject { { "id", "p1" }, { "name", "Helena Prado" }, { "active", active } } } },
            { "history", QJsonArray {} } });
        // exchange reads the flag and clears it in one step, so just the next GET is held for 3.5
        // seconds and the one after it answers at once.
        if (std::exchange(holdNext, false))
            answer.after(std::chrono::milliseconds(3500));
        return answer;
    });
    service().replace("PUT", "/v1/settings/agenda-professionals/{id}", [&](const RecordedRequest& request) {
        active = request.json().toObject().value(u"active").toBool();
        return FakeAnswer::json(QJsonObject {
            { "professional", QJsonObject { { "id", "p1" }, { "name", "Helena Prado" }, { "active", active } } } });
    });
    AgendaProfessionalsSettingsTab* tab = open();
    ASSERT_TRUE(switchOf(tab, QStringLiteral("Helena Prado"))->isChecked());
    holdNext = true;
    const size_t reads = service().requestsTo("GET", professionals).size();
    tab->load();
    // The held read must have reached the service before the click. Otherwise it could find active
    // already false, and there would be no old answer to overcome.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", professionals).size() > reads; }));
    switchOf(tab, QStringLiteral("Helena Prado"))->click();
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("PUT", "/v1/settings/agenda-professionals/p1").size() == 1; }));
    ASSERT_FALSE(active);
    // The switch may be off right after the click, before the old answer arrives, so that alone
    // proves nothing. If reads was 1, the held load makes 2, and the wait wants a third read with
    // no loading left before it trusts the switch.
    EXPECT_TRUE(waitUntil([&] {
        const AppSwitch* toggle = switchOf(tab, QStringLiteral("Helena Prado"));
        return service().requestsTo("GET", professionals).size() > reads + 1 && !tab->state().isLoading() && toggle
            && !toggle->isChecked();
    })) << "the switch shows what is stored once every read answered";
}
