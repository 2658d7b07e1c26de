// The terms tab's "Envio" as a manager uses it: the legal concierge's charges edited in its dialog and
// saved over the shared "termos" flow without losing the keys other screens wrote, the legal route written
// alone, and the failures that must not let a guess be saved.

#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "core/widgets/select/multi_chip_select_panel.h"
#include "features/terms_settings/contract_messages_settings_tab.h"
#include "features/terms_settings/legal_concierge_dialog.h"
#include "features/terms_settings/widgets/concierge_charges_block.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVariantAnimation>

#include <algorithm>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the real tab and its dialog against the fixture's fake service, then checks what the
// widgets show, which requests were recorded and what the store holds. Accepting the dialog
// changes just the config held by the tab; the tab's own "Salvar" turns the edits into up to three
// PUTs, to the settings, the route and the "termos" flow, and reads again afterwards. Faults and
// replaced answers stay with the service until a matching request comes, so a test sets them
// before the step that sends it. Two tests build the dialog directly from a config of their own,
// where the tab's data would be in the way.
class ContractMessagesTabTest : public ScreenTest
{
protected:
    // Returns once loading has ended, which a failed read satisfies too. A test that depends on
    // the data has to look at isLoaded() itself.
    ContractMessagesSettingsTab* openTab()
    {
        session();
        resizeWindow(1366, 768);
        auto* tab = show(new ContractMessagesSettingsTab);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns a pointer. A timeout is recorded and the tab is still
        // handed back.
        EXPECT_TRUE(waitUntil([tab] { return !tab->isLoading(); }));
        settleLayouts();
        return tab;
    }

    // Returns null when the button cannot be clicked or no dialog appears in time, so callers
    // assert on the pointer before using it.
    static LegalConciergeDialog* openDialog(ContractMessagesSettingsTab* tab)
    {
        if (!click(tab, QStringLiteral("Configurar")))
            return nullptr;
        LegalConciergeDialog* dialog = nullptr;
        // The condition assigns and tests in one go. The wait's own result can be dropped because
        // a timeout leaves the pointer null.
        waitUntil([&dialog] { return (dialog = visibleDialog<LegalConciergeDialog>()) != nullptr; });
        return dialog;
    }

    // A failed ASSERT in here leaves just this helper, and the calling test runs on unless it
    // checks HasFatalFailure().
    void saveAndWait(ContractMessagesSettingsTab* tab)
    {
        ASSERT_TRUE(click(tab, QStringLiteral("Salvar")));
        // Both flags count: the save is followed by a read, and the tab has its stored values back
        // only when that read has ended too.
        ASSERT_TRUE(waitUntil([tab] { return !tab->isSaving() && !tab->isLoading(); }));
    }

    // The notices, the number and the concierge, so a save writes all three.
    void changeAllThree(ContractMessagesSettingsTab* tab)
    {
        // click() toggles, so this turns the notices on because the demo's data starts with them
        // off.
        findNamed<AppSwitch>(tab, QStringLiteral("contractMessagesNotify"))->click();
        ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(tab, QStringLiteral("contractMessagesRoute")),
            QStringLiteral("Comercial — (11) 95555-4444")));
        LegalConciergeDialog* dialog = openDialog(tab);
        ASSERT_TRUE(dialog);
        findNamed<AppSwitch>(dialog, QStringLiteral("legalConciergeEnabled"))->click();
        ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
        // The tab takes the dialog's values when it is accepted. Waiting for them here keeps a
        // following save from running before the concierge counts as changed.
        ASSERT_TRUE(waitUntil([tab] { return tab->config().enabled; }));
    }

    // Looks the flow up by its "flow" field and reads the store directly, past the tab's own copy.
    // With no such flow the result is an empty object, whose missing values make the callers'
    // comparisons fail instead of crashing.
    QJsonObject storedTermsFlow()
    {
        for (const QJsonValue& flow : devService().store().all(QStringLiteral("concierge_flows"))) {
            if (flow.toObject().value(u"flow") == QJsonValue(QStringLiteral("termos")))
                return flow.toObject();
        }
        return {};
    }
};

} // namespace

TEST_F(ContractMessagesTabTest, ThreeChargesEveryTwoDaysAreSavedOverWhatOtherScreensStored)
{
    ContractMessagesSettingsTab* tab = openTab();
    ASSERT_TRUE(tab->isLoaded());
    // The demo's older key of 48 hours reads as the first wait.
    EXPECT_EQ(tab->config().initialWaitValue, 48);
    // Two attempts at the start, so the 3 stored later can only come from the edit made below.
    EXPECT_EQ(tab->config().attempts, 2);
    EXPECT_FALSE(button(tab, QStringLiteral("Configurar"))->icon().isNull()) << "the tune mark";
    EXPECT_FALSE(tab->saveButton()->icon().isNull()) << "the save mark";
    grabToPng(&window(), "contract_messages");

    LegalConciergeDialog* dialog = openDialog(tab);
    ASSERT_TRUE(dialog);
    findNamed<AppSwitch>(dialog, QStringLiteral("legalConciergeEnabled"))->click();
    // The count decides how many message boxes exist, so it is typed before attemptFields().last()
    // is used. With 3 typed, the last box is the third charge; done the other way round, the text
    // would land in the second.
    retype(dialog->attempts()->countField(), QStringLiteral("3"));
    EXPECT_EQ(dialog->attempts()->attemptCount(), 3);
    retype(dialog->attempts()->intervalField(), QStringLiteral("2"));
    // The second segment is days. The 2 typed above therefore means two days, which the summary on
    // the tab and the stored 48 hours both confirm.
    QTest::mouseClick(dialog->attempts()->intervalUnitChoice()->segments().at(1), Qt::LeftButton);
    // WhatsApp is already ticked in the demo's flow, so one click on e-mail gives both channels.
    findNamed<QCheckBox>(dialog, QStringLiteral("legalChannel-email"))->click();
    dialog->attempts()->attemptFields().last()->setPlainText(QStringLiteral("Assine: {{link_assinatura}}"));
    findNamed<QPlainTextEdit>(dialog, QStringLiteral("legalConciergeMessage"))
        ->setPlainText(QStringLiteral("Olá, {{primeiro_nome}}: {{link_assinatura}}"));
    grabDialogToPng(dialog, "legal_concierge_dialog");
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // The summary is built from the config the tab now holds, so seeing it proves that attempts,
    // channels and interval all came across from the dialog.
    ASSERT_TRUE(
        waitUntil([tab] { return shows(tab, QStringLiteral("Cobra 3 vezes por WhatsApp e e-mail, a cada 2 dias.")); }));
    EXPECT_TRUE(service().requestsTo("PUT", QStringLiteral("/v1/concierge/flows/termos")).empty())
        << "nothing is written before \"Salvar\"";

    const auto* preview = findNamed<ElidedLabel>(tab, QStringLiteral("contractMessagesPreview"));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->text(), u"Olá, {{primeiro_nome}}: {{link_assinatura}}") << "the sending text in its box";

    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(tab, QStringLiteral("contractMessagesRoute")),
        QStringLiteral("Comercial — (11) 95555-4444")));
    ASSERT_TRUE(click(tab, QStringLiteral("Salvar")));
    // Checked straight after the click with no wait between, while the save is still under way.
    // After a wait the button could be enabled again and the check would say nothing about saving.
    EXPECT_EQ(tab->saveButton()->text(), u"Salvar") << "a ring turns in place of the mark, the label stays";
    EXPECT_FALSE(tab->saveButton()->isEnabled());
    ASSERT_TRUE(waitUntil([tab] { return !tab->isSaving() && !tab->isLoading(); }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Configuração de envio salva.")))
        << notices().join(u'|').toStdString();
    // Read from the store after the save has ended, so these checks cover what was kept and not
    // merely what was sent.
    const QJsonObject flow = storedTermsFlow();
    EXPECT_TRUE(flow.value(u"enabled").toBool());
    const QJsonObject config = flow.value(u"config").toObject();
    EXPECT_EQ(config.value(u"followup_attempts"), QJsonValue(3));
    EXPECT_EQ(config.value(u"followup_interval_value"), QJsonValue(2));
    // The interval is stored twice: as the value typed, 2, and in hours, 2 × 24 = 48. The two must
    // agree after each change of value or unit.
    EXPECT_EQ(config.value(u"followup_interval_hours"), QJsonValue(48));
    // JSON arrays compare in order, so WhatsApp has to come before e-mail here.
    EXPECT_EQ(config.value(u"followup_channels").toArray(), (QJsonArray { "whatsapp", "email" }));
    EXPECT_EQ(config.value(u"followup_messages").toArray().last(), QJsonValue("Assine: {{link_assinatura}}"));
    // The guide tab's keys are still there.
    EXPECT_EQ(config.value(u"execution_followup_interval_hours"), QJsonValue(48));
    // Nothing in this test sets the execution_ keys. Finding them after the write shows that the
    // new config was laid over the stored one and did not replace it.
    EXPECT_TRUE(config.value(u"execution_enabled").toBool());

    // The legal route went alone; the other routes stay.
    const auto routeWrites = service().requestsTo("PUT", QStringLiteral("/v1/whatsapp/dispatch-routes"));
    // Fatal, because front() on an empty list is undefined behaviour. The exact count also catches
    // a route sent twice.
    ASSERT_EQ(routeWrites.size(), 1u);
    EXPECT_EQ(routeWrites.front().json().toObject().value(u"routes").toObject().keys(), QStringList { "juridico" });
    const QJsonObject routes = devService()
                                   .store()
                                   .all(QStringLiteral("whatsapp_dispatch_routes"))
                                   .first()
                                   .toObject()
                                   .value(u"routes")
                                   .toObject();
    // The body held "juridico" alone, yet "financeiro" keeps its number, so a route left out of
    // the request is left as it was. "w3" is the id behind the "Comercial" option chosen above.
    EXPECT_EQ(routes.value(u"financeiro"), QJsonValue("w2"));
    EXPECT_EQ(routes.value(u"juridico"), QJsonValue("w3"));

    // The sending text goes to both channels; the notices, left alone, are not written again.
    const auto settingsWrites = service().requestsTo("PUT", QStringLiteral("/v1/settings/contract-messages"));
    ASSERT_EQ(settingsWrites.size(), 1u);
    const QJsonObject settings = settingsWrites.front().json().toObject();
    // QJsonObject returns its keys sorted, so e-mail comes first whatever order the tab wrote them
    // in. A notify key in this list would mean that untouched notices were sent as well.
    EXPECT_EQ(settings.keys(), (QStringList { "email_message_template", "whatsapp_message_template" }));
    EXPECT_EQ(settings.value(u"email_message_template"), QJsonValue("Olá, {{primeiro_nome}}: {{link_assinatura}}"));
    EXPECT_EQ(settings.value(u"email_message_template"), settings.value(u"whatsapp_message_template"));
}

TEST_F(ContractMessagesTabTest, TheDialogHoldsFiveChargesAndTakesAWaitOfZeroButNoFraction)
{
    ContractMessagesSettingsTab* tab = openTab();
    LegalConciergeDialog* dialog = openDialog(tab);
    ASSERT_TRUE(dialog);
    // The first wait and the attempts each stand under their heading, their units a choice of two, and with
    // a single charge the interval is still there to set.
    retype(dialog->attempts()->countField(), QStringLiteral("1"));
    // Changing the count adds or removes boxes, and the layout has to settle before visibility is
    // asked about.
    settleLayouts();
    for (const char* heading : { "Se não assinar em:", "Tentativas automáticas", "1ª cobrança" })
        EXPECT_TRUE(shows(dialog, QString::fromUtf8(heading))) << heading;
    EXPECT_FALSE(shows(dialog, QStringLiteral("2ª cobrança")));
    EXPECT_TRUE(dialog->attempts()->intervalField()->isVisible());
    for (const char* choice : { "legal-initial-wait-unit", "legal-interval-unit" }) {
        auto* units = findNamed<AppSegmentedBar>(dialog, QString::fromLatin1(choice));
        ASSERT_TRUE(units) << choice;
        EXPECT_EQ(units->segments().size(), 2);
    }
    retype(dialog->attempts()->countField(), QStringLiteral("a"));
    EXPECT_EQ(dialog->attempts()->attemptCount(), 1) << "a letter shows one charge";
    retype(dialog->attempts()->countField(), QStringLiteral("7"));
    // A count above the limit is brought down to it: 7 typed gives five boxes, and the "5ª
    // cobrança" heading shows that the last one was really built.
    EXPECT_EQ(dialog->attempts()->attemptCount(), 5);
    EXPECT_TRUE(shows(dialog, QStringLiteral("5ª cobrança")));
    // A wait that is not a whole number from 0 is refused rather than saved as 24 unseen.
    for (const char* wait : { "1,5", "", "-1" }) {
        // The three values share the same checks, so the trace tells which of them failed: a
        // fraction with a decimal comma, an empty field or a negative number.
        SCOPED_TRACE(wait);
        retype(dialog->attempts()->waitField(), QString::fromLatin1(wait));
        // The button stays clickable with a bad wait in the field. The refusal comes from the
        // click, which keeps the dialog open and puts the message under the field.
        ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
        settleLayouts();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(fieldFrameOf(dialog->attempts()->waitField())->errorText(), u"Use um número inteiro de 0 ou mais.");
    }
    // The last channel cannot be cleared.
    auto* whatsApp = findNamed<QCheckBox>(dialog, QStringLiteral("legalChannel-whatsapp"));
    // WhatsApp is the sole channel ticked at this point, so the click would leave none, and the
    // box has to come back ticked.
    whatsApp->click();
    EXPECT_TRUE(whatsApp->isChecked());
    // A wait of 0 is taken as it comes: the first charge goes at once.
    retype(dialog->attempts()->waitField(), QStringLiteral("0"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // The wait was 48 when the tab loaded, so a 0 here can only have come from the accepted
    // dialog.
    ASSERT_TRUE(waitUntil([tab] { return tab->config().initialWaitValue == 0; }));
    // The 7 typed earlier reaches the config as the limited 5, not as typed.
    EXPECT_EQ(tab->config().attempts, 5);
}

TEST_F(ContractMessagesTabTest, AChargeTakenAwayAndBroughtBackStartsFromItsStoredText)
{
    session();
    LegalConciergeConfig config;
    config.followUpEnabled = true;
    config.attempts = 3;
    config.followUpMessages = { QStringLiteral("Primeira"), QStringLiteral("Segunda"), QStringLiteral("Terceira") };
    // Built from a config made here, so the stored text of each charge is known exactly.
    auto* dialog = new LegalConciergeDialog(&window(), config, {});
    dialog->show();
    settleLayouts();
    grabToPng(dialog, "legal_concierge_dialog");
    ASSERT_EQ(dialog->attempts()->attemptCount(), 3);
    // Typed into the third box but never saved, so it differs from the stored "Terceira" and the
    // two can be told apart below.
    dialog->attempts()->attemptFields().last()->setPlainText(QStringLiteral("Digitada"));
    retype(dialog->attempts()->countField(), QStringLiteral("2"));
    ASSERT_EQ(dialog->attempts()->attemptCount(), 2);
    // Going from 2 to 4 builds the third and fourth boxes anew. Index 2 takes the config's third
    // message, not the "Digitada" lost with the old box; index 3 lies past the three stored
    // messages and starts empty.
    retype(dialog->attempts()->countField(), QStringLiteral("4"));
    ASSERT_EQ(dialog->attempts()->attemptCount(), 4);
    EXPECT_EQ(dialog->attempts()->attemptFields().at(2)->toPlainText(), "Terceira");
    EXPECT_EQ(dialog->attempts()->attemptFields().at(3)->toPlainText(), "") << "nothing stored there";
    dialog->deleteLater();
}

TEST_F(ContractMessagesTabTest, AnotherCopyNamesItsOwnTextsAndVariablesAndMayHideTheChannels)
{
    session();
    // Starts from the contract copy and changes four members, so the remaining texts keep their
    // contract wording.
    ConciergeDialogCopy copy = ConciergeDialogCopy::contractSigning();
    copy.title = QStringLiteral("Zurodivir deste formulário");
    copy.waitLabel = QStringLiteral("Se não preencher em:");
    // Replaces the whole list instead of adding to it, which is why the menu further down must
    // offer this one entry and none of the contract's variables.
    copy.variables = { { QStringLiteral("Link do Formulário"), QStringLiteral("{{link_formulario}}") } };
    copy.showChannels = false;
    LegalConciergeConfig config;
    config.followUpEnabled = true;
    // E-mail alone, unlike the demo's WhatsApp. With the channel boxes hidden, a dialog that
    // rebuilt the list from its widgets or fell back to a default would lose it.
    config.followUpChannels = { QStringLiteral("email") };
    auto* dialog = new LegalConciergeDialog(&window(), config, {}, copy);
    dialog->show();
    settleLayouts();
    EXPECT_TRUE(shows(dialog, QStringLiteral("Zurodivir deste formulário")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Se não preencher em:")));
    // Asks for the widget itself, not whether it is visible: with the channels hidden the box is
    // not built at all.
    EXPECT_EQ(dialog->findChild<QCheckBox*>(QStringLiteral("legalChannel-whatsapp")), nullptr);
    EXPECT_FALSE(shows(dialog, QStringLiteral("Cobrar por")));
    QStringList offered;
    for (const QAction* action : dialog->findChild<ContractVariableButton*>()->menu()->actions())
        offered.append(action->text());
    EXPECT_EQ(offered, QStringList { "Link do Formulário" });
    EXPECT_EQ(dialog->chosen().followUpChannels, QStringList { "email" }) << "kept as read";
    dialog->deleteLater();
}

TEST_F(ContractMessagesTabTest, AFlowThatCannotBeReadOffersNoSave)
{
    // Set before the tab is opened, because the tab reads as soon as it is shown.
    service().replace("GET", "/v1/concierge/flows", FakeAnswer::json(QJsonObject { { "message", "fora" } }, 500));
    ContractMessagesSettingsTab* tab = openTab();
    EXPECT_FALSE(tab->isLoaded());
    EXPECT_TRUE(findNamed<ErrorState>(tab, QStringLiteral("contractMessagesLoadError"))->isVisible());
    EXPECT_FALSE(tab->saveButton()->isVisible());
    const QStringList shown = notices();
    // Matched by its beginning, as the rest of the notice carries the error's own text.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("Erro ao carregar envio: "));
    })) << shown.join(u'|').toStdString();
}

TEST_F(ContractMessagesTabTest, ASaveFailingMidwaySaysWhatWasWritten)
{
    ContractMessagesSettingsTab* tab = openTab();
    // Replaces the PUT alone, after the tab has loaded. The flow is the last of the three writes,
    // so the settings and the route are already stored when this one is refused.
    service().replace(
        "PUT", "/v1/concierge/flows/termos", FakeAnswer::json(QJsonObject { { "message", "recusado" } }, 500));
    // The notices, the number and the concierge all changed.
    changeAllThree(tab);
    // An ASSERT failing inside the helper ends the helper and not the test, so the test stops here
    // itself before saving half-made changes.
    if (HasFatalFailure())
        return;
    saveAndWait(tab);
    const QStringList shown = notices();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        // Both ends are matched and the error text between them left open. The ending names the
        // two writes that went through, in the order they were sent.
        return text.startsWith(QStringLiteral("Erro ao salvar: "))
            && text.endsWith(QStringLiteral(" Já salvo: mensagens e avisos, número do WhatsApp."));
    })) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Configuração de envio salva.")));
    EXPECT_TRUE(tab->saveButton()->isEnabled());
}

// The last write's answer lost: told as unknown, not as a failure, and the retry sends every write under
// the key it had, so nothing is stored twice.
TEST_F(ContractMessagesTabTest, ASaveWhoseAnswerIsLostIsRetriedUnderTheSameKeys)
{
    ContractMessagesSettingsTab* tab = openTab();
    // The service does the work and then drops the answer, so the flow is stored although the tab
    // cannot know it.
    service().injectFault("PUT", "/v1/concierge/flows/termos", { FakeFault::Kind::dropAfterWork });
    changeAllThree(tab);
    if (HasFatalFailure())
        return;
    // Counted after the edits and before the first save, so the loop below sees the requests of
    // both saves and none from loading.
    const size_t before = service().requests().size();
    saveAndWait(tab);
    const QStringList shown = notices();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.startsWith(ErrorTexts::unconfirmedSave);
    })) << shown.join(u'|').toStdString();
    EXPECT_FALSE(std::any_of(shown.begin(), shown.end(),
        [](const QString& text) { return text.startsWith(QStringLiteral("Erro ao salvar")); }));
    // The fault was used up by the first save, so this one is answered and ends in the success
    // notice.
    saveAndWait(tab);
    EXPECT_TRUE(notices().contains(QStringLiteral("Configuração de envio salva.")));
    // Groups the keys by path in the order sent: the first save's key at index 0, the retry's at
    // index 1. Reads are skipped.
    QMap<QString, QList<QByteArray>> keys;
    for (size_t i = before; i < service().requests().size(); ++i) {
        const RecordedRequest& request = service().requests()[i];
        if (request.method == "PUT")
            keys[request.path].append(request.header("Idempotency-Key"));
    }
    ASSERT_EQ(keys.size(), 3) << "the settings, the route and the flow";
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Two for each path, including the settings and the route, whose first writes were
        // answered: the retry sends the whole save again, not just the uncertain part.
        ASSERT_EQ(it.value().size(), 2);
        EXPECT_EQ(it.value()[0], it.value()[1]);
    }
}

// The read after a save would put the stored values back over a change made meanwhile: the controls wait for it.
TEST_F(ContractMessagesTabTest, TheReadAfterASaveHoldsTheControlsUntilItAnswers)
{
    using namespace std::chrono_literals;
    ContractMessagesSettingsTab* tab = openTab();
    auto* notify = findNamed<AppSwitch>(tab, QStringLiteral("contractMessagesNotify"));
    ASSERT_TRUE(notify);
    notify->click();
    // Set after the tab has loaded, so the delay falls on the read that follows the save and not
    // on the first one.
    service().injectFault("GET", "/v1/settings/contract-messages", { FakeFault::Kind::late, 3500ms });
    ASSERT_TRUE(click(tab, QStringLiteral("Salvar")));
    // Waits for the notice and not for loading to end, as saveAndWait() would. The notice comes
    // while the late read is still out, and that gap is what the test looks into.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Configuração de envio salva.")); }));
    ASSERT_TRUE(tab->isLoading());
    for (const char* name : { "contractMessagesNotify", "contractMessagesNotifyMembers", "contractMessagesRoute",
             "contractMessagesConciergeEnabled", "contractMessagesConfigure" }) {
        SCOPED_TRACE(name);
        auto* control = findNamed<QWidget>(tab, QString::fromLatin1(name));
        ASSERT_TRUE(control);
        EXPECT_FALSE(control->isEnabled());
    }
    ASSERT_TRUE(waitUntil([&] { return !tab->isLoading(); }));
    EXPECT_TRUE(notify->isEnabled());
    // Still on after the read: the answer brings back the value just saved, not the one from
    // before the click.
    EXPECT_TRUE(notify->isChecked());
}

TEST_F(ContractMessagesTabTest, SavedUntouchedItWritesNothing)
{
    ContractMessagesSettingsTab* tab = openTab();
    const size_t before = service().requests().size();
    saveAndWait(tab);
    // Reads are allowed, since the tab may load again after saving. A method other than GET means
    // an unchanged part was written.
    for (size_t i = before; i < service().requests().size(); ++i)
        EXPECT_EQ(service().requests()[i].method.toStdString(), "GET") << service().requests()[i].path.toStdString();
    EXPECT_TRUE(notices().contains(QStringLiteral("Configuração de envio salva.")));
}

TEST_F(ContractMessagesTabTest, ANumberWithoutAPhoneIsOfferedByItsName)
{
    ContractMessagesSettingsTab* tab = openTab();
    auto* route = findNamed<AppSelectField>(tab, QStringLiteral("contractMessagesRoute"));
    QStringList offered;
    for (const AppSelectOption& option : route->options())
        offered << option.label;
    // The name stands alone, with no dash or empty brackets after it, while a number that has a
    // phone shows both.
    EXPECT_TRUE(offered.contains(QStringLiteral("Secretaria"))) << offered.join(u'|').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Recepção — (11) 93333-2222")));
}

// "Gerenciar WhatsApp" opens the numbers over the tab, so nothing edited here is lost, and offers the numbers
// read again once they close, the one chosen still chosen.
TEST_F(ContractMessagesTabTest, TheNumberSelectManagesWhatsAppAndOffersTheNumbersReadAgain)
{
    ContractMessagesSettingsTab* tab = openTab();
    auto* route = findNamed<AppSelectField>(tab, QStringLiteral("contractMessagesRoute"));
    ASSERT_TRUE(route);
    ASSERT_TRUE(chooseOption(route, QStringLiteral("Secretaria")));
    // Kept as the option's value and not its label, to compare once the list has been read again.
    const QVariant chosen = route->value();
    // Put straight into the store after the tab has loaded, so the select can offer it only by
    // reading the numbers again.
    devService().store().create(
        "whatsapp_instances", QJsonObject { { "name", "Financeiro" }, { "phone", "5511955554444" } });
    // Queued before the entry is clicked, so the dialog it opens is answered at once and the test
    // does not wait on it.
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    route->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Gerenciar WhatsApp");
    EXPECT_TRUE(entry->isEnabled());
    entry->click();
    // Reads the options afresh on each call, so the wait below sees the list as it is after the
    // reload. The label is matched by its beginning because the phone follows the name.
    const auto offers = [route](const QString& label) {
        for (const AppSelectOption& option : route->options()) {
            if (option.label.startsWith(label))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return offers(QStringLiteral("Financeiro")); }));
    EXPECT_EQ(route->value(), chosen);
}

// The members to tell are a tonal "Notificar" chip with the ringing bell, shown once the switch is on; the
// member ticked in its menu is saved with the switch.
TEST_F(ContractMessagesTabTest, TheNotifyChipRingsItsBellAndSavesTheMembersTicked)
{
    ContractMessagesSettingsTab* tab = openTab();
    auto* chip = findNamed<AppMultiChipSelect>(tab, QStringLiteral("contractMessagesNotifyMembers"));
    ASSERT_TRUE(chip);
    EXPECT_FALSE(chip->isVisible());
    findNamed<AppSwitch>(tab, QStringLiteral("contractMessagesNotify"))->click();
    ASSERT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->leadingIcon(), AppIconKind::notificationsActive);
    EXPECT_EQ(chip->style(), AppCreateButtonStyle::tonal);
    EXPECT_FALSE(appIconPixmap(AppIconKind::notificationsActive, Qt::black, 18).isNull());
    settleLayouts();
    grabToPng(chip, "contract_messages_notify_chip");

    ASSERT_FALSE(chip->options().isEmpty());
    // A copy, so the label and value stay usable whatever happens to the chip's own list later.
    const AppSelectOption member = chip->options().first();
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([chip] { return chip->openPanel() != nullptr; }));
    QListView* list = chip->openPanel()->list();
    const QModelIndex first = list->model()->index(0, 0);
    // Makes sure the first row is the member taken above before it is clicked; in another order
    // the click would tick someone else.
    ASSERT_EQ(first.data().toString(), member.label);
    // Item views take mouse events on their viewport, and visualRect() gives its position in the
    // viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    ASSERT_EQ(chip->selectedValues(), QVariantList({ member.value }));
    // The pictures once the switch has slid to on.
    const auto* slide
        = findNamed<AppSwitch>(tab, QStringLiteral("contractMessagesNotify"))->findChild<QVariantAnimation*>();
    // The switch animates its slide, and a picture taken midway would differ from run to run.
    ASSERT_TRUE(waitUntil([slide] { return slide->state() == QAbstractAnimation::Stopped; }));
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        grabToPng(&window(), QStringLiteral("contract_messages_notify_%1").arg(size.width()));
    }
    chip->toggleMenu();
    saveAndWait(tab);
    const auto writes = service().requestsTo("PUT", QStringLiteral("/v1/settings/contract-messages"));
    ASSERT_EQ(writes.size(), 1u);
    const QJsonObject body = writes.front().json().toObject();
    EXPECT_TRUE(body.value(u"notify_on_signature").toBool());
    // The chip's value is a QVariant, while the body must carry the member's id as a JSON number.
    EXPECT_EQ(body.value(u"notify_user_ids").toArray(), QJsonArray({ member.value.toInt() }));
}
