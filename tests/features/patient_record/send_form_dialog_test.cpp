// The send-form dialog against the development service: the preview of the chosen form, the printed
// form's address, and the hand-over to the WhatsApp page with and without the patient's phone.

#include "core/config/build_config.h"
#include "core/desktop/desktop_service.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/patient_record/models/send_form_rules.h"
#include "features/patient_record/widgets/ask_whatsapp_number_dialog.h"
#include "features/patient_record/widgets/form_preview_card.h"
#include "features/patient_record/widgets/form_preview_placeholder.h"
#include "features/patient_record/widgets/send_form_dialog.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Takes the place of the real desktop service: it keeps each address in the order asked, opens no
// browser and reports success, so a test can count the openings and compare their addresses.
class SendFormDesktop final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// The fixture registers its recording desktop service before any dialog exists. open() then shows
// a dialog for a patient and a form and returns it once the form and its link have been dealt
// with, and whatsappQuery() reads the hand-over from the router's current address.
class SendFormDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // This needs the base setup, which provides the scope, and has to come before the dialog
        // is made, so that the dialog meets the recorder and not the real service.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1200, 800);
    }

    SendFormDialog* open(const QString& patientId = QStringLiteral("1"), const QString& formId = QStringLiteral("mf1"))
    {
        session();
        auto* dialog = new SendFormDialog(&window(), patientId, formId);
        // The qualified call picks QDialog's own show(). Unlike exec() it returns at once, which
        // lets the test go on and press the buttons.
        dialog->QDialog::show();
        // Loading the form and generating the link are two phases, and both must be over before
        // the ways to deliver are tested. The wait asks only that they ended, so it also returns
        // when the link was refused.
        EXPECT_TRUE(waitUntil([dialog] { return !dialog->loading() && !dialog->generating(); }));
        return dialog;
    }

    QUrlQuery whatsappQuery() const
    {
        // The part after the first "?" is parsed, with each "+" turned into "%20" beforehand:
        // "Por+favor" would otherwise keep its plus sign in the draft.
        const QString location = readProvider(appRouterProvider).current().location();
        EXPECT_TRUE(location.startsWith(u"/whatsapp?")) << location.toStdString();
        // A blank goes into the address as "+", which QUrlQuery keeps as it is.
        return QUrlQuery(location.section(u'?', 1).replace(u'+', QStringLiteral("%20")));
    }

    SendFormDesktop desktop;
};

} // namespace

TEST(SendFormRules, MessageHintsAndPrintAddress)
{
    const QJsonObject link { { "url", "https://x.test/f/a" },
        { "patient", QJsonObject { { "name", "Maria Aparecida da Silva" }, { "phone", "(--) " } } } };
    // Only the first of the patient's names is used. The link has no form entry, so the word
    // "formulário" fills the place of its name.
    EXPECT_EQ(sendFormWhatsappMessage(link),
        u"Olá Maria! Por favor, preencha o formulário \"formulário\" pelo link: https://x.test/f/a");
    // Without a patient the greeting loses the name and its blank, and without an address the
    // message simply ends after "link: ".
    EXPECT_EQ(sendFormWhatsappMessage(QJsonObject { { "form", QJsonObject { { "name", "Anamnese" } } } }),
        u"Olá! Por favor, preencha o formulário \"Anamnese\" pelo link: ");
    EXPECT_FALSE(sendFormHasPatientPhone(link)) << "punctuation alone is no phone";
    // The origin's closing slash is not doubled. The reserved characters in the last part are
    // encoded, "/" as %2F, "?" as %3F and the blank as %20, so it remains one segment of the path
    // and does not start a query.
    EXPECT_EQ(sendFormPrintAddress(QStringLiteral("https://api.test/"), QStringLiteral("a/b?c d")),
        u"https://api.test/formulario-impressao/a%2Fb%3Fc%20d");
    // A select without options gets a general hint, while a radio with options shows its first
    // one, "A". A placeholder is used as written, and a field with nothing to go by gets
    // "Resposta".
    const struct
    {
        QJsonObject field;
        const char16_t* hint;
    } cases[] = {
        { QJsonObject { { "field_type", "textarea" } }, u"Resposta longa" },
        { QJsonObject { { "field_type", "select" } }, u"Escolha uma opção" },
        { QJsonObject { { "field_type", "radio" }, { "options", QJsonArray { "A", "B" } } }, u"A" },
        { QJsonObject { { "field_type", "yesno" } }, u"Sim ou não" },
        { QJsonObject { { "placeholder", "Seu nome" } }, u"Seu nome" },
        { QJsonObject {}, u"Resposta" },
    };
    for (const auto& row : cases)
        EXPECT_EQ(sendFormFieldHint(row.field), QString::fromUtf16(row.hint));
    // A field without a label is called "Campo", and a required one gets " *" after it.
    EXPECT_EQ(sendFormFieldLabel(QJsonObject { { "required", true } }), u"Campo *");
}

TEST_F(SendFormDialogTest, PreviewsTheFormAndPrintsItsEncodedAddress)
{
    SendFormDialog* dialog = open();
    EXPECT_TRUE(shows(dialog, QStringLiteral("Olá! Leva dois minutos.")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Dados pessoais")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nome completo *")));
    const auto hints = dialog->findChildren<ElidedLabel*>();
    EXPECT_TRUE(std::any_of(hints.begin(), hints.end(), [](const ElidedLabel* hint) {
        return hint->text() == u"Indicação";
    })) << "a choice question hints at its first option";
    // The choice keeps its own height beside the tall preview, whose content scrolls only up and down.
    const auto* selector = dialog->findChild<QWidget*>(QStringLiteral("sendFormSelector"));
    // A selector stretched to the preview's height would be taller than its size hint, so equality
    // shows that it was not stretched.
    EXPECT_EQ(selector->height(), selector->sizeHint().height());
    const auto* preview = dialog->findChild<QScrollArea*>(QStringLiteral("formPreviewScroll"));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->horizontalScrollBar()->isVisible());
    // The chosen form's row shows once the event loop comes round, as it does for the user.
    QCoreApplication::processEvents();
    grabToPng(dialog, "send_form_dialog_light");

    ASSERT_TRUE(click(dialog, QStringLiteral("Imprimir")));
    ASSERT_TRUE(waitUntil([this] { return !desktop.opened.isEmpty(); }));
    // The address is compared in its encoded form, where the blank is %20. The path() check below
    // decodes it, so the same blank appears as typed.
    EXPECT_EQ(desktop.opened.first().toString(QUrl::FullyEncoded),
        sendFormPrintAddress(BuildConfig::apiOrigin(), QStringLiteral("anamnese inicial")));
    EXPECT_TRUE(desktop.opened.first().path().endsWith(u"/formulario-impressao/anamnese inicial"));
    // The delivery names the form and the channel and nothing else, as the whole body is compared.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/form-deliveries").back().json().toObject(),
        (QJsonObject { { "form_id", "mf1" }, { "channel", "print" } }));

    ASSERT_TRUE(click(dialog, QStringLiteral("Abrir formulário")));
    // Opening the form is checked without a wait, so it must happen within the click. The size is
    // asserted before last() is read.
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_TRUE(desktop.opened.last().toString().startsWith(u"https://app.example.com/f/"));
    // The count is still the one from printing.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/form-deliveries").size(), 1U) << "opening is no delivery";
}

// The form's name, messages and questions are the clinic's typing: previewed as typed, never drawn as markup.
TEST_F(SendFormDialogTest, ThePreviewShowsTheFormsTextsAsTyped)
{
    // The stored form is changed before the dialog opens, so the preview is drawn from these texts
    // from the start.
    devService().store().update("marketing_forms", QStringLiteral("mf1"),
        QJsonObject { { "welcome_message", "<b>Olá</b> <img src=x>" }, { "description", "<i>Antes</i> da consulta" } });
    SendFormDialog* dialog = open();
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("<b>Olá</b> <img src=x>")); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("<i>Antes</i> da consulta")));
    // Finding the tags in a label's text does not show how they are drawn, so the labels are
    // checked for that too.
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
}

// While a delivery is being reported the ways take no second click: a double click reports and opens once.
TEST_F(SendFormDialogTest, ADoubleClickDeliversOnce)
{
    // The delay keeps the first report under way while the second click arrives and while the
    // other buttons are looked at.
    service().replace("POST", "/v1/patients/{id}/form-deliveries", FakeAnswer::empty().after(300ms));
    SendFormDialog* dialog = open();
    QAbstractButton* print = button(dialog, QStringLiteral("Imprimir"));
    ASSERT_TRUE(print);
    QTest::mouseClick(print, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    // The lock covers the other ways too, not just the button that was clicked.
    EXPECT_FALSE(button(dialog, QStringLiteral("Copiar link"))->isEnabled()) << "the report is on its way";
    ASSERT_TRUE(waitUntil([this] { return !desktop.opened.isEmpty(); }));
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/form-deliveries").size(), 1U);
    ASSERT_TRUE(waitUntil([&] { return print->isEnabled(); })) << "printing leaves the dialog open for more";

    // Copying closes the dialog, which may delete it. The QPointer then turns null, and the wait
    // below takes a deleted dialog and a hidden one alike as closed.
    const QPointer<SendFormDialog> alive(dialog);
    QAbstractButton* copy = button(dialog, QStringLiteral("Copiar link"));
    QTest::mouseClick(copy, Qt::LeftButton);
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
    const auto deliveries = service().requestsTo("POST", "/v1/patients/1/form-deliveries");
    // Two in all: one from printing and one from copying, although each button was clicked twice.
    // The size is asserted first because back() needs an entry.
    ASSERT_EQ(deliveries.size(), 2U);
    EXPECT_EQ(deliveries.back().json().toObject().value(u"channel").toString(), u"link");
    EXPECT_EQ(notices().count(u"Link copiado!"), 1);
}

TEST_F(SendFormDialogTest, WhatsAppForAPatientWithAPhoneReportsTheDelivery)
{
    SendFormDialog* dialog = open();
    const QPointer<SendFormDialog> alive(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("WhatsApp")));
    ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
    const QUrlQuery query = whatsappQuery();
    EXPECT_EQ(query.queryItemValue("patient"), u"1");
    // The draft is decoded in full so that accents and blanks compare as typed. Only its beginning
    // is checked, which leaves the generated link out.
    EXPECT_TRUE(query.queryItemValue("draft", QUrl::FullyDecoded).startsWith(u"Olá Maria! Por favor, preencha"));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/form-deliveries").back().json().toObject(),
        (QJsonObject { { "form_id", "mf1" }, { "channel", "whatsapp" } }));
}

TEST_F(SendFormDialogTest, WhatsAppWithoutAPhoneSavesTheTypedNumberFirst)
{
    // The link's reply carries an empty phone, and this is what makes the dialog ask for a number
    // before going on.
    service().replace("POST", "/v1/patients/{id}/form-links",
        FakeAnswer::json(QJsonObject { { "url", "https://app.example.com/f/x" },
            { "patient", QJsonObject { { "name", "Maria" }, { "phone", "" } } },
            { "form", QJsonObject { { "name", "Anamnese inicial" } } } }));
    SendFormDialog* dialog = open();
    // The answer is queued under the number dialog's key before the click, because the click is
    // what brings up the question.
    answers().answerNext(AskWhatsappNumberDialog::dialogKey, QVariant(QStringLiteral("11987654321")));
    ASSERT_TRUE(click(dialog, QStringLiteral("WhatsApp")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/patients/1").empty(); }));
    // The whole body is compared: the update sends the phone alone and leaves the patient's other
    // fields out.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/1").back().json().toObject(),
        (QJsonObject { { "phone", "11987654321" } }));
    // The page change is awaited separately, since seeing the request recorded does not mean that
    // its answer has been handled.
    ASSERT_TRUE(
        waitUntil([] { return readProvider(appRouterProvider).current().location().startsWith(u"/whatsapp"); }));
    EXPECT_EQ(whatsappQuery().queryItemValue("patient"), u"1");
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/1/form-deliveries").empty())
        << "a typed number reports no delivery";
}

// A refused link leaves the preview's box with its hint, and printing the blank form still possible.
TEST_F(SendFormDialogTest, ARefusedLinkLeavesThePreviewsBoxAndThePrint)
{
    service().replace(
        "POST", "/v1/patients/{id}/form-links", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    SendFormDialog* dialog = open();
    // The user gets the dialog's own sentence, which is looked for here instead of the "Falhou"
    // sent by the service.
    EXPECT_TRUE(notices().contains(QStringLiteral("Erro ao gerar o link do formulário.")));
    const auto* box = dialog->findChild<FormPreviewPlaceholder*>(QStringLiteral("sendFormPreviewEmpty"));
    ASSERT_NE(box, nullptr) << "the hint stands in the preview's box";
    EXPECT_TRUE(shows(dialog, QStringLiteral("Escolha um formulário para ver a prévia.")));
    EXPECT_GT(box->height(), 200) << "the box fills the preview pane";
    // The print address is built from the service's origin and the form, without the generated
    // link, so this way stays open while the three below need the link.
    EXPECT_TRUE(button(dialog, QStringLiteral("Imprimir"))->isEnabled());
    for (const char* way : { "Abrir formulário", "Copiar link", "WhatsApp" })
        EXPECT_FALSE(button(dialog, QString::fromUtf8(way))->isEnabled()) << way;
    grabToPng(dialog, "send_form_dialog_no_link_light");
}

// The number dialog: its phone icon before the field, and "Continuar" from ten digits on.
TEST_F(SendFormDialogTest, TheNumberDialogWantsTenDigits)
{
    // open() is not used here, as it would make the send-form dialog. This test shows the number
    // dialog by itself.
    session();
    auto* dialog = new AskWhatsappNumberDialog(&window());
    dialog->QDialog::show();
    auto* phone = dialog->findChild<QLineEdit*>(QStringLiteral("askWhatsappNumberPhone"));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->actions().size(), 1) << "the phone icon in front";
    type(phone, QStringLiteral("119876543"));
    EXPECT_FALSE(button(dialog, QStringLiteral("Continuar"))->isEnabled()) << "nine digits";
    // The second typing adds to the nine digits already in the field, so the button is tested on
    // both sides of the limit.
    type(phone, QStringLiteral("2"));
    EXPECT_TRUE(button(dialog, QStringLiteral("Continuar"))->isEnabled()) << "ten digits";
    grabToPng(dialog, "ask_whatsapp_number_light");
    dialog->close();
    // Closing a dialog only hides it unless it is set to delete itself, so it is also handed to
    // the event loop for deletion.
    dialog->deleteLater();
}

// Below the wide width the preview stands under the form's choice and the four ways to deliver sit among the
// dialog's actions, after "Cancelar" (wrapping as the actions of a narrow dialog do).
TEST_F(SendFormDialogTest, ACompactWindowStacksThePreviewAndPutsTheWaysAmongTheActions)
{
    // The window is made narrow before the dialog opens, so the dialog is compact from the start.
    resizeWindow(800, 900);
    SendFormDialog* dialog = open();
    // Without a link the pane would show the placeholder and no FormPreviewCard, so a missing link
    // stops the test with a clearer reason.
    ASSERT_TRUE(dialog->link());
    auto* preview = dialog->findChild<FormPreviewCard*>();
    ASSERT_NE(preview, nullptr);
    // Positions are compared below, so pending layout work has to be finished first.
    settleLayouts();
    QAbstractButton* cancel = button(dialog, QStringLiteral("Cancelar"));
    QAbstractButton* whatsapp = button(dialog, QStringLiteral("WhatsApp"));
    ASSERT_TRUE(cancel && whatsapp);
    // The widgets have different parents, so their own y values cannot be compared. Mapping each
    // corner to the dialog puts them on one scale.
    const auto top = [dialog](const QWidget* widget) { return widget->mapTo(dialog, QPoint(0, 0)).y(); };
    EXPECT_GT(top(cancel), top(preview)) << "the actions under the preview";
    // Equal is allowed because the two buttons may share a row. If the actions wrap, "WhatsApp"
    // sits on a lower one.
    EXPECT_GE(top(whatsapp), top(cancel)) << "the ways after \"Cancelar\", among the actions";
    const QWidget* selector = dialog->findChild<QWidget*>(QStringLiteral("sendFormSelector"));
    ASSERT_NE(selector, nullptr);
    EXPECT_LT(top(selector), top(preview)) << "the preview under the form's choice";
    grabToPng(dialog, "send_form_dialog_compact_light");
    dialog->reject();
}

// Tab goes through the dialog as it reads: in a wide window the preview after the ways to send it and before
// "Cancelar" (the preview is made again on every choice); in a compact one the ways in their row after "Cancelar".
TEST_F(SendFormDialogTest, TabReadsTheDialogInItsOrder)
{
    // The four ways keep this order in both layouts. What changes is whether they stand before or
    // after "Cancelar".
    const QStringList ways { "Imprimir", "Abrir formulário", "Copiar link", "WhatsApp" };
    SendFormDialog* wide = open();
    QList<QWidget*> expected;
    for (const QString& way : ways)
        expected.append(button(wide, way));
    expected << wide->findChild<QScrollArea*>(QStringLiteral("formPreviewScroll")) << button(wide, "Cancelar");
    // The walk starts at the "Fechar" button, and the expected widgets must follow from there in
    // the order of the list.
    const QString wideOrder = outOfTabOrder(tabStopsFrom(buttonWithTip(wide, QStringLiteral("Fechar"))), expected);
    EXPECT_TRUE(wideOrder.isEmpty()) << wideOrder.toStdString();
    // The wide dialog is closed before the window shrinks, and a second one is opened for the
    // compact layout.
    wide->close();

    resizeWindow(800, 700);
    SendFormDialog* compact = open();
    // The list is started afresh with "Cancelar" in front. The preview is left out, so its place
    // in the compact order is not tested here.
    expected = { button(compact, "Cancelar") };
    for (const QString& way : ways)
        expected.append(button(compact, way));
    const QString compactOrder
        = outOfTabOrder(tabStopsFrom(buttonWithTip(compact, QStringLiteral("Fechar"))), expected);
    EXPECT_TRUE(compactOrder.isEmpty()) << compactOrder.toStdString();
}
