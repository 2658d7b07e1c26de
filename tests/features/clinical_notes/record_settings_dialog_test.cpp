// The record settings as a clinic sets them: each tab shows the stored settings and saves them back, keeps
// the other keys of a shared configuration, and after a failed load offers a retry instead of a form whose
// defaults could overwrite what is stored.

#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/contract_variable_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/clinical_notes/models/record_settings.h"
#include "features/clinical_notes/widgets/delivery_settings_tab.h"
#include "features/clinical_notes/widgets/members_access_tab.h"
#include "features/clinical_notes/widgets/procedure_settings_tab.h"
#include "features/clinical_notes/widgets/record_settings_dialog.h"
#include "features/clinical_notes/widgets/record_sharing_tab.h"
#include "features/recording/mic_test_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Shares the parent widget and the helpers that open a dialog and wait for its tabs. The tabs read
// their settings as soon as the dialog opens, so a test that needs another answer for such a read
// replaces it before calling open().
class RecordSettingsDialogTest : public ScreenTest
{
protected:
    // The base fixture is set up before its helpers are used. Each test starts from a 1366x768
    // window; a test that wants another size changes it itself and leaves the next one unaffected.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        host = show(new QWidget);
    }

    // Opens the dialog for record "1". It uses show(), which returns at once, so the test goes on
    // while the tabs are still loading and has to wait before it reads their fields.
    RecordSettingsDialog* open()
    {
        auto* dialog = new RecordSettingsDialog(host, QStringLiteral("1"));
        dialog->show();
        return dialog;
    }

    // Finds the tab by its type, whether or not it is the one on display, so the dialog must hold
    // such a tab. A load that times out is recorded with EXPECT, because the ASSERT macros can't
    // be used in a function that returns a value; the tab is returned even then.
    template <typename Tab> Tab* loadedTab(RecordSettingsDialog* dialog)
    {
        auto* tab = dialog->findChild<Tab*>();
        EXPECT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
        return tab;
    }

    // The "Permissões" tab of a dialog just opened, once its members are read.
    MembersAccessTab* openMembers()
    {
        RecordSettingsDialog* dialog = open();
        dialog->showTab(QStringLiteral("Permissões"));
        auto* tab = dialog->findChild<MembersAccessTab*>();
        return waitUntil([tab] { return !tab->members().isEmpty() && !tab->isLoading(); }) ? tab : nullptr;
    }

    // The level select of a demo member's row (rows are drawn again after each read).
    static AppSelectField* carlasLevel(MembersAccessTab* tab)
    {
        // Matches the row by the name it displays. Call it again for each look instead of keeping
        // the result, since a select from before a read goes away with its row. The result is null
        // when no row shows the name.
        for (QWidget* row : tab->findChildren<QWidget*>("memberAccessRow")) {
            if (shows(row, "Dra. Carla Mendes"))
                return row->findChild<AppSelectField*>("memberAccessLevel");
        }
        return nullptr;
    }

    QWidget* host = nullptr;
};

} // namespace

TEST_F(RecordSettingsDialogTest, ProcedureTabSavesTheGuideAndKeepsTheFlowsOtherKeys)
{
    RecordSettingsDialog* dialog = open();
    dialog->showTab(QStringLiteral("Procedimento"));
    auto* tab = loadedTab<ProcedureSettingsTab>(dialog);
    auto* enabled = tab->findChild<AppSwitch*>("executionGuideEnabled");
    auto* message = tab->findChild<QPlainTextEdit*>("executionGuideMessage");
    EXPECT_TRUE(enabled->isChecked()); // stored true wins over the flow's own "enabled" false
    for (const QLabel* label : tab->findChildren<QLabel*>()) {
        if (label->text().startsWith(u"A cobrança automática"))
            EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 12); // a note in small text
    }
    EXPECT_EQ(message->toPlainText(), record_settings::defaultExecutionMessage());
    grabToPng(dialog, QStringLiteral("record_settings_procedure_1366"));
    // The kit's variable button puts the token over the selection, the cursor after it.
    QTextCursor selection = message->textCursor();
    // A position set without KeepAnchor moves both ends of the selection, the next call only the
    // far end: 0 and then 3 selects the first three characters.
    selection.setPosition(0);
    selection.setPosition(3, QTextCursor::KeepAnchor); // "Olá"
    // textCursor() hands out a copy, so the selection reaches the field only when it is set back
    // here.
    message->setTextCursor(selection);
    auto* variables = tab->findChild<ContractVariableButton*>();
    ASSERT_NE(variables, nullptr);
    ASSERT_TRUE(chooseMenuEntry(variables, QStringLiteral("Pronome de Tratamento")));
    // Only the three selected characters were replaced: the space and the name token that followed
    // "Olá" still follow the new token.
    EXPECT_TRUE(message->toPlainText().startsWith(u"{{pronome_tratamento}} {{primeiro_nome}}!"));
    // The token is 22 characters long and went in at 0, so the cursor stands at 22, ready for
    // typing to go on behind it.
    EXPECT_EQ(message->textCursor().position(), int(QStringLiteral("{{pronome_tratamento}}").size()));

    QTest::mouseClick(enabled, Qt::LeftButton);
    // Switching the guide off locks its message against typing, but the text stays part of the
    // form: the one set from code below is still sent.
    EXPECT_FALSE(message->isEnabled());
    // The blanks at both ends are there to be trimmed; the request further down must carry the
    // text without them.
    message->setPlainText(QStringLiteral("  Assine: {{link_assinatura}}  "));
    // Holding the answer back for 200 ms leaves time to look at the button while the save is still
    // under way. The fault has to be in place before the click.
    service().injectFault(
        "PUT", "/v1/concierge/flows/termos", { FakeFault::Kind::late, std::chrono::milliseconds(200) });
    // Measured before the click, because the label that gives the button its width is taken away
    // during the save.
    const int resting = tab->saveButton()->width();
    QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
    // While the answer is awaited a ring stands where the label was, in a button as wide as before.
    EXPECT_FALSE(tab->saveButton()->isEnabled());
    EXPECT_TRUE(tab->saveButton()->text().isEmpty());
    EXPECT_FALSE(tab->saveButton()->icon().isNull());
    EXPECT_GE(tab->saveButton()->minimumWidth(), resting);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Configuração de procedimento salva."); }));
    // The notice and the button's return are awaited separately, so the test doesn't depend on
    // which of them comes first.
    ASSERT_TRUE(waitUntil([tab] { return tab->saveButton()->isEnabled(); }));
    EXPECT_EQ(tab->saveButton()->text(), "Salvar");
    EXPECT_TRUE(tab->saveButton()->icon().isNull());
    const auto sent = service().requestsTo("PUT", "/v1/concierge/flows/termos");
    // Exactly one request: the button was disabled during the wait and the save wasn't repeated.
    ASSERT_EQ(sent.size(), 1U);
    const QJsonObject config = sent.front().json().toObject().value("config").toObject();
    EXPECT_EQ(config.value("execution_enabled"), false);
    EXPECT_EQ(config.value("execution_message"), "Assine: {{link_assinatura}}");
    // This tab has no field for the two reminder keys. They can only come from the configuration
    // that was loaded, so they'd be missing here if the tab sent just its own two keys.
    EXPECT_EQ(config.value("reminder_count"), 2);
    EXPECT_EQ(config.value("reminder_every_days"), 3);
}

TEST_F(RecordSettingsDialogTest, AFailedLoadOffersRetryAndNeverSavesDefaults)
{
    // Both reads are made to fail before the dialog opens, because the tabs load at that moment.
    service().replace(
        "GET", "/v1/patient-outreach-settings", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503));
    service().replace("GET", "/v1/concierge/flows", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503));
    RecordSettingsDialog* dialog = open();
    // The casts to the common base give the braced list one element type; two different pointer
    // types could not be deduced.
    for (RecordSettingsTab* tab : { static_cast<RecordSettingsTab*>(dialog->findChild<DeliverySettingsTab*>()),
             static_cast<RecordSettingsTab*>(dialog->findChild<ProcedureSettingsTab*>()) }) {
        // Each tab has an error page under this same name, so the search starts from the tab and
        // not from the dialog.
        auto* error = tab->findChild<ErrorState*>("recordSettingsLoadError");
        // The error page exists from the start with an empty message; a text in it is the sign
        // that the load has failed.
        ASSERT_TRUE(waitUntil([error] { return !error->message().isEmpty(); }));
        // A QStackedWidget is the parent of its pages, which leads from the error back to the
        // stack. Asking for the current page also works for a tab that is out of sight, where
        // isVisible() would be false.
        EXPECT_EQ(qobject_cast<QStackedWidget*>(error->parentWidget())->currentWidget(), error);
        EXPECT_FALSE(tab->hasLoaded());
        EXPECT_FALSE(tab->saveButton()->isEnabled());
        EXPECT_TRUE(error->message().contains("Fora do ar"));
    }
    // Neither form sent anything by itself after the failure, so the stored settings are
    // untouched.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/patient-outreach-settings/documentos").empty());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/concierge/flows/termos").empty());

    // The service is back: "Tentar novamente" loads the stored settings.
    service().replace("GET", "/v1/patient-outreach-settings",
        FakeAnswer::json(QJsonObject { { "flows",
            QJsonObject { { "documentos",
                QJsonObject { { "config", QJsonObject { { "email_enabled", false }, { "message", "  " } } } } } } } }));
    auto* delivery = dialog->findChild<DeliverySettingsTab*>();
    // Only the delivery tab is retried. The answer it now gets has no "whatsapp_enabled", has
    // "email_enabled" false and a message of two blanks, one case for each of the three checks
    // below.
    QTest::mouseClick(delivery->findChild<ErrorState*>("recordSettingsLoadError")->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([delivery] { return delivery->hasLoaded(); }));
    EXPECT_TRUE(delivery->saveButton()->isEnabled());
    // The key is missing from the answer, and a missing key counts as switched on.
    EXPECT_TRUE(delivery->findChild<AppSwitch*>("deliveryWhatsApp")->isChecked());
    EXPECT_FALSE(delivery->findChild<AppSwitch*>("deliveryEmail")->isChecked());
    // A message of blanks only counts as none, so the default text takes its place.
    EXPECT_EQ(delivery->findChild<QPlainTextEdit*>("deliveryMessage")->toPlainText(),
        record_settings::defaultDocumentMessage());
}

TEST_F(RecordSettingsDialogTest, DeliveryTabSendsTheThreeKeys)
{
    RecordSettingsDialog* dialog = open();
    auto* tab = loadedTab<DeliverySettingsTab>(dialog);
    EXPECT_FALSE(tab->findChild<AppSwitch*>("deliveryEmail")->isChecked());
    // The switch starts off, so one click turns it on, and the request must then carry true.
    QTest::mouseClick(tab->findChild<AppSwitch*>("deliveryEmail"), Qt::LeftButton);
    auto* message = tab->findChild<QPlainTextEdit*>("deliveryMessage");
    // The blank at the end must be gone from the request.
    message->setPlainText(QStringLiteral("Segue {{titulo_documento}} "));
    QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Configuração de envio salva."); }));
    const auto sent = service().requestsTo("PUT", "/v1/patient-outreach-settings/documentos");
    ASSERT_EQ(sent.size(), 1U);
    // The whole body is compared, so a key too many fails as well as one too few. The parentheses
    // around the object are needed because the macro would otherwise split it at its commas.
    EXPECT_EQ(sent.front().json().toObject(),
        (QJsonObject { { "enabled", true },
            { "config",
                QJsonObject { { "whatsapp_enabled", true }, { "email_enabled", true },
                    { "message", "Segue {{titulo_documento}}" } } } }));
    // The same dialog is laid out again in a smaller window, and the layouts are settled before
    // the picture is taken.
    resizeWindow(1024, 700);
    dialog->showTab(QStringLiteral("Envios"));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("record_settings_delivery_1024"));
}

TEST_F(RecordSettingsDialogTest, ApplyToAllSaysWhoKeptTheOldLevel)
{
    // One member's change fails while the others go through, which gives the partial result the
    // notice has to describe.
    service().replace(
        "PUT", "/v1/medical-records/access/3", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    RecordSettingsDialog* dialog = open();
    dialog->showTab(QStringLiteral("Permissões"));
    auto* tab = dialog->findChild<MembersAccessTab*>();
    ASSERT_TRUE(waitUntil([tab] { return !tab->members().isEmpty() && !tab->isLoading(); }));
    EXPECT_TRUE(shows(tab, "Acesso total"));
    EXPECT_TRUE(shows(tab, "Hoje: somente leitura"));
    EXPECT_FALSE(tab->findChild<QPushButton*>("membersApplyAll")->icon().isNull()) << "the done-all mark";
    grabToPng(dialog, QStringLiteral("record_settings_members_1366"));
    ASSERT_TRUE(chooseMenuEntry(tab->findChild<QPushButton*>("membersApplyAll"), QStringLiteral("Leitura e escrita")));
    // Members 2, 3 and 5 are asked and 3 fails, hence "2 de 3". The owner is not part of the
    // count, and the one who failed is called by name.
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(
            "Acesso aplicado a 2 de 3 colaboradores. Não foi possível ajustar: Dra. Carla Mendes.");
    }));
    // The owner is left alone; every other member was asked, the failing one included.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/medical-records/access/1").empty());
    for (const char* id : { "2", "3", "5" })
        EXPECT_EQ(service().requestsTo("PUT", QStringLiteral("/v1/medical-records/access/") + id).size(), 1U) << id;
    // The levels are read again after the changes. Counting before that read is over could still
    // see the old ones.
    ASSERT_TRUE(waitUntil([tab] { return !tab->isLoading(); }));
    int writers = 0;
    // Each comparison adds 1 or 0. Members 2 and 5 now have "write"; a sum of 3 would mean that
    // the refused change of member 3 is displayed as if it had been stored.
    for (const QJsonObject& member : tab->members())
        writers += member.value("level") == "write";
    EXPECT_EQ(writers, 2);
}

// A level the service refuses goes back in its select to the stored one.
TEST_F(RecordSettingsDialogTest, ARefusedMemberLevelShowsTheStoredOneAgain)
{
    // Only the change of member 3 is refused; the list itself is read as usual, so the row has a
    // stored level to go back to.
    service().replace(
        "PUT", "/v1/medical-records/access/3", FakeAnswer::json(QJsonObject { { "message", "Nível recusado" } }, 422));
    MembersAccessTab* tab = openMembers();
    ASSERT_NE(tab, nullptr);
    // Looks the select up afresh on each call, since the rows may have been replaced in between.
    const auto levelOf = [tab] { return carlasLevel(tab); };
    ASSERT_NE(levelOf(), nullptr);
    const QString stored = levelOf()->value().toString();
    // "Sem acesso" stands for "none". Were that the stored level already, choosing it would change
    // nothing and the check at the end would prove nothing.
    ASSERT_NE(stored, "none");
    ASSERT_TRUE(chooseOption(levelOf(), "Sem acesso"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Erro ao salvar: Nível recusado"); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/medical-records/access/3").size(), 1U);
    // The rows are drawn again from the list last read; they show once the layout has shown them.
    EXPECT_TRUE(waitUntil([&levelOf, &stored] {
        // While the rows are being replaced there may be no select for a moment; null then means
        // "not yet" and the wait goes on.
        const AppSelectField* level = levelOf();
        return level && level->value().toString() == stored;
    }));
}

// A level whose answer was lost may hold: told as unconfirmed, and the list read again shows what is stored.
TEST_F(RecordSettingsDialogTest, AMemberLevelWhoseAnswerWasLostIsReadAgain)
{
    // The service carries out the change and then drops the connection, so the dialog sees a
    // failure although the level is stored.
    service().injectFault("PUT", "/v1/medical-records/access/3", FakeFault { FakeFault::Kind::dropAfterWork });
    MembersAccessTab* tab = openMembers();
    ASSERT_NE(tab, nullptr);
    const auto levelOf = [tab] { return carlasLevel(tab); };
    ASSERT_NE(levelOf(), nullptr);
    ASSERT_NE(levelOf()->value().toString(), "none");
    // The read made on opening is already counted here, so only a read that follows the change can
    // raise the number.
    const std::size_t reads = service().requestsTo("GET", "/v1/medical-records/access").size();
    ASSERT_TRUE(chooseOption(levelOf(), "Sem acesso"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/medical-records/access").size() > reads; }));
    // Unlike after a refusal, the new level stays: it comes from the list read again and not from
    // what was chosen in the select.
    EXPECT_TRUE(waitUntil([&levelOf] {
        const AppSelectField* level = levelOf();
        return level && level->value().toString() == u"none";
    })) << "the level the service stored";
}

// Two changes in a row read the list twice: the older read, answered last, does not show its levels.
TEST_F(RecordSettingsDialogTest, AnOlderMembersListArrivingLateDoesNotReplaceTheNewerOne)
{
    using namespace std::chrono_literals;
    // Builds a list with a single member, so that the level is the one thing that differs between
    // the reads.
    const auto listWith = [](const QJsonValue& level) {
        return QJsonObject { { "members",
            QJsonArray { QJsonObject {
                { "id", 3 }, { "name", "Dra. Carla Mendes" }, { "role", "member" }, { "level", level } } } } };
    };
    // The handler holds its own share of the counter, so the count stays valid for as long as the
    // service keeps the handler.
    auto reads = std::make_shared<int>(0);
    service().replace("GET", "/v1/medical-records/access", [reads, listWith](const RecordedRequest&) {
        ++*reads;
        // The first read is the one on opening. The second is answered after 2000 ms and the third
        // at once, so the third overtakes the second.
        if (*reads == 1)
            return FakeAnswer::json(listWith(QJsonValue()));
        if (*reads == 2)
            return FakeAnswer::json(listWith("read")).after(2000ms);
        return FakeAnswer::json(listWith("write"));
    });
    // The tab is shown without a dialog, so the reads counted are those of this one tab.
    auto* tab = show(new MembersAccessTab);
    ASSERT_TRUE(waitUntil([tab] { return !tab->members().isEmpty() && !tab->isLoading(); }));
    // A QCoro task starts running when it is called, not when it is awaited, so this change is
    // already under way while the test goes on.
    QCoro::Task<> first = tab->applyToAll(QStringLiteral("read"));
    // The second change may start only when the read of the first has reached the service.
    // Otherwise its own read could be number 2 and get the slow answer.
    ASSERT_TRUE(waitUntil([&] { return *reads == 2; }));
    QCoro::Task<> second = tab->applyToAll(QStringLiteral("write"));
    waitForTask(std::move(second));
    // Waiting for the older task as well makes sure that its late answer has arrived before the
    // list is checked; without this the test could pass too early.
    waitForTask(std::move(first));
    // One read on opening and one for each of the two changes.
    EXPECT_EQ(*reads, 3);
    ASSERT_EQ(tab->members().size(), 1);
    EXPECT_EQ(tab->members().first().value("level"), "write");
    // An answer that is set aside must not leave the tab marked as loading.
    EXPECT_FALSE(tab->isLoading());
}

TEST_F(RecordSettingsDialogTest, MembersRefusedOrUnreachableReadDifferently)
{
    service().replace(
        "GET", "/v1/medical-records/access", FakeAnswer::json(QJsonObject { { "message", "Negado" } }, 403));
    RecordSettingsDialog* dialog = open();
    auto* tab = dialog->findChild<MembersAccessTab*>();
    // Waits on the loading flag alone, because a refused read brings no members to wait for.
    ASSERT_TRUE(waitUntil([tab] { return !tab->isLoading(); }));
    auto* pages = tab->findChild<QStackedWidget*>();
    EXPECT_EQ(pages->currentWidget()->objectName(), "membersRefused");
    // QFontInfo gives the size in pixels actually used, even for a font that was set in points,
    // where QFont::pixelSize() would be -1.
    EXPECT_EQ(QFontInfo(pages->currentWidget()->font()).pixelSize(), 12); // a note in small text
    // The first dialog goes before the next one opens, so that a single dialog is reading the
    // list.
    delete dialog;

    service().replace(
        "GET", "/v1/medical-records/access", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503));
    dialog = open();
    tab = dialog->findChild<MembersAccessTab*>();
    ASSERT_TRUE(waitUntil([tab] { return !tab->isLoading(); }));
    pages = tab->findChild<QStackedWidget*>();
    ASSERT_EQ(pages->currentWidget()->objectName(), "membersLoadError");
    // The good answer must be in place before the click on retry. Its member has neither role nor
    // level, and the list takes it all the same.
    service().replace("GET", "/v1/medical-records/access",
        FakeAnswer::json(QJsonObject { { "members", QJsonArray { QJsonObject { { "id", 5 }, { "name", "Lia" } } } } }));
    QTest::mouseClick(tab->findChild<ErrorState*>("membersLoadError")->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([tab] { return tab->members().size() == 1; }));
}

// "Abrir gestão da equipe" leaves the dialog for the team page, whatever the members list shows.
TEST_F(RecordSettingsDialogTest, OpeningTheTeamPageClosesTheDialog)
{
    RecordSettingsDialog* dialog = open();
    // The dialog may be deleted when it closes. QPointer turns null in that case, where a plain
    // pointer would be left dangling.
    const QPointer<RecordSettingsDialog> shown(dialog);
    dialog->showTab(QStringLiteral("Permissões"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Abrir gestão da equipe")));
    // Hidden or already deleted both count as closed.
    EXPECT_TRUE(waitUntil([&shown] { return !shown || !shown->isVisible(); }));
    EXPECT_EQ(scope().read(appRouterProvider).current().location(), u"/configuracoes?tab=profissionais");
}

// The forms and the terms' reminders are set on the settings page: each link closes the dialog and goes there.
TEST_F(RecordSettingsDialogTest, TheFormsAndRemindersLinksLeaveForTheSettingsPage)
{
    const struct
    {
        const char* tab;
        const char* button;
        const char* location;
    } cases[] = {
        { "Formulários", "Gerenciar formulários", "/configuracoes?tab=formularios" },
        { "Procedimento", "Configurar cobrança automática", "/configuracoes?tab=termos" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case needs a dialog of its own, since following the link closes it.
        RecordSettingsDialog* dialog = open();
        const QPointer<RecordSettingsDialog> shown(dialog);
        ASSERT_TRUE(dialog->showTab(QString::fromUtf8(c.tab)));
        ASSERT_TRUE(click(dialog, QString::fromUtf8(c.button)));
        EXPECT_TRUE(waitUntil([&shown] { return !shown || !shown->isVisible(); }));
        EXPECT_EQ(scope().read(appRouterProvider).current().location(), QString::fromUtf8(c.location));
    }
}

TEST_F(RecordSettingsDialogTest, SharingAnExclusiveRecordAndARefusedLoad)
{
    // Record "2" is used because it is exclusive to member 2 and shared with member 3; its
    // requests go to /v1/patients/2.
    auto* dialog = new RecordSettingsDialog(host, QStringLiteral("2"));
    dialog->show();
    auto* tab = loadedTab<RecordSharingTab>(dialog);
    EXPECT_EQ(tab->exclusiveTo(), 2);
    EXPECT_TRUE(tab->sharedWith().contains(3));
    QStringList chips;
    ConversationFilterChip* carla = nullptr;
    for (ConversationFilterChip* chip : tab->findChildren<ConversationFilterChip*>()) {
        chips.append(chip->text());
        if (chip->text() == u"Dra. Carla Mendes")
            carla = chip;
    }
    EXPECT_FALSE(chips.contains("Dr. Bruno Lima")); // the exclusive professional is no chip of their own
    ASSERT_NE(carla, nullptr);
    settleLayouts();
    EXPECT_TRUE(carla->isSelected()) << "a colleague shared with shows as a chosen chip";
    // Off and on again: the chip and the list of those shared with must change together, and
    // member 3 is back in the list before the next step.
    QTest::mouseClick(carla, Qt::LeftButton);
    EXPECT_FALSE(carla->isSelected());
    EXPECT_FALSE(tab->sharedWith().contains(3));
    QTest::mouseClick(carla, Qt::LeftButton);
    EXPECT_TRUE(tab->sharedWith().contains(3));
    ASSERT_TRUE(
        chooseOption(tab->findChild<AppSelectField*>("recordExclusiveTo"), "Toda a equipe (sem exclusividade)"));
    // Member 3 was in the list just before, so it is the choice of the whole team that empties it:
    // without exclusivity there is no one to share with.
    EXPECT_TRUE(tab->sharedWith().isEmpty());
    QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Compartilhamento do prontuário salvo."); }));
    const auto sent = service().requestsTo("PUT", "/v1/patients/2/record-access");
    ASSERT_EQ(sent.size(), 1U);
    // The key has to be sent with an explicit null. A missing key would read as undefined, for
    // which isNull() is false.
    EXPECT_TRUE(sent.front().json().toObject().value("exclusive_to_user_id").isNull());
    EXPECT_EQ(sent.front().json().toObject().value("shared_user_ids"), QJsonArray());
    delete dialog;

    // Refused: said as such, nothing to retry; any other failure offers the retry.
    for (const int status : { 403, 503 }) {
        service().replace(
            "GET", "/v1/patients/2/record-access", FakeAnswer::json(QJsonObject { { "message", "x" } }, status));
        dialog = new RecordSettingsDialog(host, QStringLiteral("2"));
        dialog->show();
        auto* refused = dialog->findChild<RecordSharingTab*>();
        auto* error = refused->findChild<ErrorState*>("recordSettingsLoadError");
        ASSERT_TRUE(waitUntil([error] { return !error->message().isEmpty(); }));
        // Comparing the two truths checks both directions: the sentence about permission appears
        // for 403 and must not appear for 503.
        EXPECT_EQ(error->message() == "Sem permissão para ver o compartilhamento deste prontuário.", status == 403);
        // isVisibleTo() asks whether the button would show if its error page did, so the answer
        // doesn't depend on which tab is in front.
        EXPECT_EQ(error->retryButton()->isVisibleTo(error), status != 403);
        EXPECT_FALSE(refused->saveButton()->isEnabled());
        delete dialog;
    }
}

// These rules are plain functions over JSON, so they are tested without a window or a service.
TEST(RecordSettingsRules, DocumentMessageFallsBackToTheDefault)
{
    EXPECT_EQ(record_settings::documentSendMessageFromOutreach({}), record_settings::defaultDocumentMessage());
    const QJsonObject flows { { "documentos", QJsonObject { { "config", QJsonObject { { "message", " Oi " } } } } } };
    // The blanks around a stored message are cut: " Oi " becomes "Oi".
    EXPECT_EQ(record_settings::documentSendMessageFromOutreach(flows), "Oi");
    // No "termos" flow: the guide starts off with the default message.
    const ExecutionGuideSettings none = record_settings::executionGuideFrom({});
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ(none.message, record_settings::defaultExecutionMessage());
    // With no "execution_enabled" in the configuration the guide follows the flow's own "enabled",
    // here true. A stored value goes before it, as the procedure tab's test checks.
    const ExecutionGuideSettings followsFlow = record_settings::executionGuideFrom({ QJsonObject {
        { "flow", "termos" }, { "enabled", true }, { "config", QJsonObject { { "execution_message", " " } } } } });
    EXPECT_TRUE(followsFlow.enabled);
    EXPECT_EQ(followsFlow.message, record_settings::defaultExecutionMessage());
}

namespace {

// The tabs in their order; "IA" tries the microphone over the dialog.
TEST_F(RecordSettingsDialogTest, TheAiTabTriesTheMicrophone)
{
    RecordSettingsDialog* dialog = open();
    QStringList labels;
    for (int index = 0; index < dialog->tabs()->tabBar()->count(); ++index)
        labels.append(dialog->tabs()->tabBar()->tabText(index));
    EXPECT_EQ(labels,
        (QStringList {
            "IA", "Formulários", "Envios", "Permissões", "Compartilhar", "Procedimento", "Tratamento", "Ajustes" }));
    ASSERT_TRUE(dialog->showTab(QStringLiteral("IA")));
    // The answer is queued before the click that opens the microphone dialog. Once it is no longer
    // pending, that dialog has been asked for.
    answers().answerNext(QString::fromLatin1(MicTestDialog::dialogKey), std::nullopt);
    grabToPng(dialog, QStringLiteral("record_settings_ai"));
    // The whole row answers, its chevron end too.
    auto* row = findNamed<QAbstractButton>(dialog, "testMicrophone");
    ASSERT_NE(row->findChild<QLabel*>("appLinkCardChevron"), nullptr);
    EXPECT_TRUE(shows(row, QStringLiteral("Confira o microfone antes de gravar uma consulta.")));
    // Clicks 12 pixels from the right edge at half height, where the chevron is, to check that no
    // child there keeps the click from the row.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 12, row->height() / 2));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(QString::fromLatin1(MicTestDialog::dialogKey)); }));
    EXPECT_TRUE(dialog->isVisible());
    // These two buttons belong to the "Procedimento" and "Permissões" tabs. They exist in the
    // dialog but must not show while "IA" is in front.
    EXPECT_FALSE(shows(dialog, QStringLiteral("Configurar cobrança automática")));
    EXPECT_FALSE(shows(dialog, QStringLiteral("Abrir gestão da equipe")));
}

} // namespace

namespace {

// The tabs' notes are small text and their headings stand out as titles.
TEST_F(RecordSettingsDialogTest, NotesAreSmallAndHeadingsAreTitles)
{
    auto* dialog = new RecordSettingsDialog(host, QStringLiteral("2")); // a record exclusive to one member
    dialog->show();
    // The tabs are awaited first, so that the labels are looked up in their loaded state.
    loadedTab<RecordSharingTab>(dialog);
    loadedTab<DeliverySettingsTab>(dialog);
    auto* access = dialog->findChild<MembersAccessTab*>();
    ASSERT_TRUE(waitUntil([access] { return !access->members().isEmpty() && !access->isLoading(); }));
    // Returns the first label whose text begins this way, in whichever tab it is, or null when
    // there is none.
    const auto labelled = [dialog](QStringView start) -> const QLabel* {
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().startsWith(start))
                return label;
        }
        return nullptr;
    };
    const QLabel* note = labelled(u"A mensagem acompanha o PDF");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(QFontInfo(note->font()).pixelSize(), 12);
    for (const QStringView heading : { QStringView(u"Compartilhar com"), QStringView(u"Ajuste por colaborador") }) {
        const QLabel* title = labelled(heading);
        ASSERT_NE(title, nullptr) << heading.toString().toStdString();
        // At least semi-bold: a heavier title passes too.
        EXPECT_GE(title->font().weight(), QFont::DemiBold) << heading.toString().toStdString();
    }
}

} // namespace

namespace {

// Every tab loads when the dialog opens, out of sight: a message read then shows wrapped when its tab comes,
// with no sideways scroll bar under it.
TEST_F(RecordSettingsDialogTest, AMessageLoadedOutOfSightShowsWrapped)
{
    const struct
    {
        const char* tab;
        const char* field;
    } cases[] = { { "Envios", "deliveryMessage" }, { "Procedimento", "executionGuideMessage" } };
    RecordSettingsDialog* dialog = open();
    // Both tabs finish loading before either is brought to the front, which is the situation under
    // test: the text arrives while its field is out of sight.
    loadedTab<DeliverySettingsTab>(dialog);
    loadedTab<ProcedureSettingsTab>(dialog);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(dialog->showTab(QString::fromUtf8(c.tab)));
        settleLayouts();
        auto* message = findNamed<QPlainTextEdit>(dialog, c.field);
        // An empty field would never need a scroll bar, so the next check means something only if
        // there is text.
        EXPECT_FALSE(message->toPlainText().isEmpty());
        EXPECT_FALSE(message->horizontalScrollBar()->isVisible());
        grabToPng(dialog, QStringLiteral("record_settings_message_%1").arg(c.field));
    }
}

} // namespace
