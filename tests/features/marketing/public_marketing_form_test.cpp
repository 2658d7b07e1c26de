// The public form page as a visitor or a patient meets it, against the development service: the clinic's
// bar, the inputs of every type (the CPF mask), the check of required questions, what is sent with and
// without a patient's token, the thank-you, a paused or unknown form, a failed send, and a captcha the
// desktop cannot draw.

#include "core/api/marketing/marketing_api.h"
#include "core/desktop/desktop_service.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/page/clinic_brand_bar.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/screens/public_marketing_form_screen.h"
#include "features/marketing/widgets/marketing_question_view.h"
#include "features/public_forms/browser_answer_offer.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Every test drives the page through this fixture. open() shows a screen and waits out its load,
// question() and input() find widgets by the label a patient reads, and a send is judged by its
// two possible traces: shownErrors() for messages on the questions, sentBody() for the request the
// service recorded.
class PublicMarketingFormTest : public ScreenTest
{
protected:
    // The desktop is replaced before a test opens its screen, so a link meant for the browser ends
    // up in m_desktop.opened and no browser starts.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, m_desktop);
    }

    // The token has three meanings: no value for a link without one, an empty text for a link
    // whose token is empty, and a real token. A form that cannot be opened also ends its loading,
    // so callers read errorText() to tell the two outcomes apart. The wait is an EXPECT because
    // the function must still return the screen.
    PublicMarketingFormScreen* open(const QString& slug, std::optional<QString> token)
    {
        auto* screen = show(new PublicMarketingFormScreen(slug, std::move(token)));
        EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
        return screen;
    }

    // The label must match exactly. When none does, the failure names the label and the result is
    // null, which input() hands on to its caller.
    static MarketingQuestionView* question(PublicMarketingFormScreen* screen, const QString& label)
    {
        for (MarketingQuestionView* view : screen->findChildren<MarketingQuestionView*>()) {
            if (view->question().label == label)
                return view;
        }
        ADD_FAILURE() << "no question " << label.toStdString();
        return nullptr;
    }

    // Takes the first descendant of type T in the question, so T has to be the kind of input that
    // the question's type draws. Null means either no such question or no such input in it.
    template <typename T> static T* input(PublicMarketingFormScreen* screen, const QString& label)
    {
        MarketingQuestionView* view = question(screen, label);
        return view ? view->findChild<T*>() : nullptr;
    }

    // Labels come in the order the question views are found, and the caller compares them with an
    // ordered list. A question is listed once for each frame in it that shows an error.
    static QStringList shownErrors(PublicMarketingFormScreen* screen)
    {
        QStringList errors;
        for (MarketingQuestionView* view : screen->findChildren<MarketingQuestionView*>()) {
            for (AppFieldFrame* frame : view->findChildren<AppFieldFrame*>()) {
                if (!frame->errorText().isEmpty())
                    errors.append(view->question().label);
            }
        }
        return errors;
    }

    // An empty object means that nothing was posted, so isEmpty() on the result also serves as the
    // check that a send was stopped. The cast is there because service() is reached from a const
    // method.
    QJsonObject sentBody(const QString& slug) const
    {
        const std::vector<RecordedRequest> sent = const_cast<PublicMarketingFormTest*>(this)->service().requestsTo(
            "POST", QStringLiteral("/v1/public/forms/") + slug + QStringLiteral("/responses"));
        // The last request counts: the token test posts three times to the same path and each
        // round has to read its own body.
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    RecordingDesktopService m_desktop;
};

} // namespace

// Two sends of one form: the first is stopped by three required questions, the second goes out
// with six answers and brings the thanks.
TEST_F(PublicMarketingFormTest, ARequiredQuestionLeftBlankStopsTheSendThenTheThanksShow)
{
    // The slug holds a space, which the request paths have to carry through to the service.
    PublicMarketingFormScreen* screen = open(QStringLiteral("anamnese inicial"), QStringLiteral("abc"));
    ASSERT_TRUE(screen->errorText().isEmpty()) << screen->errorText().toStdString();
    auto* bar = screen->findChild<ClinicBrandBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(shows(bar, QStringLiteral("Anamnese inicial"))) << "the form's name under the clinic's";
    EXPECT_TRUE(shows(screen, QStringLiteral("Olá! Leva dois minutos.")));
    EXPECT_EQ(screen->findChildren<MarketingQuestionView*>().size(), 15);
    grabToPng(&window(), "public_marketing_form_light");

    // Three spaces are not an answer: the name must still be listed among the questions to fill
    // in.
    type(input<QLineEdit>(screen, QStringLiteral("Nome completo")), QStringLiteral("   "));
    ASSERT_TRUE(click(screen, QStringLiteral("Enviar")));
    EXPECT_EQ(shownErrors(screen), (QStringList { "Nome completo", "Data de nascimento", "Telefone / WhatsApp" }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Responda esta pergunta para enviar")));
    EXPECT_TRUE(sentBody(QStringLiteral("anamnese inicial")).isEmpty()) << "nothing is sent";

    // The field still holds the three spaces typed above, so its text is replaced here, while the
    // phone field below starts out empty.
    retype(input<QLineEdit>(screen, QStringLiteral("Nome completo")), QStringLiteral("Paula Reis"));
    input<AppDateField>(screen, QStringLiteral("Data de nascimento"))->setValue(QDate(1990, 3, 9));
    type(input<QLineEdit>(screen, QStringLiteral("Telefone / WhatsApp")), QStringLiteral("11 98888-7777"));
    QList<QCheckBox*> boxes = question(screen, QStringLiteral("O que incomoda você hoje?"))->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 4);
    // On the box itself: a check row is as wide as the form, but only its box and text take the click.
    QTest::mouseClick(boxes.at(1), Qt::LeftButton, {}, QPoint(8, boxes.at(1)->height() / 2));
    // The box at index 1 was clicked before the box at index 0, so the expected "Sensibilidade,
    // Dor" also fixes the order in which ticked options are joined into one text.
    QTest::mouseClick(boxes.at(0), Qt::LeftButton, {}, QPoint(8, boxes.at(0)->height() / 2));
    QList<AppTabChip*> chips
        = question(screen, QStringLiteral("De 1 a 10, quanto dói hoje?"))->findChildren<AppTabChip*>();
    ASSERT_EQ(chips.size(), 10) << "a scale stored without ends offers 1 to 10";
    // This scale starts at 1, so the chip at index 6 stands for 7, the value expected for field
    // 12.
    QTest::mouseClick(chips.at(6), Qt::LeftButton);
    ASSERT_TRUE(chooseOption(
        input<AppSelectField>(screen, QStringLiteral("Como soube da clínica?")), QStringLiteral("Google")));
    ASSERT_TRUE(click(screen, QStringLiteral("Enviar")));
    ASSERT_TRUE(waitUntil([&] { return screen->isSent(); }));
    const QJsonObject body = sentBody(QStringLiteral("anamnese inicial"));
    EXPECT_EQ(body.value(u"patient_token"), QJsonValue("abc"));
    // The captcha is off for this form, so its key must be absent and not merely empty.
    EXPECT_FALSE(body.contains(u"captcha_token"));
    // Only answered questions are sent, each under its own index, which is why the indexes have
    // gaps. Values all travel as text: the date 9 March 1990 as "09/03/1990", the scale as "7" and
    // the ticked boxes as one string joined by commas.
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"field_index":1,"value":"Paula Reis"},
        {"field_index":2,"value":"09/03/1990"},
        {"field_index":4,"value":"11 98888-7777"},
        {"field_index":11,"value":"Sensibilidade, Dor"},
        {"field_index":12,"value":"7"},
        {"field_index":13,"value":"Google"}])")
                                    .array();
    EXPECT_EQ(body.value(u"answers").toArray(), expected) << QJsonDocument(body).toJson().toStdString();
    // isSent() can turn true before the page has drawn the thanks, so the text is waited for
    // separately.
    ASSERT_TRUE(waitUntil([&] { return shows(screen, QStringLiteral("Obrigado! Até a consulta.")); }));
    auto* sentIcon = screen->findChild<QLabel*>(QStringLiteral("publicFormSentIcon"));
    ASSERT_TRUE(sentIcon);
    EXPECT_EQ(sentIcon->property("iconName").toString(), QStringLiteral("check_circle_outline"));
    // The theme changes while the thanks are already on screen, so the picture shows a built page
    // taking the dark colours.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(&window(), "public_marketing_form_sent_dark");
}

// The mask is rebuilt from the digits alone, whatever punctuation or letters come with them.
TEST_F(PublicMarketingFormTest, TheCpfInputMasksWhatIsTypedOrPasted)
{
    PublicMarketingFormScreen* screen = open(QStringLiteral("anamnese inicial"), std::nullopt);
    auto* cpf = input<QLineEdit>(screen, QStringLiteral("CPF"));
    ASSERT_TRUE(cpf);
    EXPECT_EQ(cpf->placeholderText(), u"000.000.000-00");
    // A dot appears only once a digit follows it, so 1234 reads 123.4. Eleven digits fill the mask
    // and a twelfth is dropped. Typed dots and dash give the same text as the bare digits, and the
    // letter in 98a7 vanishes, leaving 987.
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        { "1234", "123.4" },
        { "12345678901", "123.456.789-01" },
        { "123456789012", "123.456.789-01" },
        { "987.654.321-00", "987.654.321-00" },
        { "98a7", "987" },
    };
    for (const auto& c : cases) {
        cpf->clear();
        type(cpf, QString::fromLatin1(c.typed));
        EXPECT_EQ(cpf->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    cpf->clear();
    // insert() hands over the whole text in one edit, as a paste does, so the mask meets
    // punctuation it did not write itself.
    cpf->insert(QStringLiteral("111.222.333-44"));
    EXPECT_EQ(cpf->text(), u"111.222.333-44") << "a pasted CPF is masked again from its digits";
}

// A link without a token sends no patient_token key at all, while an empty token is sent back as
// an empty text. Merging the two cases would lose what the link said.
TEST_F(PublicMarketingFormTest, ThePatientTokenGoesBackAsTheLinkCarriedIt)
{
    const struct
    {
        std::optional<QString> token;
        bool sent;
    } cases[] = { { std::nullopt, false }, { QString(), true }, { QStringLiteral("3"), true } };
    for (const auto& c : cases) {
        PublicMarketingFormScreen* screen = open(QStringLiteral("pesquisa-satisfacao"), c.token);
        SCOPED_TRACE(c.token.value_or(QStringLiteral("(none)")).toStdString());
        // This scale starts at 0, so its first chip answers "0", a value that must be sent and not
        // mistaken for a blank.
        QTest::mouseClick(
            question(screen, QStringLiteral("Como você avalia seu atendimento?"))->findChildren<AppTabChip*>().at(0),
            Qt::LeftButton);
        ASSERT_TRUE(click(screen, QStringLiteral("Enviar")));
        ASSERT_TRUE(waitUntil([&] { return screen->isSent(); }));
        const QJsonObject body = sentBody(QStringLiteral("pesquisa-satisfacao"));
        EXPECT_EQ(body.contains(u"patient_token"), c.sent);
        if (c.token) {
            EXPECT_EQ(body.value(u"patient_token"), QJsonValue(*c.token));
        }
        EXPECT_EQ(
            body.value(u"answers").toArray(), QJsonDocument::fromJson(R"([{"field_index":0,"value":"0"}])").array());
        EXPECT_TRUE(shows(screen, QStringLiteral("Obrigado pelo seu feedback!")));
    }
    // The patient's own link files the answer on the patient's record.
    const JsonList responses = waitForTask(api().marketing().getMarketingFormResponses(QStringLiteral("mf3")));
    // first() needs a list that is not empty. The last round above was the one sent with the token
    // "3".
    ASSERT_FALSE(responses.isEmpty());
    EXPECT_EQ(responses.first().value(u"patient").toObject().value(u"full_name"), QJsonValue("Ana Beatriz Souza"));
}

TEST_F(PublicMarketingFormTest, AFormThatCannotOpenSaysWhy)
{
    // The first two rows use the development service's own answer and show the reason it gives.
    // The last two replace that answer: the text of a 500 is not shown to a visitor, and a 404
    // whose message is the number 3 instead of a text falls back to the same general sentence.
    const struct
    {
        const char* slug;
        std::optional<FakeAnswer> answer;
        const char* shown;
    } cases[] = {
        { "interesse-ortodontia", std::nullopt, "Este formulário não está recebendo respostas no momento." },
        { "nao-existe", std::nullopt, "Formulário não encontrado." },
        { "pesquisa-satisfacao", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500),
            "Formulário não encontrado ou indisponível." },
        { "pesquisa-satisfacao", FakeAnswer::json(QJsonObject { { "message", 3 } }, 404),
            "Formulário não encontrado ou indisponível." },
    };
    for (const auto& c : cases) {
        // The answer has to be replaced before open(), which loads the form at once.
        if (c.answer)
            service().replace("GET", QStringLiteral("/v1/public/forms/") + QString::fromLatin1(c.slug), *c.answer);
        PublicMarketingFormScreen* screen = open(QString::fromLatin1(c.slug), std::nullopt);
        EXPECT_EQ(screen->errorText(), QString::fromUtf8(c.shown)) << c.slug;
        // With no form to answer there must be no send button on the page either.
        EXPECT_FALSE(button(screen, QStringLiteral("Enviar")));
    }
}

TEST_F(PublicMarketingFormTest, AFailedSendKeepsTheAnswers)
{
    // A 422 with a readable message, which the notice below must quote after its own prefix.
    service().replace("POST", "/v1/public/forms/pesquisa-satisfacao/responses",
        FakeAnswer::json(QJsonObject { { "message", "Formulário encerrado." } }, 422));
    PublicMarketingFormScreen* screen = open(QStringLiteral("pesquisa-satisfacao"), std::nullopt);
    // The tenth chip of a scale that starts at 0, hence the answer "9" below.
    QTest::mouseClick(
        question(screen, QStringLiteral("Como você avalia seu atendimento?"))->findChildren<AppTabChip*>().at(9),
        Qt::LeftButton);
    type(input<QPlainTextEdit>(screen, QStringLiteral("O que podemos melhorar?")), QStringLiteral("Pontualidade"));
    ASSERT_TRUE(click(screen, QStringLiteral("Enviar")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Erro ao enviar: Formulário encerrado."); }));
    // The page must not move on to the thanks, which would take the filled questions away.
    EXPECT_FALSE(screen->isSent());
    EXPECT_EQ(question(screen, QStringLiteral("O que podemos melhorar?"))->answer(), u"Pontualidade");
    EXPECT_EQ(question(screen, QStringLiteral("Como você avalia seu atendimento?"))->answer(), u"9");
    // The button is back and enabled, so the same answers can be sent again without typing them
    // anew.
    ASSERT_TRUE(button(screen, QStringLiteral("Enviar")));
    EXPECT_TRUE(button(screen, QStringLiteral("Enviar"))->isEnabled());
}

// A second tap on the chosen option must leave no answer at all, since answer() is an optional and
// an empty text would be something else.
TEST_F(PublicMarketingFormTest, YesNoAndScaleTakeTheirAnswerBackWhenTappedAgain)
{
    PublicMarketingFormScreen* screen = open(QStringLiteral("anamnese inicial"), std::nullopt);
    MarketingQuestionView* allergies = question(screen, QStringLiteral("Tem alergias?"));
    auto* bar = allergies->findChild<AppSegmentedBar*>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(click(bar, QStringLiteral("Sim")));
    EXPECT_EQ(allergies->answer(), u"Sim");
    // The bar is looked up again, so the check does not depend on the same bar surviving the first
    // answer.
    ASSERT_TRUE(click(allergies->findChild<AppSegmentedBar*>(), QStringLiteral("Sim")));
    EXPECT_FALSE(allergies->answer());
    MarketingQuestionView* pain = question(screen, QStringLiteral("De 1 a 10, quanto dói hoje?"));
    // The scale runs from 1, so index 2 is the chip for 3. The same chip takes both taps and
    // therefore has to survive the first one.
    AppTabChip* three = pain->findChildren<AppTabChip*>().at(2);
    QTest::mouseClick(three, Qt::LeftButton);
    EXPECT_EQ(pain->answer(), u"3");
    QTest::mouseClick(three, Qt::LeftButton);
    EXPECT_FALSE(pain->answer());
}

// The page cannot draw the captcha, so it offers a link to the same form in the browser and leaves
// out its own send button.
TEST_F(PublicMarketingFormTest, WithTheCaptchaOnTheFormIsAnsweredInTheBrowser)
{
    // The setting has to be in the store before the screen loads the form.
    devService().store().update(
        QStringLiteral("marketing_demo_settings"), QStringLiteral("1"), QJsonObject { { "captcha_enabled", true } });
    PublicMarketingFormScreen* screen = open(QStringLiteral("anamnese inicial"), QString());
    EXPECT_TRUE(screen->captchaOn());
    auto* offer = screen->findChild<BrowserAnswerOffer*>();
    ASSERT_TRUE(offer);
    // The empty token still leaves its "?p=" in the link, and the slug's space is written as %20.
    EXPECT_TRUE(offer->link().endsWith(u"/f/anamnese%20inicial?p=")) << offer->link().toStdString();
    EXPECT_FALSE(button(screen, QStringLiteral("Enviar"))) << "no send that could never pass the captcha";
    grabToPng(&window(), "public_marketing_form_captcha_light");
    ASSERT_TRUE(click(offer, QStringLiteral("Abrir no navegador")));
    ASSERT_EQ(m_desktop.opened.size(), 1);
    // QUrl's default text form would turn %20 back into a space, so the address is compared fully
    // encoded.
    EXPECT_TRUE(m_desktop.opened.first().toString(QUrl::FullyEncoded).endsWith(u"/f/anamnese%20inicial?p="));
}

// The question views are built directly from their JSON here, with no form loaded, so the sending
// state can be switched by hand and held as long as needed.
TEST_F(PublicMarketingFormTest, WhileSendingRadioRowsStayEnabledButIgnoreTapsAndOtherInputsAreDisabled)
{
    const QJsonObject radio { { "field_type", "radio" }, { "label", "Turno" },
        { "options", QJsonArray { "Manhã", "Tarde" } } };
    const QJsonObject text { { "field_type", "text" }, { "label", "Nome" } };
    auto* column = show(new QWidget);
    auto* radioView = new MarketingQuestionView(radio, MarketingQuestionView::Mode::answer, column);
    auto* textView = new MarketingQuestionView(text, MarketingQuestionView::Mode::answer, column);
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(radioView);
    layout->addWidget(textView);
    const QList<QRadioButton*> rows = radioView->findChildren<QRadioButton*>();
    ASSERT_EQ(rows.size(), 2);
    QTest::mouseClick(rows.at(0), Qt::LeftButton);
    ASSERT_EQ(radioView->answer(), u"Manhã");

    radioView->setSending(true);
    textView->setSending(true);
    // The second row keeps its enabled look during the send, unlike the text field, so it is the
    // view that has to ignore the tap.
    EXPECT_TRUE(rows.at(1)->isEnabled());
    EXPECT_FALSE(textView->findChild<QLineEdit*>()->isEnabled());
    QTest::mouseClick(rows.at(1), Qt::LeftButton);
    EXPECT_EQ(radioView->answer(), u"Manhã") << "a tap while sending changes nothing";
    // A radio button checks itself on a click. The mark must stay on the first row as well, or the
    // page would show "Tarde" while the answer is "Manhã".
    EXPECT_TRUE(rows.at(0)->isChecked());

    radioView->setSending(false);
    // The same tap counts again once the send is over, so the block does not outlast it.
    QTest::mouseClick(rows.at(1), Qt::LeftButton);
    EXPECT_EQ(radioView->answer(), u"Tarde");
}

// Both pickers open on the clinic's present moment and not on the value already in the field, and
// leaving them without confirming changes nothing.
TEST_F(PublicMarketingFormTest, TheDateAndTimeArePickedFromTodayWhateverWasChosen)
{
    ClinicClock& clock = readProvider(clinicClockProvider);
    clock.setOffsetMinutes(-180);
    // 13:45 UTC with an offset of −180 minutes makes it 10:45 on 20 May 2026 at the clinic, the
    // date and time the pickers must open with.
    clock.setInstantSource([] { return QDateTime(QDate(2026, 5, 20), QTime(13, 45), Qt::UTC); });
    PublicMarketingFormScreen* screen = open(QStringLiteral("anamnese inicial"), std::nullopt);
    auto* birth = input<AppDateField>(screen, QStringLiteral("Data de nascimento"));
    ASSERT_TRUE(birth);
    birth->setValue(QDate(1990, 3, 9));
    birth->open();
    AppDialog* picker = nullptr;
    // The wait also stores the dialog it finds, so picker is set once the condition holds.
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<AppDialog>()) != nullptr; }));
    ASSERT_TRUE(picker->findChild<QCalendarWidget*>());
    EXPECT_EQ(picker->findChild<QCalendarWidget*>()->selectedDate(), QDate(2026, 5, 20));
    picker->reject();
    // The first dialog must be gone before the time picker opens, otherwise the next search could
    // find the old one.
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<AppDialog>(); }));
    EXPECT_EQ(birth->value(), QDate(1990, 3, 9)) << "cancelling keeps the chosen date";

    auto* contact = input<AppTimeField>(screen, QStringLiteral("Melhor horário para contato"));
    ASSERT_TRUE(contact);
    // A time other than the present one, so that the picker's 10:45 cannot have come from the
    // field.
    contact->setText(QStringLiteral("08:00"));
    QTest::keyClicks(contact->edit(), QStringLiteral("9"));
    EXPECT_EQ(contact->text(), u"08:00") << "a time is picked, never typed";
    QTest::mouseClick(contact->edit(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return (picker = visibleDialog<AppDialog>()) != nullptr; }));
    ASSERT_TRUE(picker->findChild<QTimeEdit*>());
    EXPECT_EQ(picker->findChild<QTimeEdit*>()->time(), QTime(10, 45));
    picker->reject();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<AppDialog>(); }));
    EXPECT_EQ(contact->text(), u"08:00");
    // Takes the fixed instant and the offset off the clock again.
    clock.setInstantSource({});
    clock.setOffsetMinutes(std::nullopt);
}
