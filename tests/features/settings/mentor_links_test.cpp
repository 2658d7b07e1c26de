// The mentorship links against the development service: the rows of every status with the owner's and
// everyone's buttons, an agreement signed with the face photo (none taken: nothing sent), breaking and
// refusing through dialogs that close only once the service took it, and the deliverables.

#include "core//time/clinic_clock.h"
#include "core/api/academy/academy_api.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/settings/widgets/mentor_link_dialogs.h"
#include "features/settings/widgets/mentor_links_settings_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_camera.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

class MentorLinksTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A face photo when the test has one, else the camera gives nothing.
        const StandInCamera camera(
            scope(), [this] { return m_photo ? CameraPhoto::taken(*m_photo) : CameraPhoto::noCamera(); });
    }

    // Signs in, shows the tab and waits until the links are loaded and no action is running.
    // Changes to the stored data that the first load should see must be made before this call.
    MentorLinksSettingsTab* openTab()
    {
        session();
        auto* tab = show(new MentorLinksSettingsTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready && !tab->isBusy(); }));
        return tab;
    }

    // The row of a mentor, once it shows; the test fails when it never does.
    static QWidget* rowOf(MentorLinksSettingsTab* tab, const QString& mentor)
    {
        // Searches afresh on each call. Rows may be replaced when the links are read again, so the
        // tests ask for the row after each action instead of keeping the pointer. With several
        // matches the last one is returned.
        QWidget* found = nullptr;
        waitUntil([&] {
            for (QWidget* row : tab->findChildren<QWidget*>(QStringLiteral("mentorLinkRow"))) {
                if (shows(row, mentor))
                    found = row;
            }
            return found != nullptr;
        });
        // ADD_FAILURE records the failure without leaving the function, so the caller still gets
        // the null and has to cope with it.
        if (!found)
            ADD_FAILURE() << "no row for " << mentor.toStdString();
        return found;
    }

    // Waits for a visible dialog with this object name, and gives null when none shows in time.
    static QDialog* openDialog(const char* name)
    {
        QDialog* found = nullptr;
        waitUntil([&found, name] {
            found = visibleDialog<QDialog>();
            return found && found->objectName() == QLatin1String(name);
        });
        // The name is checked again because, after a wait that timed out, found may still hold
        // some other dialog.
        return found && found->objectName() == QLatin1String(name) ? found : nullptr;
    }

    // Empty at the start of each test, which means no camera.
    std::optional<QByteArray> m_photo;
};

} // namespace

TEST_F(MentorLinksTest, EveryStatusShowsItsLineAndTheOwnersButtons)
{
    MentorLinksSettingsTab* tab = openTab();
    // One link for each status. The buttons listed are the complete set for the row, so an empty
    // list means that nothing can be done with that link any more.
    const struct
    {
        const char* mentor;
        const char* badge;
        QStringList buttons;
    } cases[] = {
        { "Mentoria Clínica Próspera", "Ativo", { "Ver entregáveis", "Romper vínculo" } },
        { "Instituto Sorriso Pleno", "Aguardando a mentoria", { "Ver entregáveis", "Cancelar pedido" } },
        { "Rede Gestão Saúde", "Convite recebido", { "Revisar e aceitar", "Recusar" } },
        { "Consultoria Vértice", "Rompido", {} },
        { "Grupo Bem Cuidar", "Recusado", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentor);
        QWidget* row = rowOf(tab, QString::fromUtf8(c.mentor));
        ASSERT_TRUE(row);
        for (const QString& label : c.buttons)
            EXPECT_TRUE(button(row, label)) << label.toStdString();
        // The count catches a button too many, which looking up the expected labels alone would
        // miss.
        EXPECT_EQ(row->findChildren<QPushButton*>().size(), c.buttons.size());
    }
    EXPECT_TRUE(shows(rowOf(tab, QStringLiteral("Consultoria Vértice")), QStringLiteral(" pela mentoria")));
    EXPECT_TRUE(button(tab, QStringLiteral("Adicionar vínculo")));
    grabToPng(&window(), "mentor_links_owner");

    // Anyone else sees the links and the deliverables only.
    devService().store().update(QStringLiteral("users"), QStringLiteral("1"), { { "role", "admin" } });
    tab->load();
    // The tab wasn't loading before the call either, so the role is part of the wait: it shows
    // that the new answer has arrived.
    ASSERT_TRUE(waitUntil([tab] { return !tab->isOwner() && !tab->state().isLoading(); }));
    EXPECT_FALSE(button(tab, QStringLiteral("Adicionar vínculo")));
    EXPECT_TRUE(shows(tab, QStringLiteral("Somente o proprietário da conta pode formar ou romper vínculos.")));
    // The same link as above: the deliverables stay within reach, while the button that breaks the
    // link is gone.
    EXPECT_TRUE(button(rowOf(tab, QStringLiteral("Mentoria Clínica Próspera")), QStringLiteral("Ver entregáveis")));
    EXPECT_FALSE(button(rowOf(tab, QStringLiteral("Mentoria Clínica Próspera")), QStringLiteral("Romper vínculo")));
    EXPECT_FALSE(button(rowOf(tab, QStringLiteral("Rede Gestão Saúde")), QStringLiteral("Recusar")));
}

TEST_F(MentorLinksTest, WithoutLinksOneSentenceSaysSoAndTheOwnerIsToldHowToStart)
{
    // Emptied before openTab(), so the first load already finds no links.
    devService().store().replaceAll(QStringLiteral("mentor_links"), QJsonArray());
    MentorLinksSettingsTab* tab = openTab();
    auto* none = tab->findChild<QLabel*>(QStringLiteral("mentorLinksNone"));
    ASSERT_TRUE(none && none->isVisible());
    EXPECT_EQ(none->text(),
        u"Sua clínica ainda não possui vínculos. Clique em \"Adicionar vínculo\" e informe o código recebido da "
        u"mentoria ou do parceiro.");
    grabToPng(&window(), "mentor_links_none");

    devService().store().update(QStringLiteral("users"), QStringLiteral("1"), { { "role", "admin" } });
    tab->load();
    ASSERT_TRUE(waitUntil([tab] { return !tab->isOwner() && !tab->state().isLoading(); }));
    // Looked up again, because the reload may have built a new label.
    none = tab->findChild<QLabel*>(QStringLiteral("mentorLinksNone"));
    ASSERT_TRUE(none && none->isVisible());
    // Only the first sentence is left, as this user has no button to follow the second with.
    EXPECT_EQ(none->text(), u"Sua clínica ainda não possui vínculos.");
}

TEST_F(MentorLinksTest, ARequestIsSignedWithTheFacePhotoOrNotSentAtAll)
{
    MentorLinksSettingsTab* tab = openTab();
    // The answer is queued before the click, since the click is what opens the code dialog. The
    // spaces around the code are deliberate: the request must carry MENTORIA2025 without them.
    answers().answerNext(mentorCodeDialogKey, QStringLiteral("  MENTORIA2025 "));
    click(tab, QStringLiteral("Adicionar vínculo"));
    QDialog* consent = openDialog("mentorConsentDialog");
    ASSERT_TRUE(consent);
    EXPECT_TRUE(shows(consent, QStringLiteral("O que será compartilhado")));
    EXPECT_TRUE(shows(consent, QStringLiteral("Faturamento do mês")));
    EXPECT_TRUE(shows(consent, QStringLiteral("Termo versão 2026-01.")));
    auto* sign = consent->findChild<QPushButton*>(QStringLiteral("mentorConsentSign"));
    EXPECT_FALSE(sign->isEnabled()) << "only once the terms are ticked";
    consent->findChild<QCheckBox*>(QStringLiteral("mentorConsentAgree"))->click();
    grabToPng(consent, "mentor_consent_dialog");

    // No camera here: the photo is required, nothing is sent, the terms stay open.
    sign->click();
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("A captura de face é obrigatória para assinar o termo do vínculo."));
    }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/mentor-links").empty());
    // The same pointer shows that the dialog stayed open, and was not closed and opened again.
    EXPECT_EQ(openDialog("mentorConsentDialog"), consent);

    m_photo = QByteArray("JPEGDATA");
    sign->click();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<QDialog>(); }));
    const auto requests = service().requestsTo("POST", "/v1/mentor-links");
    // Exactly one request for two clicks: the attempt without a photo left no trace on the
    // service.
    ASSERT_EQ(requests.size(), 1u);
    const QJsonObject sent = requests.front().json().toObject();
    EXPECT_EQ(sent.value(u"code").toString(), u"MENTORIA2025");
    EXPECT_TRUE(sent.value(u"accepted").toBool());
    EXPECT_EQ(sent.value(u"terms_version").toString(), u"2026-01");
    EXPECT_EQ(sent.value(u"scopes").toArray().size(), 5);
    // The photo travels apart from the agreement, starting with a request for an upload address
    // that names the file and what it belongs to.
    const auto upload = service().requestsTo("POST", "/v1/files/upload-url");
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_EQ(upload.front().json().toObject().value(u"original_name").toString(), u"assinatura_vinculo.jpg");
    EXPECT_EQ(upload.front().json().toObject().value(u"resource_type").toString(), u"mentor_link_consent");
    // The new link has to appear in the list without the test asking for a reload.
    ASSERT_TRUE(rowOf(tab, QStringLiteral("Mentoria Crescer Saúde")));
    EXPECT_TRUE(notices().last().startsWith(QStringLiteral("Solicitação enviada.")));
}

TEST_F(MentorLinksTest, AnInvitationIsAcceptedWithTheFacePhoto)
{
    MentorLinksSettingsTab* tab = openTab();
    // Set before the dialog opens, so the first signature already has its photo.
    m_photo = QByteArray("JPEGDATA");
    click(rowOf(tab, QStringLiteral("Rede Gestão Saúde")), QStringLiteral("Revisar e aceitar"));
    QDialog* consent = openDialog("mentorConsentDialog");
    ASSERT_TRUE(consent);
    EXPECT_TRUE(shows(consent, QStringLiteral("Rede Gestão Saúde quer acessar seus números")));
    consent->findChild<QCheckBox*>(QStringLiteral("mentorConsentAgree"))->click();
    click(consent, QStringLiteral("Concordar e assinar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<QDialog>(); }));
    // The invitation is link 3 in the stored data, and accepting it posts to that link instead of
    // creating a new one.
    EXPECT_EQ(service().requestsTo("POST", "/v1/mentor-links/3/accept").size(), 1u);
    // The row changes only after the links have been read again, so its buttons are looked up
    // after this wait.
    ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy() && !tab->state().isLoading(); }));
    EXPECT_TRUE(button(rowOf(tab, QStringLiteral("Rede Gestão Saúde")), QStringLiteral("Romper vínculo")));
    EXPECT_TRUE(notices().contains(QStringLiteral("Vínculo ativo. A mentoria já vê os números combinados.")));
}

TEST_F(MentorLinksTest, BreakingALinkTakesAnOptionalReason)
{
    MentorLinksSettingsTab* tab = openTab();
    // The reason is trimmed before it is sent. Three spaces count as no reason and give an empty
    // body, without a "reason" key; " Fim da turma " is sent as "Fim da turma".
    const struct
    {
        const char* mentor;
        const char* button;
        const char* reason;
        const char* path;
        QJsonObject body;
    } cases[] = {
        { "Instituto Sorriso Pleno", "Cancelar pedido", "   ", "/v1/mentor-links/2", QJsonObject() },
        { "Mentoria Clínica Próspera", "Romper vínculo", " Fim da turma ", "/v1/mentor-links/1",
            QJsonObject { { "reason", "Fim da turma" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentor);
        click(rowOf(tab, QString::fromUtf8(c.mentor)), QString::fromUtf8(c.button));
        QDialog* dialog = openDialog("mentorActionDialog");
        ASSERT_TRUE(dialog);
        // Both cases share one dialog, so this text shows even when the row's button said
        // "Cancelar pedido".
        EXPECT_TRUE(shows(dialog, QStringLiteral("Romper vínculo")));
        type(dialog->findChild<QLineEdit*>(QStringLiteral("mentorRevokeReason")), QString::fromUtf8(c.reason));
        dialog->findChild<QPushButton*>(QStringLiteral("mentorActionConfirm"))->click();
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<QDialog>(); }));
        // Each case has a link of its own, so one request per path proves that the right link was
        // broken, and only once.
        const auto removals = service().requestsTo("DELETE", QString::fromLatin1(c.path));
        ASSERT_EQ(removals.size(), 1u);
        EXPECT_EQ(removals.front().json().toObject(), c.body);
        // The next round clicks in another row, so the reload has to be over before that row is
        // looked up.
        ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy() && !tab->state().isLoading(); }));
    }
    EXPECT_TRUE(notices().contains(QStringLiteral("Vínculo rompido. A mentoria foi avisada.")));
    EXPECT_FALSE(button(rowOf(tab, QStringLiteral("Mentoria Clínica Próspera")), QStringLiteral("Romper vínculo")));
}

TEST_F(MentorLinksTest, TheReasonTakesNoTypingWhileTheBreakIsSent)
{
    MentorLinksSettingsTab* tab = openTab();
    // The answer comes 300 ms late, which leaves time to try the field while the request is still
    // open.
    service().injectFault("DELETE", "/v1/mentor-links/1", { FakeFault::Kind::late, 300ms });
    click(rowOf(tab, QStringLiteral("Mentoria Clínica Próspera")), QStringLiteral("Romper vínculo"));
    QDialog* dialog = openDialog("mentorActionDialog");
    ASSERT_TRUE(dialog);
    auto* reason = dialog->findChild<QLineEdit*>(QStringLiteral("mentorRevokeReason"));
    type(reason, QStringLiteral("Fim da turma"));
    dialog->findChild<QPushButton*>(QStringLiteral("mentorActionConfirm"))->click();
    // Checked with no wait in between: the field has to be locked within the click itself, before
    // the answer can arrive.
    EXPECT_FALSE(reason->isEnabled());
    // Keys sent to a disabled field are dropped. If they were taken, the dialog would show a
    // reason other than the one being sent.
    type(reason, QStringLiteral(" de março"));
    EXPECT_EQ(reason->text().toStdString(), "Fim da turma");
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<QDialog>(); }));
    const auto removals = service().requestsTo("DELETE", QStringLiteral("/v1/mentor-links/1"));
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals.front().json().toObject(), (QJsonObject { { "reason", "Fim da turma" } }));
    ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy() && !tab->state().isLoading(); }));
}

TEST_F(MentorLinksTest, ARefusedRefusalKeepsItsDialog)
{
    MentorLinksSettingsTab* tab = openTab();
    // The route is replaced by its pattern, so the refusal holds for any link id.
    service().replace("POST", "/v1/mentor-links/{id}/reject",
        FakeAnswer::json(QJsonObject { { "message", "Convite expirado." } }, 422));
    click(rowOf(tab, QStringLiteral("Rede Gestão Saúde")), QStringLiteral("Recusar"));
    QDialog* dialog = openDialog("mentorActionDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog,
        QStringLiteral("O convite de Rede Gestão Saúde será recusado e o vínculo não será formado. Continuar?")));
    dialog->findChild<QPushButton*>(QStringLiteral("mentorActionConfirm"))->click();
    // The service's own message reaches the user as it stands.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Convite expirado.")); }));
    // A refused request must leave the dialog open, so the user can try again or go back.
    EXPECT_EQ(openDialog("mentorActionDialog"), dialog);
    click(dialog, QStringLiteral("Voltar"));
    // Going back must also release the tab; if it stayed busy, the user could start no other
    // action.
    ASSERT_TRUE(waitUntil([tab] { return !visibleDialog<QDialog>() && !tab->isBusy(); }));
}

// An agreement whose answer was lost is sent again as it was (the same key, the same photo, no second
// capture); a break whose answer was lost and then given up reads the links again, so the row shows what the
// service holds.
TEST_F(MentorLinksTest, AnUnansweredWriteIsRetriedAsItWasOrReadAgainWhenGivenUp)
{
    MentorLinksSettingsTab* tab = openTab();
    m_photo = QByteArray("JPEGDATA");
    // The service does the work and then drops the answer, so the link exists although the dialog
    // can't know it.
    service().injectFault("POST", "/v1/mentor-links", FakeFault { FakeFault::Kind::dropAfterWork });
    answers().answerNext(mentorCodeDialogKey, QStringLiteral("MENTORIA2025"));
    click(tab, QStringLiteral("Adicionar vínculo"));
    QDialog* consent = openDialog("mentorConsentDialog");
    ASSERT_TRUE(consent);
    consent->findChild<QCheckBox*>(QStringLiteral("mentorConsentAgree"))->click();
    auto* sign = consent->findChild<QPushButton*>(QStringLiteral("mentorConsentSign"));
    sign->click();
    // Waits for the button as well as the request, because a click on a button that is still
    // locked would do nothing.
    ASSERT_TRUE(waitUntil(
        [this, sign] { return service().requestsTo("POST", "/v1/mentor-links").size() == 1 && sign->isEnabled(); }));
    EXPECT_EQ(openDialog("mentorConsentDialog"), consent) << "an unknown outcome keeps the terms open";
    m_photo.reset(); // a second capture would now fail
    sign->click();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<QDialog>(); }));
    const auto requests = service().requestsTo("POST", "/v1/mentor-links");
    ASSERT_EQ(requests.size(), 2u);
    // The key marks the second request as a repeat of the first, so the service can answer it
    // without forming a second link. A new key would make it a new agreement.
    EXPECT_EQ(requests[1].header("Idempotency-Key"), requests[0].header("Idempotency-Key"));
    EXPECT_EQ(requests[1].json(), requests[0].json());
    // One upload for two requests: the photo from the first attempt is used again.
    EXPECT_EQ(service().requestsTo("POST", "/v1/files/upload-url").size(), 1u);
    ASSERT_TRUE(rowOf(tab, QStringLiteral("Mentoria Crescer Saúde")));
    // The tab has to be idle before the second half starts another action on it.
    ASSERT_TRUE(waitUntil([tab] { return !tab->isBusy() && !tab->state().isLoading(); }));

    // The same loss for a break: the link is already broken on the service while the dialog still
    // has no answer.
    service().injectFault("DELETE", "/v1/mentor-links/1", FakeFault { FakeFault::Kind::dropAfterWork });
    click(rowOf(tab, QStringLiteral("Mentoria Clínica Próspera")), QStringLiteral("Romper vínculo"));
    QDialog* dialog = openDialog("mentorActionDialog");
    ASSERT_TRUE(dialog);
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("mentorActionConfirm"));
    confirm->click();
    ASSERT_TRUE(waitUntil([this, confirm] {
        return service().requestsTo("DELETE", "/v1/mentor-links/1").size() == 1 && confirm->isEnabled();
    }));
    // Giving up here can't simply leave the row as it was, since the outcome is unknown; closing
    // the dialog has to lead to a new read of the links.
    click(dialog, QStringLiteral("Voltar"));
    // rowOf() won't do here: it returns as soon as the row shows, which may be before the reload.
    // This wait looks for the row anew each time and ends only when its break button is gone. A
    // row missing for a moment during the reload just means another try.
    ASSERT_TRUE(waitUntil([tab] {
        QWidget* row = nullptr;
        for (QWidget* candidate : tab->findChildren<QWidget*>(QStringLiteral("mentorLinkRow"))) {
            if (shows(candidate, QStringLiteral("Mentoria Clínica Próspera")))
                row = candidate;
        }
        return row && !button(row, QStringLiteral("Romper vínculo")) && !tab->isBusy();
    })) << "the broken link shows as broken";
}

TEST_F(MentorLinksTest, TheDeliverablesShowInTheirFolders)
{
    MentorLinksSettingsTab* tab = openTab();
    click(rowOf(tab, QStringLiteral("Mentoria Clínica Próspera")), QStringLiteral("Ver entregáveis"));
    QDialog* dialog = openDialog("mentorDeliverablesDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Planejamento 2026")));
    // The line joins the deliverable's title and its kind.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Plano de metas do trimestre · PDF")));
    grabToPng(dialog, "mentor_deliverables_dialog");
    click(dialog, QStringLiteral("Fechar"));
    // The first dialog must be gone before the second opens, as both have the same object name and
    // openDialog() could otherwise return the old one.
    ASSERT_TRUE(waitUntil([tab] { return !visibleDialog<QDialog>() && !tab->isBusy(); }));

    // A link still waiting for the mentor's answer also opens the dialog, which then explains in a
    // sentence why the list is empty.
    click(rowOf(tab, QStringLiteral("Instituto Sorriso Pleno")), QStringLiteral("Ver entregáveis"));
    dialog = openDialog("mentorDeliverablesDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("A mentoria ainda não publicou entregáveis para o seu código.")));
    click(dialog, QStringLiteral("Fechar"));
}
