/*
 * Checks the list of a patient's certificates and its form against a fake service, from loading
 * through creating, changing and deleting. The panel is opened for a demo patient, where "1" has
 * two certificates and "2" has none, and the results are read from its rows, the user's notices
 * and the recorded request bodies. Faults and queued dialog answers are put in place before the
 * action that should meet them. The dates rely on a fixed test day, 16/12/2026, which the form
 * offers as today.
 */
#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/page/error_state.h"
#include "features/patient_documents/patient_certificates_panel.h"
#include "features/patient_documents/widgets/certificate_form_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class PatientCertificatesPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Waits until loading has ended, with rows or with an error, so a test can look at the list at
    // once. canEdit decides whether the panel offers Novo.
    PatientCertificatesPanel* open(const QString& patientId, bool canEdit = true)
    {
        auto* panel = show(new PatientCertificatesPanel(patientId, canEdit));
        EXPECT_TRUE(waitUntil([panel] { return !panel->isLoading(); }));
        return panel;
    }

    // Gives null when no form became visible in time. The failed expectation does not end the
    // test, so callers assert on the result.
    CertificateFormDialog* waitForm()
    {
        CertificateFormDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<CertificateFormDialog>()) != nullptr; }));
        return dialog;
    }
};

// The refused values and the accepted one go through the same form, so an earlier error must not
// block a later correct entry. At the end there is one POST and the list has grown from 2 to 3.
TEST_F(PatientCertificatesPanelTest, ACertificateIsIssuedOnlyWithAWholeNumberOfDays)
{
    PatientCertificatesPanel* panel = open(QStringLiteral("1"));
    auto* count = panel->findChild<CountBadge*>(QStringLiteral("certificatesCount"));
    // findChild gives null when no badge has this name, so the pointer is tested before
    // isVisible().
    ASSERT_TRUE(count && count->isVisible());
    EXPECT_EQ(count->label(), QStringLiteral("2 atestados"));
    EXPECT_TRUE(shows(panel, QStringLiteral("Atestado — Repouso após extração dentária. CID K08.1")));
    EXPECT_TRUE(shows(panel, QStringLiteral("Emitido em 14/12/2026 · 3 dias · Por Dra. Demo")))
        << "the stored day shows as dd/MM/yyyy";

    ASSERT_TRUE(click(panel, QStringLiteral("Novo")));
    CertificateFormDialog* form = waitForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->dateField()->value(), QDate(2026, 12, 16)) << "the clinic's today";
    EXPECT_TRUE(form->validityField()->inputMethodHints().testFlag(Qt::ImhDigitsOnly)) << "the numeric keyboard";
    // Zero, a negative number, a decimal with the comma and a word must all give the same field
    // error. SCOPED_TRACE names the value a failure belongs to.
    for (const QString& typed :
        { QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("1,5"), QStringLiteral("dois") }) {
        SCOPED_TRACE(typed.toStdString());
        // retype replaces the field's text; type would add to it and the four values would run
        // together.
        retype(form->validityField(), typed);
        ASSERT_TRUE(click(form, QStringLiteral("Criar")));
        EXPECT_EQ(fieldFrameOf(form->validityField())->errorText(),
            QStringLiteral("Informe um número inteiro de dias, a partir de 1"));
        EXPECT_TRUE(form->isVisible());
    }
    // Checked before the good value is typed: the four refusals must not have reached the service.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/1/certificates").empty());
    retype(form->validityField(), QStringLiteral("2"));
    // The spaces around the reason must be gone in the request body compared below.
    type(form->reasonField(), QStringLiteral("  Repouso. CID J11  "));
    settleLayouts();
    grabToPng(form, "certificate_form_1366");
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Atestado criado")); }));
    const auto created = service().requestsTo("POST", "/v1/patients/1/certificates");
    ASSERT_EQ(created.size(), 1u);
    const QJsonObject body = created.front().json().toObject();
    EXPECT_EQ(body.value(u"certificate_type").toString(), QStringLiteral("atestado"));
    EXPECT_EQ(body.value(u"issue_date").toString(), QStringLiteral("2026-12-16"));
    EXPECT_EQ(body.value(u"validity_days").toInt(), 2);
    EXPECT_EQ(body.value(u"reason").toString(), QStringLiteral("Repouso. CID J11"));
    EXPECT_EQ(panel->certificates().size(), 3);
    settleLayouts();
    grabToPng(panel, "certificates_panel_1366");
}

// A stored issue_date of "ontem" is no date. The list shows the word as it stands, the form's date
// field is invalid, and saving must leave issue_date out, or a field nobody touched would
// overwrite the stored text.
TEST_F(PatientCertificatesPanelTest, AnUnreadableStoredDayGoesBackAsItWasAndAFailedSaveKeepsTheForm)
{
    // Changed before the panel opens, so its first load already carries the word.
    devService().store().update(
        QStringLiteral("patient_certificates"), QStringLiteral("5452"), { { "issue_date", "ontem" } });
    PatientCertificatesPanel* panel = open(QStringLiteral("1"));
    EXPECT_TRUE(shows(panel, QStringLiteral("Emitido em ontem · 1 dia · Por Dra. Demo")));
    // The form is built directly, without the row's menu, from the second certificate, which is
    // the 5452 altered above. show() does not block, and the test deletes the form itself at the
    // end.
    auto* form
        = new CertificateFormDialog(panel, QStringLiteral("1"), panel->certificates().at(1), QDate(2026, 12, 16));
    form->show();
    EXPECT_FALSE(form->dateField()->value().isValid());

    service().replace("PUT", "/v1/patients/{id}/certificates/{certificateId}",
        FakeAnswer::json(QJsonObject { { "message", "Indisponível." } }, 500));
    form->reasonField()->setPlainText(QStringLiteral("Comparecimento à consulta das 14h às 16h."));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/patients/1/certificates/5452").empty(); }));
    // The request is recorded before its answer has turned into a notice, so a second wait is
    // needed before the form is looked at.
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_TRUE(form->isVisible()) << "a failed save keeps the form open";
    const QJsonObject body = service().requestsTo("PUT", "/v1/patients/1/certificates/5452").back().json().toObject();
    // Only the changed reason is sent: the day left alone is not written over.
    EXPECT_EQ(body.keys(), QStringList { QStringLiteral("reason") });
    EXPECT_EQ(body.value(u"reason").toString(), QStringLiteral("Comparecimento à consulta das 14h às 16h."));
    form->forceReject();
    delete form;
}

// A first list that cannot be read is no empty list: it says so with a retry. A reload that fails later keeps
// the rows on screen with a notice.
TEST_F(PatientCertificatesPanelTest, AFailedFirstLoadOffersARetryAndAFailedReloadKeepsTheRows)
{
    // The reply arrives but cannot be parsed. The first load uses the fault up, which is why the
    // retry below succeeds without further preparation.
    service().injectFault("GET", "/v1/patients/{id}/certificates", { FakeFault::Kind::truncatedJson });
    auto* panel = show(new PatientCertificatesPanel(QStringLiteral("1"), true));
    ErrorState* error = nullptr;
    // The predicate also stores the pointer, because the same ErrorState is checked again after
    // the retry and after the failed reload.
    ASSERT_TRUE(waitUntil([&] { return (error = panel->findChild<ErrorState*>()) && error->isVisible(); }));
    EXPECT_EQ(error->message(), QStringLiteral("Erro ao carregar atestados"));
    EXPECT_FALSE(shows(panel, QStringLiteral("Nenhum atestado registrado")));

    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->certificates().size() == 2; }));
    settleLayouts();
    EXPECT_FALSE(error->isVisible());
    const QList<QLabel*> avatars = panel->findChildren<QLabel*>(QStringLiteral("certificateAvatar"));
    EXPECT_EQ(avatars.size(), 2) << "each row leads with a document avatar";

    // A new fault for the reload, since the earlier one is spent.
    service().injectFault("GET", "/v1/patients/{id}/certificates", { FakeFault::Kind::truncatedJson });
    panel->load();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Erro ao carregar atestados")); }));
    settleLayouts();
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(shows(panel, QStringLiteral("Atestado — Repouso após extração dentária. CID K08.1")));
}

// A deletion whose answer was lost may have removed the certificate: told as unconfirmed, never as a failure,
// and the list read again shows it gone.
TEST_F(PatientCertificatesPanelTest, ADeletionWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListIsReadAgain)
{
    PatientCertificatesPanel* panel = open(QStringLiteral("1"));
    ASSERT_EQ(panel->certificates().size(), 2);
    AppIconButton* more = nullptr;
    // Keeps the first match and passes over later ones. Which certificate goes does not matter, as
    // the test counts what is left.
    for (AppIconButton* candidate : panel->findChildren<AppIconButton*>()) {
        if (!more && candidate->toolTip() == u"Mais ações")
            more = candidate;
    }
    // The service carries out the deletion and then drops the answer. The panel got no
    // confirmation, so the count can fall from 2 to 1 only through a fresh read of the list.
    service().injectFault("DELETE", "/v1/patients/{id}/certificates/{id}", { FakeFault::Kind::dropAfterWork });
    // Queued ahead, so the confirmation does not have to be found and clicked.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(chooseMenuEntry(more, QStringLiteral("Excluir")));
    EXPECT_TRUE(waitUntil([&] { return panel->certificates().size() == 1 && !panel->isLoading(); }));
    // Comparing the whole list also shows that no failure text came along.
    EXPECT_EQ(notices(), QStringList { ErrorTexts::unconfirmedSave });
}

// Patient 1 must show no Novo button; patient 2 shows that an empty list still says so without the
// right to edit.
TEST_F(PatientCertificatesPanelTest, WithoutTheRightTheListOnlyShows)
{
    PatientCertificatesPanel* panel = open(QStringLiteral("1"), false);
    EXPECT_FALSE(button(panel, QStringLiteral("Novo")));
    PatientCertificatesPanel* empty = open(QStringLiteral("2"), false);
    EXPECT_TRUE(shows(empty, QStringLiteral("Nenhum atestado registrado")));
}

} // namespace
