/*
 * Exercises the send dialog from channel choice to the returned result, with canned service
 * answers in place of a real backend. The fixture starts the dialog's coroutine and keeps its task
 * in a member; the test then works the cards, fields and buttons, and takes the task's result once
 * the dialog has closed. Between them the tests cover sending by e-mail and by WhatsApp, how the
 * message gets its default text and variables, a patient without contacts, and reconnecting a
 * clinic number. A task has to be started before its answer is taken, and its answer is taken
 * once.
 */
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patient_documents/channel_send_dialog.h"
#include "features/whatsapp/whatsapp_qr_dialog.h"

#include "answered.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Replaces the whole text through key events, select all, delete and type, so the field sees user
// edits and not a programmatic change. This matters where the dialog treats a touched message
// differently from an untouched one.
void retypeArea(QPlainTextEdit* area, const QString& text)
{
    area->setFocus();
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_Delete);
    type(area, text);
}

// Inserts the text in one step through the application clipboard, whose former content is
// overwritten. A length limit thus meets one large insertion, which typing key by key would not
// show.
void paste(QPlainTextEdit* area, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
}

class ChannelSendDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        const QJsonObject instance { { "id", 5401 }, { "name", "Recepção" }, { "phone", "11 4000-5401" },
            { "status", "connected" }, { "provider", "evolution" } };
        // One connected number is the default for these tests; a test that needs other numbers
        // replaces this answer before it opens the dialog. The id is a JSON number here, while the
        // result carries it as the string "5401".
        service().replace("GET", "/v1/whatsapp/instances",
            FakeAnswer::json(QJsonObject { { "instances", QJsonArray { instance } } }));
    }

    // Starts the send flow and returns its dialog while the task is still running. It uses EXPECT
    // because a fatal assertion cannot leave a function that returns a value; on a timeout the
    // pointer is null, so callers assert on it before use.
    ChannelSendDialog* open(ConfigureSendInputs inputs)
    {
        // Assigning here drops the task held before, so a test that opens twice takes the first
        // answer before the second call.
        pending = std::make_unique<QCoro::Task<std::optional<ConfigureSendResult>>>(
            showConfigureSendDialog(&window(), std::move(inputs)));
        ChannelSendDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ChannelSendDialog>()) != nullptr; }));
        return dialog;
    }

    // Moves the task out of the member and waits for it, so it may be called once per started
    // task, and not before one was started.
    std::optional<ConfigureSendResult> answer() { return waitForTask(std::move(*pending)); }

    // The tokens name the document "Outro título" while documentTitle says "Receita". The clash is
    // deliberate: a message using titulo_documento shows which of the two was used.
    static ConfigureSendInputs inputs(QString email, QString phone)
    {
        ConfigureSendInputs in;
        in.documentTitle = QStringLiteral("Receita");
        in.patientName = QStringLiteral("Joana Prado");
        in.patientEmail = std::move(email);
        in.patientPhone = std::move(phone);
        in.variableTokens = QHash<QString, QString> { { QStringLiteral("primeiro_nome"), QStringLiteral("Joana") },
            { QStringLiteral("titulo_documento"), QStringLiteral("Outro título") } };
        return in;
    }

    // Keeps the coroutine alive between opening and answering; null until a test starts a dialog.
    std::unique_ptr<QCoro::Task<std::optional<ConfigureSendResult>>> pending;
};

TEST_F(ChannelSendDialogTest, AnotherAddressByEMailIsSentWithTheStoreChoiceAndTheFilledMessage)
{
    // The address is given with a space on both sides, and the card and the field are both
    // expected to show it trimmed.
    ChannelSendDialog* dialog = open(inputs(QStringLiteral(" joana@exemplo.com "), QStringLiteral("11 98888-0001")));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Enviar Receita")));
    EXPECT_EQ(dialog->whatsAppCard()->description(), QStringLiteral("(11) 98888-0001"));
    EXPECT_EQ(dialog->emailCard()->description(), QStringLiteral("joana@exemplo.com"));
    EXPECT_FALSE(dialog->whatsAppCard()->isUnavailable());
    EXPECT_FALSE(dialog->sendButton()->isVisible()) << "the picker sends nothing";
    dialog->emailCard()->click();
    EXPECT_TRUE(shows(dialog, QStringLiteral("Enviar por e-mail")));
    // The field starts with the record's address, so there is nothing new to store until the text
    // differs from it.
    EXPECT_EQ(dialog->emailField()->text(), QStringLiteral("joana@exemplo.com"));
    EXPECT_FALSE(dialog->saveEmailBox()->isVisible()) << "the record's own address";

    retype(dialog->emailField(), QStringLiteral("joana@trabalho"));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Digite um e-mail válido")));
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    retype(dialog->emailField(), QStringLiteral("joana@trabalho.com"));
    EXPECT_TRUE(dialog->saveEmailBox()->isVisible());
    EXPECT_TRUE(dialog->saveEmailBox()->isChecked());
    // One token of each kind: primeiro_nome becomes Joana from the token table, titulo_documento
    // becomes Receita from the document title, and sem_valor has no value, so its braces stay in
    // the sent text.
    retypeArea(dialog->messageField(), QStringLiteral("Oi {{primeiro_nome}}, {{titulo_documento}} {{sem_valor}}"));
    settleLayouts();
    grabToPng(dialog, "channel_send_email_1366");
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar por e-mail")));

    const std::optional<ConfigureSendResult> chosen = answer();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->email, QStringLiteral("joana@trabalho.com"));
    // The patient has a phone too, but the result names just the chosen channel; the other
    // optional stays empty.
    EXPECT_FALSE(chosen->whatsapp);
    EXPECT_TRUE(chosen->saveEmail);
    EXPECT_EQ(chosen->message, QStringLiteral("Oi Joana, Receita {{sem_valor}}")) << "the shown title wins";
}

TEST_F(ChannelSendDialogTest, TheClinicsMessageReplacesOnlyAnUntouchedField)
{
    // The clinic's text sits at flows.documentos.config.message in the settings answer, so the
    // object is nested to that depth.
    const QJsonObject documents { { "config",
        QJsonObject { { "message", "Mensagem da clínica {{titulo_documento}}" } } } };
    const QJsonObject flows { { "flows", QJsonObject { { "documentos", documents } } } };
    for (const bool typeFirst : { false, true }) {
        SCOPED_TRACE(typeFirst);
        // Typing first: the clinic's message arrives only after the user typed.
        service().replace("GET", "/v1/patient-outreach-settings",
            typeFirst ? FakeAnswer::json(flows).after(std::chrono::milliseconds(500)) : FakeAnswer::json(flows));
        // An empty e-mail leaves WhatsApp as the one channel with a contact on record.
        ChannelSendDialog* dialog = open(inputs(QString(), QStringLiteral("11 98888-0001")));
        ASSERT_TRUE(dialog);
        dialog->whatsAppCard()->click();
        // The filled message shows from its start: the user goes to its end to add to it.
        if (typeFirst) {
            QTest::keyClick(dialog->messageField(), Qt::Key_End, Qt::ControlModifier);
            type(dialog->messageField(), QStringLiteral(" e mais"));
        }
        // The number list becomes usable after the instances were read, so choosing an option
        // earlier could find nothing to choose.
        ASSERT_TRUE(waitUntil([&] { return dialog->instanceField()->isEnabled(); }));
        // Makes sure the settings were requested at all. Without this, waiting for the answers to
        // finish could pass with no request made, and the untouched typing would prove nothing.
        EXPECT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/patient-outreach-settings").empty(); }));
        // Past the delayed answer, so a late default would have had its chance to overwrite the typing.
        if (typeFirst) {
            const QString settings = QStringLiteral("/v1/patient-outreach-settings");
            ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", settings));
        }
        // With no typing the default arrives asynchronously, so the test waits for it; sending at
        // once could still carry the built-in text.
        if (!typeFirst) {
            EXPECT_TRUE(
                waitUntil([&] { return dialog->messageField()->toPlainText().startsWith(u"Mensagem da clínica"); }));
        }
        // The option label is the number's name followed by its phone in brackets, as given in
        // SetUp.
        ASSERT_TRUE(chooseOption(dialog->instanceField(), QStringLiteral("Recepção (11 4000-5401)")));
        ASSERT_TRUE(click(dialog, QStringLiteral("Enviar pelo WhatsApp")));
        const std::optional<ConfigureSendResult> chosen = answer();
        ASSERT_TRUE(chosen);
        EXPECT_FALSE(chosen->email);
        // The result carries the phone as the record has it, not in the "(11) 98888-0001" form
        // that the card displays.
        EXPECT_EQ(chosen->whatsapp, QStringLiteral("11 98888-0001"));
        EXPECT_EQ(chosen->whatsappInstanceId, QStringLiteral("5401"));
        // When the user typed first, the built-in text stays with " e mais" at its end, and
        // {{nome_clinica}} stays too, because the inputs give no value for it. Otherwise the
        // clinic's text is sent with its title filled in.
        EXPECT_EQ(chosen->message,
            typeFirst ? QStringLiteral("Olá Joana! Segue o documento Receita enviado por {{nome_clinica}}. e mais")
                      : QStringLiteral("Mensagem da clínica Receita"));
    }
}

TEST_F(ChannelSendDialogTest, TheMessageIsAThreeToSixLineAreaThatTakesVariablesUpToAThousandCharacters)
{
    ChannelSendDialog* dialog = open(inputs(QString(), QStringLiteral("11 98888-0001")));
    ASSERT_TRUE(dialog);
    dialog->whatsAppCard()->click();
    settleLayouts();
    // The icon is reached by its object name because the field is not asked for it through an
    // accessor; renaming the object breaks this lookup.
    const auto* wifi = dialog->instanceField()->findChild<QLabel*>(QStringLiteral("sendInstanceIcon"));
    ASSERT_NE(wifi, nullptr);
    EXPECT_TRUE(wifi->isVisible());
    EXPECT_EQ(wifi->property("iconName").toString(), QStringLiteral("wifi"));

    QPlainTextEdit* message = dialog->messageField();
    retypeArea(message, QStringLiteral("Oi, segue"));
    settleLayouts();
    // Measured with a single short line in the area, so this is its minimum height, the base for
    // the growth check below.
    const int threeLines = message->height();
    // The user puts the cursor after "Oi," and picks a variable: it goes there, between double braces.
    QTest::keyClick(message, Qt::Key_Home, Qt::ControlModifier);
    // Three steps from the start pass "O", "i" and the comma, leaving the cursor before the space.
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(message, Qt::Key_Right);
    // The panel's answer is queued before the click that opens it, so the pick is ready when the
    // dialog asks for one.
    answers().answerNext(QStringLiteral("variable_panel"), QVariant(QStringLiteral("primeiro_nome")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Inserir Variável")));
    ASSERT_TRUE(waitUntil([&] { return message->toPlainText().contains(u"{{"); }));
    EXPECT_EQ(message->toPlainText(), QStringLiteral("Oi,{{primeiro_nome}} segue"));

    // A long paste stops at 1000 characters, keeping what was there; the area grows to six lines and scrolls.
    QTest::keyClick(message, Qt::Key_End, Qt::ControlModifier);
    // The text already holds 26 characters, so 974 of the 1200 pasted ones fit. The paste is cut
    // to the room left; it is not refused as a whole.
    paste(message, QString(1200, u'a'));
    EXPECT_EQ(message->toPlainText().size(), 1000);
    EXPECT_TRUE(message->toPlainText().startsWith(u"Oi,{{primeiro_nome}} segue"));
    // At the limit one more key must change nothing. The letter z occurs nowhere in the earlier
    // text, so finding it would mean the key got in.
    type(message, QStringLiteral("z"));
    EXPECT_FALSE(message->toPlainText().contains(u'z'));
    // The new height has to be settled before it is compared: growing from three lines to six adds
    // three line spacings, and the rest of the text is reached by scrolling.
    settleLayouts();
    // Lines stand at the font's fractional spacing: a pixel either way of three whole lines more.
    EXPECT_NEAR(message->height() - threeLines, 3 * QFontMetricsF(message->font()).lineSpacing(), 1);
    grabDialogToPng(dialog, "channel_send_whatsapp_long_message");
}

TEST_F(ChannelSendDialogTest, APatientWithoutContactsGetsTheHintAndTypesAnAddress)
{
    // A smaller window than the fixture's, so that the height check further down is made where
    // space is short.
    resizeWindow(1024, 700);
    ChannelSendDialog* dialog = open(inputs(QString(), QString()));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->whatsAppCard()->description(), QStringLiteral("Paciente sem WhatsApp"));
    EXPECT_EQ(dialog->emailCard()->description(), QStringLiteral("Informe o e-mail na próxima"));
    EXPECT_TRUE(dialog->whatsAppCard()->isUnavailable()) << "the missing number reads in the danger colour";
    EXPECT_FALSE(dialog->emailCard()->isUnavailable());
    grabToPng(dialog, "channel_send_picker_without_phone_1024");
    // Each channel shows its own mark; the kit has no brand mark, so a chat bubble stands for WhatsApp.
    EXPECT_EQ(dialog->whatsAppCard()->icon(), AppIconKind::chat);
    EXPECT_EQ(dialog->emailCard()->icon(), AppIconKind::mail);
    // The unavailable card still takes clicks: it explains what is missing in a notice and leaves
    // the channel unchosen, so the picker stays open.
    dialog->whatsAppCard()->click();
    EXPECT_TRUE(waitUntil([&] {
        return notices().contains(QStringLiteral("Este paciente está sem celular na ficha. Cadastre o WhatsApp dele em "
                                                 "Editar cadastro ou envie por e-mail."));
    }));
    EXPECT_TRUE(dialog->channel().isEmpty());
    dialog->emailCard()->click();
    EXPECT_TRUE(waitUntil([&] { return dialog->emailField()->hasFocus(); }));
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    // The shortest address used here; it must pass as valid, since the send at the end depends on
    // it.
    type(dialog->emailField(), QStringLiteral("a@b.c"));
    retypeArea(dialog->messageField(), QStringLiteral("   "));
    EXPECT_FALSE(dialog->sendButton()->icon().isNull());
    // This loop checks the icon if the button is found and passes silently if it is not; the
    // asserted click on "Voltar" below is what proves the button exists.
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Voltar")) {
            EXPECT_FALSE(button->icon().isNull()) << "Voltar leads back with an arrow";
        }
    }
    ASSERT_TRUE(click(dialog, QStringLiteral("Voltar")));
    // Going back clears the channel but keeps the dialog and its fields, which is why the address
    // is still there when the e-mail card is clicked again.
    EXPECT_TRUE(dialog->channel().isEmpty());
    dialog->emailCard()->click();
    EXPECT_EQ(dialog->emailField()->text(), QStringLiteral("a@b.c")) << "typed text survives the way back";
    settleLayouts();
    EXPECT_LE(dialog->frameGeometry().height(), 700);
    grabToPng(dialog, "channel_send_email_1024");
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar por e-mail")));
    const std::optional<ConfigureSendResult> chosen = answer();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->email, QStringLiteral("a@b.c"));
    // With no address on record the typed one counts as new, and the store box is left as it
    // started, ticked.
    EXPECT_TRUE(chosen->saveEmail);
    EXPECT_FALSE(chosen->message) << "a blank message goes as none";
}

TEST_F(ChannelSendDialogTest, ReconnectingPairsTheFirstDisconnectedQrNumberOrOpensTheSettings)
{
    // Both numbers are disconnected and the meta one comes first, so simply taking the first
    // disconnected number would pick w3; the expected one is w2, the first that pairs by QR code.
    const QJsonArray waiting { QJsonObject { { "id", "w3" }, { "name", "Oficial" }, { "status", "disconnected" },
                                   { "provider", "meta" } },
        QJsonObject {
            { "id", "w2" }, { "name", "Financeiro" }, { "status", "disconnected" }, { "provider", "evolution" } } };
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(QJsonObject { { "instances", waiting } }));
    ConfigureSendInputs single = inputs(QString(), QStringLiteral("11 98888-0001"));
    // Without the channel choice a ConfigureSendDialog opens directly. The fixture's open() waits
    // for a ChannelSendDialog, so this part starts the task by itself.
    single.chooseChannel = false;
    pending
        = std::make_unique<QCoro::Task<std::optional<ConfigureSendResult>>>(showConfigureSendDialog(&window(), single));
    ConfigureSendDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<ConfigureSendDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return form->reconnectButton()->isVisible(); }));
    // With no connected number there is nothing to choose from, so the field is disabled and its
    // helper text says why.
    EXPECT_FALSE(form->instanceField()->isEnabled());
    EXPECT_EQ(form->instanceField()->frame()->helperText(),
        QStringLiteral("WhatsApp da clínica desconectado. Reconecte para enviar."));
    form->reconnectButton()->click();
    WhatsAppQrDialog* qr = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (qr = visibleDialog<WhatsAppQrDialog>()) != nullptr; }));
    EXPECT_EQ(qr->dialogTitle()->text(), QStringLiteral("Conectar — Financeiro"))
        << "the QR number, not the official one";
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/whatsapp/instances/w2/connect").empty(); }));
    // The list was already read when the form opened, so a new read shows up as a higher count.
    // The count is taken before the QR dialog closes, or the new read could be included in it.
    const std::size_t reads = service().requestsTo("GET", "/v1/whatsapp/instances").size();
    qr->closeWith(true);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/whatsapp/instances").size() > reads; }))
        << "a paired number reads the numbers again";
    // Pairing does not end the form; it has to be dismissed to let the task finish, and a
    // dismissal answers with no result.
    form->reject();
    EXPECT_FALSE(answer());

    // With no QR number to pair, the form closes and the settings' WhatsApp tab opens.
    const QJsonArray official { waiting.first() };
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(QJsonObject { { "instances", official } }));
    ChannelSendDialog* dialog = open(inputs(QString(), QStringLiteral("11 98888-0001")));
    ASSERT_TRUE(dialog);
    dialog->whatsAppCard()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->reconnectButton()->isVisible(); }));
    dialog->reconnectButton()->click();
    // Nothing rejects the form here: the reconnect click alone ends the task, with an empty
    // answer, before the route is checked.
    EXPECT_FALSE(answer());
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), u"/configuracoes?tab=whatsapp");
}

} // namespace
