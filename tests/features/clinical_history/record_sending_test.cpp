// Sending an entry of the history to its patient: documents and prescriptions through the channel picker
// with their message, the clinic's number and an address typed for this sending; a record entry of a
// patient without e-mail asks for the address, and a kept address shows on the record at once.

#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patient_documents/ad_hoc_email_dialog.h"
#include "features/patient_documents/channel_send_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"

#include "history_panel_fixture.h"
#include "lost_answers.h"
#include "widget_driver.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

QJsonObject sentBody(FakeService& service, const char* path)
{
    const auto sent = service.requestsTo("POST", QString::fromLatin1(path));
    return sent.size() == 1 ? sent.front().json().toObject() : QJsonObject();
}

TEST_F(ClinicalHistoryPanelTest, DocumentsAndPrescriptionsGoWithTheChosenChannelMessageAndAddress)
{
    open();
    RecordViewDialog* viewer = openItem("Atestado de repouso");
    ASSERT_NE(viewer, nullptr);
    ConfigureSendResult byEmail;
    byEmail.email = QStringLiteral("maria.nova@exemplo.com.br");
    byEmail.saveEmail = true;
    byEmail.message = QStringLiteral("Olá Maria! Segue o documento Atestado de repouso.");
    answers().answerNext(ChannelSendDialog::dialogKey, QVariant::fromValue(byEmail));
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Documento enviado por e-mail."); }));
    EXPECT_EQ(sentBody(service(), "/v1/documents/3/send"),
        (QJsonObject { { "channel", "email" }, { "email", "maria.nova@exemplo.com.br" }, { "save_email", true },
            { "message", "Olá Maria! Segue o documento Atestado de repouso." } }));
    // The kept address is the record's now, on screen and on the service.
    EXPECT_EQ(screen->state()->patient().value("email").toString(), "maria.nova@exemplo.com.br");
    EXPECT_EQ(devService().store().find("patients", "1")->value("email").toString(), "maria.nova@exemplo.com.br");
    viewer->close();

    // The PDF preview's "Enviar ao paciente" closes it and asks how the prescription goes.
    ASSERT_TRUE(clickPart("Receita pós-extração", HistoryTimelineDelegate::Part::card));
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    ConfigureSendResult toTypedEmail;
    toTypedEmail.email = QStringLiteral("maria.nova@exemplo.com.br");
    toTypedEmail.message = QStringLiteral("Segue a sua receita.");
    answers().answerNext(ChannelSendDialog::dialogKey, QVariant::fromValue(toTypedEmail));
    ASSERT_TRUE(click(preview, "Enviar ao paciente"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Receita enviada ao paciente."); }));
    EXPECT_EQ(sentBody(service(), "/v1/patients/1/prescriptions/1/send"),
        (QJsonObject {
            { "channel", "email" }, { "email", "maria.nova@exemplo.com.br" }, { "message", "Segue a sua receita." } }));

    // A WhatsApp goes with the clinic's number chosen and the message.
    viewer = openItem("Atestado de comparecimento");
    ASSERT_NE(viewer, nullptr);
    ConfigureSendResult byWhatsApp;
    byWhatsApp.whatsapp = QStringLiteral("(11) 98137-1211");
    byWhatsApp.whatsappInstanceId = QStringLiteral("wa-2");
    byWhatsApp.message = QStringLiteral("Segue o atestado.");
    answers().answerNext(ChannelSendDialog::dialogKey, QVariant::fromValue(byWhatsApp));
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Documento enviado por WhatsApp."); }));
    EXPECT_EQ(sentBody(service(), "/v1/documents/1/send"),
        (QJsonObject { { "channel", "whatsapp" }, { "instance_id", "wa-2" }, { "message", "Segue o atestado." } }));
    closeTopLevelsBut(&window());
}

// The service refused the send: the form stays open with the address typed, and the next press sends it; the
// page then tells it and the kept address is the record's.
TEST_F(ClinicalHistoryPanelTest, ARefusedDocumentSendKeepsTheFormWithTheAddressTyped)
{
    open();
    RecordViewDialog* viewer = openItem("Atestado de repouso");
    ASSERT_NE(viewer, nullptr);
    int sends = 0;
    service().replace("POST", "/v1/documents/{id}/send", [&sends](const RecordedRequest&) {
        if (++sends == 1)
            return FakeAnswer::json(QJsonObject { { "message", "Caixa de e-mail do paciente cheia." } }, 422);
        return FakeAnswer::json(QJsonObject { { "message", "Documento enviado por e-mail." } });
    });
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    ChannelSendDialog* found = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (found = visibleDialog<ChannelSendDialog>()) != nullptr; }));
    const QPointer<ChannelSendDialog> form(found);
    QTest::mouseClick(form->emailCard(), Qt::LeftButton);
    retype(form->emailField(), QStringLiteral("maria.nova@exemplo.com.br"));

    QTest::mouseClick(form->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Caixa de e-mail do paciente cheia."); }));
    ASSERT_TRUE(waitUntil([&] { return form && form->sendButton()->isEnabled(); }));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->emailField()->text(), "maria.nova@exemplo.com.br");
    EXPECT_EQ(screen->state()->patient().value("email").toString(), "maria.silva1@exemplo.com.br");

    QTest::mouseClick(form->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !form || !form->isVisible(); }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Documento enviado por e-mail."); }));
    EXPECT_EQ(sends, 2);
    EXPECT_EQ(screen->state()->patient().value("email").toString(), "maria.nova@exemplo.com.br");
    closeTopLevelsBut(&window());
}

// Ana Beatriz has no e-mail on record: "E-mail" is still offered, and the address is asked for this sending.
TEST_F(ClinicalHistoryPanelTest, ARecordForAPatientWithoutEmailAsksTheAddress)
{
    open(QStringLiteral("3"));
    RecordViewDialog* viewer = openItem("Avaliação");
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    AppChoiceDialog* choice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (choice = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    QStringList offered;
    for (const AppChoiceCard* card : choice->cards())
        offered.append(appIconName(card->icon()) + " " + card->text() + " · " + card->description());
    EXPECT_EQ(offered,
        (QStringList { "chat WhatsApp · (11) 98211-1633", "mail E-mail · Sem e-mail na ficha — informar na hora" }));
    choice->reject();
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/3/medical-records/10/send").empty());

    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    answers().answerNext(AdHocEmailDialog::dialogKey, QVariant::fromValue(AdHocEmail { "ana.b@exemplo.com.br", true }));
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Registro enviado por e-mail."); }));
    EXPECT_EQ(sentBody(service(), "/v1/patients/3/medical-records/10/send"),
        (QJsonObject { { "channel", "email" }, { "email", "ana.b@exemplo.com.br" }, { "save_email", true } }));
    EXPECT_EQ(screen->state()->patient().value("email").toString(), "ana.b@exemplo.com.br");

    // Giving up on the address sends nothing.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    screen->state()->replacePatient(QJsonObject { { "id", 3 }, { "full_name", "Ana Beatriz Souza" } });
    answers().answerNext(AdHocEmailDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(AdHocEmailDialog::dialogKey); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/3/medical-records/10/send").size(), 1u);
}

// The answer of a send was lost (the service may have sent it): the page says it is not known, and the
// same sending again goes under its first key, so the patient gets it once; after an answer, a new key.
TEST_F(ClinicalHistoryPanelTest, ARecordSentAgainAfterALostAnswerKeepsItsKey)
{
    open();
    RecordViewDialog* viewer = openItem("Retorno");
    ASSERT_NE(viewer, nullptr);
    const QString path = QStringLiteral("/v1/patients/1/medical-records/2/send");
    service().injectFault("POST", path, FakeFault { FakeFault::Kind::dropAfterWork });
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Registro enviado por e-mail."); }));
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("email")));
    ASSERT_TRUE(click(viewer, "Enviar ao paciente"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 3; }));
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("POST", path))));
    closeTopLevelsBut(&window());
}

} // namespace
