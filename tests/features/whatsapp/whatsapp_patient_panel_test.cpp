// The patient panel beside a WhatsApp conversation, against the development service, as a user meets it:
// docked on a wide window and in the side sheet on a narrow one, linking, changing and unlinking the patient,
// the owner, the team and the tags (one created in the picker, the last one taken off), read-only without
// "whatsapp.write", a group without owner, a late patient answer under another conversation, a poll that
// changes only the conversation; and the panel's rules as tables.

#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_form_dialog.h"
#include "features/patients/patient_picker_field.h"
#include "features/tasks/quick_task_dialog.h"
#include "features/tasks/task_create_form.h"
#include "features/tasks/widgets/quick_task_form_dialog.h"
#include "features/whatsapp/models/whatsapp_tag_rules.h"
#include "features/whatsapp/screens/whatsapp_chat_screen.h"
#include "features/whatsapp/whatsapp_page_opening.h"
#include "features/whatsapp/whatsapp_panel_hooks.h"
#include "features/whatsapp/whatsapp_panel_rules.h"
#include "features/whatsapp/whatsapp_patient_panel.h"
#include "features/whatsapp/widgets/whatsapp_chat_panel.h"
#include "features/whatsapp/widgets/whatsapp_conversation_pane.h"
#include "features/whatsapp/widgets/whatsapp_crm_section.h"
#include "features/whatsapp/widgets/whatsapp_owner_field.h"
#include "features/whatsapp/widgets/whatsapp_tag_picker.h"
#include "features/whatsapp/widgets/whatsapp_tags_section.h"

#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Tests queue the patient picker's answer under this key before they click: a QJsonObject with an
// "id" stands for a chosen patient, std::nullopt for a picker closed without a choice.
const QString patientSearchKey = QStringLiteral("patient_search_picker");

// Stands in for the registration form: the task ends at once with the id it was given. The id
// comes by value because a coroutine keeps its own copy of such a parameter, while a reference
// could outlive the caller's temporary.
QCoro::Task<std::optional<QString>> whatsAppRegisteredAs(QString id) { co_return id; }

// Opens the page on one conversation, finds its patient panel and reads what the service recorded.
// The helpers that look widgets up do so on every call, because the panel may replace its parts
// when it draws itself again and a kept pointer would then refer to a deleted widget.
class WhatsAppPatientPanelTest : public ScreenTest
{
protected:
    // The base class sets up first, since the scope is used right after. The clock, the hooks and
    // the window size must all be in place before a test shows a screen.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The page takes its time from this clock, so a test can bring on a poll by advancing it
        // and need not wait in real time.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // As the program gives them: the register's own picker and form.
        WhatsAppPanelHooks& hooks = scope().read(whatsAppPanelHooksProvider);
        // The picker goes through the register's own function, so an answer queued under
        // patientSearchKey reaches the panel the way a user's choice would.
        hooks.pickPatient = [](QWidget* context) { return showPatientSearchPicker(context, true); };
        // The form opens with the contact's name and phone filled in, and the task it returns
        // gives the panel the id to link. The registration test puts its own function in this
        // place.
        hooks.registerPatient = [](QWidget* context, QString name, QString phone) {
            PatientFormInputs inputs { .initialName = name, .initialPhone = phone, .dialogMode = true };
            return showPatientFormDialog(context, inputs);
        };
        // Both values are optional: a conversation without a patient opens the task form with no
        // patient set. They are moved into the options, as the hook owns its copies.
        hooks.createTask = [](QWidget* context, std::optional<QJsonObject> patient, std::optional<QJsonObject> origin) {
            showQuickTaskDialog(
                context, QuickTaskOptions { .initialPatient = std::move(patient), .origin = std::move(origin) });
        };
        // This size gives the wide layout, in which the panel docks by itself. A test for the side
        // sheet has to shrink the window before it shows the screen, as the one with 1024 by 700
        // does.
        resizeWindow(1366, 768);
        session();
    }

    // On return the conversation is selected and its messages are read, but the patient panel
    // beside it may still be loading. Tests that look at the patient's data go on through dock().
    WhatsAppChatScreen* openOn(const QString& title)
    {
        return openWhatsAppConversation(show(new WhatsAppChatScreen({})), title);
    }

    // The panel docks by itself on a wide window; after it was closed the patient button brings it back.
    static WhatsAppPatientPanel* dock(WhatsAppChatScreen* screen)
    {
        // The button is pressed only when no panel is docked, so a panel that is already there is
        // left as it stands.
        if (!screen->dockedPatientPanel())
            screen->chatPanel()->patientButton()->click();
        // The panel is asked for after the click, since the click may have just made it.
        WhatsAppPatientPanel* panel = screen->dockedPatientPanel();
        // EXPECT is used because ASSERT contains a bare return, which does not compile in a
        // function that returns a value. The failure is recorded here, and the callers stop on the
        // null pointer they get.
        EXPECT_NE(panel, nullptr);
        if (panel) {
            EXPECT_TRUE(waitUntil([panel] { return !panel->isLoading(); }));
        }
        return panel;
    }

    // Ana Beatriz's conversation with its patient panel docked, once the panel shows its owner field.
    WhatsAppOwnerField* openAnasOwnerField(WhatsAppChatScreen*& screen, WhatsAppPatientPanel*& panel)
    {
        // Both references are filled before any early return, so the caller gets the screen and
        // the panel even when the result is nullptr.
        screen = openOn(QStringLiteral("Ana Beatriz Souza"));
        panel = dock(screen);
        auto* owner = panel ? panel->findChild<WhatsAppOwnerField*>() : nullptr;
        // The field can exist before it is on screen, so finding it is not enough: choosing an
        // option needs it visible. A field that is missing or stays hidden gives nullptr.
        if (!owner || !waitUntil([owner] { return owner->isVisible(); }))
            return nullptr;
        return owner;
    }

    // The conversation's PUT requests in order of arrival: front() is the first change, back() the
    // newest. A request counts once it arrives, whatever the answer, so refused and unanswered
    // changes are included.
    std::vector<RecordedRequest> puts(const char* id)
    {
        return service().requestsTo("PUT", QStringLiteral("/v1/atendimento/conversations/") + QLatin1String(id));
    }

    static QStringList chipNames(QWidget* panel)
    {
        // The names come from the section's own tag list, in its order, and not from the chip
        // widgets. A panel without the section also gives an empty list, so a test that expects no
        // tags checks first that the section exists.
        QStringList names;
        auto* section = panel->findChild<WhatsAppTagsSection*>();
        if (!section)
            return names;
        for (const QJsonObject& tag : section->tags())
            names.append(tag.value(u"name").toString());
        return names;
    }

    // A button of the panel that is on screen now.
    static bool offers(QWidget* panel, const QString& text)
    {
        // A missing button and a hidden one both give false. A disabled button still counts as
        // offered, so tests that need to press it again check isEnabled() on their own.
        QAbstractButton* found = button(panel, text);
        return found && found->isVisible();
    }

    // Ana's panel offering "Criar lead" with its stages read (they arrive apart from the offer).
    WhatsAppPatientPanel* dockOfferingANewLead()
    {
        // Returns nullptr when the button or the stage field does not come in time. A funnel
        // without stages has no stage field, so tests on such a funnel wait for the button alone.
        WhatsAppPatientPanel* panel = dock(openOn(QStringLiteral("Ana Beatriz Souza")));
        const bool offered = panel && waitUntil([panel] {
            return offers(panel, QStringLiteral("Criar lead"))
                && panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmNewStage")) != nullptr;
        });
        return offered ? panel : nullptr;
    }

    // The send button beside the lead's note box.
    static bool clickSaveNote(QWidget* panel)
    {
        // False means the button is missing, hidden or has another tooltip, and nothing was
        // clicked. True means only that the click was made: the note may still be on its way, so
        // callers wait for its outcome.
        auto* save = panel->findChild<AppIconButton*>(QStringLiteral("whatsAppCrmSaveNote"));
        if (!save || !save->isVisible() || save->toolTip() != u"Salvar observação")
            return false;
        QTest::mouseClick(save, Qt::LeftButton);
        return true;
    }

    // Null when the panel has no tag section, as for a user without "whatsapp.write". The section
    // is replaced when the panel turns to another conversation, hence a lookup on each call.
    static WhatsAppTagsSection* tagsOf(QWidget* panel) { return panel->findChild<WhatsAppTagsSection*>(); }

    // The tag picker opened from the "Etiqueta" chip, once it is on screen.
    static QDialog* openTagPicker(QWidget* panel)
    {
        // The tag list is read from the service before the picker opens, so the dialog is waited
        // for and not expected right after the click.
        tagsOf(panel)->addChip()->click();
        QDialog* picker = nullptr;
        // Each pass overwrites the pointer, and after a timeout it may hold some other dialog. The
        // result of the wait therefore decides what is returned, and the object name tells the tag
        // picker from other dialogs.
        const bool opened = waitUntil([&picker] {
            picker = visibleDialog<QDialog>();
            return picker && picker->objectName() == u"whatsAppTagPicker";
        });
        return opened ? picker : nullptr;
    }

    // SetUp() puts this clock into the scope, and the poll test moves it forward by five seconds.
    ManualClock clock;
};

} // namespace

// Follows one change of owner and one of team from the field to the request body, and the owner's
// change on into the page's state. Each request must hold just the field that changed, so one
// change cannot overwrite another.
TEST_F(WhatsAppPatientPanelTest, DockedOnAWideWindowItShowsThePatientAndChangesOwnerAndTeam)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    EXPECT_NE(screen->dockedPatientPanel(), nullptr) << "a wide window shows the patient panel from the start";
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), 300);
    EXPECT_TRUE(shows(panel, QStringLiteral("Dados do paciente")));
    EXPECT_TRUE(shows(panel, QStringLiteral("PRÓXIMAS CONSULTAS")));
    // Tomorrow's visit shows; the cancelled one before it and the one done an hour ago do not.
    EXPECT_TRUE(shows(panel, QStringLiteral("Clareamento · Dra. Helena Prado · Agendado")));
    // The texts are joined and searched as a whole, so the cancelled visit is found even when its
    // name is part of a longer line.
    EXPECT_FALSE(shownTexts(panel).join(u'|').contains(u"Limpeza"));

    auto* owner = panel->findChild<WhatsAppOwnerField*>();
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(waitUntil([owner] { return owner->isVisible(); }));
    // The field's value is the member's id. The development service gives this conversation to
    // member 2, so choosing Carla Mendes, member 3, is a real change.
    EXPECT_EQ(owner->select()->value().toLongLong(), 2);
    ASSERT_TRUE(chooseOption(owner->select(), QStringLiteral("Carla Mendes")));
    ASSERT_TRUE(waitUntil([this] { return puts("wa001").size() == 1; }));
    EXPECT_EQ(puts("wa001").front().json().toObject(), (QJsonObject { { "assigned_to", 3 } }));
    // The request is recorded on arrival, before the page has its answer, so the new owner in the
    // state needs a wait of its own.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected()->value(u"assigned_to").toInt() == 3; }));

    auto* team = panel->findChild<AppSelectField*>(QStringLiteral("whatsAppPanelTeam"));
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->value().toString(), u"tm1");
    ASSERT_TRUE(chooseOption(team, QStringLiteral("Comercial")));
    // The owner's request was the first, so the team's makes the count two and is read with
    // back().
    ASSERT_TRUE(waitUntil([this] { return puts("wa001").size() == 2; }));
    EXPECT_EQ(puts("wa001").back().json().toObject(), (QJsonObject { { "whatsapp_team_id", "tm2" } }));

    grabToPng(&window(), "whatsapp_patient_panel");
    panel->findChild<AppIconButton*>(QStringLiteral("whatsAppPanelClose"))->click();
    // The docked panel is gone as soon as the close button is clicked, with no wait. The side
    // sheet's test does wait for its panel to go.
    EXPECT_EQ(screen->dockedPatientPanel(), nullptr);
}

// The service answers the change with 422. Both fields must then drop the refused choice and show
// the stored values again, owner 2 and team "tm1".
TEST_F(WhatsAppPatientPanelTest, AnOwnerOrTeamTheServiceRefusesGoesBackToWhatTheServiceHolds)
{
    WhatsAppChatScreen* screen = nullptr;
    WhatsAppPatientPanel* panel = nullptr;
    WhatsAppOwnerField* owner = openAnasOwnerField(screen, panel);
    ASSERT_NE(owner, nullptr);
    // The refusal is put in place after the page has loaded and stays for both changes below.
    service().replace("PUT", "/v1/atendimento/conversations/wa001",
        FakeAnswer::json(QJsonObject { { "message", "Conversa bloqueada" } }, 422));

    ASSERT_TRUE(chooseOption(owner->select(), QStringLiteral("Carla Mendes")));
    // The notice marks the end of the refused change. Checked before it, the field could still
    // show the choice that is on its way.
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(u"Erro ao atualizar a conversa"); }));
    EXPECT_EQ(owner->select()->value().toLongLong(), 2);
    EXPECT_EQ(screen->state().selected()->value(u"assigned_to").toInt(), 2);

    auto* team = panel->findChild<AppSelectField*>(QStringLiteral("whatsAppPanelTeam"));
    ASSERT_NE(team, nullptr);
    ASSERT_TRUE(chooseOption(team, QStringLiteral("Comercial")));
    // The refused owner change was recorded too, so the team's request is the second.
    ASSERT_TRUE(waitUntil([this] { return puts("wa001").size() == 2; }));
    // The request's arrival does not mean its refusal is back, so the team field is watched until
    // it returns to its old value.
    ASSERT_TRUE(waitUntil([team] { return team->value().toString() == u"tm1"; }));
}

// The second choice is made while the first is unanswered. The test proves the order from what the
// page held when each request arrived: a second request sent at once would have found owner 2
// still there, one sent after the first answer finds owner 3.
TEST_F(WhatsAppPatientPanelTest, TwoQuickOwnerChangesGoOneAfterTheOtherAndTheNewestStays)
{
    WhatsAppChatScreen* screen = nullptr;
    WhatsAppPatientPanel* panel = nullptr;
    WhatsAppOwnerField* owner = openAnasOwnerField(screen, panel);
    ASSERT_NE(owner, nullptr);
    // What the page held when each change reached the service.
    QList<QJsonValue> heldOnArrival;
    // The connection ends with this object. It is declared after the list, so it is destroyed
    // first and the lambda cannot write to a list that is gone.
    QObject listening;
    QObject::connect(
        &service(), &FakeService::requestReceived, &listening, [&heldOnArrival, screen](const QString& path) {
            // The signal tells the path alone, so requests to other paths are left out here. The
            // check for exactly two entries below shows that just the two changes were counted.
            if (path == u"/v1/atendimento/conversations/wa001" && screen->state().selected())
                heldOnArrival.append(screen->state().selected()->value(u"assigned_to"));
        });
    // The delay keeps the first change unanswered long enough for the second choice to be made.
    service().injectFault("PUT", "/v1/atendimento/conversations/wa001", { FakeFault::Kind::late, 3000ms });

    ASSERT_TRUE(chooseOption(owner->select(), QStringLiteral("Carla Mendes")));
    EXPECT_EQ(owner->select()->value().toLongLong(), 3) << "the choice shows while it is on its way";
    ASSERT_TRUE(chooseOption(owner->select(), QStringLiteral("Sem dono")));
    // The field uses 0 for "Sem dono", while the request carries null.
    EXPECT_EQ(owner->select()->value().toLongLong(), 0);

    ASSERT_TRUE(waitUntil([this] { return puts("wa001").size() == 2; }));
    EXPECT_EQ(puts("wa001").back().json().toObject(), (QJsonObject { { "assigned_to", QJsonValue::Null } }));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected()->value(u"assigned_to").isNull(); }));
    ASSERT_EQ(heldOnArrival.size(), 2);
    // With the changes 2 to 3 and 3 to none, the last value noted is 3: the first answer was
    // already in the state when the second request came.
    EXPECT_EQ(heldOnArrival.back(), 3) << "the newest choice leaves once the first is answered";
    // The service's own store is checked too, as the page could show the newest choice while an
    // older one was stored last.
    EXPECT_TRUE(devService().store().find("conversations", "wa001")->value("assigned_to").isNull());
    // The field is looked up again because the answers may have made the panel draw a new one.
    auto* shown = panel->findChild<WhatsAppOwnerField*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->select()->value().toLongLong(), 0);
}

// Two rules meet here: the amounts of the money block are starred for a user without the right to
// see them, while the open quotes on the same panel show their full value.
TEST_F(WhatsAppPatientPanelTest, WithheldPricesShowStarsWhileOpenQuotesKeepTheirValues)
{
    // A user who may write on WhatsApp but not see revenue: the service withholds the amounts.
    const QJsonObject limited { { "permissions", QJsonArray { "whatsapp.view", "whatsapp.write" } },
        { "role", "staff" } };
    // The rights are changed in both places: in the store, so that the service withholds the
    // amounts, and in the session, so that the page knows what the user may do.
    devService().store().update(QStringLiteral("users"), QStringLiteral("1"), limited);
    changeUser(limited);
    // Ana's plans waiting for approval: one quoted by Bruno, one at a stage the panel has no word for.
    devService().store().create(QStringLiteral("treatment_plans"),
        { { "patient_id", 3 }, { "title", "Lentes de contato dental" }, { "is_quote", true }, { "status", "active" },
            { "commercial_stage", "orcado" }, { "total_cents", 210000 },
            { "sold_by", QJsonObject { { "name", "Bruno Costa" } } } });
    devService().store().create(QStringLiteral("treatment_plans"),
        { { "patient_id", 3 }, { "title", "Clareamento" }, { "is_quote", true }, { "status", "active" },
            { "commercial_stage", "aprovado" }, { "total_cents", 39000 } });
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    const QStringList texts = shownTexts(panel);
    EXPECT_TRUE(texts.contains(u"Parcela vencida: ****")) << texts.join(u'|').toStdString();
    // The count compares whole texts, so the line "Parcela vencida: ****" is not one of the two.
    EXPECT_EQ(texts.count(u"****"), 2) << "both amounts of the money block";
    EXPECT_TRUE(texts.contains(u"ORÇAMENTOS EM ABERTO"));
    // 210000 cents are shown as 2.100,00 with a no-break space after the currency sign. The parts
    // are stage, amount and seller, in that order.
    EXPECT_TRUE(texts.contains(QStringLiteral("Orçado · R$\u00a02.100,00 · Bruno Costa")));
    // This plan has the stage "aprovado", for which there is no label, and no seller. Both parts
    // are left out with their separators, and the amount, 39000 cents, stands alone.
    EXPECT_TRUE(texts.contains(QStringLiteral("R$\u00a0390,00"))) << "a stage outside the table adds nothing";
}

// Allergies, the important notes and the overdue installment, each under its own mark, in that order.
TEST_F(WhatsAppPatientPanelTest, TheAlertsComeInOrderEachWithItsMark)
{
    devService().store().update(QStringLiteral("patients"), QStringLiteral("3"),
        { { "allergies", " Dipirona " }, { "important_notes", "Prefere manhãs" } });
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    QStringList shown;
    // All alerts share one object name and come in the order of the child widgets, so the list
    // built here also checks their order. Hidden ones are skipped.
    for (QWidget* alert : panel->findChildren<QWidget*>(QStringLiteral("whatsAppPanelAlert"))) {
        if (!alert->isVisible())
            continue;
        const QStringList texts = shownTexts(alert);
        auto* mark = alert->findChild<QLabel*>(QStringLiteral("whatsAppPanelAlertIcon"));
        ASSERT_NE(mark, nullptr);
        // Only the part before the first colon is kept: "Parcela vencida: ****" becomes "Parcela
        // vencida", and a text without a colon, such as "Prefere manhãs", stays whole. value(0)
        // gives an empty string when an alert has no text.
        shown.append(mark->property("iconName").toString() + u'=' + texts.value(0).section(u':', 0, 0));
    }
    EXPECT_EQ(shown, (QStringList { "warning=Alergias", "priority_high=Prefere manhãs", "payments=Parcela vencida" }));
}

// The id 77 is stored on the conversation but belongs to no member of the team. The field must
// still show it under a label of its own, or the conversation would look as if it had no owner.
TEST_F(WhatsAppPatientPanelTest, AnOwnerMissingFromTheTeamIsNamedAndCanBeCleared)
{
    // The store is changed before the page opens, so the first read already brings the unknown
    // owner.
    devService().store().update(QStringLiteral("conversations"), QStringLiteral("wa001"), { { "assigned_to", 77 } });
    WhatsAppChatScreen* screen = nullptr;
    WhatsAppPatientPanel* panel = nullptr;
    WhatsAppOwnerField* owner = openAnasOwnerField(screen, panel);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->select()->value().toLongLong(), 77);
    EXPECT_EQ(optionLabelOf(owner->select()->options(), owner->select()->value()),
        QStringLiteral("Usuário 77 (fora da equipe)"));
    ASSERT_TRUE(chooseOption(owner->select(), QStringLiteral("Sem dono")));
    ASSERT_TRUE(waitUntil([this] { return !puts("wa001").empty(); }));
    // Clearing sends null, whether or not the former owner was known to the team.
    EXPECT_EQ(puts("wa001").front().json().toObject(), (QJsonObject { { "assigned_to", QJsonValue::Null } }));
}

// Takes the link through its three changes: from patient 3 to none, from none to 17, and from 17
// to 24. Each goes out as a PUT on the conversation, and the panel then follows the conversation's
// new patient_id.
TEST_F(WhatsAppPatientPanelTest, UnlinkingThenLinkingAnotherPatientGoesThroughTheConversation)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(click(panel, QStringLiteral("Desvincular")));
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Vincular paciente")); }));
    // Unlinking sends an explicit null. A body without the key would not tell the service to
    // remove the patient.
    EXPECT_EQ(puts("wa001").back().json().toObject(), (QJsonObject { { "patient_id", QJsonValue::Null } }));
    EXPECT_TRUE(offers(panel, QStringLiteral("Cadastrar novo paciente")));

    // The answer is queued before the click, as the click is what asks for the picker.
    answers().answerNext(patientSearchKey, QVariant::fromValue(QJsonObject { { "id", "17" } }));
    ASSERT_TRUE(click(panel, QStringLiteral("Vincular paciente")));
    // Both conditions are needed: the buttons show that the link is there, and the end of loading
    // shows that the patient's data has come.
    ASSERT_TRUE(waitUntil([panel] { return !panel->isLoading() && offers(panel, QStringLiteral("Trocar paciente")); }));
    EXPECT_EQ(puts("wa001").back().json().toObject(), (QJsonObject { { "patient_id", "17" } }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Beatriz Cavalcanti Nunes")));

    answers().answerNext(patientSearchKey, QVariant::fromValue(QJsonObject { { "id", "24" } }));
    ASSERT_TRUE(click(panel, QStringLiteral("Trocar paciente")));
    // "Trocar paciente" was on screen before this change, so it proves nothing here. The wait goes
    // by the patient id the panel was given.
    ASSERT_TRUE(waitUntil([panel] { return panel->args().patientId == u"24" && !panel->isLoading(); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Benedito Machado Reis")));

    // A picker closed without a choice must send no request, so the count taken before the click
    // has to stay the same.
    answers().answerNext(patientSearchKey, std::nullopt);
    const auto before = puts("wa001").size();
    ASSERT_TRUE(click(panel, QStringLiteral("Trocar paciente")));
    EXPECT_EQ(puts("wa001").size(), before) << "closing the picker changes nothing";
}

// Holds the link request open and looks at the buttons meanwhile. Both ways of giving the
// conversation a patient must be disabled, so that a second link cannot start before the first is
// answered.
TEST_F(WhatsAppPatientPanelTest, WhileALinkIsOnItsWayTheLinkButtonsWaitAndVincularTurns)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(click(panel, QStringLiteral("Desvincular")));
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Vincular paciente")); }));
    QAbstractButton* link = button(panel, QStringLiteral("Vincular paciente"));
    ASSERT_TRUE(link->findChild<BusyButtonIcon*>());
    // The icon widget is part of the button from the start and merely turns busy, so the idle
    // state is checked first to give the later check a meaning.
    EXPECT_FALSE(link->findChild<BusyButtonIcon*>()->isBusy());

    // Put in place after the unlinking has been answered. An answer that does not come keeps the
    // panel busy while the checks run.
    service().replace("PUT", QStringLiteral("/v1/atendimento/conversations/wa001"), FakeAnswer::hanging());
    answers().answerNext(patientSearchKey, QVariant::fromValue(QJsonObject { { "id", "17" } }));
    ASSERT_TRUE(click(panel, QStringLiteral("Vincular paciente")));
    ASSERT_TRUE(waitUntil([panel] { return panel->isBusy(); }));
    // The panel may have drawn its buttons again when it turned busy, so the one from before is
    // not used.
    link = button(panel, QStringLiteral("Vincular paciente"));
    ASSERT_NE(link, nullptr) << "the label stays while a spinner takes the icon's place";
    EXPECT_FALSE(link->isEnabled());
    EXPECT_TRUE(link->findChild<BusyButtonIcon*>()->isBusy());
    EXPECT_FALSE(button(panel, QStringLiteral("Cadastrar novo paciente"))->isEnabled());
    grabToPng(panel, "whatsapp_patient_panel_linking");
}

// The same wait for a conversation that has a patient already, where the buttons in question are
// the ones that change or remove the link.
TEST_F(WhatsAppPatientPanelTest, WhileAChangeOfPatientIsOnItsWayTrocarAndDesvincularWait)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    service().replace("PUT", QStringLiteral("/v1/atendimento/conversations/wa001"), FakeAnswer::hanging());
    answers().answerNext(patientSearchKey, QVariant::fromValue(QJsonObject { { "id", "17" } }));
    ASSERT_TRUE(click(panel, QStringLiteral("Trocar paciente")));
    ASSERT_TRUE(waitUntil([panel] { return panel->isBusy(); }));
    EXPECT_FALSE(button(panel, QStringLiteral("Trocar paciente"))->isEnabled());
    EXPECT_FALSE(button(panel, QStringLiteral("Desvincular"))->isEnabled());
}

// A task made from the panel carries the patient, when there is one, and an origin made of a route
// and a label. The second half repeats it with a conversation that has no patient.
TEST_F(WhatsAppPatientPanelTest, ATaskFromThePanelNamesThePatientAndLeadsBackToTheConversation)
{
    // The task's origin takes its route from the router, so the router must stand on the
    // conversation before the panel's button is clicked.
    readProvider(appRouterProvider).go(QStringLiteral("/whatsapp?conversa=wa001"));
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    auto* task = findNamed<QPushButton>(panel, "whatsapp-panel-create-task");
    ASSERT_TRUE(task->isVisible());
    EXPECT_EQ(task->text(), "Criar tarefa");
    QTest::mouseClick(task, Qt::LeftButton);
    QuickTaskFormDialog* dialog = nullptr;
    // The lambda both looks for the dialog and stores it, so the pointer is set once the wait
    // succeeds.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<QuickTaskFormDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->origin(),
        (QJsonObject {
            { "route", readProvider(appRouterProvider).current().location() }, { "label", "Conversa do WhatsApp" } }));
    type(dialog->form().titleField(), QStringLiteral("Responder sobre o clareamento"));
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/tasks").empty(); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/tasks").back().json().toObject();
    // The id may come as a number or as a string, so it is compared as text.
    EXPECT_EQ(jsonIdAsString(body.value(u"patient_id")), "3");
    EXPECT_EQ(body.value(u"origin").toObject().value(u"label"), "Conversa do WhatsApp");

    // Unlinked, the task goes without a patient.
    devService().store().update(QStringLiteral("conversations"), QStringLiteral("wa002"),
        { { "patient_id", QJsonValue::Null }, { "subject", "Contato sem ficha" } });
    // This shows a second screen, and the panel of the first is no longer the one to look at. Both
    // pointers are replaced.
    screen = openOn(QStringLiteral("Contato sem ficha"));
    panel = screen->dockedPatientPanel() ? screen->dockedPatientPanel() : dock(screen);
    ASSERT_NE(panel, nullptr);
    // The panel is ready for this half when it holds no patient id. Before that, the task could
    // still be given a patient.
    ASSERT_TRUE(waitUntil([panel] { return !panel->args().patientId && panel->isVisible(); }));
    QTest::mouseClick(findNamed<QPushButton>(panel, "whatsapp-panel-create-task"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<QuickTaskFormDialog>()) != nullptr; }));
    type(dialog->form().titleField(), QStringLiteral("Descobrir quem é"));
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/tasks").size() == 2; }));
    const QJsonObject unlinked = service().requestsTo("POST", "/v1/tasks").back().json().toObject();
    // A missing key and a null value both mean a task without a patient, so either is accepted.
    EXPECT_TRUE(!unlinked.contains(u"patient_id") || unlinked.value(u"patient_id").isNull());
}

// The contact has no patient, so the form's name comes from the conversation's subject. The id
// that the registration returns must then be linked without a further step by the user.
TEST_F(WhatsAppPatientPanelTest, RegisteringAContactStartsTheFormWithItsNameAndPhoneAndLinksTheNewPatient)
{
    QStringList started;
    // Replaces the hook from SetUp() before the screen is shown. It notes what the form would have
    // started with and answers with patient 24.
    scope().read(whatsAppPanelHooksProvider).registerPatient = [&started](QWidget*, QString name, QString phone) {
        started = { name, phone };
        return whatsAppRegisteredAs(QStringLiteral("24"));
    };
    devService().store().update(QStringLiteral("conversations"), QStringLiteral("wa001"),
        { { "patient_id", QJsonValue::Null }, { "subject", "Contato novo" }, { "phone", "5511987650000" } });
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Contato novo"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(click(panel, QStringLiteral("Cadastrar novo paciente")));
    ASSERT_TRUE(waitUntil([this] { return !puts("wa001").empty(); }));
    EXPECT_EQ(started, (QStringList { "Contato novo", "5511987650000" }));
    EXPECT_EQ(puts("wa001").front().json().toObject(), (QJsonObject { { "patient_id", "24" } }));
    // The link is complete when the panel holds the new id and has read that patient.
    ASSERT_TRUE(waitUntil([panel] { return panel->args().patientId == u"24" && !panel->isLoading(); }));
}

// Creating a lead takes two requests: a POST that makes it and a PUT that stores its id on the
// conversation. Once that is done the block shows the lead's notes.
TEST_F(WhatsAppPatientPanelTest, ALeadCreatedInThePanelIsStoredOnTheConversationAndTakesNotes)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Criar lead")); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Este contato ainda não está no funil de leads.")));

    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    // The PUT carries the new lead's id, so the POST was answered before it. Waiting for the PUT
    // is enough to have both recorded.
    ASSERT_TRUE(waitUntil([this] { return !puts("wa001").empty(); }));
    const auto created = service().requestsTo("POST", "/v1/crm/leads");
    ASSERT_EQ(created.size(), 1U);
    const QJsonObject body = created.front().json().toObject();
    EXPECT_EQ(body.value(u"name"), "Ana Beatriz Souza");
    EXPECT_EQ(body.value(u"source"), "WhatsApp");
    // The user chose no stage, so the value sent is the one the stage field had from the start.
    EXPECT_FALSE(body.value(u"stage_id").toString().isEmpty());
    // The keys alone are compared, as the id is made by the service and is not known beforehand.
    EXPECT_EQ(puts("wa001").front().json().toObject().keys(), QStringList { "lead_id" });
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Nenhuma observação ainda.")); }));

    auto* note = panel->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppCrmNote"));
    ASSERT_NE(note, nullptr);
    // One line while empty, growing to four with the text and no further.
    const int line = note->fontMetrics().lineSpacing();
    const int empty = note->height();
    note->setPlainText(QStringLiteral("um\ndois\ntrês\nquatro\ncinco\nseis"));
    // The height follows the text through the layout, so the layout has to settle before it is
    // measured.
    settleLayouts();
    // Six lines are typed but the box stops at four. The growth over the one-line box is 4 - 1 = 3
    // line heights, with 4 pixels allowed for rounding and margins.
    EXPECT_NEAR(note->height() - empty, 3 * line, 4) << "three lines more than the empty box, six typed";
    // The text has two spaces on either side, while the wait below looks for it without them.
    note->setPlainText(QStringLiteral("  Quer orçamento de lentes  "));
    ASSERT_TRUE(clickSaveNote(panel));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Quer orçamento de lentes")); }));
}

// The lead block must outlast changes that do not concern it, such as a new owner, and still react
// to one that does, a new patient.
TEST_F(WhatsAppPatientPanelTest, TheLeadPartKeepsTheNoteBeingTypedAndFollowsTheLinkedPatient)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Criar lead")); }));
    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Nenhuma observação ainda.")); }));
    // Creating the lead and storing it on the conversation both lead to the same block, yet the
    // lead must be fetched a single time.
    EXPECT_EQ(service().requestsTo("GET", "/v1/crm/leads/" + panel->args().leadId.value_or(QString())).size(), 1U)
        << "the new lead is read once";

    auto* note = panel->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppCrmNote"));
    ASSERT_NE(note, nullptr);
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("Ligar na sexta"));
    // Handing the conversation to another member redraws the owner's part, not the note being typed.
    auto* owner = panel->findChild<WhatsAppOwnerField*>();
    ASSERT_TRUE(owner && waitUntil([owner] { return owner->isVisible(); }));
    ASSERT_TRUE(chooseOption(owner->select(), QStringLiteral("Carla Mendes")));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected()->value(u"assigned_to").toInt() == 3; }));
    settleLayouts();
    // The field is looked up again on purpose: had the block been drawn anew, this would find the
    // new, empty field and the check of the text would fail.
    note = panel->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppCrmNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->toPlainText(), u"Ligar na sexta");

    // Another patient linked: the funnels shown and joined are that patient's.
    answers().answerNext(patientSearchKey, QVariant::fromValue(QJsonObject { { "id", "17" } }));
    ASSERT_TRUE(click(panel, QStringLiteral("Trocar paciente")));
    // The first request for the memberships was made for patient 3, so the newest one is examined
    // until it names patient 17.
    ASSERT_TRUE(waitUntil([this] {
        const auto asked = service().requestsTo("GET", "/v1/crm/funnels/memberships");
        return !asked.empty() && asked.back().queryValue(QStringLiteral("patient_id")) == u"17";
    }));
}

// The service leaves the POST unanswered, so the busy state lasts. The button and the stage field
// both have to wait, because another click or another stage would no longer match the lead being
// made.
TEST_F(WhatsAppPatientPanelTest, WhileALeadIsBeingCreatedCriarLeadTurnsAndWaits)
{
    WhatsAppPatientPanel* panel = dockOfferingANewLead();
    ASSERT_NE(panel, nullptr);
    service().replace("POST", QStringLiteral("/v1/crm/leads"), FakeAnswer::hanging());
    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    auto* section = panel->findChild<WhatsAppCrmSection*>();
    ASSERT_TRUE(waitUntil([section] { return section->isBusy(); }));
    // The panel draws itself again as it turns busy: the button looked at is the one it draws then.
    EXPECT_TRUE(waitUntil([panel] {
        // The button is found anew on each pass. The first passes may still see the idle button,
        // which the check then turns down.
        const QAbstractButton* create = button(panel, QStringLiteral("Criar lead"));
        const auto* ring = create ? create->findChild<BusyButtonIcon*>() : nullptr;
        return create && !create->isEnabled() && ring && ring->isBusy();
    })) << "the label stays while a spinner takes the icon's place";
    EXPECT_TRUE(waitUntil([panel] {
        const auto* stage = panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmNewStage"));
        return stage && !stage->isEnabled();
    })) << "the stage waits too";
}

// A lead whose answer was lost may exist: told as unconfirmed, and "Criar lead" again sends the first key, so
// the service keeps one lead.
TEST_F(WhatsAppPatientPanelTest, ALeadCreatedAgainAfterALostAnswerIsStoredOnce)
{
    WhatsAppPatientPanel* panel = dockOfferingANewLead();
    ASSERT_NE(panel, nullptr);
    // The service does the work and then drops the answer. The page cannot tell this from a
    // request that failed before it arrived, which is why it may not report a plain failure.
    service().injectFault("POST", QStringLiteral("/v1/crm/leads"), { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The button is disabled while the request runs, so a second click made too early would have
    // no effect.
    ASSERT_TRUE(waitUntil([panel] {
        const QAbstractButton* create = button(panel, QStringLiteral("Criar lead"));
        return create && create->isEnabled();
    }));
    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Nenhuma observação ainda.")); }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/crm/leads"));
    ASSERT_EQ(keys.size(), 2);
    // Two requests without a key would also compare equal, so the first key has to be more than
    // empty.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.back(), keys.front());
}

// A lead's note whose answer was lost stays in its field with the unconfirmed notice; saved again, it is the
// same note, stored once.
TEST_F(WhatsAppPatientPanelTest, ALeadNoteSavedAgainAfterALostAnswerIsStoredOnce)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Criar lead")); }));
    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Nenhuma observação ainda.")); }));
    // The counter is shared with the service's handler, so it can be read after the requests. The
    // handler turns the request body into the stored note by adding an id, "ni1" for the first,
    // and a time.
    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "POST",
        QStringLiteral("/v1/crm/leads/{id}/interactions"), [](const RecordedRequest& request, int count) {
            QJsonObject interaction = request.json().toObject();
            interaction.insert(QStringLiteral("id"), QStringLiteral("ni%1").arg(count));
            interaction.insert(QStringLiteral("created_at"), QStringLiteral("2026-12-16T14:29:00Z"));
            return QJsonObject { { "interaction", interaction } };
        });
    auto* section = panel->findChild<WhatsAppCrmSection*>();
    ASSERT_NE(section, nullptr);
    panel->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppCrmNote"))->setPlainText(QStringLiteral("Quer lentes"));
    ASSERT_TRUE(clickSaveNote(panel));
    // The click turns the section busy at once, so this wait ends with the request and not before
    // it began.
    ASSERT_TRUE(waitUntil([&] { return !section->isBusy(); }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_EQ(panel->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppCrmNote"))->toPlainText(), u"Quer lentes");

    ASSERT_TRUE(clickSaveNote(panel));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Quer lentes")); }));
    EXPECT_EQ(*stored, 1);
    std::vector<RecordedRequest> notes;
    // The path contains the id of a lead made during the test, so the requests are picked by
    // method and by the end of the path.
    for (const RecordedRequest& request : service().requests()) {
        if (request.method == "POST" && request.path.endsWith(u"/interactions"))
            notes.push_back(request);
    }
    const QList<QByteArray> keys = idempotencyKeys(notes);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.at(0), keys.at(1));
}

// In a funnel chosen by the user a lead needs a card as well as the link to the conversation. When
// the card is refused, the lead and the link must remain: otherwise the lead would exist with no
// conversation leading to it.
TEST_F(WhatsAppPatientPanelTest, ALeadMadeInAnotherFunnelWhoseCardFailsStaysOnTheConversation)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil(
        [panel] { return panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard")) != nullptr; }));
    const auto memberships = service().requestsTo("GET", "/v1/crm/funnels/memberships");
    ASSERT_FALSE(memberships.empty());
    EXPECT_EQ(memberships.back().queryValue(QStringLiteral("patient_id")), u"3");
    // The linked patient's card in a patient funnel shows at its stage; no patient funnel is left to join.
    auto* card = panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard"));
    ASSERT_NE(card, nullptr);
    // The card field's value is the id of the stage the card stands at, and choosing another value
    // moves the card.
    EXPECT_EQ(card->value().toString(), u"fs5");
    EXPECT_FALSE(offers(panel, QStringLiteral("Adicionar a outro funil")));

    // "Ortodontia" has no stages: no stage to offer, and its card cannot be made.
    auto* funnel = panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmNewFunnel"));
    ASSERT_NE(funnel, nullptr);
    ASSERT_TRUE(chooseOption(funnel, QStringLiteral("Ortodontia")));
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Criar lead")); }));
    // With no stages there is no stage field at all, yet the lead can still be asked for. The
    // refusal then comes from the service, when the card is made.
    EXPECT_EQ(panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmNewStage")), nullptr);
    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(
            QStringLiteral("Não foi possível criar o lead: Crie uma coluna antes de adicionar cards."));
    }));
    // The user reads the service's own message after the prefix, with none of the wording of an
    // internal error.
    EXPECT_FALSE(notices().join(u'|').contains(u"Bad state"));
    const auto created = service().requestsTo("POST", "/v1/crm/leads");
    ASSERT_EQ(created.size(), 1U);
    const auto cards = service().requestsTo("POST", "/v1/crm/funnels/f3/cards");
    ASSERT_EQ(cards.size(), 1U);
    EXPECT_EQ(cards.front().json().toObject().keys(), QStringList { "lead_id" }) << "no stage was chosen";
    // One PUT and no second one: the failed card did not make the panel take the lead off the
    // conversation again.
    ASSERT_EQ(puts("wa001").size(), 1U);
    const QString leadId = puts("wa001").front().json().toObject().value(u"lead_id").toString();
    EXPECT_FALSE(leadId.isEmpty());
    // The link and the card must speak of the same lead, the one the single POST made.
    EXPECT_EQ(cards.front().json().toObject().value(u"lead_id").toString(), leadId);
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Nenhuma observação ainda.")); }));
}

// Goes through both uses of the funnels: moving the patient's card to another stage, then giving a
// new lead a card in a further funnel from the button's menu.
TEST_F(WhatsAppPatientPanelTest, CardsOfOtherFunnelsMoveAndTheLeadJoinsAnotherFunnel)
{
    // A funnel's name is the clinic's own words: its "&" is shown, not taken for a shortcut mark.
    devService().store().update(
        QStringLiteral("crm_funnels"), QStringLiteral("f1"), { { "name", "Implantes & Próteses" } });
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil(
        [panel] { return panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard")) != nullptr; }));
    auto* card = panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(chooseOption(card, QStringLiteral("Acompanhar")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc5/move").empty(); }));
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/crm/funnel-cards/fc5/move").front().json().toObject(),
        (QJsonObject { { "stage_id", "fs4" } }));
    // Field and section are looked up on each pass because the move makes the block draw again.
    // The new stage counts once the section has stopped being busy.
    ASSERT_TRUE(waitUntil([panel] {
        auto* shown = panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard"));
        auto* section = panel->findChild<WhatsAppCrmSection*>();
        return shown && shown->isVisible() && section && !section->isBusy() && shown->value().toString() == u"fs4";
    }));

    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    // This button is missing until a lead exists, since the patient's own card leaves no patient
    // funnel to join.
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Adicionar a outro funil")); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Etapa no Funil de leads")));
    auto* add = qobject_cast<QPushButton*>(button(panel, QStringLiteral("Adicionar a outro funil")));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(add->menu(), nullptr);
    // iconText() gives an action's text without its shortcut marks, where a doubled "&" stands for
    // a real one. The comparison below is thus with the name the user reads.
    QStringList offered;
    // As the menu shows them (a lone "&" would vanish there).
    for (const QAction* action : add->menu()->actions())
        offered.append(action->iconText());
    // A lead funnel without stages cannot be joined.
    EXPECT_EQ(offered, QStringList { "Implantes & Próteses" });
    add->menu()->actions().constFirst()->trigger();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/crm/funnels/f1/cards").empty(); }));
    const QString leadId = puts("wa001").front().json().toObject().value(u"lead_id").toString();
    // The body names the lead and no stage, so the choice of the stage is left to the service.
    EXPECT_EQ(service().requestsTo("POST", "/v1/crm/funnels/f1/cards").front().json().toObject(),
        (QJsonObject { { "lead_id", leadId } }));
    ASSERT_TRUE(waitUntil([panel] {
        return !offers(panel, QStringLiteral("Adicionar a outro funil"))
            && panel->findChildren<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard")).size() == 2;
    })) << "the new card shows at the funnel's first stage";
    // The funnels lie at the end of the panel, so it is scrolled down for the screenshot to show
    // them.
    if (auto* scroll = panel->findChild<QScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    grabToPng(&window(), "whatsapp_crm_funnels");
}

// The card reached the funnel but its answer was lost: that is said as unknown, and asking again sends the same
// card under its first key, so the lead stands in the funnel once.
TEST_F(WhatsAppPatientPanelTest, ACardAddedAgainAfterALostAnswerKeepsItsKey)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Criar lead")); }));
    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Adicionar a outro funil")); }));
    service().injectFault("POST", QStringLiteral("/v1/crm/funnels/f1/cards"), FakeFault {});
    // Button and menu are fetched on each call, as the block may have drawn them again between the
    // two attempts. False means that the funnel was not on offer.
    const auto addToImplantes = [panel] {
        auto* add = qobject_cast<QPushButton*>(button(panel, QStringLiteral("Adicionar a outro funil")));
        if (!add || !add->menu() || add->menu()->actions().isEmpty())
            return false;
        add->menu()->actions().constFirst()->trigger();
        return true;
    };
    ASSERT_TRUE(addToImplantes());
    // The list is checked for being empty first, because back() on an empty list is undefined.
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty() && tellsOfLostAnswer(notices().back()); }));
    ASSERT_TRUE(waitUntil([panel] { return !panel->findChild<WhatsAppCrmSection*>()->isBusy(); }));
    ASSERT_TRUE(addToImplantes()) << "not read again, the funnel is still offered";
    // Success shows in two ways: no funnel is left to join, and the lead's card stands beside the
    // patient's, which makes two.
    ASSERT_TRUE(waitUntil([panel] {
        return !offers(panel, QStringLiteral("Adicionar a outro funil"))
            && panel->findChildren<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard")).size() == 2;
    }));
    const auto cards = service().requestsTo("POST", "/v1/crm/funnels/f1/cards");
    ASSERT_EQ(cards.size(), 2U);
    const QList<QByteArray> keys = idempotencyKeys(cards);
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.front(), keys.back());
}

// With "crm.view" alone the user sees where the patient and the contact stand but can change
// nothing: the card field is there and disabled, while the controls that create something are left
// out.
TEST_F(WhatsAppPatientPanelTest, WithoutCrmWriteThePatientFunnelsShowReadOnly)
{
    changeUser(
        { { "permissions", QJsonArray { "whatsapp.view", "whatsapp.write", "crm.view" } }, { "role", "staff" } });
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil(
        [panel] { return panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard")) != nullptr; }));
    EXPECT_FALSE(panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard"))->isEnabled());
    EXPECT_TRUE(shows(panel, QStringLiteral("Este contato ainda não está no funil de leads.")));
    EXPECT_FALSE(offers(panel, QStringLiteral("Criar lead")));
    EXPECT_FALSE(offers(panel, QStringLiteral("Adicionar a outro funil")));
    EXPECT_EQ(panel->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmNewFunnel")), nullptr);
}

// The same open panel goes through four sets of rights: unchanged, without "crm.write", without
// the CRM module, and with both back. Each must show without the conversation being opened again.
TEST_F(WhatsAppPatientPanelTest, TheLeadBlockFollowsTheUsersCrmAccessWhileTheConversationStaysOpen)
{
    WhatsAppPatientPanel* panel = dockOfferingANewLead();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(keepsTheKeyboardThroughTheSameSession(button(panel, QStringLiteral("Criar lead"))))
        << "a session change that keeps the rights leaves the block and its focus";

    changeUser(
        { { "permissions", QJsonArray { "whatsapp.view", "whatsapp.write", "crm.view" } }, { "role", "staff" } });
    ASSERT_TRUE(waitUntil([panel] { return !offers(panel, QStringLiteral("Criar lead")); }))
        << "without crm.write the lead can no longer be made";
    EXPECT_TRUE(shows(panel, QStringLiteral("Este contato ainda não está no funil de leads.")));

    // The user's present modules are the starting point, so turning CRM off leaves the others as
    // they were. WhatsApp is set to true, as the page itself must stay.
    QJsonObject modules = session().user().value_or(QJsonObject()).value(u"modules").toObject();
    modules.insert(QStringLiteral("whatsapp"), true);
    modules.insert(QStringLiteral("crm"), false);
    changeUser({ { "modules", modules } });
    ASSERT_TRUE(waitUntil([panel] { return panel->findChild<WhatsAppCrmSection*>() == nullptr; }))
        << "without the CRM module the block goes";

    modules.insert(QStringLiteral("crm"), true);
    // The permissions are sent again with the module, because "crm.write" was taken away further
    // up and the module alone would bring back a read-only block.
    changeUser({ { "modules", modules },
        { "permissions", QJsonArray { "whatsapp.view", "whatsapp.write", "crm.view", "crm.write" } } });
    EXPECT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Criar lead")); }));
}

// Shows the section by itself, with a lead id that it has to read. The first part holds back the
// stages, the second makes the lead fail; neither may stop the parts that do not depend on it.
TEST_F(WhatsAppPatientPanelTest, ALeadThatCannotBeReadStillShowsThePatientsFunnels)
{
    // The lambda captures nothing, so the coroutine does not depend on the lambda object still
    // being there when it runs.
    const auto noLeadYet = [](QString) -> QCoro::Task<> { co_return; };
    const WhatsAppCrmSection::Args args { .patientId = QStringLiteral("3"),
        .leadId = QStringLiteral("ld010"),
        .contactName = QStringLiteral("Ana Beatriz Souza"),
        .onLeadCreated = noLeadYet };
    // The lead and its diary are asked for without waiting on the stages.
    service().replace("GET", "/v1/crm/stages", FakeAnswer::hanging());
    // The QPointer turns null if the section is destroyed elsewhere, in which case the delete
    // below does nothing.
    QPointer<WhatsAppCrmSection> waiting = show(new WhatsAppCrmSection(args));
    EXPECT_TRUE(waitUntil([this] {
        return !service().requestsTo("GET", "/v1/crm/leads/ld010").empty()
            && !service().requestsTo("GET", "/v1/crm/leads/ld010/interactions").empty();
    }));
    // The first section goes before the answers are replaced, so that the second one is alone in
    // reading them.
    delete waiting.data();

    service().replace("GET", "/v1/crm/stages",
        FakeAnswer::json(
            QJsonObject { { "stages", QJsonArray { QJsonObject { { "id", "s1" }, { "name", "Novo contato" } } } } }));
    service().replace("GET", "/v1/crm/leads/ld010", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    auto* section = show(new WhatsAppCrmSection(args));
    ASSERT_TRUE(waitUntil([section] { return shows(section, QStringLiteral("Não foi possível carregar o lead.")); }));
    auto* card = section->findChild<AppSelectField*>(QStringLiteral("whatsAppCrmFunnelCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->value().toString(), u"fs5");
    // Without the lead there is nothing to add a note to, so the notes part is missing while the
    // funnel card stays.
    EXPECT_FALSE(shows(section, QStringLiteral("Observações")));
}

TEST_F(WhatsAppPatientPanelTest, ALeadFunnelWithoutStagesRefusesTheLeadInPlainWords)
{
    service().replace("GET", "/v1/crm/stages", FakeAnswer::json(QJsonObject { { "stages", QJsonArray() } }));
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    // The wait is for the button alone: the helper that also expects a stage field would time out
    // here.
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Criar lead")); }));
    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Não foi possível criar o lead: O funil de leads não tem etapas."));
    }));
    // The panel finds the missing stages by itself and stops before any request, so there is no
    // lead and no link to undo.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/crm/leads").empty());
    EXPECT_TRUE(puts("wa001").empty());
}

// Adds a new tag and an existing one, then removes both. The picker's answer tells the two cases
// apart: a plain string is a name to create, a map is a tag the clinic has already.
TEST_F(WhatsAppPatientPanelTest, TagsArePutCreatedAndTakenOffOnTheService)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(tagsOf(panel), nullptr);
    EXPECT_TRUE(chipNames(panel).isEmpty());

    answers().answerNext(whatsAppTagPickerKey, QStringLiteral("VIP"));
    tagsOf(panel)->addChip()->click();
    ASSERT_TRUE(waitUntil([panel] { return chipNames(panel) == QStringList { "VIP" }; }));
    const auto created = service().requestsTo("POST", "/v1/atendimento/conversation-tags");
    ASSERT_EQ(created.size(), 1U);
    EXPECT_EQ(created.front().json().toObject().value(u"name"), "VIP");
    // The chips change in the panel first, and the page's conversation must then receive the same
    // list, or its next data for the panel would bring back the old tags.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected()->value(u"tags").toArray().size() == 1; }));

    answers().answerNext(whatsAppTagPickerKey, QJsonObject { { "id", "tg1" }, { "name", "Retorno" } }.toVariantMap());
    tagsOf(panel)->addChip()->click();
    // A tag just added goes to the end of the list, so the order is that of adding.
    ASSERT_TRUE(waitUntil([panel] { return chipNames(panel) == QStringList { "VIP", "Retorno" }; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversation-tags").size(), 1U)
        << "an existing tag is not created";

    answers().answerNext(whatsAppTagPickerKey, std::nullopt);
    tagsOf(panel)->addChip()->click();
    // Counts down from two tags: the first pass waits for one chip to be left, the second for
    // none. The remove button is found again each time, because the chips are drawn anew after a
    // removal.
    for (int left = 2; left > 0; --left) {
        auto* remove = tagsOf(panel)->findChild<QToolButton*>(QStringLiteral("whatsAppRemoveTag"));
        ASSERT_NE(remove, nullptr);
        remove->click();
        ASSERT_TRUE(waitUntil([panel, left] { return chipNames(panel).size() == left - 1; }));
    }
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected()->value(u"tags").toArray().isEmpty(); }));
    // The tag's id is part of the path, so removing one tag cannot touch the others.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/atendimento/conversations/wa001/tags/tg1").size(), 1U);
}

// Ana's conversation's panel on its own, with what the host was told.
struct TaggedPanel
{
    WhatsAppPatientPanelArgs args;
    // One entry for each call of onTagsChanged, in order. An empty vector therefore shows that the
    // host was told nothing, which is not the same as being told of an empty list.
    std::vector<JsonList> reported;
};

// Adding a tag can fail at two points: when the list for the picker is read, and when the chosen
// tag is put on the conversation. In both cases the chip "Antiga" must stay alone and the host
// must hear nothing.
TEST_F(WhatsAppPatientPanelTest, ATagListThatFailsToLoadOrATagThatFailsToSaveLeavesTheChipsAsTheyWere)
{
    TaggedPanel host;
    host.args.conversationId = QStringLiteral("wa001");
    host.args.tags = { QJsonObject { { "id", "tg9" }, { "name", "Antiga" } } };
    host.args.onTagsChanged = [&host](JsonList tags) { host.reported.push_back(std::move(tags)); };
    WhatsAppPatientPanel* panel = show(new WhatsAppPatientPanel(host.args));
    ASSERT_NE(tagsOf(panel), nullptr);

    service().replace("GET", "/v1/atendimento/conversation-tags",
        FakeAnswer::json(QJsonObject { { "message", "Etiquetas fora do ar" } }, 500));
    answers().answerNext(whatsAppTagPickerKey, QStringLiteral("VIP"));
    tagsOf(panel)->addChip()->click();
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Não foi possível carregar as etiquetas: Etiquetas fora do ar"));
    }));
    // The queued answer is used up when a picker asks for it. Since it is still waiting, no picker
    // was opened.
    EXPECT_TRUE(answers().hasPending(whatsAppTagPickerKey)) << "no picker opens without the tag list";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/atendimento/conversation-tags").empty());

    service().replace(
        "GET", "/v1/atendimento/conversation-tags", FakeAnswer::json(QJsonObject { { "tags", QJsonArray() } }));
    service().replace("POST", "/v1/atendimento/conversations/wa001/tags",
        FakeAnswer::json(QJsonObject { { "message", "Conversa encerrada" } }, 422));
    // No new answer is queued, as the one from the failed attempt is still there and is taken now.
    tagsOf(panel)->addChip()->click();
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Não foi possível salvar a etiqueta: Conversa encerrada"));
    }));
    // The chip is enabled again when the whole change is over, so the checks below see its final
    // state.
    ASSERT_TRUE(waitUntil([panel] { return tagsOf(panel)->addChip()->isEnabled(); }));
    EXPECT_EQ(chipNames(panel), QStringList { "Antiga" });
    EXPECT_TRUE(host.reported.empty()) << "a refused change tells the host nothing";
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversation-tags").size(), 1U)
        << "the new tag was created before the refused attach";
}

// Looks at the rows the picker offers for several typed texts, then follows the row that creates a
// tag through to the request.
TEST_F(WhatsAppPatientPanelTest, ThePickerFindsTagsWithoutAccentsAndCreatesTheTypedName)
{
    TaggedPanel host;
    host.args.conversationId = QStringLiteral("wa001");
    host.args.onTagsChanged = [&host](JsonList tags) { host.reported.push_back(std::move(tags)); };
    WhatsAppPatientPanel* panel = show(new WhatsAppPatientPanel(host.args));
    // Replacing the answer after the panel is shown is early enough, as the tag list is read when
    // the chip is clicked.
    service().replace("GET", "/v1/atendimento/conversation-tags",
        FakeAnswer::json(QJsonObject { { "tags",
            QJsonArray { QJsonObject { { "id", "t1" }, { "name", "Orçamento" }, { "color", "#D32F2F" } },
                QJsonObject { { "id", "t2" }, { "name", "Retorno" } } } } }));
    QDialog* picker = openTagPicker(panel);
    ASSERT_NE(picker, nullptr);
    auto* list = findNamed<QListWidget>(picker, QStringLiteral("whatsAppTagList"));
    auto* search = findNamed<QLineEdit>(picker, QStringLiteral("whatsAppTagSearch"));
    ASSERT_TRUE(list && search);
    EXPECT_EQ(listedTitles(list), (QStringList { "Orçamento", "Retorno" }));
    EXPECT_FALSE(shows(picker, QStringLiteral("Nenhuma etiqueta cadastrada. Digite o nome para criar.")));
    // "orcamento" finds "Orçamento" but is not the same name, so creating it is offered as well.
    // "RETORNO" differs in case alone, so it counts as the existing tag and no create row appears.
    // "  VIP " loses its spaces before it is offered.
    const std::pair<const char*, QStringList> typed[] = {
        { "orcamento", { "Criar \"orcamento\"", "Orçamento" } },
        { "RETORNO", { "Retorno" } },
        { "  VIP ", { "Criar \"VIP\"" } },
    };
    for (const auto& [text, rows] : typed) {
        retype(search, QString::fromUtf8(text));
        EXPECT_EQ(listedTitles(list), rows) << text;
        // The list shrinks to its rows.
        EXPECT_LE(list->height(), int(rows.size()) * list->sizeHintForRow(0) + 2 * list->frameWidth() + 2) << text;
    }
    grabToPng(picker->window(), "whatsapp_tag_picker_create");
    ASSERT_TRUE(clickListed(list, QStringLiteral("Criar \"VIP\"")));
    ASSERT_TRUE(waitUntil([&host] { return !host.reported.empty(); }));
    const auto created = service().requestsTo("POST", "/v1/atendimento/conversation-tags");
    ASSERT_EQ(created.size(), 1U);
    // The name is sent without the spaces typed around it, and no colour is sent along.
    EXPECT_EQ(created.front().json().toObject(), (QJsonObject { { "name", "VIP" } }));
}

// The path without a mouse: type, Tab into the list, arrow to the row, Enter. The focus must move
// as expected at each step, or the next key would go to the wrong widget.
TEST_F(WhatsAppPatientPanelTest, ThePickerChoosesATagByKeyboard)
{
    TaggedPanel host;
    host.args.conversationId = QStringLiteral("wa001");
    host.args.onTagsChanged = [&host](JsonList tags) { host.reported.push_back(std::move(tags)); };
    WhatsAppPatientPanel* panel = show(new WhatsAppPatientPanel(host.args));
    QDialog* picker = openTagPicker(panel);
    ASSERT_NE(picker, nullptr);
    auto* list = findNamed<QListWidget>(picker, QStringLiteral("whatsAppTagList"));
    auto* search = findNamed<QLineEdit>(picker, QStringLiteral("whatsAppTagSearch"));
    ASSERT_TRUE(list && search);
    ASSERT_TRUE(waitUntil([search] { return search->hasFocus(); }));
    // The clinic's "Retorno" tag, as the development service lists it.
    QTest::keyClicks(search, QStringLiteral("ret"));
    // "ret" is part of "Retorno" but not its full name, so the create row comes first and the tag
    // second.
    ASSERT_EQ(listedTitles(list), (QStringList { "Criar \"ret\"", "Retorno" }));
    QTest::keyClick(search, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([list] { return list->hasFocus(); })) << "Tab leads from the search into the rows";
    // Which row is current after Tab is left open, so the loop stops as soon as "Retorno" is
    // reached. Three steps are more than the two rows need and keep a failure from looping on.
    for (int step = 0; step < 3 && !(list->currentItem() && list->currentItem()->text() == u"Retorno"); ++step)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(list->currentItem() && list->currentItem()->text() == u"Retorno");
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&host] { return !host.reported.empty(); })) << "Enter on a row chooses it";
    const auto attached = service().requestsTo("POST", "/v1/atendimento/conversations/wa001/tags");
    ASSERT_EQ(attached.size(), 1U);
    EXPECT_EQ(attached.front().json().toObject().value(u"tag_definition_id"), QJsonValue("tg1"));
    // The tag existed, so it is attached by its id and no new definition is made.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/atendimento/conversation-tags").empty());
}

// A double press on "Etiqueta" while the tag list is read opens one picker and puts one tag.
TEST_F(WhatsAppPatientPanelTest, ADoublePressOnTheTagChipOpensOnePicker)
{
    TaggedPanel host;
    host.args.conversationId = QStringLiteral("wa001");
    host.args.onTagsChanged = [&host](JsonList tags) { host.reported.push_back(std::move(tags)); };
    WhatsAppPatientPanel* panel = show(new WhatsAppPatientPanel(host.args));
    const QJsonObject retorno { { "id", "tg1" }, { "name", "Retorno" } };
    // The delay keeps the read of the tag list running when the second click comes.
    service().replace("GET", "/v1/atendimento/conversation-tags",
        FakeAnswer::json(QJsonObject { { "tags", QJsonArray { retorno } } }).after(300ms));
    answers().answerNext(whatsAppTagPickerKey, retorno.toVariantMap());
    const auto reads = [this] { return service().requestsTo("GET", "/v1/atendimento/conversation-tags").size(); };
    tagsOf(panel)->addChip()->click();
    tagsOf(panel)->addChip()->click();
    ASSERT_TRUE(waitUntil([&host] { return !host.reported.empty(); }));
    ASSERT_TRUE(waitUntil([panel] { return tagsOf(panel)->addChip()->isEnabled(); }));
    // Lets events still waiting in the queue run, so that a second read started by the other click
    // would be seen in the counts below.
    QCoreApplication::processEvents();
    EXPECT_EQ(reads(), 1U);
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversations/wa001/tags").size(), 1U);

    answers().answerNext(whatsAppTagPickerKey, QVariant());
    tagsOf(panel)->addChip()->click();
    ASSERT_TRUE(waitUntil([&reads] { return reads() == 2U; })) << "once it is over, the chip adds again";
    // The answer has been taken, so a picker did open for the third click, and none is left over
    // for later.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(whatsAppTagPickerKey); }));
}

// While a tag is being saved, a poll may hand the panel an older list. The chips may show it for a
// while, but the answer to the change comes later and has the last word.
TEST_F(WhatsAppPatientPanelTest, ATagListFromTheHostDuringAChangeGivesWayToTheChangesAnswer)
{
    TaggedPanel host;
    host.args.conversationId = QStringLiteral("wa001");
    host.args.onTagsChanged = [&host](JsonList tags) { host.reported.push_back(std::move(tags)); };
    WhatsAppPatientPanel* panel = show(new WhatsAppPatientPanel(host.args));
    const QJsonObject retorno { { "id", "tg1" }, { "name", "Retorno" } };
    // The long delay leaves room for the arguments to change while the request is under way.
    service().replace("POST", "/v1/atendimento/conversations/wa001/tags",
        FakeAnswer::json(QJsonObject { { "tags", QJsonArray { retorno } } }).after(3000ms));
    answers().answerNext(whatsAppTagPickerKey, retorno.toVariantMap());
    // The QPointer remembers this very section and turns null if it is deleted, so the comparisons
    // below show whether it was kept or replaced.
    const QPointer<WhatsAppTagsSection> section = tagsOf(panel);
    section->addChip()->click();
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("POST", "/v1/atendimento/conversations/wa001/tags").empty(); }));

    // A poll brings another list (and another owner) while the tag is on its way.
    WhatsAppPatientPanelArgs polled = host.args;
    polled.tags = { QJsonObject { { "id", "tg2" }, { "name", "VIP" } } };
    polled.assignedTo = 7;
    panel->setArgs(polled);
    EXPECT_EQ(tagsOf(panel), section.data()) << "the section of the same conversation is kept";
    // The host's list is shown at once even though a change is running.
    EXPECT_EQ(chipNames(panel), QStringList { "VIP" });
    EXPECT_FALSE(tagsOf(panel)->addChip()->isEnabled()) << "the change still runs";

    ASSERT_TRUE(waitUntil([panel] { return chipNames(panel) == QStringList { "Retorno" }; }));
    EXPECT_TRUE(tagsOf(panel)->addChip()->isEnabled());
    // The host is told of the change's answer and not of the list it supplied itself.
    ASSERT_EQ(host.reported.size(), 1U);
    EXPECT_EQ(host.reported.front(), JsonList { retorno });

    polled.conversationId = QStringLiteral("wa002");
    panel->setArgs(polled);
    // The kept section could let an answer for the old conversation change the chips of the new
    // one, so a new conversation id brings a new section.
    EXPECT_NE(tagsOf(panel), section.data()) << "another conversation starts afresh";
    EXPECT_EQ(chipNames(panel), QStringList { "VIP" });
}

// Missing rights remove the controls altogether and do not just disable them. A group keeps its
// tags but has no owner field, even for a user who may write.
TEST_F(WhatsAppPatientPanelTest, WithoutWritePermissionOrInAGroupTheControlsAreMissing)
{
    devService().store().update(QStringLiteral("conversations"), QStringLiteral("wa004"),
        { { "is_group", true }, { "subject", "Família Queiroz" } });
    changeUser({ { "permissions", QJsonArray { "whatsapp.view" } }, { "role", "staff" } });
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<WhatsAppOwnerField*>(), nullptr);
    EXPECT_EQ(panel->findChild<WhatsAppTagsSection*>(), nullptr);
    EXPECT_EQ(panel->findChild<AppSelectField*>(QStringLiteral("whatsAppPanelTeam")), nullptr);
    EXPECT_FALSE(offers(panel, QStringLiteral("Trocar paciente")));
    EXPECT_FALSE(offers(panel, QStringLiteral("Desvincular")));

    changeUser({ { "permissions", QJsonArray { "whatsapp.view", "whatsapp.write" } } });
    // The tag section was missing before, so its appearance shows that the panel has been drawn
    // under the new rights.
    ASSERT_TRUE(waitUntil([panel] { return panel->findChild<WhatsAppTagsSection*>() != nullptr; }))
        << "a change of the user's rights redraws the panel";
    EXPECT_TRUE(offers(panel, QStringLiteral("Desvincular")));

    const JsonList& listed = screen->state().conversations();
    const auto found = std::find_if(listed.cbegin(), listed.cend(),
        [](const QJsonObject& conversation) { return conversation.value(u"is_group") == QJsonValue(true); });
    ASSERT_NE(found, listed.cend());
    // A copy: the list is replaced while the group opens.
    const QJsonObject group = *found;
    const QString groupId = group.value(u"id").toString();
    screen->state().selectConversation(group);
    ASSERT_TRUE(waitUntil([panel, groupId] { return panel->args().conversationId == groupId; }));
    // The page leaves this callback empty for a group, and without it the panel makes no owner
    // field.
    EXPECT_FALSE(panel->args().onAssignedToChanged) << "a group has no owner";
    EXPECT_EQ(panel->findChild<WhatsAppOwnerField*>(), nullptr);
    EXPECT_TRUE(panel->args().onTagsChanged);
    EXPECT_EQ(panel->args().contactName, group.value(u"subject").toString());
}

TEST_F(WhatsAppPatientPanelTest, ANarrowWindowOpensTheSheetWhichFollowsTheSelection)
{
    // Done before the screen is shown, so that the page is laid out as narrow from the beginning.
    resizeWindow(1024, 700);
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    ASSERT_FALSE(screen->isWideLayout());
    screen->chatPanel()->patientButton()->click();
    WhatsAppPatientPanel* sheet = screen->sheetPatientPanel();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(screen->dockedPatientPanel(), nullptr);
    EXPECT_EQ(sheet->args().patientId, u"3");
    grabToPng(sheet->window(), "whatsapp_patient_sheet");
    grabToPng(&window(), "whatsapp_patient_sheet_behind");
    // The selection is changed through the state because the sheet covers the page. The open sheet
    // must take over the new conversation and not keep the old one.
    screen->state().selectConversation(screen->state().conversations().at(1));
    ASSERT_TRUE(waitUntil([screen, sheet] { return sheet->args().conversationId == screen->state().selectedId(); }));
    sheet->findChild<AppIconButton*>(QStringLiteral("whatsAppPanelClose"))->click();
    // The sheet's panel is waited for until it is gone, as closing the sheet may take more than
    // the click itself.
    ASSERT_TRUE(waitUntil([screen] { return screen->sheetPatientPanel() == nullptr; }));
}

// The answer for patient 3 is held back until the panel has moved on to patient 17. When it comes,
// the panel must drop it, or one patient's data would stand beside another's conversation.
TEST_F(WhatsAppPatientPanelTest, ALatePatientAnswerNeverShowsUnderTheNextPatient)
{
    service().replace("GET", "/v1/patients/3",
        FakeAnswer::json(
            QJsonObject { { "patient", QJsonObject { { "id", 3 }, { "full_name", "Paciente Atrasada" } } } })
            .after(500ms));
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    // dock() is not used here: it would wait for the panel to finish loading, and by then the late
    // answer would have come in its proper place.
    WhatsAppPatientPanel* panel = screen->dockedPatientPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(clickListed(screen->conversationPane()->list(), QStringLiteral("Beatriz Cavalcanti Nunes")));
    ASSERT_TRUE(waitUntil([panel] { return panel->args().patientId == u"17" && !panel->isLoading(); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Beatriz Cavalcanti Nunes")));
    // The slow answer is followed to its end: a second panel asks for the same patient and waits for it.
    WhatsAppPatientPanelArgs args;
    args.patientId = QStringLiteral("3");
    // The witness asks later than the panel did and gets the same delay. When it has finished
    // loading, the panel's own late answer has had its time too, and a check that the name is
    // missing means something.
    WhatsAppPatientPanel witness(args);
    ASSERT_TRUE(waitUntil([&witness] { return !witness.isLoading(); }));
    EXPECT_FALSE(shows(panel, QStringLiteral("Paciente Atrasada")));
}

// Each poll hands the panel new arguments. If only the conversation differs, the patient's
// widgets, the keyboard focus and the number of patient reads must all stay as they were.
TEST_F(WhatsAppPatientPanelTest, APollThatChangesOnlyTheConversationLeavesThePatientsPartAsItIs)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    // The QPointer turns null when the button is deleted, which is how the test notices a patient
    // part that was made again.
    const QPointer<QAbstractButton> record = button(panel, QStringLiteral("Abrir prontuário"));
    ASSERT_TRUE(record);
    record->setFocus();
    ASSERT_TRUE(panel->args().patientId);
    const QString patientPath = QStringLiteral("/v1/patients/") + *panel->args().patientId;
    // The count is taken before the poll and compared after it, so a needless second read of the
    // patient shows up.
    const std::size_t patientReads = service().requestsTo("GET", patientPath).size();
    devService().store().update(
        QStringLiteral("conversations"), QStringLiteral("wa001"), { { "subject", "Retorno da quinta" } });
    // Moving the clock brings on the poll, which then finds the new subject in the store.
    clock.advance(5s);
    ASSERT_TRUE(waitUntil(
        [screen] { return screen->state().selected()->value(u"subject").toString() == u"Retorno da quinta"; }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isPolling(); }));
    // Widgets given to deleteLater() live until this event is handled. Without it a replaced
    // button would still exist and the QPointer would not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(record) << "the patient's part was made again for a change of the conversation alone";
    EXPECT_EQ(button(panel, QStringLiteral("Abrir prontuário")), record.data());
    EXPECT_EQ(window().focusWidget(), record.data());
    EXPECT_EQ(service().requestsTo("GET", patientPath).size(), patientReads);
}

TEST(WhatsAppPanelRules, PhoneDigitsForThePanel)
{
    // The country code 55 is put before numbers of 10 or 11 digits: "(11) 3456-7890" becomes
    // "551134567890". Numbers of 12 or 13 digits that begin with 55 are left alone, and so is one
    // of 8 digits, which has no area code. Text without a digit gives nothing.
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        { QStringLiteral("(11) 98765-4321"), QStringLiteral("5511987654321") },
        { QStringLiteral("+55 11 98765-4321"), QStringLiteral("5511987654321") },
        { QStringLiteral("3456-7890"), QStringLiteral("34567890") },
        { QStringLiteral("(11) 3456-7890"), QStringLiteral("551134567890") },
        { QStringLiteral("551198765432"), QStringLiteral("551198765432") },
        { QString(), std::nullopt },
        { QStringLiteral("sem número"), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto& [phone, digits] : cases)
        EXPECT_EQ(whatsAppPanelPhoneDigits(phone), digits) << phone.value_or(QStringLiteral("none")).toStdString();
}

// Tests the choice of visits against a fixed moment: what counts is the clinic's calendar day, not
// the UTC day and not the hour.
TEST(WhatsAppPanelRules, UpcomingAppointmentsOnTheClinicsDay)
{
    // 22:30 in UTC is 19:30 at the clinic, still 16 December there.
    ClinicClock clock;
    // Minus 180 minutes takes 22:30 UTC back to 19:30 on the same day.
    clock.setOffsetMinutes(-180);
    clock.setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(22, 30), QTimeZone::utc()); });
    const auto appointment = [](const char* id, const char* status, const char* start) {
        return QJsonObject { { "id", id }, { "status", status }, { "starts_at", start } };
    };
    // "yesterday-late" starts at 02:00 UTC on the 16th, which is 23:00 on the 15th at the clinic,
    // so it is dropped. "this-morning" is 09:00 on the 16th and stays, though the time is past.
    // Cancelled, missed and completed visits go, as does one whose date cannot be read.
    const JsonList appointments { appointment("later", "scheduled", "2026-12-20T12:00:00Z"),
        appointment("this-morning", "confirmed", "2026-12-16T12:00:00Z"),
        appointment("yesterday-late", "scheduled", "2026-12-16T02:00:00Z"),
        appointment("cancelled", "cancelled", "2026-12-17T12:00:00Z"),
        appointment("missed", "no_show", "2026-12-17T12:00:00Z"),
        appointment("done", "completed", "2026-12-17T12:00:00Z"), appointment("unreadable", "scheduled", "amanhã"),
        appointment("tomorrow", "in_progress", "2026-12-17T12:00:00Z") };
    QStringList ids;
    // "later" comes first in the input and last in the result, so the visits are also sorted by
    // their start.
    for (const QJsonObject& kept : upcomingAppointments(appointments, clock.today(), clock))
        ids.append(kept.value(u"id").toString());
    EXPECT_EQ(ids, (QStringList { "this-morning", "tomorrow", "later" }))
        << "23:00 UTC on the 15th is the clinic's 15th, before today";
}

TEST(WhatsAppPanelRules, MemberIdsContactNamesAndTagPickerRows)
{
    // "user_id" goes before "id", so the first member is 12 and not 99. An id must be a whole
    // number, as a number or as text: "abc", "12a" and 1.5 give no id.
    const std::pair<QJsonObject, std::optional<qint64>> members[] = {
        { QJsonObject { { "user_id", "12" }, { "id", 99 } }, 12 },
        { QJsonObject { { "user_id", "abc" } }, std::nullopt },
        { QJsonObject { { "id", 7 } }, 7 },
        { QJsonObject { { "id", "12a" } }, std::nullopt },
        { QJsonObject { { "id", 1.5 } }, std::nullopt },
    };
    for (const auto& [member, id] : members)
        EXPECT_EQ(whatsAppMemberId(member), id);

    // A group keeps its subject even when a patient is linked, because the patient is just one of
    // those who write there. For a single contact the patient's name goes before the subject.
    EXPECT_EQ(whatsAppPanelContactName(QJsonObject { { "is_group", true }, { "subject", "Família" },
                  { "patient", QJsonObject { { "full_name", "Ana" } } } }),
        QStringLiteral("Família"));
    EXPECT_EQ(whatsAppPanelContactName(
                  QJsonObject { { "subject", "Contato" }, { "patient", QJsonObject { { "full_name", "Ana" } } } }),
        QStringLiteral("Ana"));

    const JsonList available { QJsonObject { { "id", "1" }, { "name", "Orçamento" } },
        QJsonObject { { "id", "2" }, { "name", "Retorno" } } };
    // One typed text with the rows expected for it. An empty optional means that no row for
    // creating a tag is offered.
    struct Case
    {
        const char* typed;
        std::optional<QString> create;
        QStringList matches;
    };
    // An empty search lists every tag and offers nothing to create. A tag is offered for creation
    // when no existing name equals the typed text apart from case and outer spaces, even if a
    // similar one matches without its accents.
    const Case cases[] = {
        { "", std::nullopt, { "Orçamento", "Retorno" } },
        { "  RETORNO ", std::nullopt, { "Retorno" } },
        { "orcamento", QStringLiteral("orcamento"), { "Orçamento" } },
        { "VIP", QStringLiteral("VIP"), {} },
    };
    for (const Case& c : cases) {
        const WhatsAppTagPickerRows rows = whatsAppTagPickerRows(available, QString::fromUtf8(c.typed));
        QStringList names;
        for (const QJsonObject& tag : rows.matches)
            names.append(tag.value(u"name").toString());
        EXPECT_EQ(rows.create, c.create) << c.typed;
        EXPECT_EQ(names, c.matches) << c.typed;
        EXPECT_FALSE(rows.showHint);
    }
    // The hint belongs to a clinic without tags and an empty search. With tags available it stays
    // away, even when a text such as "VIP" matches none.
    EXPECT_TRUE(whatsAppTagPickerRows({}, QString()).showHint);
    // Tag 2 is already on the conversation, so one of the two remains to be picked.
    EXPECT_EQ(whatsAppAvailableTags(available, { QJsonObject { { "id", "2" } } }).size(), 1);
}

// The note field is emptied once its note is stored, so it takes nothing typed until the answer; a refused
// note stays in it for another try.
TEST_F(WhatsAppPatientPanelTest, ALeadNoteOnItsWayTakesNoTypingIntoItsField)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppPatientPanel* panel = dock(screen);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([panel] { return offers(panel, QStringLiteral("Criar lead")); }));
    ASSERT_TRUE(click(panel, QStringLiteral("Criar lead")));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Nenhuma observação ainda.")); }));
    // A function and not a pointer, since the field may be drawn again between the steps.
    const auto noteField = [panel] { return panel->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppCrmNote")); };
    auto* section = panel->findChild<WhatsAppCrmSection*>();
    ASSERT_NE(section, nullptr);
    // The ASSERT lines end this lambda and not the test that calls it, so the test goes on to its
    // own checks after such a failure.
    const auto saveAndTypeMore = [&](const QString& text) {
        type(noteField(), text);
        ASSERT_TRUE(clickSaveNote(panel));
        // The section turns busy within the click itself, with no wait. Typing that follows right
        // after therefore meets a field that is already closed.
        ASSERT_TRUE(section->isBusy());
        noteField()->setFocus();
        // With the cursor at the end, the added words would stand after the note if the field took
        // them, and the comparison below would fail.
        noteField()->moveCursor(QTextCursor::End);
        type(noteField(), QStringLiteral(" e clareamento"));
        EXPECT_EQ(noteField()->toPlainText().toStdString(), text.toStdString());
    };

    // The answer is late enough for the typing to happen before it arrives.
    service().injectFault("POST", "/v1/crm/leads/{id}/interactions", { FakeFault::Kind::late, 300ms });
    saveAndTypeMore(QStringLiteral("Quer orçamento de lentes"));
    ASSERT_TRUE(waitUntil([&] { return !section->isBusy(); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Quer orçamento de lentes")));
    // After a stored note the field is empty and open again, ready for the next one.
    EXPECT_TRUE(noteField()->toPlainText().isEmpty());
    EXPECT_FALSE(noteField()->isReadOnly());

    service().replace("POST", "/v1/crm/leads/{id}/interactions",
        FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500).after(3000ms));
    saveAndTypeMore(QStringLiteral("Retorna na sexta"));
    ASSERT_TRUE(waitUntil([&] { return !section->isBusy(); }));
    // After the refusal the field holds the sent text and nothing of what was typed meanwhile, and
    // it can be edited for another try.
    EXPECT_EQ(noteField()->toPlainText().toStdString(), "Retorna na sexta");
    EXPECT_FALSE(noteField()->isReadOnly());
}
