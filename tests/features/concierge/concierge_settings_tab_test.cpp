// The concierge's settings tab as a manager uses it: the sending hours and days shown and written to every
// flow, the reconnect policies, a save that fails part-way naming what was not saved, and "Religar".

#include "core/diagnostics/error_message.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/select/app_select_field.h"
#include "features/concierge/concierge_settings_tab.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

class ConciergeSettingsTabTest : public ScreenTest
{
protected:
    // Returns once the flows are loaded or the load has failed, so tests of a failed load can use
    // it too. Answers meant for the first read must be replaced in the service before this call.
    // The wait is an EXPECT because a GoogleTest ASSERT cannot be used in a function that returns
    // a value.
    ConciergeSettingsTab* openTab()
    {
        session();
        resizeWindow(1366, 768);
        auto* tab = show(new ConciergeSettingsTab);
        EXPECT_TRUE(
            waitUntil([tab] { return tab->state().hasValue() || tab->state().status() == LoadStatus::failed; }));
        settleLayouts();
        return tab;
    }

    // Days are numbered 1 for Monday to 7 for Sunday, as in the "dias_semana" that is sent. The
    // result is null when no such button exists, and the callers use it unchecked.
    static QPushButton* day(ConciergeSettingsTab* tab, int number)
    {
        return tab->findChild<QPushButton*>(QStringLiteral("conciergeDay-") + QString::number(number));
    }

    // Goes through all buttons of that name and skips the hidden ones, so a test presses what a
    // manager could see. Null means that none is visible, not that none exists.
    static QPushButton* shownButton(ConciergeSettingsTab* tab, const QString& name)
    {
        for (QPushButton* candidate : tab->findChildren<QPushButton*>(name)) {
            if (candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // Fits a save that is sent, fails or is refused, since each ends with isSaving() false; the
    // caller then tells them apart by the notices and requests. It must not be used with a hanging
    // answer, which would run into the wait's limit. A failed ASSERT here leaves this helper, not
    // the calling test.
    static void saveAndWait(ConciergeSettingsTab* tab)
    {
        ASSERT_TRUE(click(tab, QStringLiteral("Salvar Configurações")));
        ASSERT_TRUE(waitUntil([tab] { return !tab->isSaving(); }));
    }

    // Lists the last path segment of each PUT in the order received, so
    // "/v1/concierge/flows/termos" gives "termos". Repeats are kept and refused writes count as
    // well. "Religar" writes to the same paths, so its requests appear here too.
    QStringList writtenFlows()
    {
        QStringList flows;
        for (const RecordedRequest& request : service().requests()) {
            if (request.method == "PUT" && request.path.startsWith(QStringLiteral("/v1/concierge/flows/")))
                flows.append(request.path.section(u'/', -1));
        }
        return flows;
    }
};

} // namespace

TEST_F(ConciergeSettingsTabTest, TheHoursAndDaysAreWrittenToEveryFlowWithItsPolicy)
{
    ConciergeSettingsTab* tab = openTab();
    EXPECT_EQ(findNamed<AppTimeField>(tab, QStringLiteral("conciergeStart"))->text(), u"08:00");
    EXPECT_EQ(findNamed<AppTimeField>(tab, QStringLiteral("conciergeEnd"))->text(), u"19:00");
    EXPECT_FALSE(day(tab, 7)->isChecked());
    EXPECT_TRUE(day(tab, 5)->isChecked());
    EXPECT_FALSE(day(tab, 6)->isChecked());
    // The buttons toggle: Sunday goes on and Friday goes off. From Monday to Friday this leaves 1,
    // 2, 3, 4 and 7, the array expected in the body below.
    day(tab, 7)->click();
    day(tab, 5)->click();
    auto* budgets = findNamed<AppSelectField>(tab, QStringLiteral("reconnect-orcamentos"));
    EXPECT_EQ(budgets->value().toString(), u"discard") << "no policy reads as the default";
    ASSERT_TRUE(chooseOption(budgets, QStringLiteral("Enviar o que atrasou")));
    saveAndWait(tab);
    EXPECT_TRUE(notices().contains(QStringLiteral("Configurações salvas.")));
    // Comparing the whole list also fixes the order of the writes, on which the notices about a
    // partly failed save depend.
    EXPECT_EQ(writtenFlows(), (QStringList { "avaliacao", "termos", "reaquecimento", "acompanhamento", "orcamentos" }))
        << "one at a time, the never saved AI secretary left out";
    const auto budgetWrites = service().requestsTo("PUT", "/v1/concierge/flows/orcamentos");
    ASSERT_EQ(budgetWrites.size(), 1u);
    // The last flow written is inspected: it carries the shared hours and days along with its own
    // policy, where the chosen label is sent as "send".
    const QJsonObject body = budgetWrites.front().json().toObject();
    EXPECT_EQ(body.value(u"dias_semana").toArray(), (QJsonArray { 1, 2, 3, 4, 7 }));
    EXPECT_EQ(body.value(u"horario_fim").toString(), u"19:00");
    EXPECT_EQ(body.value(u"reconnect_policy").toString(), u"send");
}

TEST_F(ConciergeSettingsTabTest, ASaveFailingPartWayNamesTheFlowsNotSaved)
{
    // "termos" is second in the save order, so one flow is stored before the failure and three are
    // never tried. The notice must name four: the failed one and those three, by their shown names
    // instead of their keys.
    service().replace("PUT", "/v1/concierge/flows/termos", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    ConciergeSettingsTab* tab = openTab();
    saveAndWait(tab);
    EXPECT_FALSE(notices().contains(QStringLiteral("Configurações salvas.")));
    EXPECT_TRUE(notices().contains(
        QStringLiteral("Erro ao salvar as configurações. Não foram salvas: Termos e assinaturas, Reaquecimento de "
                       "leads, Acompanhamento pós-atendimento, Orçamentos.")))
        << notices().join(u'|').toStdString();
    EXPECT_EQ(writtenFlows(), (QStringList { "avaliacao", "termos" })) << "nothing after the failure";
    // The button has to come back after a failure, or the manager could not try the remaining
    // flows again.
    EXPECT_TRUE(findNamed<QPushButton>(tab, QStringLiteral("conciergeSettingsSave"))->isEnabled());
}

// A write whose answer was lost may have been stored: it is told as unconfirmed, never as an error; only the
// flows after it are named as not saved, and a lost "Religar" reads the flows again.
TEST_F(ConciergeSettingsTabTest, AWriteWhoseAnswerIsLostIsToldAsUnconfirmed)
{
    // The order of this list is the order of the save. With "termos" first, the lost answer stops
    // the save at once and leaves exactly two flows to name as not saved.
    const QJsonObject terms { { "flow", "termos" }, { "enabled", true }, { "updated_at", "2026-12-18T01:30:00Z" } };
    const QJsonObject paused { { "flow", "acompanhamento" }, { "enabled", false },
        { "paused_by_reconnect_at", "2026-12-18T01:30:00Z" }, { "updated_at", "2026-12-18T01:30:00Z" } };
    const QJsonObject budgets { { "flow", "orcamentos" }, { "enabled", true } };
    service().replace("GET", "/v1/concierge/flows",
        FakeAnswer::json(QJsonObject { { "flows", QJsonArray { terms, paused, budgets } } }));
    // The fault hits a single request: the first save loses its answer, and the second one below
    // goes through.
    service().injectFault("PUT", "/v1/concierge/flows/termos", { FakeFault::Kind::dropAfterWork });
    ConciergeSettingsTab* tab = openTab();
    saveAndWait(tab);
    EXPECT_TRUE(notices().contains(
        ErrorTexts::unconfirmedSave + QStringLiteral(" Não foram salvas: Acompanhamento pós-atendimento, Orçamentos.")))
        << notices().join(u'|').toStdString();
    // The notices are joined because contains() on a list matches whole entries, while this must
    // find the phrase inside any of them.
    EXPECT_FALSE(notices().join(u'|').contains(QStringLiteral("Erro ao salvar")));
    EXPECT_EQ(writtenFlows(), (QStringList { "termos" }));
    // Saved again, the flow whose answer was lost goes under its first key.
    saveAndWait(tab);
    // Both sends must carry one idempotency key, so that a first write that was in fact stored can
    // be recognised as the same one. A new key would make the repeat look like a separate write.
    const QList<QByteArray> saves = idempotencyKeys(service().requestsTo("PUT", "/v1/concierge/flows/termos"));
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves[0], saves[1]);
    EXPECT_TRUE(notices().contains(QStringLiteral("Configurações salvas.")));

    // Counted beforehand because opening the tab has already read the flows; just a higher number
    // proves a new read.
    const std::size_t reads = service().requestsTo("GET", "/v1/concierge/flows").size();
    // Set after the successful save on purpose: that save also writes "acompanhamento" and would
    // have used up the fault before "Religar" was pressed.
    service().injectFault("PUT", "/v1/concierge/flows/acompanhamento", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(tab, QStringLiteral("Religar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Erro ao religar a automação.")));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/concierge/flows").size() > reads; }))
        << "the flows are read again";
    // Still shown as paused, "Religar" again goes under the lost send's key.
    const QString resume = QStringLiteral("/v1/concierge/flows/acompanhamento");
    // Two writes are already recorded here, one from the second save and one from the lost
    // "Religar". The next click makes three, and the last two keys are compared, since the save's
    // own key is a different matter.
    const std::size_t resumes = service().requestsTo("PUT", resume).size();
    QPushButton* again = nullptr;
    // The button is looked up anew on each pass, as the read in progress may replace it, and it
    // must be enabled again before the click can count.
    ASSERT_TRUE(waitUntil([&] {
        again = findNamed<QPushButton>(tab, QStringLiteral("conciergeResume-acompanhamento"));
        return again && again->isVisible() && again->isEnabled();
    }));
    again->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", resume).size() == resumes + 1; }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("PUT", resume));
    EXPECT_EQ(keys[keys.size() - 2], keys.last());
}

TEST_F(ConciergeSettingsTabTest, TimesThatAreNotTimesAndNoDayAreRefusedBeforeAnythingIsSent)
{
    // Both refused texts have the HH:MM shape, so checking the shape alone would let them through:
    // 24 is past the last hour and 60 past the last minute.
    const struct
    {
        const char* start;
        bool accepted;
    } cases[] = { { "09:30", true }, { "24:00", false }, { "08:60", false } };
    ConciergeSettingsTab* tab = openTab();
    for (const auto& entry : cases) {
        // Requests from opening the tab or from the row before would otherwise be counted for this
        // one.
        service().clearRequests();
        retype(
            findNamed<AppTimeField>(tab, QStringLiteral("conciergeStart"))->edit(), QString::fromLatin1(entry.start));
        saveAndWait(tab);
        EXPECT_EQ(writtenFlows().isEmpty(), !entry.accepted) << entry.start;
        const auto writes = service().requestsTo("PUT", "/v1/concierge/flows/termos");
        // front() needs at least one element. If an accepted time was not written at all, the
        // expectation above reports it and this check is skipped.
        if (entry.accepted && !writes.empty()) {
            EXPECT_EQ(writes.front().json().toObject().value(u"horario_inicio"),
                QJsonValue(QString::fromLatin1(entry.start)));
        }
    }
    EXPECT_TRUE(notices().contains(QStringLiteral("Horário inválido. Use o formato HH:MM.")));
    // The last row left "08:60" in the field. A valid time is put back so that the missing days
    // are the one reason left to refuse the save.
    retype(findNamed<AppTimeField>(tab, QStringLiteral("conciergeStart"))->edit(), QStringLiteral("08:00"));
    // A click toggles, so days that are already off must be skipped or they would be switched on.
    for (int number = 1; number <= 7; ++number) {
        if (day(tab, number)->isChecked())
            day(tab, number)->click();
    }
    service().clearRequests();
    saveAndWait(tab);
    EXPECT_TRUE(notices().contains(QStringLiteral("Selecione ao menos um dia de funcionamento.")));
    EXPECT_TRUE(writtenFlows().isEmpty());
}

TEST_F(ConciergeSettingsTabTest, AFlowSwitchedOffByAReconnectionIsRelitKeepingTheHoursBeingEdited)
{
    // The clinic is three hours behind UTC, so 01:30 on 18/12 becomes 22:30 on 17/12. Both the day
    // and the hour of the notice would be wrong without the conversion.
    readProvider(clinicClockProvider).setOffsetMinutes(-180);
    const QJsonObject paused { { "flow", "acompanhamento" }, { "enabled", false },
        { "paused_by_reconnect_at", "2026-12-18T01:30:00Z" }, { "updated_at", "2026-12-18T01:30:00Z" } };
    // A pause time alone does not make a flow resumable: this one still has it but is enabled, so
    // it gets no button.
    const QJsonObject relit { { "flow", "termos" }, { "enabled", true },
        { "paused_by_reconnect_at", "2026-12-18T01:30:00Z" } };
    // "ontem" cannot be read as a time, so the flow is not treated as paused by a reconnection,
    // and the rest of the tab still loads.
    const QJsonObject unreadable { { "flow", "orcamentos" }, { "paused_by_reconnect_at", "ontem" } };
    service().replace("GET", "/v1/concierge/flows",
        FakeAnswer::json(QJsonObject { { "flows", QJsonArray { paused, relit, unreadable } } }));
    ConciergeSettingsTab* tab = openTab();
    EXPECT_TRUE(shows(tab, QStringLiteral("Desligada pela reconexão de 17/12 22:30.")))
        << "on the clinic's clock, the day before the UTC one";
    EXPECT_TRUE(findNamed<QPushButton>(tab, QStringLiteral("conciergeResume-acompanhamento")));
    EXPECT_FALSE(tab->findChild<QPushButton*>(QStringLiteral("conciergeResume-termos"))) << "it is on";
    EXPECT_FALSE(tab->findChild<QPushButton*>(QStringLiteral("conciergeResume-orcamentos")));

    retype(findNamed<AppTimeField>(tab, QStringLiteral("conciergeEnd"))->edit(), QStringLiteral("18:00"));
    ASSERT_TRUE(click(tab, QStringLiteral("Religar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Automação religada.")); }));
    const auto relights = service().requestsTo("PUT", "/v1/concierge/flows/acompanhamento");
    ASSERT_EQ(relights.size(), 1u);
    // The body holds the switch and nothing else. The 18:00 typed above is not saved yet and must
    // not slip out with "Religar".
    EXPECT_EQ(relights.front().json().toObject(), (QJsonObject { { "enabled", true } }));
    // The reload brings the stored hours, which could overwrite the field, so the check waits
    // while a read is running.
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() != LoadStatus::loading; }));
    EXPECT_EQ(findNamed<AppTimeField>(tab, QStringLiteral("conciergeEnd"))->text(), u"18:00")
        << "the reload after relighting keeps what was being edited";
}

TEST_F(ConciergeSettingsTabTest, AFailedReadAfterReligarIsSaidOverTheHoursBeingEdited)
{
    ConciergeSettingsTab* tab = openTab();
    ASSERT_TRUE(shownButton(tab, QStringLiteral("conciergeResume-acompanhamento")));
    retype(findNamed<AppTimeField>(tab, QStringLiteral("conciergeEnd"))->edit(), QStringLiteral("18:00"));
    // Replaced after the tab has loaded, so the first read succeeds and the one that follows
    // "Religar" fails.
    service().replace("GET", "/v1/concierge/flows", FakeAnswer::json(QJsonObject { { "message", "Fora" } }, 503));
    ASSERT_TRUE(click(tab, QStringLiteral("Religar")));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Não foi possível carregar as configurações do IA Zurodivir."));
    }));
    // The write and the read after it are reported separately: a failed read must not hide that
    // the flow was switched on.
    EXPECT_TRUE(notices().contains(QStringLiteral("Automação religada.")));
    EXPECT_EQ(findNamed<AppTimeField>(tab, QStringLiteral("conciergeEnd"))->text(), u"18:00");
    // The values of the first load are still there to be saved, unlike after a failed first load,
    // where the button stays disabled.
    EXPECT_TRUE(findNamed<QPushButton>(tab, QStringLiteral("conciergeSettingsSave"))->isEnabled());
}

TEST_F(ConciergeSettingsTabTest, WithNoFlowNothingIsSentAndNothingIsSaidToBeSaved)
{
    // An empty list is a successful load, so the save can be pressed. It must then end with a
    // notice of its own, because a loop over no flows would otherwise look like a success.
    service().replace("GET", "/v1/concierge/flows", FakeAnswer::json(QJsonObject { { "flows", QJsonArray() } }));
    ConciergeSettingsTab* tab = openTab();
    EXPECT_TRUE(day(tab, 6)->isChecked()) << "Monday to Saturday when no flow has days";
    EXPECT_FALSE(day(tab, 7)->isChecked());
    saveAndWait(tab);
    EXPECT_TRUE(notices().contains(QStringLiteral("Nenhuma automação para salvar.")));
    EXPECT_FALSE(notices().contains(QStringLiteral("Configurações salvas.")));
}

TEST_F(ConciergeSettingsTabTest, ReligarStaysAvailableWhileASaveRuns)
{
    // "avaliacao" is the first flow written, so its hanging answer keeps the save running for the
    // rest of the test. That is why the button is clicked directly here, without saveAndWait.
    service().replace("PUT", "/v1/concierge/flows/avaliacao", FakeAnswer::hanging());
    ConciergeSettingsTab* tab = openTab();
    ASSERT_TRUE(shownButton(tab, QStringLiteral("conciergeResume-acompanhamento")));
    EXPECT_TRUE(shownButton(tab, QStringLiteral("conciergeResume-acompanhamento"))->isEnabled());
    ASSERT_TRUE(click(tab, QStringLiteral("Salvar Configurações")));
    ASSERT_TRUE(waitUntil([tab] { return tab->isSaving(); }));
    EXPECT_FALSE(findNamed<QPushButton>(tab, QStringLiteral("conciergeSettingsSave"))->isEnabled());
    EXPECT_TRUE(findNamed<QPushButton>(tab, QStringLiteral("conciergeSettingsSave"))->text().isEmpty())
        << "a small ring stands in place of the label";
    grabToPng(window().window(), "concierge_settings_saving_1366");
    auto* relight = shownButton(tab, QStringLiteral("conciergeResume-acompanhamento"));
    ASSERT_TRUE(relight);
    EXPECT_TRUE(relight->isEnabled());
    relight->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Automação religada.")); }));
    // The save has not got past "avaliacao", so a write to "acompanhamento" can only come from
    // "Religar", and its body with the switch alone confirms it.
    const auto relit = service().requestsTo("PUT", "/v1/concierge/flows/acompanhamento");
    ASSERT_EQ(relit.size(), 1u) << "the save still waits on its first flow";
    EXPECT_EQ(relit.front().json().toObject(), (QJsonObject { { "enabled", true } }));
    // The end of "Religar" must not end the saving state, which belongs to the write that is still
    // waiting.
    EXPECT_TRUE(tab->isSaving());
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(window().window(), "concierge_settings_1024");
}

TEST_F(ConciergeSettingsTabTest, ReligarIsSentOnceUntilItsAnswerAndTheFlowsReadAgain)
{
    const QString path = QStringLiteral("/v1/concierge/flows/acompanhamento");
    service().replace("PUT", path, FakeAnswer::json(QJsonObject { { "message", "Fora" } }, 500));
    ConciergeSettingsTab* tab = openTab();
    ASSERT_TRUE(click(tab, QStringLiteral("Religar")));
    // Clicked again before anything waits for the first answer. The single PUT counted below shows
    // that the second click sent nothing.
    ASSERT_TRUE(click(tab, QStringLiteral("Religar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Erro ao religar a automação.")); }));
    EXPECT_EQ(service().requestsTo("PUT", path).size(), 1u);
    auto* relight = shownButton(tab, QStringLiteral("conciergeResume-acompanhamento"));
    ASSERT_TRUE(relight);
    EXPECT_TRUE(relight->isEnabled()) << "a failure gives it back";

    service().replace("PUT", path,
        FakeAnswer::json(
            QJsonObject { { "flow", QJsonObject { { "flow", "acompanhamento" }, { "enabled", true } } } }));
    // With the write answered and the read hanging, the tab stays in the state between the two,
    // where the flow is switched on but still drawn as paused.
    service().replace("GET", "/v1/concierge/flows", FakeAnswer::hanging());
    ASSERT_TRUE(click(tab, QStringLiteral("Religar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Automação religada.")); }));
    ASSERT_TRUE(waitUntil([tab] { return tab->state().isLoading(); }));
    relight = shownButton(tab, QStringLiteral("conciergeResume-acompanhamento"));
    ASSERT_TRUE(relight);
    // If the button came back with the write's answer, a click here would send the same change
    // again; it has to wait for the read as well.
    EXPECT_FALSE(relight->isEnabled()) << "the flow is still shown paused while it is read again";
    // Two in all: the one that failed and the one that succeeded.
    EXPECT_EQ(service().requestsTo("PUT", path).size(), 2u);
}

TEST_F(ConciergeSettingsTabTest, AFailedLoadIsSaidWithARetryAndNothingCanBeSaved)
{
    service().replace("GET", "/v1/concierge/flows", FakeAnswer::json(QJsonObject { { "message", "Fora" } }, 503));
    ConciergeSettingsTab* tab = openTab();
    EXPECT_TRUE(shows(tab, QStringLiteral("Não foi possível carregar as configurações do IA Zurodivir.")));
    EXPECT_FALSE(findNamed<QPushButton>(tab, QStringLiteral("conciergeSettingsSave"))->isEnabled());
    // Replaced before the retry is clicked, as the retry reads at once. A flow without hours, days
    // or policy is enough for the load to succeed and the save to be allowed.
    service().replace("GET", "/v1/concierge/flows",
        FakeAnswer::json(QJsonObject { { "flows", QJsonArray { QJsonObject { { "flow", "termos" } } } } }));
    ASSERT_TRUE(click(tab, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([tab] { return tab->state().hasValue(); }));
    EXPECT_TRUE(findNamed<QPushButton>(tab, QStringLiteral("conciergeSettingsSave"))->isEnabled());
}
