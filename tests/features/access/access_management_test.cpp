// The team and access page as the demo clinic's people use it: its addresses, the members list and its
// menus, adding members (new, with an account, refused), removing one and taking him off the agenda,
// handing over the clinic, the access profiles with their propagation question and limits, what a staff
// login may hand out, and the productivity table.

#include "app/router_view.h"
#include "core/api/access_profile/access_profile_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/access/screens/access_management_screen.h"
#include "features/access/widgets/access_history_view.h"
#include "features/access/widgets/access_profile_form_dialog.h"
#include "features/access/widgets/access_profiles_tab.h"
#include "features/access/widgets/add_member_dialog.h"
#include "features/access/widgets/audit_logs_tab.h"
#include "features/access/widgets/audit_member_box.h"
#include "features/access/widgets/collaborator_dashboard_tab.h"
#include "features/access/widgets/member_row_delegate.h"
#include "features/access/widgets/members_tab.h"
#include "features/access/widgets/permission_chip.h"
#include "features/access/widgets/permission_tree_editor.h"
#include "features/access/widgets/professionals_settings_tab.h"
#include "features/access/widgets/profile_group_lists.h"
#include "features/access/widgets/profile_propagation_question.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/settings/screens/settings_screen.h"

#include "keyboard_focus.h"
#include "lost_answers.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the access page against a fake service with real clicks, keys and menus, then checks the
// requests sent, the notices told and what the lists hold. A test usually opens the page with
// openPage, which returns when the members, the profiles and the catalogue are loaded, goes
// through a dialog with helpers such as startInvite or editProfile, and reads the last request
// with sent. Answers to modal questions are queued before the act that raises them, and faults or
// replaced answers are set before the request they concern.
class AccessPageTest : public ScreenTest
{
protected:
    AccessManagementScreen* openPage(std::optional<QString> tab = std::nullopt)
    {
        session();
        auto* page = show(new AccessManagementScreen(std::move(tab), std::nullopt));
        // The catalogue is part of the wait because the page refuses to open a profile's form
        // without one. Waiting for the two lists alone would leave the form tests depending on
        // which answer came first.
        EXPECT_TRUE(waitUntil([page] {
            return page->members().status() == LoadStatus::ready && page->profiles().status() == LoadStatus::ready
                && page->catalogue().has_value();
        }));
        return page;
    }

    // Signs in with the team's login, so it has to run before openPage makes the page. A failed
    // login ends this helper and not the test, because ASSERT returns from the function it stands
    // in.
    void signInAsStaff()
    {
        AuthNotifier& auth = scope().read(authProvider);
        // The login starts when the restoring is over, so that the two do not both set the session
        // at the same time.
        waitUntil([&] { return !auth.isRestoring(); });
        ASSERT_TRUE(waitForTask(auth.login(QStringLiteral("equipe@oravela.dev"), QStringLiteral("demo1234"))));
    }

    // Gives the latest request of that method and path, or nullopt when there was none, so it
    // serves both to check that something was sent and to read its body. A caller that goes
    // straight on to json() must first have waited for the request or for the notice that follows
    // it.
    std::optional<RecordedRequest> sent(const QByteArray& method, const QString& path)
    {
        const auto requests = service().requestsTo(method, path);
        return requests.empty() ? std::nullopt : std::optional<RecordedRequest>(requests.back());
    }

    // The names come from the rows the view shows and not from the page's loaded list, so a search
    // narrows them and a reload counts once the view has taken it.
    static QStringList listedMembers(AccessManagementScreen* page)
    {
        QStringList names;
        for (const QJsonObject& member : page->membersView()->shownMembers())
            names.append(member.value(u"name").toString());
        return names;
    }

    // Where the row's action (menu or own profile button) is drawn, in the list's viewport; none without one.
    static std::optional<QPoint> actionOf(AccessManagementScreen* page, const QString& name)
    {
        QListView* list = page->membersView()->list();
        settleLayouts();
        const QModelIndex index = listedItem(list, name);
        // visualRect is relative to the viewport, and a click outside it would hit nothing, so the
        // row is scrolled into view before it is measured. Layouts are settled once to give the
        // rows their geometry and again after the scroll has moved them.
        list->scrollTo(index);
        settleLayouts();
        const QJsonObject member = index.data(JsonRecordModel::RecordRole).toJsonObject();
        // The action is painted by the delegate and is no widget of its own, so the delegate is
        // asked where it draws it for this record. An invalid rectangle means the row has none.
        const QRect action = page->membersView()->delegate()->actionRect(list->visualRect(index), member);
        return action.isValid() ? std::optional<QPoint>(action.center()) : std::nullopt;
    }

    // The entries of a row's menu, the menu closed again; none for a row without a menu.
    static QStringList menuOf(AccessManagementScreen* page, const QString& name)
    {
        const std::optional<QPoint> at = actionOf(page, name);
        if (!at)
            return {};
        // The click goes to the viewport, which receives the mouse events of an item view. If no
        // menu comes up in time the result is empty too, the same as for a row without an action.
        QTest::mouseClick(page->membersView()->list()->viewport(), Qt::LeftButton, {}, *at);
        QMenu* menu = nullptr;
        if (!waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return {};
        QStringList entries;
        // The texts are copied before the menu closes, so the caller holds no pointer to an action
        // of a menu that may be gone.
        for (const QAction* action : menu->actions())
            entries.append(action->text());
        menu->close();
        return entries;
    }

    // A row without an action gives the point (-1, -1), just outside the viewport, so that no row
    // is hit. Callers assert on the result, since nothing else would tell that the entry was not
    // chosen.
    static bool chooseRowEntry(AccessManagementScreen* page, const QString& name, const QString& entry)
    {
        return chooseMenuEntry(
            page->membersView()->list()->viewport(), actionOf(page, name).value_or(QPoint(-1, -1)), entry);
    }

    // For notices whose ending the test does not fix, such as the reason that follows "Erro ao
    // excluir perfil: ". It looks through all that notices() gives, so a matching notice told
    // earlier in the same test would satisfy it as well.
    bool noticeStartsWith(QStringView prefix) const
    {
        const QStringList shown = notices();
        return std::any_of(
            shown.begin(), shown.end(), [prefix](const QString& notice) { return notice.startsWith(prefix); });
    }

    // Returns the visible dialog of the given type, or null when the wait runs out. The wait's own
    // result is dropped, so callers check the pointer.
    template <typename Dialog> static Dialog* waitForDialog()
    {
        Dialog* dialog = nullptr;
        waitUntil([&dialog] { return (dialog = visibleDialog<Dialog>()) != nullptr; });
        return dialog;
    }

    // Chips are told apart by their permission key and not by their label, which can be worded the
    // same in two modules. Null means the tree has no chip for that key.
    static PermissionChip* chipOf(QWidget* root, const QString& key)
    {
        for (PermissionChip* chip : root->findChildren<PermissionChip*>()) {
            if (chip->property("permissionKey").toString() == key)
                return chip;
        }
        return nullptr;
    }

    // Takes the add dialog through its first step: opens it, submits the e-mail and waits for the
    // lookup. It returns the dialog both when the lookup let it pass and when the e-mail was
    // refused, so callers look at step() or mode() to know which of the two they have.
    AddMemberDialog* startInvite(AccessManagementScreen* page, const QString& email)
    {
        // Callers may stand on another tab, as the staff test does after it tried to edit a
        // profile.
        page->showTab(AccessManagementScreen::membersTab);
        EXPECT_TRUE(click(page, QStringLiteral("Adicionar")));
        auto* dialog = waitForDialog<AddMemberDialog>();
        if (!dialog)
            return nullptr;
        type(dialog->emailField(), email);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("addMemberSubmit")), Qt::LeftButton);
        // Until the lookup answers: the next step, or the e-mail refused where it was typed.
        EXPECT_TRUE(waitUntil([dialog] {
            // Not being busy proves nothing alone, since the dialog is idle before the lookup
            // begins as well. A change of step or an error on the e-mail is therefore asked for
            // too.
            return !dialog->isBusy()
                && (dialog->step() == AddMemberDialog::Step::details
                    || !fieldFrameOf(dialog->emailField())->errorText().isEmpty());
        }));
        return dialog;
    }

    // The invitation of a person without an account, filled in and ready to send.
    AddMemberDialog* startNewPersonInvite(AccessManagementScreen* page)
    {
        AddMemberDialog* dialog = startInvite(page, QStringLiteral("nova@clinica-demo.dev"));
        // An address with an account would put the dialog in invite mode, without a password to
        // send, and the tests built on this helper would check another kind of request. That case
        // ends here with a recorded failure and null.
        if (!dialog || dialog->mode() != AddMemberDialog::Mode::create) {
            ADD_FAILURE() << "no invitation of a new person";
            return nullptr;
        }
        type(dialog->nameField(), QStringLiteral("Nova Pessoa"));
        EXPECT_TRUE(chooseOption(dialog->accessField(), QStringLiteral("Recepção")));
        return dialog;
    }

    // Waits for a lost-answer notice newer than `since`, which the caller takes from
    // newestNotice() before the act. An earlier notice of the same kind cannot pass for this one.
    bool lostAnswerToldSince(int since)
    {
        return waitUntil([this, since] {
            const QStringList shown = noticesSince(since);
            return std::any_of(
                shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
        });
    }

    // Opens a profile's form by clicking its card, as a user does. A missing card records a
    // failure and gives null; a form that does not open gives null alone, so callers assert on the
    // result.
    AccessProfileFormDialog* editProfile(AccessManagementScreen* page, const QString& name)
    {
        page->showTab(AccessManagementScreen::profilesTab);
        QWidget* shown = nullptr;
        // The cards are searched again at each turn of the wait, because the tab can build new
        // ones when the profiles arrive. A hidden card is passed over, as a click on it would open
        // nothing.
        waitUntil([&] {
            for (QWidget* card : page->profilesView()->findChildren<QWidget*>(QStringLiteral("accessProfileCard"))) {
                if (card->property("profileName").toString() == name && card->isVisible())
                    shown = card;
            }
            return shown != nullptr;
        });
        if (!shown) {
            ADD_FAILURE() << "no profile card " << name.toStdString();
            return nullptr;
        }
        QTest::mouseClick(shown, Qt::LeftButton);
        return waitForDialog<AccessProfileFormDialog>();
    }

    // Presses a dialog's button by its object name and waits for nothing. What follows has to wait
    // for the request, the notice or the question, unless the dialog refuses the save by itself.
    static void save(QDialog* dialog, const char* button)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
};

} // namespace

// Shows the router view and not the page alone, because the subject is how addresses lead to the
// page, which then lies inside the settings screen, on its professionals tab.
TEST_F(AccessPageTest, OpensFromItsAddresses)
{
    session();
    // Queued before the router view is made, so that a question about which clinic to enter is
    // closed without a choice and does not hold the test up.
    answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt);
    auto* view = show(new RouterView);
    AppRouter& router = scope().read(appRouterProvider);
    // Walks from the router's current page down to the access page and gives null where a link is
    // missing or of another type. It is called anew at each use, because going to another address
    // can replace the screen and leave a kept pointer dangling.
    const auto accessPage = [view]() -> AccessManagementScreen* {
        auto* settings = qobject_cast<SettingsScreen*>(view->page());
        auto* tab = settings ? qobject_cast<ProfessionalsSettingsTab*>(settings->tabContent()) : nullptr;
        return tab ? qobject_cast<AccessManagementScreen*>(tab->accessPage()) : nullptr;
    };
    router.go(QStringLiteral("/equipe"));
    ASSERT_TRUE(waitUntil([&] { return accessPage() && accessPage()->members().status() == LoadStatus::ready; }));
    // The address is rewritten on the way: /equipe ends on the professionals tab of the settings,
    // and with no tab of its own named the access page starts on the members.
    EXPECT_EQ(router.current().location(), u"/configuracoes?tab=profissionais");
    EXPECT_EQ(accessPage()->currentTab(), AccessManagementScreen::membersTab);
    settleLayouts();
    grabToPng(&window(), "access_page_members");

    // In this address `tab` names a tab of the access page, so "perfis" has to reach that page and
    // must not be taken for a tab of the settings.
    router.go(QStringLiteral("/gestao-acesso?tab=perfis"));
    ASSERT_TRUE(
        waitUntil([&] { return accessPage() && accessPage()->currentTab() == AccessManagementScreen::profilesTab; }));

    // A member named by the address has his profile opened once the list is there.
    router.go(QStringLiteral("/configuracoes?tab=profissionais&member=3"));
    EXPECT_TRUE(waitUntil([&] { return router.current().location() == u"/perfil/3"; }));
    // Leaves the profile just opened, so that the next address is tried from the page beneath it.
    router.pop();
    // The owner's own id opens nothing.
    router.go(QStringLiteral("/configuracoes?tab=profissionais&member=1"));
    // A profile is opened once the list is there, so the check that nothing opens has to come
    // after the members are ready and the layouts settled. Made earlier, it would pass before
    // anything could go wrong.
    ASSERT_TRUE(waitUntil([&] { return accessPage() && accessPage()->members().status() == LoadStatus::ready; }));
    settleLayouts();
    EXPECT_EQ(router.current().location(), u"/configuracoes?tab=profissionais&member=1");
}

TEST_F(AccessPageTest, MembersShowTheirStateAndSearch)
{
    AccessManagementScreen* page = openPage();
    EXPECT_EQ(listedMembers(page),
        (QStringList { "Dra. Ana Souza", "Dr. Bruno Lima", "Dra. Carla Mendes", "Dr. Diego Rocha", "Elisa Martins",
            "Fernanda Alves", "Gustavo Pires", "Igor Nunes", "Juliana Reis" }));
    ASSERT_TRUE(page->findChild<CountBadge*>(QStringLiteral("membersCount")));
    // The count has to agree with the nine names expected above.
    EXPECT_EQ(page->findChild<CountBadge*>(QStringLiteral("membersCount"))->label(), u"9 membros");
    settleLayouts();
    grabToPng(&window(), "access_members_1280");
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        grabToPng(&window(), QStringLiteral("access_members_%1").arg(size.width()));
    }

    // The owner's own row has the profile button; others the menu the owner may use.
    ASSERT_TRUE(actionOf(page, QStringLiteral("Dra. Ana Souza")));
    QTest::mouseClick(
        page->membersView()->list()->viewport(), Qt::LeftButton, {}, *actionOf(page, QStringLiteral("Dra. Ana Souza")));
    // The page is shown by itself and not inside a router view, so the click changes the router's
    // location while the page stays on screen for the rest of the test.
    EXPECT_TRUE(waitUntil([this] { return scope().read(appRouterProvider).current().location() == u"/meu-perfil"; }));
    EXPECT_EQ(menuOf(page, QStringLiteral("Dr. Bruno Lima")),
        (QStringList { "Editar dados e acesso", "Transferir titularidade", "Remover" }));
    // The first entry depends on the member's state: Fernanda Alves can have her invitation sent
    // again, Elisa Martins below her access, and Dr. Bruno Lima neither.
    EXPECT_EQ(menuOf(page, QStringLiteral("Fernanda Alves")),
        (QStringList { "Reenviar convite", "Editar dados e acesso", "Transferir titularidade", "Remover" }));
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Fernanda Alves"), QStringLiteral("Reenviar convite")));
    EXPECT_TRUE(waitUntil(
        [this] { return notices().contains(u"Convite reenviado para fernanda@clinica-demo.dev. Vale por 7 dias."); }));
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Elisa Martins"), QStringLiteral("Enviar acesso de novo")));
    EXPECT_TRUE(waitUntil([this] {
        return notices().contains(
            u"Acesso reenviado para elisa@clinica-demo.dev. O e-mail ensina a criar a própria senha.");
    }));
    // "Enviar acesso de novo" and "Reenviar convite" differ in their wording and notice but lead
    // to the same kind of request. Member 5 is Elisa Martins; the later tests find Fernanda Alves
    // under 6.
    EXPECT_TRUE(sent("POST", "/v1/access/members/5/resend-invite"));

    // The search reaches past the names: "administrador" finds Dr. Bruno Lima, in whose name it
    // does not occur, and "RECEPÇÃO" finds two people in spite of its capitals. The empty text
    // must bring back all nine.
    const struct
    {
        const char* search;
        QStringList names;
    } searches[] = {
        { "administrador", { "Dr. Bruno Lima" } },
        { "RECEPÇÃO", { "Fernanda Alves", "Juliana Reis" } },
        { "zzz", {} },
        { "",
            { "Dra. Ana Souza", "Dr. Bruno Lima", "Dra. Carla Mendes", "Dr. Diego Rocha", "Elisa Martins",
                "Fernanda Alves", "Gustavo Pires", "Igor Nunes", "Juliana Reis" } },
    };
    for (const auto& s : searches) {
        // The table holds UTF-8 bytes, so the conversion has to be fromUtf8; read as Latin-1,
        // "RECEPÇÃO" would turn into other letters and find nobody.
        retype(page->membersView()->search(), QString::fromUtf8(s.search));
        EXPECT_EQ(listedMembers(page), s.names) << s.search;
        // The count goes with the rows: it must be gone for "zzz" and there again for the empty
        // search that follows.
        EXPECT_EQ(page->findChild<CountBadge*>(QStringLiteral("membersCount")) != nullptr, !s.names.isEmpty());
    }
    // The table ends with the empty search, so a text without matches is typed once more to bring
    // up the placeholder.
    retype(page->membersView()->search(), QStringLiteral("zzz"));
    EXPECT_TRUE(shows(page, QStringLiteral("Nenhum membro encontrado")));
}

// With the program's look, the access page and its members tab make their parts in their places: moved there
// once shown, the tab's list and rows would be styled all over again. (Its body's placeholders, given to it apart,
// are the body's matter.)
TEST_F(AccessPageTest, TheMembersTabIsStyledOnlyWhereItShows)
{
    // Reading the theme's provider puts the program's look in force before the page exists, which
    // is the condition this test is about.
    scope().read(appThemeProvider);
    session();
    const RestyleCounter counter;
    // The page gets its parent in the constructor, while the counter is already running. Made
    // without a parent and moved into the window afterwards, its widgets would be styled again by
    // that move alone, and the check could not tell this from a move made by the page.
    auto* page = show(new AccessManagementScreen(std::nullopt, std::nullopt, screenParent()));
    ASSERT_TRUE(waitUntil([page] { return page->members().status() == LoadStatus::ready; }));
    settleLayouts();
    auto* members = page->findChild<MembersTab*>();
    ASSERT_TRUE(members);
    QStringList moved;
    // The counter keeps guarded pointers, so a widget deleted in the meantime reads as null and is
    // skipped. Widgets outside the members tab are skipped too.
    for (const QPointer<QWidget>& widget : counter.restyledWidgets) {
        if (!widget || !members->isAncestorOf(widget))
            continue;
        bool placeholder = false;
        // Climbs from the widget itself through its parents and stops at the first loading or
        // empty placeholder, so that a label deep inside one is excused as well.
        for (const QWidget* part = widget; part && !placeholder; part = part->parentWidget())
            placeholder = qobject_cast<const LoadingState*>(part) || qobject_cast<const EmptyState*>(part);
        if (!placeholder)
            moved.append(QString::fromLatin1(widget->metaObject()->className()) + u'#' + widget->objectName());
    }
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u' ').toStdString();
    // A list that was not shown would leave nothing to restyle and let the check above pass for no
    // reason, so it must be visible by now.
    EXPECT_TRUE(members->list()->isVisible());
}

TEST_F(AccessPageTest, InvitesANewPersonAndAnExistingAccount)
{
    AccessManagementScreen* page = openPage();
    AddMemberDialog* dialog = startInvite(page, QStringLiteral("nova@clinica-demo.dev"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->mode(), AddMemberDialog::Mode::create);
    // The field is filled before anything is typed in it, and the invitation below sends what it
    // holds.
    EXPECT_GE(dialog->passwordField()->text().size(), 12) << "a password is generated";
    type(dialog->nameField(), QStringLiteral("Nova Pessoa"));
    ASSERT_TRUE(chooseOption(dialog->accessField(), QStringLiteral("Recepção")));
    ASSERT_TRUE(dialog->editor()) << "the catalogue has a tree: the member's own permissions start from the profile";
    // Nobody ticked agenda.create by hand, so it can only have come from the profile chosen just
    // before.
    EXPECT_TRUE(dialog->editor()->state().holds(QStringLiteral("agenda.create")));
    settleLayouts();
    grabToPng(dialog, "access_add_member_create");
    save(dialog, "addMemberSubmit");
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"Membro cadastrado. O endereço de acesso foi enviado por e-mail"); }));
    const QJsonObject body = sent("POST", "/v1/access/invite")->json().toObject();
    EXPECT_EQ(body.value(u"email").toString(), u"nova@clinica-demo.dev");
    EXPECT_EQ(body.value(u"role").toString(), u"staff");
    // One choice settles both fields: Recepção gives the role staff with profile 3, while
    // "Administrador" further down gives the role admin with no profile.
    EXPECT_EQ(body.value(u"access_profile_id").toString(), u"3");
    EXPECT_TRUE(body.value(u"password").isString());
    EXPECT_TRUE(body.value(u"permissions").toArray().contains(QJsonValue("agenda.create")));
    // There is no wait here, so this holds when the list already has the new member by the time
    // the notice is seen.
    EXPECT_TRUE(listedMembers(page).contains(u"Nova Pessoa"));

    // An e-mail with an account is invited: its name comes with it and no password is asked.
    dialog = startInvite(page, QStringLiteral("paula@clinica-demo.dev"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->mode(), AddMemberDialog::Mode::invite);
    EXPECT_EQ(dialog->nameField()->text(), u"Paula Ramos");
    EXPECT_FALSE(dialog->passwordField()->isVisible());
    ASSERT_TRUE(chooseOption(dialog->accessField(), QStringLiteral("Administrador")));
    save(dialog, "addMemberSubmit");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Convite enviado"); }));
    const QJsonObject invite = sent("POST", "/v1/access/invite")->json().toObject();
    EXPECT_FALSE(invite.contains(u"password"));
    EXPECT_EQ(invite.value(u"role").toString(), u"admin");
    // For a missing key value() gives an undefined value, whose isNull() is false. The key must
    // therefore be in the body with an explicit null, whereas the password above must not be there
    // at all.
    EXPECT_TRUE(invite.value(u"access_profile_id").isNull()) << "an administrator has no profile";

    // An active member never leaves the first step.
    dialog = startInvite(page, QStringLiteral("bruno@clinica-demo.dev"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return !fieldFrameOf(dialog->emailField())->errorText().isEmpty(); }));
    // The refusal comes from the lookup, so the dialog stays on the e-mail and no field of the
    // second step is offered.
    EXPECT_EQ(dialog->step(), AddMemberDialog::Step::email);
    EXPECT_EQ(fieldFrameOf(dialog->emailField())->errorText(), u"Este e-mail já pertence a um membro ativo.");
    dialog->reject();
}

// On a wide window the name, the password and the profile share rows, two by two; the e-mail takes half a row.
TEST_F(AccessPageTest, OnAWideWindowTheMembersFieldsPairUp)
{
    AccessManagementScreen* page = openPage();
    AddMemberDialog* dialog = startInvite(page, QStringLiteral("nova@clinica-demo.dev"));
    ASSERT_TRUE(dialog && dialog->mode() == AddMemberDialog::Mode::create);
    settleLayouts();
    // The fields lie in different parents, so their own positions cannot be compared. Both helpers
    // map the field's top left corner to the dialog first.
    const auto top = [dialog](const QWidget* field) { return field->mapTo(dialog, QPoint()).y(); };
    const auto left = [dialog](const QWidget* field) { return field->mapTo(dialog, QPoint()).x(); };
    QWidget* name = fieldFrameOf(dialog->nameField());
    QWidget* password = fieldFrameOf(dialog->passwordField());
    QWidget* access = dialog->accessField();
    EXPECT_EQ(top(name), top(password));
    EXPECT_GT(left(password), left(name));
    // The profile begins the second row: lower than the name and with the same left edge.
    EXPECT_GT(top(access), top(name));
    EXPECT_EQ(left(access), left(name));
    QWidget* email = fieldFrameOf(dialog->findChild<QLineEdit*>(QStringLiteral("memberShownEmail")));
    // Half a row plus some tolerance: two thirds leaves room for margins and spacing, while a
    // field over the whole row would still fail.
    EXPECT_LT(email->width(), dialog->width() * 2 / 3) << "half a row";
    // An action has no position of its own, so the last object associated with it is taken as the
    // button that shows it. The x of that button gives its place inside the password field.
    const auto buttonOf = [](const QAction* action) {
        const QObjectList shown = action->associatedObjects();
        auto* button = shown.isEmpty() ? nullptr : qobject_cast<QWidget*>(shown.constLast());
        return button ? button->geometry().x() : -1;
    };
    EXPECT_LT(buttonOf(dialog->findChild<QAction*>(QStringLiteral("regeneratePassword"))),
        buttonOf(dialog->findChild<QAction*>(QStringLiteral("revealPassword"))))
        << "\"Gerar nova senha\", then the eye";
    grabToPng(dialog, "access_add_member_pairs");

    // The same dialog goes back to its first step and on with an address that has an account, so
    // the fields laid out for a new person have to be arranged again.
    dialog->findChild<QAction*>(QStringLiteral("changeEmail"))->trigger();
    retype(dialog->emailField(), QStringLiteral("paula@clinica-demo.dev"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("addMemberSubmit")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->mode() == AddMemberDialog::Mode::invite; }));
    settleLayouts();
    // An invited account needs no password, so the profile moves up from the second row into the
    // place that was left free.
    EXPECT_EQ(top(fieldFrameOf(dialog->nameField())), top(dialog->accessField()))
        << "no password: the profile beside the name";
    dialog->reject();
}

// The warning follows the profile chosen, not what is ticked afterwards.
TEST_F(AccessPageTest, AProfileWithMedicalRecordsWarnsFromItsSeed)
{
    AccessManagementScreen* page = openPage();
    AddMemberDialog* dialog = startInvite(page, QStringLiteral("nova@clinica-demo.dev"));
    ASSERT_TRUE(dialog);
    auto* warning = dialog->findChild<QFrame*>(QStringLiteral("sensitiveSeedWarning"));
    // The warning exists from the start and is shown or hidden, which is why one pointer serves
    // for the whole test.
    ASSERT_TRUE(warning);
    EXPECT_FALSE(warning->isVisible());
    ASSERT_TRUE(chooseOption(dialog->accessField(), QStringLiteral("Profissional de saúde")));
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(shows(warning,
        QStringLiteral("Este perfil já vem com o prontuário dos pacientes marcado. Se o acesso "
                       "for para contador, marketing ou fornecedor, desmarque em Permissões, "
                       "abaixo.")));
    const auto* icon = warning->findChild<QLabel*>(QStringLiteral("sensitiveSeedIcon"));
    ASSERT_TRUE(icon);
    // Pixmaps cannot be compared directly, so both are turned into images. The expected icon is
    // drawn for the label's own pixel ratio, since one drawn for another ratio would have other
    // pixels and not be equal.
    EXPECT_EQ(icon->pixmap().toImage(),
        iconPixmap(u"privacy_tip", appColors().gold700, 20, icon->devicePixelRatioF()).toImage())
        << "the privacy icon";
    settleLayouts();
    grabToPng(dialog, "access_add_member_sensitive_seed");
    // Real clicks take the medical records out of the member's own permissions, one after the
    // other, while the chosen profile stays the same.
    for (const char* key : { "medical_records.update", "medical_records.create", "medical_records.read" }) {
        PermissionChip* chip = chipOf(dialog->editor(), QString::fromLatin1(key));
        ASSERT_TRUE(chip) << key;
        QTest::mouseClick(chip, Qt::LeftButton);
    }
    EXPECT_FALSE(dialog->editor()->state().holds(QStringLiteral("medical_records.read")));
    EXPECT_TRUE(warning->isVisible()) << "still the profile's seed";
    // An administrator has no profile, so there is no seed left to warn of.
    ASSERT_TRUE(chooseOption(dialog->accessField(), QStringLiteral("Administrador")));
    EXPECT_FALSE(warning->isVisible());
    dialog->reject();
}

// Profiles managed from the dialog are read again: a chosen profile deleted meanwhile is no longer chosen, so
// its id is never sent unseen.
TEST_F(AccessPageTest, AProfileDeletedWhileManagingIsNoLongerChosen)
{
    AccessManagementScreen* page = openPage();
    AddMemberDialog* dialog = startInvite(page, QStringLiteral("nova@clinica-demo.dev"));
    ASSERT_TRUE(dialog);
    type(dialog->nameField(), QStringLiteral("Pessoa Nova"));
    ASSERT_TRUE(chooseOption(dialog->accessField(), QStringLiteral("Profissional de saúde")));
    ASSERT_TRUE(dialog->editor());
    // The first profile is not the one chosen in the dialog. Once the service answers with it
    // alone, the next read no longer holds the choice.
    const QJsonObject kept = page->profiles().value()->first();
    service().replace(
        "GET", "/v1/access/profiles", FakeAnswer::json(QJsonObject { { "profiles", QJsonArray { kept } } }));
    const size_t reads = service().requestsTo("GET", "/v1/access/profiles").size();
    dialog->accessField()->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    menu->findChild<AppManageEntry*>()->click();
    QDialog* manage = nullptr;
    // The managing dialog is known by the access page inside it. The add dialog is a visible
    // top-level dialog too and is left out by its pointer.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            auto* candidate = qobject_cast<QDialog*>(shown);
            if (candidate && candidate != dialog && candidate->isVisible()
                && candidate->findChild<AccessManagementScreen*>())
                manage = candidate;
        }
        return manage != nullptr;
    }));
    manage->reject();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/access/profiles").size() > reads; }));
    // The field can be cleared a moment after the request was recorded, so its value is waited for
    // separately. Null is what makes the save below ask for a profile.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->accessField()->value().isNull(); }));
    EXPECT_FALSE(dialog->editor()) << "no seed of a profile that is gone";
    save(dialog, "addMemberSubmit");
    // The missing profile is found before anything is sent, so the error is there as soon as the
    // button was pressed and needs no wait.
    EXPECT_EQ(dialog->accessField()->frame()->errorText(), u"Escolha o perfil de acesso deste membro.");
    EXPECT_FALSE(sent("POST", "/v1/access/invite"));
    dialog->reject();
}

TEST_F(AccessPageTest, ARefusedInviteKeepsEverythingTyped)
{
    resizeWindow(1366, 768);
    AccessManagementScreen* page = openPage();
    // The lookup lets this address pass as that of a new person. The refusal comes with the
    // invitation itself, when everything has been filled in and could be lost.
    AddMemberDialog* dialog = startInvite(page, QStringLiteral("bloqueado@clinica-demo.dev"));
    ASSERT_TRUE(dialog);
    // Replaces the generated password by a known one, so that a password made anew after the
    // refusal would be noticed.
    retype(dialog->passwordField(), QStringLiteral("MinhaSenha2026"));
    type(dialog->nameField(), QStringLiteral("Pessoa Bloqueada"));
    ASSERT_TRUE(chooseOption(dialog->accessField(), QStringLiteral("Profissional de saúde")));
    ASSERT_TRUE(dialog->editor());
    // A permission unticked by hand on top of the profile: if the refusal made the dialog seed the
    // tree from the profile again, patients.update would be back.
    PermissionChip* update = chipOf(dialog->editor(), QStringLiteral("patients.update"));
    ASSERT_TRUE(update);
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_FALSE(dialog->editor()->state().holds(QStringLiteral("patients.update")));
    save(dialog, "addMemberSubmit");
    ASSERT_TRUE(waitUntil([this] { return noticeStartsWith(u"Erro ao adicionar membro: "); }));
    settleLayouts();
    grabToPng(&window(), "access_add_member_refused_1366");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->emailField()->text(), u"bloqueado@clinica-demo.dev");
    EXPECT_EQ(dialog->passwordField()->text(), u"MinhaSenha2026");
    EXPECT_FALSE(dialog->editor()->state().holds(QStringLiteral("patients.update")));
    // The text after the colon in the refusal is not fixed by this test, so all the notices are
    // searched for the password that was sent.
    for (const QString& notice : notices())
        EXPECT_FALSE(notice.contains(u"MinhaSenha2026")) << "no password in a notice";
    dialog->reject();
}

TEST_F(AccessPageTest, RemovesAMemberAndTakesHimOffTheAgenda)
{
    AccessManagementScreen* page = openPage();
    // Both questions use the same dialog key, so the answers are taken in the order in which they
    // are queued, and both must be there before the menu entry starts the removal.
    answers().answerNext(confirmDialogKey, true); // "Remover membro"
    answers().answerNext(confirmDialogKey, true); // "Tirar da agenda também?"
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Dra. Carla Mendes"), QStringLiteral("Remover")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Dra. Carla Mendes saiu da agenda"); }));
    EXPECT_TRUE(notices().contains(u"Membro removido"));
    EXPECT_TRUE(sent("DELETE", "/v1/access/members/3"));
    // The agenda knows her as professional 303, not by her member number 3. She is not deleted
    // there but set inactive, and the whole body is compared, so nothing else of her entry may be
    // sent.
    EXPECT_EQ(
        sent("PUT", "/v1/settings/agenda-professionals/303")->json().toObject(), (QJsonObject { { "active", false } }));
    ASSERT_TRUE(waitUntil([page] { return !listedMembers(page).contains(u"Dra. Carla Mendes"); }));

    // Removing oneself asks nothing.
    const size_t deletes = service().requestsTo("DELETE", "/v1/access/members/1").size();
    // The first member is the signed-in owner, whose id is 1. No answer is queued, and the notice
    // is checked without a wait because it comes from the page and not from the service.
    page->removeMember(page->members().value()->first());
    EXPECT_TRUE(notices().contains(u"Você não pode remover a si mesmo."));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/access/members/1").size(), deletes);
}

TEST_F(AccessPageTest, HandsTheClinicToAnotherMember)
{
    AccessManagementScreen* page = openPage();
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Dr. Bruno Lima"), QStringLiteral("Transferir titularidade")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Titularidade transferida para Dr. Bruno Lima"); }));
    EXPECT_TRUE(sent("POST", "/v1/access/members/2/transfer-ownership"));
    // The session's role follows, and the list with it.
    EXPECT_TRUE(waitUntil([this] { return session().user()->value(u"role").toString() == u"admin"; }));
    // The session's role and the page's own view of who is looking are separate, so both are
    // waited for. Opened too early, the menu could still be the one an owner gets.
    ASSERT_TRUE(waitUntil([page] { return !page->viewer().currentUserIsOwner; }));
    // The viewer is an administrator now and Dr. Bruno Lima the owner, so a row that offered three
    // entries to the owner offers none.
    EXPECT_EQ(menuOf(page, QStringLiteral("Dr. Bruno Lima")), QStringList())
        << "nobody edits the owner's row from here";
}

TEST_F(AccessPageTest, CreatesEditsAndDeletesProfiles)
{
    AccessManagementScreen* page = openPage(QStringLiteral("perfis"));
    ASSERT_TRUE(click(page, QStringLiteral("Novo perfil")));
    auto* form = waitForDialog<AccessProfileFormDialog>();
    ASSERT_TRUE(form && form->editor());
    type(form->findChild<QLineEdit*>(QStringLiteral("profileName")), QStringLiteral("Financeiro"));
    // The permission and its discount are ticked in this order, which is the order expected in the
    // request below.
    QTest::mouseClick(chipOf(form->editor(), QStringLiteral("financial.read")), Qt::LeftButton);
    QTest::mouseClick(chipOf(form->editor(), QStringLiteral("financial.discount")), Qt::LeftButton);
    settleLayouts();
    QWidget* nameField = fieldFrameOf(form->findChild<QLineEdit*>(QStringLiteral("profileName")));
    QWidget* allUnits = form->findChild<QWidget*>(QStringLiteral("profileAllUnits"));
    // The point (width, 0) of the name field is its right edge. The switch must begin there or
    // further right, which is impossible if it lies in a row beneath.
    EXPECT_GE(allUnits->mapTo(form, QPoint()).x(), nameField->mapTo(form, QPoint(nameField->width(), 0)).x())
        << "on a wide window the name and the units switch share a row";
    grabToPng(form, "access_profile_form");
    save(form, "profileSave");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Perfil criado com sucesso"); }));
    const QJsonObject created = sent("POST", "/v1/access/profiles")->json().toObject();
    EXPECT_EQ(created.value(u"name").toString(), u"Financeiro");
    // The whole array is compared, so a new profile must carry nothing besides the two chips that
    // were clicked.
    EXPECT_EQ(created.value(u"permissions").toArray(), (QJsonArray { "financial.read", "financial.discount" }));
    // Ticking the discount without typing a limit still stores one, 100 percent, under the
    // permission's own key.
    EXPECT_EQ(created.value(u"permissions_meta").toObject(),
        (QJsonObject { { "financial.discount", QJsonObject { { "max_percentage", 100 } } } }));
    EXPECT_FALSE(created.contains(u"dashboard_layout")) << "a new profile without a panel sends none";

    // A change some members would miss asks first; closing the question keeps the form as it was.
    form = editProfile(page, QStringLiteral("Profissional de saúde"));
    ASSERT_TRUE(form);
    QTest::mouseClick(chipOf(form->editor(), QStringLiteral("agenda.create")), Qt::LeftButton);
    // nullopt stands for the question closed without a choice, which must stop the save; true,
    // used further down, takes the change to the customized members too.
    answers().answerNext(profilePropagationKey, std::nullopt);
    save(form, "profileSave");
    // The queued answer is used up when the question comes, so an empty queue is the sign that it
    // was asked and closed again. Checking the form earlier would prove nothing.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(profilePropagationKey); }));
    settleLayouts();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(sent("PUT", "/v1/access/profiles/2"));
    EXPECT_TRUE(form->editor()->state().holds(QStringLiteral("agenda.create")));
    answers().answerNext(profilePropagationKey, true);
    // The same form is saved again with its change still in it, so this also shows that the closed
    // question left it usable.
    save(form, "profileSave");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Perfil atualizado, também para Dr. Diego Rocha"); }));
    const QJsonObject updated = sent("PUT", "/v1/access/profiles/2")->json().toObject();
    EXPECT_EQ(updated.value(u"apply_to_customized"), QJsonValue(true));
    EXPECT_TRUE(updated.value(u"dashboard_layout").isObject()) << "the stored panel goes back";

    // A legacy profile saved untouched asks nothing and keeps its limits.
    form = editProfile(page, QStringLiteral("Gestão"));
    ASSERT_TRUE(form);
    save(form, "profileSave");
    ASSERT_TRUE(waitUntil([this] { return sent("PUT", "/v1/access/profiles/1").has_value(); }));
    const QJsonObject legacy = sent("PUT", "/v1/access/profiles/1")->json().toObject();
    // The key must be missing and not merely false, because with nothing changed there was no
    // question whose answer could be sent.
    EXPECT_FALSE(legacy.contains(u"apply_to_customized"));
    EXPECT_FALSE(legacy.value(u"permissions").toArray().contains(QJsonValue("patients.write")));
    EXPECT_TRUE(legacy.value(u"permissions").toArray().contains(QJsonValue("patients.delete")));
    // Compared whole, so a limit lost, altered or added by the untouched save would show: 10
    // percent for the discount and 6 months for the history.
    EXPECT_EQ(legacy.value(u"permissions_meta").toObject(),
        (QJsonObject { { "financial.discount", QJsonObject { { "max_percentage", 10 } } },
            { "financial.history", QJsonObject { { "value", 6 }, { "unit", "month" } } } }));
    // isNull() is false for a missing key, so the null has to stand in the body. An edit must say
    // that there is no panel, while the creation above leaves the key out.
    EXPECT_TRUE(legacy.value(u"dashboard_layout").isNull()) << "an edit without a panel clears it";
    EXPECT_TRUE(waitUntil([this] { return noticeStartsWith(u"Perfil atualizado. Gustavo Pires segue"); }))
        << "the member with his own keys is told apart";

    // A profile members still hold is refused; a free one goes.
    answers().answerNext(confirmDialogKey, true);
    // The page lets the user confirm even for a profile in use; the refusal comes from the
    // service, and the profile stays in the list.
    page->confirmDeleteProfile(page->profiles().value()->at(2));
    ASSERT_TRUE(waitUntil([this] { return noticeStartsWith(u"Erro ao excluir perfil: "); }));
    answers().answerNext(confirmDialogKey, true);
    // The profile made at the start of this test is last in the list and was given to nobody. Its
    // name is asserted before the deletion, so that a changed order cannot send another profile
    // there.
    const QJsonObject financeiro = page->profiles().value()->last();
    ASSERT_EQ(financeiro.value(u"name").toString(), u"Financeiro");
    page->confirmDeleteProfile(financeiro);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Perfil excluído"); }));
    EXPECT_EQ(page->profiles().value()->size(), 3);
}

// The "Perfis" tab on its own: the empty state leads to the first profile; cards say what each profile
// gives and open it when tapped.
TEST_F(AccessPageTest, TheProfilesTabLeadsToTheFirstProfileAndOpensEachCard)
{
    int created = 0;
    QStringList edited;
    // The tab is shown without the page around it, so these functions stand in for the page and
    // record what it asks for. They refer to the two locals above, which live until the test ends.
    auto* tab = show(new AccessProfilesTab({ .create = [&created] { ++created; },
        .edit = [&edited](const QJsonObject& profile) { edited.append(profile.value(u"name").toString()); },
        .remove = [](const QJsonObject&) {} }));
    tab->setProfiles(false, {});
    auto* empty = tab->findChild<EmptyState*>();
    ASSERT_TRUE(empty && empty->isVisible());
    EXPECT_EQ(empty->title(), u"Nenhum perfil personalizado");
    EXPECT_EQ(empty->iconName(), u"badge");
    ASSERT_TRUE(click(tab, QStringLiteral("Novo perfil")));
    EXPECT_EQ(created, 1);

    // The second record has nothing but an id, to show what missing fields turn into: "Perfil" for
    // the name, 0 permissions, and restricted clinics in place of an all_units that is not there.
    tab->setProfiles(false,
        { QJsonObject { { "name", "Recepção" }, { "permissions", QJsonArray { "agenda.read", "patients.read" } },
              { "all_units", true } },
            QJsonObject { { "id", "9" } } });
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(shows(tab, QStringLiteral("2 permissões · Todas as clínicas")));
    EXPECT_TRUE(shows(tab, QStringLiteral("0 permissões · Clínicas restritas")));
    EXPECT_TRUE(shows(tab, QStringLiteral("Perfil")));
    const auto cards = tab->findChildren<AppSurfaceCard*>(QStringLiteral("accessProfileCard"));
    ASSERT_EQ(cards.size(), 2);
    QTest::mouseClick(cards.first(), Qt::LeftButton);
    // A click on the card's surface asks for the edit with that card's own record, so only the
    // first name may be in the list.
    EXPECT_EQ(edited, QStringList { "Recepção" });
    // A name stored empty reads as a missing one.
    tab->setProfiles(false, { QJsonObject { { "id", "10" }, { "name", "" } } });
    EXPECT_TRUE(waitUntil([tab] { return shows(tab, QStringLiteral("Perfil")); }));

    // The phrase has 36 characters with its last space; six times that, trimmed, makes a name of
    // 215, too long for one line.
    const QString longName = QStringLiteral("Recepção, faturamento e atendimento ").repeated(6).trimmed();
    tab->setProfiles(false, { QJsonObject { { "name", longName } } });
    QWidget* actions = nullptr;
    ASSERT_TRUE(waitUntil([tab, &actions] {
        // The tab has been given other lists before, and buttons of their cards may still be among
        // its children, so only a visible one is measured.
        for (QWidget* button : tab->findChildren<QWidget*>(QStringLiteral("profileActions"))) {
            if (button->isVisible())
                actions = button;
        }
        return actions != nullptr;
    }));
    settleLayouts();
    EXPECT_LE(actions->mapTo(tab, QPoint(actions->width(), 0)).x(), tab->width())
        << "a long name wraps and leaves the card's menu on screen";
    EXPECT_TRUE(shows(tab, longName));
}

// A stored history window whose value or unit the row cannot show is saved as the row shows it, not dropped.
TEST_F(AccessPageTest, AStoredLimitTheRowCannotShowIsSavedAsShown)
{
    // `stored` is what the service holds, the two shown fields are what the row must display for
    // it, and `saved` is what the editor must give back without the user having touched anything.
    struct Case
    {
        QJsonObject stored;
        const char* shownValue;
        const char* shownUnit;
        QJsonObject saved;
    };
    // Value and unit fall back separately. 3 with "fortnight" keeps the 3 and becomes months;
    // "abc" with "week" becomes 6 and keeps the weeks; 0 without a unit becomes 6 months. The last
    // case, 12 years, can be shown as it is and passes through unchanged.
    const Case cases[] = {
        { { { "value", 3 }, { "unit", "fortnight" } }, "3", "meses", { { "value", 3 }, { "unit", "month" } } },
        { { { "value", "abc" }, { "unit", "week" } }, "6", "semanas", { { "value", 6 }, { "unit", "week" } } },
        { { { "value", 0 } }, "6", "meses", { { "value", 6 }, { "unit", "month" } } },
        { { { "value", 12 }, { "unit", "year" } }, "12", "anos", { { "value", 12 }, { "unit", "year" } } },
    };
    for (const Case& c : cases) {
        PermissionTreeEditorInputs inputs;
        // The catalogue starts from no data and gets a tree by hand with the one module the limit
        // belongs to, so the test does not depend on what the demo's catalogue holds.
        inputs.catalog = PermissionCatalog::fromJson(std::nullopt);
        inputs.catalog.tree = { { QStringLiteral("Financeiro"),
            { PermissionModule { "financial", "Financeiro", { "read" }, {}, {}, true } } } };
        inputs.permissions = { QStringLiteral("financial.read") };
        inputs.permissionsMeta = { { "financial.history", c.stored } };
        auto* editor = show(new PermissionTreeEditor(std::move(inputs)));
        const auto* value = editor->findChild<QLineEdit*>(QStringLiteral("window_value_financial.history"));
        const auto* unit = editor->findChild<QComboBox*>(QStringLiteral("window_unit_financial.history"));
        ASSERT_TRUE(value && unit);
        EXPECT_EQ(value->text(), QString::fromLatin1(c.shownValue)) << c.shownValue;
        EXPECT_EQ(unit->currentText(), QString::fromUtf8(c.shownUnit)) << c.shownUnit;
        EXPECT_EQ(editor->normalizedMeta(), (QJsonObject { { "financial.history", c.saved } })) << c.shownUnit;
        // Each round makes an editor of its own, and deleting it here keeps the editors from
        // piling up in the window.
        delete editor;
    }
}

// Nothing can be typed while the save is on its way: the dialog closing on its answer would drop it.
TEST_F(AccessPageTest, TheProfileFormHoldsStillWhileItsSaveTravels)
{
    AccessManagementScreen* page = openPage(QStringLiteral("perfis"));
    AccessProfileFormDialog* form = editProfile(page, QStringLiteral("Gestão"));
    ASSERT_TRUE(form);
    // An answer that does not come keeps the save on its way while the fields are looked at. With
    // an ordinary answer the form could have closed before the checks below.
    service().replace("PUT", QStringLiteral("/v1/access/profiles/1"), FakeAnswer::hanging());
    save(form, "profileSave");
    ASSERT_TRUE(waitUntil([this] { return sent("PUT", "/v1/access/profiles/1").has_value(); }));
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("profileName"));
    ASSERT_TRUE(name && form->editor());
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(form->editor()->isEnabled());
    form->reject();
}

TEST_F(AccessPageTest, ADiscountAboveOneHundredIsRefused)
{
    resizeWindow(1024, 700);
    AccessManagementScreen* page = openPage(QStringLiteral("perfis"));
    AccessProfileFormDialog* form = editProfile(page, QStringLiteral("Gestão"));
    ASSERT_TRUE(form);
    settleLayouts();
    grabToPng(form, "access_profile_form_1024");
    auto* limit = form->findChild<QLineEdit*>(QStringLiteral("max_percentage_financial.discount"));
    ASSERT_TRUE(limit && limit->isVisible());
    EXPECT_EQ(limit->text(), u"10");
    retype(limit, QStringLiteral("150"));
    // 150 lies above the upper limit of 100, so the save stops in the form and the field says why.
    save(form, "profileSave");
    EXPECT_EQ(fieldFrameOf(limit)->errorText(), u"Informe um limite entre 0,01% e 100%.");
    // "1e2" is 100 in scientific notation and would be in range as a number, yet it is refused. No
    // save is pressed in between, so the field judges what is typed as it changes.
    retype(limit, QStringLiteral("1e2"));
    EXPECT_EQ(fieldFrameOf(limit)->errorText(), u"Informe um limite entre 0,01% e 100%.")
        << "what is not stored says so";
    EXPECT_FALSE(sent("PUT", "/v1/access/profiles/1"));
    // The comma is the decimal mark of the program's language: "12,5" clears the error and is sent
    // as the number 12.5.
    retype(limit, QStringLiteral("12,5"));
    EXPECT_TRUE(fieldFrameOf(limit)->errorText().isEmpty());
    save(form, "profileSave");
    ASSERT_TRUE(waitUntil([this] { return sent("PUT", "/v1/access/profiles/1").has_value(); }));
    EXPECT_EQ(sent("PUT", "/v1/access/profiles/1")
                  ->json()
                  .toObject()
                  .value(u"permissions_meta")
                  .toObject()
                  .value(u"financial.discount"),
        (QJsonObject { { "max_percentage", 12.5 } }));
}

TEST_F(AccessPageTest, AStaffLoginHandsOutOnlyWhatItHas)
{
    // The login has to come before the page is opened, so that the lists are read and the rights
    // judged for the staff user from the start.
    signInAsStaff();
    AccessManagementScreen* page = openPage();
    EXPECT_EQ(menuOf(page, QStringLiteral("Elisa Martins")),
        (QStringList { "Enviar acesso de novo", "Editar dados e acesso" }))
        << "no removal without access.members.delete";

    page->showTab(AccessManagementScreen::profilesTab);
    // The refusal needs no request, so the notice is checked at once. The first profile, Gestão,
    // is the same one the add dialog tries to hand out further down.
    page->showEditProfileDialog(page->profiles().value()->first());
    EXPECT_TRUE(notices().contains(
        u"Este perfil dá permissões que você não tem, então só um administrador da clínica pode editá-lo."));

    AddMemberDialog* dialog = startInvite(page, QStringLiteral("nova@clinica-demo.dev"));
    ASSERT_TRUE(dialog);
    // A profile that goes beyond the viewer's own rights can still be chosen; the dialog answers
    // with the text under the field and the banner in the tree.
    ASSERT_TRUE(chooseOption(dialog->accessField(), QStringLiteral("Gestão")));
    EXPECT_EQ(dialog->accessField()->frame()->helperText(),
        u"Você não pode entregar este perfil: ele dá permissões que você mesma não tem.");
    // Looks the banner up in the editor of the moment, since the dialog has an editor only while a
    // profile is chosen and a kept pointer could belong to an earlier one.
    const auto banner = [dialog] { return dialog->editor()->findChild<QWidget*>(QStringLiteral("ungrantableBanner")); };
    ASSERT_TRUE(waitUntil([&banner] { return banner() && banner()->isVisible(); }));
    settleLayouts();
    PermissionChip* discount = chipOf(dialog->editor(), QStringLiteral("financial.discount"));
    ASSERT_TRUE(discount);
    // A chip the viewer may not hand out has two looks: this one while the profile has it ticked,
    // and notGrantable once it is unticked below.
    EXPECT_EQ(discount->look(), PermissionChipLook::heldNotGrantable);
    EXPECT_TRUE(discount->isSelected());
    EXPECT_TRUE(shows(banner(), QStringLiteral("permissões que o seu acesso não tem (em vermelho)")));
    settleLayouts();
    EXPECT_EQ(discount->height(), chipOf(dialog->editor(), QStringLiteral("financial.read"))->height())
        << "a chip's label wraps only when the row lacks room for it";
    grabToPng(dialog, "access_add_member_staff");
    grabToPng(dialog->editor(), "access_add_member_staff_tree");
    // One click unticks what the viewer does not have, here financial.read and the discount, and
    // with nothing left to complain of the banner goes away.
    ASSERT_TRUE(click(banner(), QStringLiteral("Desmarcar essas")));
    EXPECT_FALSE(banner()->isVisible());
    EXPECT_FALSE(dialog->editor()->state().holds(QStringLiteral("financial.read")));
    EXPECT_EQ(discount->look(), PermissionChipLook::notGrantable);
    dialog->reject();
}

// The tabs not shown at first are made when opened: they show what the page loaded before, and the audit's
// member boxes follow a later reload of the team.
TEST_F(AccessPageTest, TabsOpenedLaterShowWhatThePageLoadedBefore)
{
    AccessManagementScreen* page = openPage();
    // openPage does not wait for the productivity rows, so they are waited for here, before the
    // tab that shows them is first opened.
    ASSERT_TRUE(waitUntil([page] { return page->collaborators().status() == LoadStatus::ready; }));
    ASSERT_FALSE(page->collaborators().value()->isEmpty());
    page->showTab(AccessManagementScreen::productivityTab);
    // No wait follows the opening of the tab: it has to be filled at once from what the page
    // already holds and not by a read of its own.
    EXPECT_EQ(page->productivityView()->shownRows().size(), page->collaborators().value()->size());

    const auto boxes = [page] {
        QStringList names;
        // isVisibleTo asks whether a box would show if the page did, so boxes hidden by the tab
        // are left out without the result hanging on the window itself.
        for (const AuditMemberBox* box : page->findChildren<AuditMemberBox*>(QStringLiteral("auditMemberBox"))) {
            if (box->isVisibleTo(page))
                names.append(box->name());
        }
        return names;
    };
    // The team's history stands in a card of its own, under the presence card.
    page->showTab(AccessManagementScreen::sessionsTab);
    auto* history = page->findChild<AccessHistoryView*>();
    ASSERT_NE(history, nullptr);
    // The card is looked for as the direct parent of the history, so putting another widget
    // between the two would fail here.
    auto* historyCard = qobject_cast<QFrame*>(history->parentWidget());
    ASSERT_NE(historyCard, nullptr);
    EXPECT_EQ(historyCard->objectName(), u"teamAccessHistoryCard");
    EXPECT_TRUE(shows(historyCard, QStringLiteral("Entradas e saídas da equipe")));
    settleLayouts();
    grabToPng(page, "access_page_sessions");

    page->showTab(AccessManagementScreen::auditTab);
    ASSERT_TRUE(page->findChild<AuditLogsTab*>());
    EXPECT_EQ(boxes(), listedMembers(page));

    // A copy of the loaded list loses its last member and becomes the service's next answer. The
    // page's own list stays as it is until the reload.
    JsonList fewer = *page->members().value();
    const QString gone = fewer.takeLast().value(u"name").toString();
    QJsonArray records;
    for (const QJsonObject& member : fewer)
        records.append(member);
    service().replace("GET", QStringLiteral("/v1/access/members"),
        FakeAnswer::json(QJsonObject { { QStringLiteral("members"), records } }));
    // The reload is started by hand and waited for to its end, so the boxes can be compared right
    // after it. The audit tab stays open meanwhile and has to follow.
    waitForTask(page->loadMembers());
    EXPECT_FALSE(boxes().contains(gone)) << gone.toStdString();
    EXPECT_EQ(boxes().size(), fewer.size());
}

// On a narrow window a member seeing every clinic has no unit label under the e-mail: badges that do not fit
// one line go on to the next, the row growing with them, rather than being cut off.
TEST_F(AccessPageTest, OnACompactWindowBadgesWithoutAUnitLabelWrap)
{
    AccessManagementScreen* page = openPage();
    QJsonArray records;
    // The loop variable is a copy, so one record can be changed without touching the page's own
    // list. The other members go back to the service as they were read.
    for (QJsonObject member : *page->members().value()) {
        if (member.value(u"name").toString() == u"Dr. Bruno Lima") {
            // These two changes make the case: all_units takes away the unit label under the
            // e-mail, and the long profile name makes a badge that does not fit beside the others
            // on one line.
            member.insert(QStringLiteral("all_units"), true);
            member.insert(QStringLiteral("access_profile"),
                QJsonObject { { "id", QStringLiteral("long") },
                    { "name", QStringLiteral("Coordenação clínica e faturamento de convênios") } });
        }
        records.append(member);
    }
    service().replace("GET", QStringLiteral("/v1/access/members"),
        FakeAnswer::json(QJsonObject { { QStringLiteral("members"), records } }));
    waitForTask(page->loadMembers());
    resizeWindow(360, 700);
    settleLayouts();
    grabToPng(&window(), "access_members_compact");
    QListView* list = page->membersView()->list();
    // Finds the row by the member's name and gives its laid-out height. A name that is not listed
    // gives -1, which fails both comparisons below.
    const auto heightOf = [list](const QString& name) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(JsonRecordModel::RecordRole).toJsonObject().value(u"name").toString() == name)
                return list->visualRect(index).height();
        }
        return -1;
    };
    EXPECT_GT(heightOf(QStringLiteral("Dr. Bruno Lima")), MemberRowDelegate::compactRowHeight);
    // An ordinary member keeps the base height, so the rows grow one by one and a long badge does
    // not stretch the whole list.
    EXPECT_EQ(heightOf(QStringLiteral("Dra. Carla Mendes")), MemberRowDelegate::compactRowHeight);
}

TEST_F(AccessPageTest, ProductivitySortsByTheTappedHeader)
{
    AccessManagementScreen* page = openPage();
    page->showTab(AccessManagementScreen::productivityTab);
    CollaboratorDashboardTab* tab = page->productivityView();
    ASSERT_TRUE(waitUntil([page] { return page->collaborators().status() == LoadStatus::ready; }));
    const auto names = [tab] {
        QStringList shown;
        for (const QJsonObject& row : tab->shownRows())
            shown.append(row.value(u"name").toString());
        return shown;
    };
    // The order before a header is tapped. Five of the nine members have a row here.
    EXPECT_EQ(names(),
        (QStringList { "Dra. Ana Souza", "Dr. Bruno Lima", "Dra. Carla Mendes", "Elisa Martins", "Gustavo Pires" }));
    const QTableView* view = tab->table()->view();
    ASSERT_TRUE(view->isVisible());
    // Row 3 is Elisa Martins and row 4 Gustavo Pires in this order. The column has a word for one
    // and a dash for the other, so the two cases must not be shown alike.
    EXPECT_EQ(view->model()->index(3, 2).data().toString(), u"nunca");
    EXPECT_EQ(view->model()->index(4, 2).data().toString(), u"—");
    // Finds the column by its title, so the test does not depend on the order of the columns, and
    // clicks the middle of its header. sectionViewportPosition takes horizontal scrolling into
    // account. An unknown title is recorded as a failure.
    const auto clickHeader = [view](const QString& title) {
        QHeaderView* header = view->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            if (header->model()->headerData(column, Qt::Horizontal).toString() == title) {
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2));
                return;
            }
        }
        ADD_FAILURE() << "no header " << title.toStdString();
    };
    clickHeader(QStringLiteral("Sessões"));
    EXPECT_EQ(names(),
        (QStringList { "Elisa Martins", "Dr. Bruno Lima", "Dra. Carla Mendes", "Dra. Ana Souza", "Gustavo Pires" }));
    // A second tap on the same header turns the order round: the names come out exactly reversed.
    clickHeader(QStringLiteral("Sessões"));
    EXPECT_EQ(names(),
        (QStringList { "Gustavo Pires", "Dra. Ana Souza", "Dra. Carla Mendes", "Dr. Bruno Lima", "Elisa Martins" }));
    // Tapping another header drops the order by sessions and sorts by that column.
    clickHeader(QStringLiteral("Status"));
    EXPECT_EQ(names(),
        (QStringList { "Dra. Ana Souza", "Dra. Carla Mendes", "Dr. Bruno Lima", "Elisa Martins", "Gustavo Pires" }));
    settleLayouts();
    grabToPng(&window(), "access_productivity");
    // The window shrinks while the tab is open, so the change from table to list has to happen in
    // the running tab.
    resizeWindow(480, 800);
    settleLayouts();
    EXPECT_TRUE(waitUntil([tab] { return tab->list()->isVisible(); })) << "a list on compact windows";
    settleLayouts();
    grabToPng(&window(), "access_productivity_compact");
}

TEST_F(AccessPageTest, TheProfessionalsTabFollowsTheUsersRights)
{
    session();
    // The permissions decide and not the role: an administrator who holds agenda.read alone gets a
    // text where the page would be.
    changeUser({ { "role", "admin" }, { "permissions", QJsonArray { "agenda.read" } } });
    auto* tab = show(new ProfessionalsSettingsTab(std::nullopt, std::nullopt));
    EXPECT_FALSE(tab->accessPage());
    EXPECT_TRUE(waitUntil(
        [tab] { return shows(tab, QStringLiteral("Adicione e edite membros em Configurações → Profissionais.")); }));
    // The text follows the role as well. The administrator was told where to add members, and a
    // staff user is told to ask the administrator.
    changeUser({ { "role", "staff" } });
    EXPECT_TRUE(
        waitUntil([tab] { return shows(tab, QStringLiteral("Peça ao administrador para cadastrar profissionais.")); }));
    settleLayouts();
    grabToPng(&window(), "access_professionals_card");
    // The tab made at the start is still the same one, so it has to put the page in place of the
    // text as soon as the rights change.
    changeUser({ { "permissions", QJsonArray { "access.read" } } });
    EXPECT_TRUE(tab->accessPage());
    EXPECT_FALSE(findNamed<QWidget>(tab, QStringLiteral("accessInvite"))) << "adding needs access.invites.create";
}

TEST_F(AccessPageTest, WithoutACatalogueTheProfileFormsStayClosedUntilItLoads)
{
    service().replace("GET", "/v1/access/permissions-catalog", FakeAnswer::json(QJsonObject {}, 500));
    session();
    // openPage cannot serve here, since it waits for the very catalogue that this test holds back.
    auto* page = show(new AccessManagementScreen(QStringLiteral("perfis"), std::nullopt));
    ASSERT_TRUE(waitUntil([page] { return page->profiles().status() == LoadStatus::ready; }));
    // The failed request must have gone out before the profile is opened, and one request also
    // shows that the page does not go on asking by itself.
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("GET", "/v1/access/permissions-catalog").size() == 1; }));
    page->showEditProfileDialog(page->profiles().value()->first());
    EXPECT_TRUE(notices().contains(u"Catálogo de permissões indisponível."));
    EXPECT_FALSE(visibleDialog<AccessProfileFormDialog>());

    // This catalogue has permission groups but no tree, and the groups name a single permission.
    // The form then has to work with flat lists instead of the tree editor.
    const QJsonObject catalogue { { "permission_groups",
        QJsonObject { { "Pacientes", QJsonObject { { "patients.read", "Ver pacientes" } } } } } };
    service().replace("GET", "/v1/access/permissions-catalog", FakeAnswer::json(catalogue));
    QTest::mouseClick(findNamed<QWidget>(page, QStringLiteral("accessRefresh")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([page] { return page->catalogue().has_value(); })) << "the refresh asks for it again";
    page->showEditProfileDialog(page->profiles().value()->first());
    auto* form = waitForDialog<AccessProfileFormDialog>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->editor()) << "no tree: the flat group lists";
    ASSERT_TRUE(form->groupLists());
    // The lists edit no limits: a save sends the stored ones back, so the discount limit survives.
    save(form, "profileSave");
    ASSERT_TRUE(waitUntil([this] { return sent("PUT", "/v1/access/profiles/1").has_value(); }));
    const QJsonObject body = sent("PUT", "/v1/access/profiles/1")->json().toObject();
    EXPECT_EQ(body.value(u"permissions_meta").toObject(),
        (QJsonObject { { "financial.discount", QJsonObject { { "max_percentage", 10 } } },
            { "financial.history", QJsonObject { { "value", 6 }, { "unit", "month" } } } }));
    // The catalogue of this test names patients.read alone, so the lists have no box for the
    // discount. It must be sent back all the same, or saving the form would take permissions from
    // the profile that the user could not see.
    EXPECT_TRUE(body.value(u"permissions").toArray().contains(QJsonValue("financial.discount")));
    EXPECT_FALSE(body.contains(u"apply_to_customized")) << "nothing changed, nobody was asked";
}

// The catalogue's maps come in the order the service wrote them, not sorted.
TEST_F(AccessPageTest, TheCataloguesGroupsAndCardsKeepTheServicesOrder)
{
    // Neither map is in alphabetical order: Pacientes stands before Agenda, and revenue before
    // agenda. The answer is given as text because a QJsonObject keeps its keys sorted and would
    // lose the order before the page could read it.
    const QByteArray catalogue = R"({"permission_groups": {"Pacientes": {"patients.read": "Ver pacientes",
        "patients.create": "Cadastrar pacientes"}, "Agenda": {"agenda.read": "Ver agenda"}},
        "dashboard_cards": {"revenue": "Faturamento", "agenda": "Agenda do dia"}})";
    service().replace("GET", "/v1/access/permissions-catalog", FakeAnswer::text(catalogue, 200, "application/json"));
    session();
    auto* page = show(new AccessManagementScreen(QStringLiteral("perfis"), std::nullopt));
    ASSERT_TRUE(waitUntil([page] { return page->catalogue().has_value(); }));
    ASSERT_TRUE(click(page, QStringLiteral("Novo perfil")));
    auto* form = waitForDialog<AccessProfileFormDialog>();
    ASSERT_TRUE(form && form->groupLists());
    QStringList boxes;
    // The boxes are expected in the order in which the form added them, which has to be the order
    // of the text above.
    for (const QCheckBox* box : form->groupLists()->findChildren<QCheckBox*>(QStringLiteral("permissionBox")))
        boxes.append(box->text());
    EXPECT_EQ(boxes, (QStringList { "Ver pacientes", "Cadastrar pacientes", "Ver agenda" }));
    QStringList cards;
    for (const QCheckBox* box : form->findChildren<QCheckBox*>(QStringLiteral("defaultPanelCard")))
        cards.append(box->text());
    EXPECT_EQ(cards, (QStringList { "Faturamento", "Agenda do dia" }));
    form->reject();
}

TEST_F(AccessPageTest, TheEmailIsReadOnlyWhileItIsLookedUp)
{
    AccessManagementScreen* page = openPage();
    // An answer that does not come keeps the dialog in its lookup. startInvite cannot be used for
    // this, since it waits for the lookup to end.
    service().replace("GET", "/v1/access/members/lookup", FakeAnswer::hanging());
    ASSERT_TRUE(click(page, QStringLiteral("Adicionar")));
    auto* dialog = waitForDialog<AddMemberDialog>();
    ASSERT_TRUE(dialog);
    type(dialog->emailField(), QStringLiteral("nova@clinica-demo.dev"));
    auto* submit = dialog->findChild<QPushButton*>(QStringLiteral("addMemberSubmit"));
    // Measured before the press, because the label that gives the button its width is taken away
    // while it is busy.
    const int restingWidth = submit->width();
    // Return in the field has to start the lookup just as the button does.
    QTest::keyClick(dialog->emailField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isBusy(); }));
    EXPECT_TRUE(dialog->emailField()->isReadOnly());
    EXPECT_FALSE(submit->isEnabled());
    // The button's arc stands in place of its label, at the button's width.
    EXPECT_EQ(submit->text(), QString());
    EXPECT_FALSE(submit->icon().isNull());
    EXPECT_GE(submit->width(), restingWidth);
    grabToPng(dialog, "add_member_looking_up");
    dialog->reject();
}

// An act whose answer was lost may have been done: the page says so instead of a failure and reads again
// what it shows, so a member or profile already gone is not offered once more.
TEST_F(AccessPageTest, AnActWhoseAnswerWasLostIsToldAsUnconfirmedAndTheListIsReadAgain)
{
    AccessManagementScreen* page = openPage();
    int since = newestNotice();
    // `since` is captured by reference and moved forward after each act. One check thus serves the
    // whole test and looks only at notices newer than the last mark.
    const auto unconfirmed = [this, &since] {
        const QStringList shown = noticesSince(since);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    };

    // With this fault the service does the work and then drops its answer. It is used up by one
    // request, so the second press below gets through.
    service().injectFault("POST", "/v1/access/members/{id}/resend-invite", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Fernanda Alves"), QStringLiteral("Reenviar convite")));
    EXPECT_TRUE(waitUntil(unconfirmed)) << notices().join(u" | ").toStdString();
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Fernanda Alves"), QStringLiteral("Reenviar convite")));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"Convite reenviado para fernanda@clinica-demo.dev. Vale por 7 dias."); }));
    // The first request was recorded although its answer was lost, so the two presses make two
    // requests, whose keys can be compared.
    const QList<QByteArray> resendKeys
        = idempotencyKeys(service().requestsTo("POST", "/v1/access/members/6/resend-invite"));
    ASSERT_EQ(resendKeys.size(), 2);
    EXPECT_EQ(resendKeys.first(), resendKeys.last()) << "the retry is the same e-mail, sent once";
    since = newestNotice();

    // Counted before the removal, so the check further down can tell the reload that must follow
    // it from the read that opened the page.
    const size_t memberReads = service().requestsTo("GET", "/v1/access/members").size();
    service().injectFault("DELETE", "/v1/access/members/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Igor Nunes"), QStringLiteral("Remover")));
    ASSERT_TRUE(waitUntil(unconfirmed)) << notices().join(u" | ").toStdString();
    EXPECT_FALSE(noticesSince(since).contains(u"Membro removido"));
    EXPECT_TRUE(waitUntil([page] { return !listedMembers(page).contains(u"Igor Nunes"); }))
        << "the removal the service did shows";
    EXPECT_GT(service().requestsTo("GET", "/v1/access/members").size(), memberReads);
    since = newestNotice();

    // The service refuses to delete a profile that members still hold, so one without members is
    // stored first. It is made behind the page's back, and the page has to read the list again to
    // know of it.
    const AccessProfileFields spare { .name = QStringLiteral("Sem membros"), .permissions = { "agenda.read" } };
    waitForTask(scope().read(accessProfileApiProvider).createAccessProfile(spare));
    waitForTask(page->loadProfiles());
    page->showTab(AccessManagementScreen::profilesTab);
    const QJsonObject free = page->profiles().value()->last();
    ASSERT_EQ(free.value(u"name").toString(), u"Sem membros");
    const qsizetype profileCount = page->profiles().value()->size();
    service().injectFault("DELETE", "/v1/access/profiles/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    page->confirmDeleteProfile(free);
    ASSERT_TRUE(waitUntil(unconfirmed)) << notices().join(u" | ").toStdString();
    EXPECT_FALSE(noticesSince(since).contains(u"Perfil excluído"));
    // The count taken before the deletion must drop by one, which needs both the deletion done by
    // the service and a new read by the page.
    EXPECT_TRUE(waitUntil([page, profileCount] { return page->profiles().value()->size() == profileCount - 1; }))
        << "the deletion the service did shows";
    since = newestNotice();

    // The clinic handed over though the answer was lost: the session and the list follow what is stored.
    page->showTab(AccessManagementScreen::membersTab);
    // Handing over the clinic comes last, because afterwards the viewer is no longer the owner and
    // has other entries in the menus.
    service().injectFault("POST", "/v1/access/members/{id}/transfer-ownership", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Dr. Bruno Lima"), QStringLiteral("Transferir titularidade")));
    ASSERT_TRUE(waitUntil(unconfirmed)) << notices().join(u" | ").toStdString();
    EXPECT_FALSE(noticesSince(since).contains(u"Titularidade transferida para Dr. Bruno Lima"));
    EXPECT_TRUE(waitUntil([this] { return session().user()->value(u"role").toString() == u"admin"; }));
    EXPECT_TRUE(waitUntil([page] { return !page->viewer().currentUserIsOwner; }));
}

// The propagation question is asked again on the retry of an edit whose answer was lost; the update still goes
// under the first key, so the service does not apply it twice.
TEST_F(AccessPageTest, AnEditRetriedAfterTheQuestionKeepsItsKey)
{
    AccessManagementScreen* page = openPage();
    const int since = newestNotice();
    AccessProfileFormDialog* form = editProfile(page, QStringLiteral("Profissional de saúde"));
    ASSERT_TRUE(form);
    // Takes a permission out of the profile, a change that a member with permissions of his own
    // would miss, so the save raises the question.
    QTest::mouseClick(chipOf(form->editor(), QStringLiteral("agenda.create")), Qt::LeftButton);
    service().injectFault("PUT", "/v1/access/profiles/{id}", { FakeFault::Kind::dropAfterWork });
    // Answered on screen: the question is a real wait between the press and the update.
    const auto answerEveryone = [] {
        // Looks for the question among the top-level windows by its object name and presses the
        // entry that takes the change to everyone. It gives false when the window does not come up
        // or the entry is not found in it.
        QWidget* question = nullptr;
        waitUntil([&question] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == u"profilePropagationDialog" && window->isVisible())
                    question = window;
            }
            return question != nullptr;
        });
        return question && click(question, QStringLiteral("Levar a mudança"));
    };
    save(form, "profileSave");
    ASSERT_TRUE(answerEveryone());
    ASSERT_TRUE(lostAnswerToldSince(since)) << notices().join(u" | ").toStdString();
    ASSERT_TRUE(form->isVisible()) << "an unconfirmed save keeps the form";
    save(form, "profileSave");
    ASSERT_TRUE(answerEveryone());
    // The first update reached the service although its answer was lost, so the retry is the
    // second recorded request.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/access/profiles/2").size() == 2; }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("PUT", "/v1/access/profiles/2"));
    EXPECT_EQ(keys.first(), keys.last());
    EXPECT_TRUE(waitUntil([this] { return notices().contains(u"Perfil atualizado, também para Dr. Diego Rocha"); }))
        << "the first answer comes back";
}

// A form left after a lost answer may have stored its work: the page reads the list again, without the notice
// of success.
TEST_F(AccessPageTest, AFormLeftAfterALostAnswerReadsTheListAgain)
{
    AccessManagementScreen* page = openPage();
    int since = newestNotice();
    AddMemberDialog* dialog = startNewPersonInvite(page);
    ASSERT_TRUE(dialog);
    service().injectFault("POST", "/v1/access/invite", { FakeFault::Kind::dropAfterWork });
    save(dialog, "addMemberSubmit");
    ASSERT_TRUE(lostAnswerToldSince(since)) << notices().join(u" | ").toStdString();
    // The form is left without a success, so the page cannot learn from it that something was
    // stored and has to read the list to find out.
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    EXPECT_TRUE(waitUntil([page] {
        // The page may hold no list at some moment of the wait; an empty one then stands in, and
        // the search simply finds nobody yet.
        const JsonList members = page->members().value().value_or(JsonList());
        return std::any_of(members.begin(), members.end(),
            [](const QJsonObject& member) { return member.value(u"email").toString() == u"nova@clinica-demo.dev"; });
    })) << "the member the service stored shows";
    EXPECT_FALSE(noticesSince(since).contains(u"Membro cadastrado. O endereço de acesso foi enviado por e-mail"));

    // A new mark and a new count for the second half, which goes through the same steps with a
    // profile in place of a member.
    since = newestNotice();
    const qsizetype profileCount = page->profiles().value()->size();
    page->showTab(AccessManagementScreen::profilesTab);
    ASSERT_TRUE(click(page, QStringLiteral("Novo perfil")));
    auto* form = waitForDialog<AccessProfileFormDialog>();
    ASSERT_TRUE(form && form->editor());
    type(form->findChild<QLineEdit*>(QStringLiteral("profileName")), QStringLiteral("Financeiro"));
    QTest::mouseClick(chipOf(form->editor(), QStringLiteral("financial.read")), Qt::LeftButton);
    service().injectFault("POST", "/v1/access/profiles", { FakeFault::Kind::dropAfterWork });
    save(form, "profileSave");
    ASSERT_TRUE(lostAnswerToldSince(since)) << notices().join(u" | ").toStdString();
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    // One more than before: the service stored the profile although the form was cancelled.
    EXPECT_TRUE(waitUntil([page, profileCount] { return page->profiles().value()->size() == profileCount + 1; }))
        << "the profile the service stored shows";
    EXPECT_FALSE(noticesSince(since).contains(u"Perfil criado com sucesso"));
}

// A second click on "Adicionar" while the clinic's units are read opens one dialog, not two.
TEST_F(AccessPageTest, ADoubleClickOnAddOpensOneDialog)
{
    AccessManagementScreen* page = openPage();
    // The units answer late, so the second click comes while the first waits for them.
    service().replace("GET", "/v1/units",
        FakeAnswer::json(QJsonObject { { "units", QJsonArray() } }).after(std::chrono::milliseconds(300)));
    auto* add = page->findChild<QWidget*>(QStringLiteral("accessInvite"));
    ASSERT_TRUE(add);
    // The clicks follow each other with no wait in between, well within the 300 milliseconds the
    // units take to answer.
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(waitForDialog<AddMemberDialog>());
    settleLayouts();
    // A helper that returns one dialog could not tell one from two, so the visible add dialogs are
    // counted among all top-level windows.
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += qobject_cast<AddMemberDialog*>(widget) && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // A single read of the units shows that the second click was stopped at its start, and not
    // just that its dialog was held back.
    EXPECT_EQ(service().requestsTo("GET", "/v1/units").size(), 1u);
    visibleDialog<AddMemberDialog>()->reject();
}

// A second "Reenviar convite" while the first is on its way sends no second e-mail; once answered, a new
// press sends again.
TEST_F(AccessPageTest, ASecondResendWhileTheFirstIsOnItsWaySendsNothing)
{
    AccessManagementScreen* page = openPage();
    const QString path = QStringLiteral("/v1/access/members/6/resend-invite");
    // Answered late enough that the second press comes while the first is on its way.
    service().replace("POST", path, FakeAnswer::json(QJsonObject()).after(std::chrono::milliseconds(1500)));
    const QString done = QStringLiteral("Convite reenviado para fernanda@clinica-demo.dev. Vale por 7 dias.");
    // Opening the menu and choosing the entry takes time of its own, so the answer is held back
    // for 1500 milliseconds here, against 300 for the bare double click.
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Fernanda Alves"), QStringLiteral("Reenviar convite")));
    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Fernanda Alves"), QStringLiteral("Reenviar convite")));
    ASSERT_TRUE(waitUntil([this, &done] { return notices().contains(done); }));
    // The first answer has arrived by now, so a second request or a second notice would have had
    // the time to show.
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);
    EXPECT_EQ(notices().count(done), 1);

    ASSERT_TRUE(chooseRowEntry(page, QStringLiteral("Fernanda Alves"), QStringLiteral("Reenviar convite")));
    EXPECT_TRUE(waitUntil([this, &path] { return service().requestsTo("POST", path).size() == 2u; }));
}

// The members' painted rows by keyboard: Tab reaches the list from the search, the row under the keyboard
// shows it, Enter taps the row and the menu key (or Shift+F10) opens the row's actions.
TEST_F(AccessPageTest, TheMembersRowsAreReachedAndUsedByKeyboard)
{
    resizeWindow(1366, 768);
    AccessManagementScreen* page = openPage();
    QListView* list = page->membersView()->list();
    page->membersView()->search()->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> stops = tabStops(&window());
    EXPECT_TRUE(stops.contains(list)) << "Tab reaches the members";
    list->setFocus(Qt::TabFocusReason);
    // Focus that comes by Tab has to make a row current as well. Without one there would be no row
    // to mark, and Enter or the menu key would have nothing to act on.
    ASSERT_TRUE(waitUntil([list] { return list->currentIndex().isValid(); }));
    EXPECT_TRUE(showsFocus(list)) << "the row under the keyboard is marked";

    // The owner's own row: Enter opens the own profile.
    list->setCurrentIndex(listedItem(list, QStringLiteral("Dra. Ana Souza")));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([this] { return scope().read(appRouterProvider).current().location() == u"/meu-perfil"; }));

    // Another member's row: the menu key opens his menu.
    list->setFocus(Qt::TabFocusReason);
    // The row is made current directly, since the arrow keys are not the subject; what counts is
    // that the menu key acts on the current row.
    list->setCurrentIndex(listedItem(list, QStringLiteral("Fernanda Alves")));
    settleLayouts();
    grabToPng(&window(), "access_members_keyboard_row");
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text());
    EXPECT_EQ(
        entries, (QStringList { "Reenviar convite", "Editar dados e acesso", "Transferir titularidade", "Remover" }));
    menu->close();
    // The first menu must be gone before the next key. Otherwise the following wait would find it
    // and pass although Shift+F10 had done nothing.
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<QMenu>(); }));
    // Keyboards without a menu key: Shift+F10.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    EXPECT_EQ(menu->actions().size(), entries.size());
    menu->close();
}

// A failed first read of the productivity rows says so, with a way to read again, instead of an empty team.
TEST_F(AccessPageTest, AFailedProductivityReadIsToldAndReadAgain)
{
    // Set before the page opens, so that the first read already fails and there are no earlier
    // rows to show. The reads succeed again after clearFaults() below.
    service().injectFault("GET", "/v1/access/collaborator-dashboard", { FakeFault::Kind::dropAfterWork }, 20);
    AccessManagementScreen* page = openPage();
    ASSERT_TRUE(waitUntil([page] { return page->collaborators().status() == LoadStatus::failed; }));
    page->showTab(AccessManagementScreen::productivityTab);
    auto* error = page->productivityView()->findChild<ErrorState*>(QStringLiteral("collaboratorError"));
    ASSERT_TRUE(waitUntil([error] { return error && error->isVisible(); }));
    EXPECT_TRUE(error->message().startsWith(u"Erro ao carregar a produtividade: "));
    // The text of an empty team must not appear, as it would say that there is nothing to show
    // when in truth nothing could be read.
    EXPECT_FALSE(shows(page, QStringLiteral("Sem dados de produtividade")));
    grabToPng(&window(), "access_productivity_failed");
    service().clearFaults();
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([page] { return page->collaborators().status() == LoadStatus::ready; }));
    EXPECT_TRUE(waitUntil([page] { return page->productivityView()->table()->view()->isVisible(); }));
    // The five rows are the same number the sorting test lists, so the retry brought the full
    // table.
    EXPECT_EQ(page->productivityView()->shownRows().size(), 5);
}

// Going back to the e-mail and looking it up again renews a generated password but keeps one the user typed.
TEST_F(AccessPageTest, ATypedPasswordOutlivesAnotherLookup)
{
    AccessManagementScreen* page = openPage();
    AddMemberDialog* dialog = startInvite(page, QStringLiteral("nova@clinica-demo.dev"));
    ASSERT_TRUE(dialog && dialog->mode() == AddMemberDialog::Mode::create);
    // Goes back to the first step and submits the e-mail unchanged, so the lookup ends as before,
    // with a new person. What may differ between two rounds is the password alone.
    const auto lookUpAgain = [dialog] {
        dialog->findChild<QAction*>(QStringLiteral("changeEmail"))->trigger();
        EXPECT_EQ(dialog->step(), AddMemberDialog::Step::email);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("addMemberSubmit")), Qt::LeftButton);
        return waitUntil([dialog] { return !dialog->isBusy() && dialog->step() == AddMemberDialog::Step::details; });
    };
    const QString generated = dialog->passwordField()->text();
    ASSERT_TRUE(lookUpAgain());
    // The new password must differ from the one noted before the lookup, which shows that it was
    // made again and not just left standing.
    EXPECT_NE(dialog->passwordField()->text(), generated) << "a generated password is made again";
    retype(dialog->passwordField(), QStringLiteral("MinhaSenha2026"));
    ASSERT_TRUE(lookUpAgain());
    EXPECT_EQ(dialog->passwordField()->text(), u"MinhaSenha2026");
    dialog->reject();
}

// After an invitation whose answer was lost, another e-mail is another person: it is sent under keys of its
// own, so the service does not answer it with the first one's result.
TEST_F(AccessPageTest, AnotherEmailAfterALostInvitationIsAnotherInvitation)
{
    AccessManagementScreen* page = openPage();
    const int since = newestNotice();
    AddMemberDialog* dialog = startNewPersonInvite(page);
    ASSERT_TRUE(dialog);
    service().injectFault("POST", "/v1/access/invite", { FakeFault::Kind::dropAfterWork });
    save(dialog, "addMemberSubmit");
    ASSERT_TRUE(lostAnswerToldSince(since));
    // The form has to survive the unconfirmed send, since the next invitation is made in the same
    // dialog and would otherwise start with fresh keys anyway.
    ASSERT_TRUE(dialog->isVisible());

    dialog->findChild<QAction*>(QStringLiteral("changeEmail"))->trigger();
    retype(dialog->emailField(), QStringLiteral("outra@clinica-demo.dev"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("addMemberSubmit")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isBusy() && dialog->step() == AddMemberDialog::Step::details; }));
    // The name and the profile are not filled in again: they outlast the change of e-mail, and the
    // second invitation goes out with them.
    save(dialog, "addMemberSubmit");
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"Membro cadastrado. O endereço de acesso foi enviado por e-mail"); }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/access/invite"));
    // Both sends have to be recorded before their keys are compared. With a single request the
    // first and the last key would be the same one.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys.first(), keys.last());
    EXPECT_TRUE(waitUntil([page] {
        const JsonList members = page->members().value().value_or(JsonList());
        return std::any_of(members.begin(), members.end(),
            [](const QJsonObject& member) { return member.value(u"email").toString() == u"outra@clinica-demo.dev"; });
    })) << "the second person is stored";
}
