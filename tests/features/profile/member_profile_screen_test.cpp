/*
 * Drives the member page in a test window against a fake service, and follows an edit from the
 * widget to the request that leaves and back to the notice shown. A test opens the page for a demo
 * member, works its tabs through the section, and then reads the recorded requests, the notices
 * and the draft. Reads and saves end later than the press that starts them, so checks on their
 * outcome wait for a condition first. Answers to dialogs are queued before the press that opens
 * the dialog. Faults, hanging answers and switches in the fake service's store bring out the
 * failing paths.
 */
#include "core/api/error_texts.h"
#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/state/unsaved_work_registry.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/contact_avatar.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_select_field.h"
#include "features/access/member_access_cards.h"
#include "features/agenda_settings/professional_week_editor.h"
#include "features/profile/screens/member_profile_screen.h"
#include "features/profile/widgets/member_access_section.h"
#include "features/profile/widgets/member_agenda_tab.h"
#include "features/profile/widgets/member_certificate_block.h"
#include "features/profile/widgets/member_info_tab.h"
#include "features/profile/widgets/member_permissions_tab.h"

#include "chosen_file_picker.h"
#include "dev_context.h"
#include "fake_cameras.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// Gives each test a window of 1366 by 768 and a file picker that answers with pickedPath in place
// of a system dialog. The helpers open a member's page, switch failures on and off, and read back
// the saves sent.
class MemberProfileScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The override is set before a test shows its page. Tests change pickedPath while the page
        // is already open, so a pick has to work with the value held at that moment.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(pickedPath));
        });
        resizeWindow(1366, 768);
    }
    void TearDown() override
    {
        // A dialog that a failed test left open is closed while the window still stands, ahead of
        // the base class's own clean-up.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Signs in, shows the page and returns once the section exists and loading has ended, so
    // callers can go straight to section(). It cannot serve for a page that ends without a
    // section, such as an unknown id; those tests call session() and show() themselves. The wait
    // is an EXPECT because gtest's ASSERT macros need a function that returns void.
    MemberProfileScreen* open(qint64 id)
    {
        session();
        auto* screen = show(new MemberProfileScreen(id));
        EXPECT_TRUE(waitUntil([&] { return screen->section() && !screen->isLoading(); }));
        return screen;
    }

    // Writes a flag into the fake service's own store. The failure it asks for lasts until the
    // same key is set back to false.
    void setSwitch(const QString& id, const char* key, bool on)
    {
        devService().store().update(QStringLiteral("demo_switches"), id, { { QLatin1String(key), on } });
    }

    // Returns the saves of one member in the order they were sent. The password has its own path
    // and is not counted here: two saves with a password give two entries here and two under the
    // password path.
    std::vector<RecordedRequest> memberPuts(const QString& id)
    {
        return service().requestsTo("PUT", QStringLiteral("/v1/access/members/") + id);
    }

    // Presses the first "Salvar" shown in `tab` and waits for the save to end.
    QJsonObject saveFrom(
        MemberAccessSection* section, QWidget* tab, const QString& id, const QString& label = QStringLiteral("Salvar"))
    {
        // The record keeps the saves made earlier in the test, so the wait has to ask for one more
        // than there were. On a second save before is 1 and the wait ends at 2; asking merely for
        // a request to exist would return the first save's body.
        const size_t before = memberPuts(id).size();
        EXPECT_TRUE(click(tab, label));
        EXPECT_TRUE(waitUntil([&] { return memberPuts(id).size() > before && !section->isSaving(); }));
        const auto puts = memberPuts(id);
        // If no save left, the wait above has already recorded the failure, and an empty object is
        // returned because back() on an empty vector is undefined.
        return puts.empty() ? QJsonObject() : puts.back().json().toObject();
    }

    // Writes the bytes to the temporary folder and returns the path, which the caller still has to
    // put in pickedPath. The file is closed as the function returns, so the bytes are on the disk
    // before the page reads them.
    QString pickFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // What the next pick answers with. An empty path stands for a cancelled picker.
    QString pickedPath;
    // The folder and the files written into it are deleted along with the fixture, at the end of
    // each test.
    QTemporaryDir files;
};

} // namespace

TEST_F(MemberProfileScreenTest, WithoutTheAccessRightTheTeamIsNeverAskedFor)
{
    session();
    // Reading the team is allowed but changing it is not: "access.read" alone must not open the
    // page.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "access.read" } } });
    // Signing in sends requests of its own, so the record is emptied here and what is read at the
    // end belongs to the page.
    service().clearRequests();
    auto* screen = show(new MemberProfileScreen(12));
    // No request is expected, so there is no condition to wait for; the page is just given time to
    // settle.
    settleLayouts();
    EXPECT_TRUE(shows(screen, QStringLiteral("Sem permissão")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Você não tem permissão para editar este profissional.")));
    EXPECT_EQ(screen->section(), nullptr);
    // Only the way back stays, an arrow.
    const auto* back = screen->findChild<AppIconButton*>(QStringLiteral("memberBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->iconName(), "arrow_back");
    EXPECT_FALSE(screen->findChild<AppIconButton*>(QStringLiteral("memberRefresh"))->isVisible());
    EXPECT_TRUE(service().requestsTo("GET", QStringLiteral("/v1/access/members")).empty());
    EXPECT_TRUE(service().requestsTo("GET", QStringLiteral("/v1/access/permissions-catalog")).empty());
}

TEST_F(MemberProfileScreenTest, AMemberListedWithATextIdOpensAndAPhoneChangeSendsNoMarks)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    // The draft holds the id as a number, whatever form the team's list has it in.
    EXPECT_EQ(section->draft().memberId, 12);
    EXPECT_EQ(section->infoPage()->nameEdit()->text(), QStringLiteral("Igor Nunes"));
    EXPECT_EQ(section->infoPage()->birthEdit()->text(), QStringLiteral("05/03/1995"));
    // The field displays the number with its punctuation, as (11) 98888-7777, while the save
    // strips it back to digits.
    retype(section->infoPage()->phoneEdit(), QStringLiteral("11988887777"));
    const QJsonObject body = saveFrom(section, section->infoPage(), QStringLiteral("12"));
    // The role goes with the save even when untouched, unlike the fields checked below, which are
    // left out until they change.
    EXPECT_EQ(body.value(u"role"), QJsonValue("staff"));
    EXPECT_EQ(body.value(u"phone"), QJsonValue("11988887777")) << "the digits, the shape the service keeps";
    // What the user did not touch stays as the member holds it.
    for (const char* untouched : { "name", "unit_ids", "all_units", "access_profile_id", "birth_date" })
        EXPECT_FALSE(body.contains(QLatin1String(untouched))) << untouched;
    // This member has no marks of its own and the draft was filled with the catalogue's defaults.
    // Sending them with a phone change would store those defaults as the member's own choice.
    EXPECT_FALSE(body.contains(u"permissions"));
    EXPECT_FALSE(body.contains(u"permissions_meta"));
    QStringList seen;
    EXPECT_TRUE(waitUntil([&] {
        // Each poll adds what it reads to seen, so a failure also prints the notices that came and
        // went during the wait.
        seen += notices();
        return notices().contains(QStringLiteral("Profissional atualizado"));
    })) << seen.join(" | ").toStdString();
    EXPECT_FALSE(section->hasUnsavedWork());
}

TEST_F(MemberProfileScreenTest, MovingATeamMemberToAdministratorDropsTheTreeAndTheClinics)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    section->tabs()->setCurrentIndex(MemberAccessSection::permissionsTab);
    MemberPermissionsTab* tab = section->permissionsPage();
    // The tree may not be there yet when the tab opens, so its first appearance is waited for
    // before anything is asked of it.
    ASSERT_TRUE(waitUntil([&] { return tab->treeEditor() != nullptr; }));
    EXPECT_TRUE(tab->treeEditor()->isVisibleTo(tab));
    // Opening the tab and building the tree must not count as an edit. The same bar is expected up
    // after the new choice and down again after the save.
    EXPECT_FALSE(section->pendingBar()->isVisibleTo(section));
    ASSERT_TRUE(chooseOption(tab->accessSelect(), QStringLiteral("Administrador")));
    EXPECT_FALSE(tab->showsTree());
    EXPECT_FALSE(tab->allUnitsSwitch()->isVisibleTo(tab));
    EXPECT_TRUE(tab->fullAccessNote()->isVisibleTo(tab));
    // The tab's notes are small muted text, under the body text of the switch they replace.
    EXPECT_LT(QFontInfo(tab->fullAccessNote()->font()).pixelSize(), QFontInfo(tab->font()).pixelSize());
    EXPECT_EQ(tab->fullAccessNote()->property("textRole"), QVariant(QStringLiteral("caption")));
    EXPECT_TRUE(section->pendingBar()->isVisibleTo(section));
    // The bar has a "Salvar" of its own, and it sends the whole member just as the button in a tab
    // does.
    const QJsonObject body = saveFrom(section, section->pendingBar(), QStringLiteral("12"));
    EXPECT_EQ(body.value(u"role"), QJsonValue("admin"));
    EXPECT_EQ(body.value(u"all_units"), QJsonValue(true));
    // The clinics and the profile are emptied outright with an empty list and a null. Leaving the
    // keys out would not do, because a missing key is how a save says that a field was not
    // touched.
    EXPECT_EQ(body.value(u"unit_ids"), QJsonValue(QJsonArray()));
    EXPECT_EQ(body.value(u"access_profile_id"), QJsonValue(QJsonValue::Null));
    EXPECT_FALSE(body.contains(u"permissions"));
    EXPECT_FALSE(body.contains(u"permissions_meta"));
    EXPECT_FALSE(section->pendingBar()->isVisibleTo(section));
}

TEST_F(MemberProfileScreenTest, ACustomProfileStartsFromItsMarksAndIsSavedWithThem)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    section->tabs()->setCurrentIndex(MemberAccessSection::permissionsTab);
    MemberPermissionsTab* tab = section->permissionsPage();
    // Without marks of its own, the team member starts from the catalogue's defaults.
    const auto catalogue = devService().store().find(QStringLiteral("permissions_catalog"), QStringLiteral("catalog"));
    ASSERT_TRUE(catalogue);
    // The expected marks are read from the fake store instead of being written out here, so the
    // test follows the demo data. The comparison includes their order.
    QStringList defaults;
    for (const QJsonValue& key : catalogue->value(u"role_defaults").toObject().value(u"staff").toArray())
        defaults.append(key.toString());
    EXPECT_EQ(section->draft().permissions, defaults);
    ASSERT_TRUE(chooseOption(tab->accessSelect(), QStringLiteral("Gestão")));
    const auto profile = devService().store().find(QStringLiteral("access_profiles"), QStringLiteral("1"));
    ASSERT_TRUE(profile);
    QStringList marks;
    for (const QJsonValue& key : profile->value(u"permissions").toArray())
        marks.append(key.toString());
    // The profile's marks take the place of the defaults and are not merged with them, and the
    // meta is taken over the same way.
    EXPECT_EQ(section->draft().permissions, marks);
    EXPECT_EQ(section->draft().permissionsMeta, profile->value(u"permissions_meta").toObject());
    EXPECT_TRUE(shows(tab, QStringLiteral("Começa pelo perfil escolhido. Ajustes valem só para este membro.")));
    // The tab's headings in the small title style (the clinics' one once the clinics are read).
    const auto headings = [tab] {
        QList<const QLabel*> found;
        for (const QLabel* label : tab->findChildren<QLabel*>()) {
            if (label->isVisible() && (label->text() == u"Permissões" || label->text() == u"Clínicas permitidas"))
                found.append(label);
        }
        return found;
    };
    // The clinics' heading shows up later than the tree's, so the lambda searches again on each
    // poll until both are visible.
    ASSERT_TRUE(waitUntil([&] { return headings().size() == 2; })) << headings().size();
    for (const QLabel* label : headings())
        EXPECT_EQ(label->property("textRole").toString(), u"titleSmall") << label->text().toStdString();
    const QJsonObject body = saveFrom(section, tab, QStringLiteral("12"));
    EXPECT_EQ(body.value(u"role"), QJsonValue("staff"));
    // The id goes without the "profile:" that the draft's access key puts before it.
    EXPECT_EQ(body.value(u"access_profile_id"), QJsonValue("1"));
    // No single mark was changed by hand. Choosing the profile is enough for its marks to be sent.
    EXPECT_TRUE(body.value(u"permissions").isArray());
    EXPECT_TRUE(body.contains(u"permissions_meta"));
    // The stored member now wears the profile: a fresh page starts on it.
    auto* again = open(12);
    EXPECT_EQ(again->section()->draft().accessKey, QStringLiteral("profile:1"));
}

TEST_F(MemberProfileScreenTest, ASaveWithoutAnyClinicIsRefused)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    section->tabs()->setCurrentIndex(MemberAccessSection::permissionsTab);
    MemberPermissionsTab* tab = section->permissionsPage();
    // The test rests on this starting point: of the two clinics only the second is ticked, so one
    // click leaves none.
    ASSERT_EQ(tab->unitBoxes().size(), 2);
    EXPECT_FALSE(tab->unitBoxes().at(0)->isChecked());
    EXPECT_TRUE(tab->unitBoxes().at(1)->isChecked());
    tab->unitBoxes().at(1)->click();
    // Clinics are no marks: the pending bar stays down.
    EXPECT_FALSE(section->pendingBar()->isVisibleTo(section));
    ASSERT_TRUE(click(tab, QStringLiteral("Salvar")));
    EXPECT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Selecione ao menos uma clínica ou marque acesso total.")); }));
    // The notice has already been seen at this point, so an empty record shows that the save was
    // refused in the page and not by the service.
    EXPECT_TRUE(memberPuts(QStringLiteral("12")).empty());
}

TEST_F(MemberProfileScreenTest, DatesAreReadStrictlyAndAnEmptyOneClearsTheDate)
{
    struct Case
    {
        const char* typed;
        bool refused;
        QJsonValue sent;
    };
    // The digits are typed without slashes. 31/02 is no day of the calendar and 050319 leaves only
    // two digits for the year, so both are refused; 05031990 is read as day, month, year and sent
    // as 1990-03-05. The rows share one page, so the empty one clears the date that the row before
    // it saved.
    const Case cases[] = {
        { "31021990", true, {} },
        { "050319", true, {} },
        { "05031990", false, "1990-03-05" },
        { "", false, "" },
    };
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    QLineEdit* birth = section->infoPage()->birthEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(birth, QString::fromLatin1(c.typed));
        // Taken anew for each row, because the rows before it may have sent saves of their own.
        const size_t before = memberPuts(QStringLiteral("12")).size();
        ASSERT_TRUE(click(section->infoPage(), QStringLiteral("Salvar")));
        if (c.refused) {
            EXPECT_FALSE(fieldFrameOf(birth)->errorText().isEmpty());
            // Gives a save that was wrongly started the chance to show up before the count is
            // compared.
            settleLayouts();
            EXPECT_EQ(memberPuts(QStringLiteral("12")).size(), before);
            continue;
        }
        ASSERT_TRUE(
            waitUntil([&] { return memberPuts(QStringLiteral("12")).size() > before && !section->isSaving(); }));
        // Clearing sends an empty text and not a missing key, which would leave the stored date as
        // it was.
        EXPECT_EQ(memberPuts(QStringLiteral("12")).back().json().toObject().value(u"birth_date"), c.sent);
    }
}

TEST_F(MemberProfileScreenTest, AWrongFieldOnAnotherTabStopsTheSaveAndIsShown)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    // The address lacks its "@". The error sits on the first tab while the save is pressed on
    // another, so the save has to check the fields of tabs that are not in view.
    retype(section->infoPage()->emailEdit(), QStringLiteral("helena.clinica"));
    section->tabs()->setCurrentIndex(MemberAccessSection::permissionsTab);
    ASSERT_TRUE(click(section->permissionsPage(), QStringLiteral("Salvar")));
    // The page moves to the tab with the wrong field; otherwise the refusal would have no visible
    // reason.
    EXPECT_EQ(section->tabs()->currentIndex(), MemberAccessSection::infoTab);
    EXPECT_EQ(fieldFrameOf(section->infoPage()->emailEdit())->errorText(),
        QStringLiteral("Informe um e-mail válido: é o login desta pessoa."));
    EXPECT_TRUE(memberPuts(QStringLiteral("12")).empty());
}

TEST_F(MemberProfileScreenTest, TheAgendaEditorsBelongToTheStoredNameUntilTheRenameIsSaved)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    retype(section->infoPage()->nameEdit(), QStringLiteral("Igor Nunes Prado"));
    section->tabs()->setCurrentIndex(MemberAccessSection::agendaTab);
    MemberAgendaTab* agenda = section->agendaPage();
    // There is no week editor while the member has no agenda. Turning the switch on builds it at
    // once, ahead of any save.
    EXPECT_EQ(agenda->weekEditor(), nullptr);
    agenda->agendaSwitch()->click();
    EXPECT_EQ(agenda->editorsName(), QStringLiteral("Igor Nunes"));
    ASSERT_NE(agenda->weekEditor(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !agenda->weekEditor()->isLoading(); }));
    // The week is asked for by the stored login, whatever the name field holds now.
    EXPECT_FALSE(service().requestsTo("GET", QStringLiteral("/v1/professionals/8/work-intervals")).empty());
    // Goes through the requests of every kind, not just the week's, since none may ask under a
    // name that is not saved yet.
    for (const RecordedRequest& request : service().requests())
        EXPECT_NE(request.queryValue(QStringLiteral("professional_name")), QStringLiteral("Igor Nunes Prado"));
    const QJsonObject body = saveFrom(section, agenda, QStringLiteral("12"), QStringLiteral("Salvar agenda"));
    EXPECT_EQ(body.value(u"name"), QJsonValue("Igor Nunes Prado"));
    EXPECT_EQ(body.value(u"has_agenda"), QJsonValue(true));
    // Once the save has gone through, the editors take over the new name without the page being
    // opened again.
    EXPECT_EQ(agenda->editorsName(), QStringLiteral("Igor Nunes Prado"));
}

TEST_F(MemberProfileScreenTest, AFailedPasswordKeepsTheFieldAndTheNextSuccessEmptiesIt)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    QLineEdit* password = section->infoPage()->passwordEdit();
    type(password, QStringLiteral("novaSenha123"));
    // The switch fails the password's own request. The member's save is a separate one and still
    // goes out, which is what saveFrom waits for.
    setSwitch(QStringLiteral("member_password"), "fail_saves", true);
    saveFrom(section, section->infoPage(), QStringLiteral("12"));
    ASSERT_TRUE(waitUntil([&] { return !section->isSaving(); }));
    EXPECT_EQ(password->text(), QStringLiteral("novaSenha123"));
    EXPECT_TRUE(notices().contains(QStringLiteral("Erro ao atualizar acesso: Senha indisponível no momento.")));
    // The member was saved but the password was not, so the page still counts as having unsaved
    // work and would ask before it is left.
    EXPECT_TRUE(section->hasUnsavedWork());
    setSwitch(QStringLiteral("member_password"), "fail_saves", false);
    saveFrom(section, section->infoPage(), QStringLiteral("12"));
    ASSERT_TRUE(waitUntil([&] { return password->text().isEmpty(); }));
    const auto sent = service().requestsTo("PUT", QStringLiteral("/v1/access/members/12/password"));
    // One request for the failed try and one for the good one: the text kept in the field is sent
    // again without being retyped.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().json().toObject().value(u"password"), QJsonValue("novaSenha123"));
}

// Saved again after a lost answer, the same edits and password go under the lost try's keys, and so does a
// reset link asked again: the service does each once.
TEST_F(MemberProfileScreenTest, ASaveOrLinkAskedAgainAfterALostAnswerGoesUnderItsFirstKeys)
{
    const QString passwordPath = QStringLiteral("/v1/access/members/12/password");
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    retype(section->infoPage()->phoneEdit(), QStringLiteral("11988887777"));
    type(section->infoPage()->passwordEdit(), QStringLiteral("novaSenha123"));
    // The service does the work and then the answer is lost, so the page cannot know whether the
    // password was changed. The fault falls on the password's request alone.
    service().injectFault("PUT", passwordPath, { FakeFault::Kind::dropAfterWork });
    saveFrom(section, section->infoPage(), QStringLiteral("12"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    saveFrom(section, section->infoPage(), QStringLiteral("12"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Profissional atualizado")); }));
    const QList<QByteArray> updates = idempotencyKeys(memberPuts(QStringLiteral("12")));
    const QList<QByteArray> passwords = idempotencyKeys(service().requestsTo("PUT", passwordPath));
    ASSERT_EQ(updates.size(), 2);
    ASSERT_EQ(passwords.size(), 2);
    // The member's own request was not the one that lost its answer, yet it too goes again under
    // its first key, because the save is repeated as a whole.
    EXPECT_EQ(updates.at(1), updates.at(0));
    EXPECT_EQ(passwords.at(1), passwords.at(0));

    MemberInfoTab* owner = open(1)->section()->infoPage();
    service().injectFault("POST", "/v1/auth/password/forgot", { FakeFault::Kind::dropAfterWork });
    const QString link = QStringLiteral("Enviar link para trocar a senha");
    ASSERT_TRUE(click(owner, link));
    // The loss of the answer is seen in two steps: the request is on record first, and the button
    // has its label back a little later. A press in between would find no button with that label.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", "/v1/auth/password/forgot").size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return button(owner, link) && button(owner, link)->isVisible(); }));
    ASSERT_TRUE(click(owner, link));
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Link de redefinição enviado para demo@oravela.dev.")); }));
    const QList<QByteArray> links = idempotencyKeys(service().requestsTo("POST", "/v1/auth/password/forgot"));
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links.at(1), links.at(0));
}

TEST_F(MemberProfileScreenTest, TheOwnerGetsAResetLinkToTheStoredEmailInsteadOfAPasswordField)
{
    auto* screen = open(1);
    MemberInfoTab* info = screen->section()->infoPage();
    EXPECT_FALSE(info->passwordEdit()->isVisibleTo(info));
    // The new address is typed but not saved. A link sent there would go to someone the account
    // does not belong to yet, so the request must still carry the stored one.
    retype(info->emailEdit(), QStringLiteral("outro@clinica-demo.dev"));
    ASSERT_TRUE(click(info, QStringLiteral("Enviar link para trocar a senha")));
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Link de redefinição enviado para demo@oravela.dev.")); }));
    const auto sent = service().requestsTo("POST", QStringLiteral("/v1/auth/password/forgot"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().toObject().value(u"email"), QJsonValue("demo@oravela.dev"));
}

TEST_F(MemberProfileScreenTest, ACertificateIsStoredReplacedAndRemoved)
{
    auto* screen = open(3);
    MemberCertificateBlock* block = screen->section()->infoPage()->certificateBlock();
    EXPECT_TRUE(block->statusLabel()->text().startsWith(QStringLiteral("CARLA MENDES:52998224725 · válido até ")));
    EXPECT_FALSE(block->statusIcon()->isHidden()) << "a held certificate is marked as verified";
    EXPECT_EQ(block->statusLabel()->property("textRole").toString(), u"muted");
    // An icon cannot be asked which drawing it came from, so both are rendered at 18 pixels and
    // compared as images. The comparison covers the colour as well as the shape.
    EXPECT_EQ(block->pickButton()->icon().pixmap(18).toImage(),
        themedIcon(u"attach_file", appColors().sage700).pixmap(18).toImage())
        << "the file is picked with a paper clip";
    EXPECT_EQ(block->submitButton()->text(), QStringLiteral("Substituir"));
    // Without a password nothing goes.
    pickedPath = pickFile(QStringLiteral("nova.pfx"), "pfx-bytes");
    block->pickButton()->click();
    ASSERT_TRUE(waitUntil([&] { return block->pickButton()->text() == u"nova.pfx"; }));
    block->submitButton()->click();
    // Read without a wait, since the missing password is noticed in the page before a request is
    // made.
    EXPECT_TRUE(notices().contains(QStringLiteral("Selecione o .pfx e informe a senha.")));
    // A wrong password is refused and both stay for another try.
    type(block->passwordEdit(), QStringLiteral("errada"));
    block->submitButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Erro no certificado: Senha do certificado incorreta.")); }));
    // The button is out of sight while the upload travels, so its return is the sign that the next
    // press will count.
    ASSERT_TRUE(waitUntil([&] { return block->submitButton()->isVisible(); }));
    EXPECT_EQ(block->passwordEdit()->text(), QStringLiteral("errada"));
    retype(block->passwordEdit(), QStringLiteral("cert1234"));
    // Sent again after a lost answer, the upload goes under the lost try's key.
    const QString uploads = QStringLiteral("/v1/access/members/3/certificate");
    service().injectFault("POST", uploads, { FakeFault::Kind::dropAfterWork });
    block->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return block->submitButton()->isVisible(); }));
    block->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Certificado cadastrado.")); }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", uploads));
    // The three uploads are the one with the wrong password, the one whose answer was lost and its
    // repetition. The corrected password makes a different upload, so it gets a new key; the third
    // sends the same content as the second and keeps its key.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_NE(keys.at(1), keys.at(0));
    EXPECT_EQ(keys.at(2), keys.at(1));
    ASSERT_TRUE(waitUntil([&] { return block->submitButton()->isVisible(); }));
    // A success empties both the password and the chosen file, so a stray press cannot send the
    // old certificate again.
    EXPECT_TRUE(block->passwordEdit()->text().isEmpty());
    EXPECT_EQ(block->pickButton()->text(), QStringLiteral("Selecionar .pfx"));
    EXPECT_TRUE(block->statusLabel()->text().startsWith(QStringLiteral("NOVA · válido até ")));
    // Removing asks first.
    answers().answerNext(confirmDialogKey, false);
    block->removeButton()->click();
    // The dialog takes the queued answer when it opens, so an empty queue shows that the question
    // was really asked before the missing DELETE is checked.
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(confirmDialogKey); }));
    EXPECT_TRUE(service().requestsTo("DELETE", QStringLiteral("/v1/access/members/3/certificate")).empty());
    // A removal whose answer was lost is told as unconfirmed; pressed again, it goes under the same key.
    service().injectFault("DELETE", uploads, { FakeFault::Kind::dropAfterWork });
    // The lost upload above already left the same "unconfirmed" notice. Only notices after this
    // point count, or the wait would be satisfied by the old one.
    const int beforeRemoval = newestNotice();
    answers().answerNext(confirmDialogKey, true);
    block->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return noticesSince(beforeRemoval).contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The button has to be both visible and enabled again; a click on a disabled button does
    // nothing, and the queued answer would stay unused.
    ASSERT_TRUE(waitUntil([&] { return block->removeButton()->isVisible() && block->removeButton()->isEnabled(); }));
    answers().answerNext(confirmDialogKey, true);
    block->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return block->statusLabel()->text() == u"Nenhum certificado cadastrado."; }));
    const QList<QByteArray> removals = idempotencyKeys(service().requestsTo("DELETE", uploads));
    // Two requests for three presses: the first press was answered with no and sent none.
    ASSERT_EQ(removals.size(), 2);
    EXPECT_EQ(removals.first(), removals.last());
    EXPECT_TRUE(block->statusIcon()->isHidden());
    EXPECT_EQ(block->submitButton()->text(), QStringLiteral("Cadastrar certificado"));
    const auto stored = devService().store().find(QStringLiteral("members"), QStringLiteral("3"));
    EXPECT_TRUE(stored->value(u"certificate").isNull());
}

TEST_F(MemberProfileScreenTest, AFailedCatalogueIsSaidAndLocksTheAccessChoiceUntilARetry)
{
    // Set before the page opens, so that the very first read of the catalogue fails.
    setSwitch(QStringLiteral("permissions_catalog"), "fail_reads", true);
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    section->tabs()->setCurrentIndex(MemberAccessSection::permissionsTab);
    MemberPermissionsTab* tab = section->permissionsPage();
    // The page opens all the same: a missing catalogue closes off the access choice and the tree,
    // not the rest of the member.
    EXPECT_TRUE(tab->catalogueProblem()->isVisibleTo(tab));
    EXPECT_FALSE(tab->accessSelect()->isEnabled());
    EXPECT_FALSE(tab->showsTree());
    setSwitch(QStringLiteral("permissions_catalog"), "fail_reads", false);
    ASSERT_TRUE(click(tab, QStringLiteral("Tentar novamente")));
    // The end of loading alone could also be a second failure, so the choice being enabled is
    // waited for too.
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && tab->accessSelect()->isEnabled(); }));
    EXPECT_FALSE(tab->catalogueProblem()->isVisibleTo(tab));
    EXPECT_TRUE(tab->showsTree());
    // A later failure keeps the catalogue already read.
    setSwitch(QStringLiteral("permissions_catalog"), "fail_reads", true);
    screen->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    EXPECT_TRUE(tab->accessSelect()->isEnabled());
    EXPECT_TRUE(tab->showsTree());
}

TEST_F(MemberProfileScreenTest, ARefreshKeepsWhatIsBeingEdited)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    retype(section->infoPage()->phoneEdit(), QStringLiteral("11900001111"));
    screen->refreshButton()->click();
    // Read straight after the click, while the refresh is still under way: the page keeps its data
    // on show and does not fall back to a loading state.
    EXPECT_EQ(screen->scaffold()->status(), PageStatus::data);
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    // It has to be the same section object. A section built anew would bring new fields and a new
    // draft, and the typed text would be lost with the old ones.
    EXPECT_EQ(screen->section(), section);
    EXPECT_EQ(section->infoPage()->phoneEdit()->text(), QStringLiteral("(11) 90000-1111"));
    EXPECT_TRUE(section->hasUnsavedWork());
    // The edit is also known to the registry outside the page, not just to the section itself.
    EXPECT_TRUE(readProvider(unsavedWorkProvider).anyUnsaved());
}

TEST_F(MemberProfileScreenTest, ANewPhotoWaitsForTheSaveAndLeavingAsksFirst)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    MemberInfoTab* info = section->infoPage();
    {
        // Without a photo the avatar shows the person mark, not the name's initials.
        auto* avatar = info->findChild<ContactAvatar*>();
        ASSERT_NE(avatar, nullptr);
        // A label is there, so the initials could have been drawn; the person mark is a choice and
        // not a lack of text.
        EXPECT_FALSE(avatar->face().label.isEmpty());
        // Builds a second avatar of the same size and face with only the person flag off, which
        // draws the initials, and expects the two pictures to differ.
        ContactAvatar initials;
        ContactAvatarFace face = avatar->face();
        face.person = false;
        initials.setFace(face);
        initials.resize(avatar->size());
        EXPECT_NE(avatar->grab().toImage(), initials.grab().toImage());
        grabToPng(avatar->parentWidget(), QStringLiteral("member_profile_photo_row"));
    }
    // Cancelling the picker changes nothing.
    pickedPath.clear();
    info->photoButton()->click();
    // A cancelled pick changes nothing, so there is no event to wait for before the checks.
    settleLayouts();
    EXPECT_EQ(info->photoButton()->text(), QStringLiteral("Trocar foto"));
    EXPECT_FALSE(section->hasUnsavedWork());
    // The PNG is a real picture of 4 by 4 pixels, encoded in memory. The inner block ends the
    // buffer's life before the bytes are written to a file.
    QByteArray png;
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    pickedPath = pickFile(QStringLiteral("foto.png"), png);
    info->photoButton()->click();
    ASSERT_TRUE(waitUntil([&] { return info->photoButton()->text() == u"Nova foto ✓"; }));
    // The picture is already stored and the draft holds its file id, but it becomes the member's
    // photo only when a save sends that id.
    ASSERT_TRUE(section->draft().pendingPhotoFileId);
    EXPECT_TRUE(section->hasUnsavedWork());
    // "Voltar" asks; staying keeps the page and the photo.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    screen->findChild<QAbstractButton*>(QStringLiteral("memberBack"))->click();
    // The empty queue proves that leaving asked its question. The answer false means staying, so
    // the photo checked next must still be there.
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(UnsavedChangesPopScope::dialogKey); }));
    EXPECT_EQ(info->photoButton()->text(), QStringLiteral("Nova foto ✓"));
    const QJsonObject body = saveFrom(section, info, QStringLiteral("12"));
    // The draft still has the file id after the save, so the id alone does not mean unsaved work;
    // the next check shows that.
    EXPECT_EQ(body.value(u"avatar_stored_file_id"), QJsonValue(*section->draft().pendingPhotoFileId));
    EXPECT_FALSE(section->hasUnsavedWork());
}

// With a camera plugged in the photo may be taken; its JPEG is stored for the save like a picked file. Without
// one the button goes straight to the files.
TEST_F(MemberProfileScreenTest, ThePhotoIsTakenWithTheCameraWhileOneIsPluggedIn)
{
    FakeCameraDevices cameras(scope());
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    MemberInfoTab* info = section->infoPage();
    // With a camera at hand the photo button opens a menu of sources instead of going straight to
    // a file.
    ASSERT_TRUE(chooseMenuEntry(info->photoButton(), QStringLiteral("Tirar foto")));
    ASSERT_TRUE(takePictureInCameraDialog());
    ASSERT_TRUE(waitUntil([&] { return info->photoButton()->text() == u"Nova foto ✓"; }));
    const auto uploads = service().requestsTo("POST", "/v1/files/upload-url");
    // One picture makes one upload, under a fixed file name and as a JPEG, marked as a user's
    // avatar.
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.back().json().toObject().value(u"original_name"), "foto.jpg");
    EXPECT_EQ(uploads.back().json().toObject().value(u"mime_type"), "image/jpeg");
    EXPECT_EQ(uploads.back().json().toObject().value(u"resource_type"), "user_avatar");
    const QJsonObject body = saveFrom(section, info, QStringLiteral("12"));
    EXPECT_EQ(body.value(u"avatar_stored_file_id"), QJsonValue(*section->draft().pendingPhotoFileId));

    cameras.unplugAll();
    pickedPath.clear();
    info->photoButton()->click();
    settleLayouts();
    // The menu is searched for by its object name, so this also tells that the one opened earlier
    // has not stayed behind in the tab.
    EXPECT_EQ(info->findChild<QMenu*>(QStringLiteral("memberPhotoSources")), nullptr) << "no camera, no choice";
}

TEST_F(MemberProfileScreenTest, UnknownIdsAndOwnProfileAndOwnershipHandOver)
{
    session();
    // Member 99 does not exist and its page gets no section, so open(), which waits for one,
    // cannot be used here.
    auto* missing = show(new MemberProfileScreen(99));
    EXPECT_TRUE(waitUntil([&] { return missing->scaffold()->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(missing, QStringLiteral("Profissional não encontrado.")));
    EXPECT_EQ(missing->section(), nullptr);
    // One's own profile offers no removal.
    auto* own = open(1);
    // Member 1 is the signed-in user.
    EXPECT_EQ(button(own, QStringLiteral("Remover")), nullptr);
    // Handing the clinic over reloads the page, which then offers no second handover.
    auto* bruno = open(2);
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(bruno, QStringLiteral("Transferir titularidade")));
    // An idle page alone proves little, because it is idle before the reload starts too. The wait
    // therefore also asks that the question was answered and that the member read back is now the
    // owner.
    ASSERT_TRUE(waitUntil([&] {
        return !answers().hasPending(confirmDialogKey) && !bruno->isLoading()
            && readText(bruno->section()->member(), u"role") == u"owner";
    }));
    EXPECT_EQ(button(bruno, QStringLiteral("Transferir titularidade")), nullptr);
    // The owner's access is not up for choice, so the field is locked after the reload.
    EXPECT_FALSE(bruno->section()->permissionsPage()->accessSelect()->isEnabled());
}

// The session tells of every operation and re-read: the bar changes only with what the user may do.
TEST_F(MemberProfileScreenTest, TheRemoveAndTransferBarStaysThroughSessionNoticesAndFollowsTheRights)
{
    auto* screen = open(2);
    // A QPointer turns null when its button is deleted, so a bar that was rebuilt shows as a null
    // pointer and not as one to freed memory.
    const QPointer<QAbstractButton> transfer = button(screen, QStringLiteral("Transferir titularidade"));
    ASSERT_TRUE(transfer);
    ASSERT_TRUE(button(screen, QStringLiteral("Remover")));
    EXPECT_TRUE(keepsTheKeyboardThroughTheSameSession(transfer)) << "the bar was built again";

    // With "access.write" as the sole permission the removal goes and the handover stays, so the
    // two buttons depend on different rights.
    changeUser({ { "permissions", QJsonArray { "access.write" } } });
    ASSERT_TRUE(waitUntil([&] { return !button(screen, QStringLiteral("Remover")); }));
    EXPECT_TRUE(button(screen, QStringLiteral("Transferir titularidade")));
}

// A removal or handover on its way keeps its button off: a second press neither asks again nor sends again.
TEST_F(MemberProfileScreenTest, TheRemoveAndTransferButtonsTakeNoSecondPressWhileTheirWriteTravels)
{
    // Both rows run on the same page. The removal of the first is still hanging when the handover
    // is pressed, so each button is held off by its own write and not by the other's.
    auto* screen = open(2);
    const struct
    {
        const char* label;
        QByteArray method;
        QString path;
    } cases[] = {
        { "Remover", "DELETE", QStringLiteral("/v1/access/members/2") },
        { "Transferir titularidade", "POST", QStringLiteral("/v1/access/members/2/transfer-ownership") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The request is recorded but gets no answer, which keeps the write on its way for as long
        // as the checks need.
        service().replace(c.method, c.path, FakeAnswer::hanging());
        const QPointer<QAbstractButton> pressed = button(screen, QString::fromUtf8(c.label));
        ASSERT_TRUE(pressed);
        answers().answerNext(confirmDialogKey, true);
        pressed->click();
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo(c.method, c.path).size() == 1; }));
        // The wait ran events, in which the bar could have been rebuilt, so the pointer is checked
        // again before it is used.
        ASSERT_TRUE(pressed);
        EXPECT_FALSE(pressed->isEnabled());
        // This answer is bait for a question that must not come. A second dialog would use it up,
        // so finding it still queued shows that none opened.
        answers().answerNext(confirmDialogKey, true);
        pressed->click();
        // Lets anything that the second press may have queued run before the checks.
        QCoreApplication::processEvents();
        EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "asked again";
        EXPECT_EQ(service().requestsTo(c.method, c.path).size(), 1u);
        // Takes the unused answer away, so that the next row starts with an empty queue and its
        // checks speak of its own question.
        answers().take(confirmDialogKey);
    }
}

// While the member goes out, every save button holds a ring where its label stood and takes no press:
// a second press sends nothing more.
TEST_F(MemberProfileScreenTest, ASaveOnItsWayShowsARingInEverySaveButtonAndGoesOnce)
{
    auto* screen = open(12);
    MemberAccessSection* section = screen->section();
    retype(section->infoPage()->phoneEdit(), QStringLiteral("11988887777"));
    service().replace("PUT", QStringLiteral("/v1/access/members/12"), FakeAnswer::hanging());
    // Found by its label now, since the label is emptied once the save starts. The width is taken
    // before the press for the same reason.
    QAbstractButton* save = button(section->infoPage(), QStringLiteral("Salvar"));
    ASSERT_TRUE(save);
    const int width = save->width();
    save->click();
    // Pressed again before any event is handled, so the button has to be off as soon as the first
    // press returns.
    save->click();
    ASSERT_TRUE(waitUntil([&] { return memberPuts(QStringLiteral("12")).size() == 1; }));
    settleLayouts();
    const auto buttons = section->findChildren<QPushButton*>();
    int saveButtons = 0;
    // Save buttons are told by their "saveLabel" property, which keeps the label while the
    // button's text is empty. Buttons without it are skipped.
    for (QPushButton* each : buttons) {
        if (!each->property("saveLabel").isValid())
            continue;
        ++saveButtons;
        SCOPED_TRACE(each->property("saveLabel").toString().toStdString());
        EXPECT_FALSE(each->isEnabled());
        EXPECT_TRUE(each->text().isEmpty());
        auto* ring = each->findChild<BusySpinner*>();
        ASSERT_TRUE(ring);
        EXPECT_FALSE(ring->isHidden());
        EXPECT_EQ(ring->size(), QSize(20, 20));
        // The size and the ring's place are measured on the pressed button only, which is the one
        // known to be on the open tab.
        if (each == save) {
            EXPECT_EQ(each->width(), width) << "the button keeps its size while the ring turns";
            // QRect::center() rounds down, so one pixel of difference is allowed. A 20-pixel ring
            // at 40 in a 101-pixel button has its centre at 49, and the button has its own at 50.
            EXPECT_NEAR(ring->geometry().center().x(), each->rect().center().x(), 1);
            EXPECT_NEAR(ring->geometry().center().y(), each->rect().center().y(), 1);
        }
    }
    // Without this count the loop would pass even if no button had the property.
    EXPECT_GE(saveButtons, 3);
    grabToPng(save->parentWidget(), QStringLiteral("member_profile_saving"));
    // A real mouse event takes another way in than click(), and it must not start a save either.
    QTest::mouseClick(save, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(memberPuts(QStringLiteral("12")).size(), 1u);
}

TEST_F(MemberProfileScreenTest, FitsTheSmallScreens)
{
    auto* screen = open(3);
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        // The new size has to reach the layouts before the picture is taken, or it would show the
        // old arrangement.
        settleLayouts();
        grabToPng(&window(), QStringLiteral("member_profile_info_%1").arg(size.width()));
        screen->section()->tabs()->setCurrentIndex(MemberAccessSection::permissionsTab);
        settleLayouts();
        grabToPng(&window(), QStringLiteral("member_profile_permissions_%1").arg(size.width()));
        // Goes back to the first tab, so the checks below and the next size both start from there.
        screen->section()->tabs()->setCurrentIndex(MemberAccessSection::infoTab);
        EXPECT_TRUE(screen->section()->isVisible());
        // A section whose minimum is wider than the window could not be shown whole, so the hint
        // is held against the width of each screen.
        EXPECT_LE(screen->section()->minimumSizeHint().width(), size.width());
    }
}

} // namespace oravela::tests
