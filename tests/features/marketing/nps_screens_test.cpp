// The NPS pages as a clinic uses them against the development service: the marketing tabs, a survey made
// from a template with an extra question and a refused save, the general and a patient's link, a draft
// that cannot be linked yet, and the results with their empty state.

#include "core/desktop/desktop_service.h"
#include "core/routing/app_router.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/marketing_tab_chips.h"
#include "features/marketing/screens/nps_results_screen.h"
#include "features/marketing/screens/nps_surveys_screen.h"
#include "features/marketing/widgets/marketing_record_cards.h"
#include "features/marketing/widgets/nps_distribution_view.h"
#include "features/marketing/widgets/nps_link_dialog.h"
#include "features/marketing/widgets/nps_question_dialog.h"
#include "features/marketing/widgets/nps_survey_dialog.h"
#include "features/patients/patient_picker_field.h"

#include "patient_picker_driver.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the real screens with simulated clicks and typing against a fake service, whose answers a
// test can replace and whose received requests it can read back. A test usually opens the list,
// picks an entry from a survey's menu, waits for the dialog and then checks widgets, notices and
// the request sent. Loading and dialogs finish through the event loop, so results are polled with
// waitUntil before they are read. A recording desktop stands in for the system one, so addresses
// the screens open end up in a list. It must be in place before a screen is shown, which is why
// set-up installs it.
class NpsScreensTest : public ScreenTest
{
protected:
    // The base set-up runs first because the window and the provider scope used below belong to
    // it. The fixed window size keeps layouts and screenshots comparable between runs.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, m_desktop);
        session();
    }

    // Some tests end with a dialog still open, and a failed ASSERT can leave one at any point, so
    // dialogs are closed while the window still exists, before the base tears down.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Shows the survey list and waits for its first load. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value; after a timeout the test goes on with a
    // screen that is not ready and a recorded failure.
    NpsSurveysScreen* open()
    {
        auto* screen = show(new NpsSurveysScreen);
        EXPECT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
        return screen;
    }

    // Finds the card by survey name, so tests do not depend on the order in which the service
    // lists them. With duplicate names the first row wins; a missing name records a failure and
    // gives -1, which callers pass on as it is.
    static int rowOf(NpsSurveysScreen* screen, const QString& name)
    {
        const JsonList& shown = screen->cards()->model()->records();
        for (int row = 0; row < shown.size(); ++row) {
            if (shown.at(row).value(u"name").toString() == name)
                return row;
        }
        ADD_FAILURE() << "no survey " << name.toStdString();
        return -1;
    }

    // The menu part of a card is located by its rectangle, so the click goes to the middle of that
    // rectangle on the view's viewport. Returns whether the entry could be chosen, which callers
    // assert.
    static bool chooseInMenu(NpsSurveysScreen* screen, const QString& name, const QString& entry)
    {
        const QRect rect = screen->cards()->partRect(rowOf(screen, name), MarketingRecordCards::Part::menu);
        return chooseMenuEntry(screen->cards()->view()->viewport(), rect.center(), entry);
    }

    // The lambda stores the dialog it finds, so the pointer tested is the one returned. It is null
    // after a timeout, hence the ASSERT after each call. A dialog of the same type left open
    // earlier would be found at once, so close that one first.
    template <typename T> static T* waitForDialog()
    {
        T* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<T>()) != nullptr; }));
        return dialog;
    }

    // Lists what the icon buttons offer. Buttons without a tooltip, such as the WhatsApp one, are
    // left out, and so are hidden ones. The order is that of the widget tree, and tests compare
    // the whole list, so reordering buttons changes the expected values.
    static QStringList tooltipsIn(QWidget* root)
    {
        QStringList tips;
        for (auto* button : root->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && !button->toolTip().isEmpty())
                tips.append(button->toolTip());
        }
        return tips;
    }

    // Keeps the opened addresses in order; tests check the count before reading the last one. As a
    // fixture member it outlives the tear-down of the screens that use it.
    RecordingDesktopService m_desktop;
};

} // namespace

TEST_F(NpsScreensTest, TheTabRowNamesTheFourSubModulesAndSwitchesBetweenThem)
{
    QStringList labels;
    // A star marks the selected item, so one list comparison covers labels, order and selection,
    // including that no second item is selected.
    for (const AppTabChipItem& item : marketingTabChipItems(QStringLiteral("nps")))
        labels.append(item.label + (item.selected ? QStringLiteral("*") : QString()));
    EXPECT_EQ(labels, (QStringList { "Landing Pages", "Redes Sociais", "Comunicação Social", "NPS*" }));
    for (const AppTabChipItem& item : marketingTabChipItems(QStringLiteral("outro")))
        EXPECT_FALSE(item.selected) << "a key of no sub-module selects nothing";

    NpsSurveysScreen* screen = open();
    auto* bar = screen->findChild<AppTabChipBar*>(QStringLiteral("marketingTabChips"));
    ASSERT_TRUE(bar);
    // Guards the access to the first chip below, which is expected to lead to the landing pages.
    ASSERT_EQ(bar->chips().size(), 4);
    QTest::mouseClick(bar->chips().first(), Qt::LeftButton);
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), u"/marketing/landing-pages");
}

TEST_F(NpsScreensTest, ListsTheSurveysWithTheirStatusLinkAndAnswers)
{
    NpsSurveysScreen* screen = open();
    EXPECT_EQ(screen->cards()->model()->records().size(), 3);
    // The subtitle is computed from the record the card holds, so status, link and count are
    // checked without reading painted text.
    EXPECT_EQ(npsSurveySubtitle(screen->cards()->model()->record(rowOf(screen, "Satisfação pós-consulta"))),
        u"Publicada · Link: /nps/pos-consulta · 8 respostas");
    EXPECT_EQ(npsSurveySubtitle(screen->cards()->model()->record(rowOf(screen, "Pós-procedimento (rascunho)"))),
        u"Rascunho · Link: /nps/pos-procedimento · 0 respostas")
        << "a survey without a count shows 0";
    grabToPng(&window(), "nps_surveys_light");
    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(1024, 700);
    grabToPng(&window(), "nps_surveys_1024_dark");

    // A failed refresh shows the error in place of the list.
    service().replace("GET", "/v1/marketing/nps", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    // The list already holds three surveys and only this second load fails, which shows that an
    // error replaces data that was there before.
    screen->load();
    ASSERT_TRUE(waitUntil([&] { return screen->scaffold()->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível carregar as pesquisas.")));
}

// Goes through three stages in one dialog: a refusal by the fields themselves, a refusal by the
// service, and a save that is accepted. What was entered has to survive the first two.
TEST_F(NpsScreensTest, ASurveyFromTheKioskTemplateKeepsEverythingWhenTheServiceRefusesIt)
{
    // Only the POST answer is replaced, so the list itself still loads normally.
    service().replace("POST", "/v1/marketing/nps",
        FakeAnswer::json(QJsonObject { { "message", "Limite de pesquisas do plano atingido." } }, 422));
    NpsSurveysScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Nova pesquisa")));
    auto* dialog = waitForDialog<NpsSurveyDialog>();
    ASSERT_TRUE(dialog);
    auto* name = findNamed<QLineEdit>(dialog, "npsSurveyName");
    // Typed before the template is chosen, to show that the choice overwrites it.
    type(name, QStringLiteral("Algo digitado"));
    ASSERT_TRUE(chooseOption(
        findNamed<AppSelectField>(dialog, "npsSurveyTemplate"), QStringLiteral("Avaliação rápida (kiosk)")));
    EXPECT_EQ(name->text(), u"Avaliação rápida") << "the template replaces the typed name";
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "npsSurveyKiosk")->text(), u"5");

    // A list question cannot be confirmed before it has a choice, and says so.
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar pergunta")));
    auto* question = waitForDialog<NpsQuestionDialog>();
    ASSERT_TRUE(question);
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    // The empty question text is reported first; the missing choices are only checked once the
    // text is there.
    EXPECT_EQ(fieldFrameOf(findNamed<QLineEdit>(question, "npsQuestionLabel"))->errorText(), u"Escreva a pergunta.");
    type(findNamed<QLineEdit>(question, "npsQuestionLabel"), QStringLiteral("Como nos conheceu?"));
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(question, "npsQuestionType"), QStringLiteral("Lista suspensa")));
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    // Comparing with the same pointer shows that this very dialog stayed open, not that a new one
    // took its place.
    EXPECT_EQ(visibleDialog<NpsQuestionDialog>(), question);
    EXPECT_TRUE(findNamed<QLabel>(question, "npsQuestionNoOptions")->isVisible());
    type(findNamed<QLineEdit>(question, "npsQuestionNewOption"), QStringLiteral("Instagram"));
    // Return turns the typed text into a choice, after which confirming is accepted.
    QTest::keyClick(findNamed<QLineEdit>(question, "npsQuestionNewOption"), Qt::Key_Return);
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    // The new question reaches the survey dialog after the question dialog is confirmed, so the
    // list is polled before its first entry is read. The exact comparison also shows that it has
    // no position yet; the position 0 in the request further down is added on saving.
    ASSERT_TRUE(waitUntil([&] { return dialog->questions().size() == 1; }));
    EXPECT_EQ(dialog->questions().first(),
        (QJsonObject { { "field_type", "select" }, { "label", "Como nos conheceu?" }, { "required", false },
            { "options", QJsonArray { "Instagram" } } }));

    // A kiosk reset out of range is told on its field, not replaced.
    auto* kiosk = findNamed<QLineEdit>(dialog, "npsSurveyKiosk");
    retype(kiosk, QStringLiteral("2"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_EQ(fieldFrameOf(kiosk)->errorText(), u"Informe um número inteiro de 3 a 120 segundos.");
    // The field check stops the save before any request leaves, so the request log must still be
    // empty.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/marketing/nps").empty());
    retype(kiosk, QStringLiteral("5"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // The notice joins a fixed prefix with the message from the service's 422 answer, so the user
    // sees the service's own reason.
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(u"Erro ao salvar pesquisa: Limite de pesquisas do plano atingido.");
    }));
    EXPECT_EQ(visibleDialog<NpsSurveyDialog>(), dialog) << "the dialog stays with what was typed";
    EXPECT_EQ(name->text(), u"Avaliação rápida");
    EXPECT_EQ(dialog->questions().size(), 1);
    // Reads the last POST. The thank-you message was never typed here, so it must have come from
    // the template.
    const QJsonObject sent = service().requestsTo("POST", "/v1/marketing/nps").back().json().toObject();
    EXPECT_EQ(sent.value(u"kiosk_reset_seconds").toInt(), 5);
    EXPECT_EQ(sent.value(u"thank_you_message").toString(), u"Obrigado pela sua avaliação!");
    EXPECT_EQ(sent.value(u"questions").toArray().first().toObject().value(u"position").toInt(), 0);
    grabToPng(dialog, "nps_survey_dialog");

    // Once the service takes it, the dialog closes and the list shows it.
    service().replace("POST", "/v1/marketing/nps", FakeAnswer::json(QJsonObject { { "survey", QJsonObject() } }));
    // Saves again without retyping anything, which only works because the refused save left the
    // dialog filled.
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Pesquisa criada"); }));
    // Checked without waiting, so the dialog must already be gone when the success notice appears.
    EXPECT_FALSE(visibleDialog<NpsSurveyDialog>());
}

// Edits one question of a stored survey and follows it into the PUT body. Keys without a field in
// the editor must come back unchanged, since the request carries the edited questions.
TEST_F(NpsScreensTest, EditingKeepsAQuestionsOtherKeysAndTheNameIsRequired)
{
    NpsSurveysScreen* screen = open();
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Editar")));
    auto* dialog = waitForDialog<NpsSurveyDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(findNamed<AppSelectField>(dialog, "npsSurveyTemplate")) << "editing offers no template";
    ASSERT_EQ(dialog->questions().size(), 3);
    const QList<QAbstractButton*> edits = dialog->findChildren<QAbstractButton*>();
    QAbstractButton* editFirst = nullptr;
    // The edit buttons share one tooltip, so the first match in the widget tree is taken as the
    // button of the first question.
    for (QAbstractButton* button : edits) {
        if (button->toolTip() == u"Editar pergunta" && !editFirst)
            editFirst = button;
    }
    ASSERT_TRUE(editFirst);
    QTest::mouseClick(editFirst, Qt::LeftButton);
    auto* question = waitForDialog<NpsQuestionDialog>();
    ASSERT_TRUE(question);
    // A minimum of 5 with a maximum of 1 is refused on the minimum field. Only the maximum is then
    // changed, so the accepted scale is 5 to 10 and the typed minimum is kept through the refusal.
    retype(findNamed<QLineEdit>(question, "npsQuestionMin"), QStringLiteral("5"));
    retype(findNamed<QLineEdit>(question, "npsQuestionMax"), QStringLiteral("1"));
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    EXPECT_EQ(fieldFrameOf(findNamed<QLineEdit>(question, "npsQuestionMin"))->errorText(),
        u"O mínimo deve ser menor que o máximo.");
    retype(findNamed<QLineEdit>(question, "npsQuestionMax"), QStringLiteral("10"));
    retype(findNamed<QLineEdit>(question, "npsQuestionLabel"), QStringLiteral("Nota da equipe"));
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    // Waits for the new label because the edited question is handed over once its dialog closes;
    // reading earlier could return the old one.
    ASSERT_TRUE(waitUntil([&] { return dialog->questions().first().value(u"label").toString() == u"Nota da equipe"; }));
    const QJsonObject edited = dialog->questions().first();
    EXPECT_EQ(edited.value(u"position").toInt(), 0) << "keys the editor does not show stay";
    EXPECT_EQ(edited.value(u"min").toInt(), 5);
    EXPECT_EQ(edited.value(u"min_label").toString(), u"Ruim");

    // A name made only of spaces counts as empty.
    retype(findNamed<QLineEdit>(dialog, "npsSurveyName"), QStringLiteral("  "));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_EQ(fieldFrameOf(findNamed<QLineEdit>(dialog, "npsSurveyName"))->errorText(), u"Informe o nome da pesquisa.");
    EXPECT_EQ(visibleDialog<NpsSurveyDialog>(), dialog);
    retype(findNamed<QLineEdit>(dialog, "npsSurveyName"), QStringLiteral("Pós-consulta"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Pesquisa atualizada"); }));
    // The maximum of 10 shows that the edit reached the request. The status was not touched in
    // this test, so "published" must be sent as loaded; losing it would change the survey's state
    // on a simple rename.
    const QJsonObject sent = service().requestsTo("PUT", "/v1/marketing/nps/n1").back().json().toObject();
    EXPECT_EQ(sent.value(u"questions").toArray().first().toObject().value(u"max").toInt(), 10);
    EXPECT_EQ(sent.value(u"status").toString(), u"published");
}

// Compares the two uses of the link dialog. The general link has the poster and kiosk actions,
// while a patient's link is personal and offers neither.
TEST_F(NpsScreensTest, TheGeneralLinkOffersPosterAndKioskAndAPatientLinkOnlyWhatsappAndCopy)
{
    NpsSurveysScreen* screen = open();
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Link / QR / Kiosk")));
    auto* general = waitForDialog<NpsLinkDialog>();
    ASSERT_TRUE(general);
    EXPECT_TRUE(shows(general, QStringLiteral("Link da pesquisa NPS")));
    // A null pixmap would mean that no QR code was drawn.
    EXPECT_FALSE(findNamed<QLabel>(general, "npsLinkQr")->pixmap().isNull());
    EXPECT_EQ(tooltipsIn(general), (QStringList { "Fechar", "Copiar link", "Imprimir cartaz", "Copiar link kiosk" }));
    grabToPng(general, "nps_link_general");
    QTest::mouseClick(findNamed<QAbstractButton>(general, "Copiar link"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), u"https://oravela.dev/nps/pos-consulta");
    // The notice may be hosted by the main window or by the dialog, so either place counts.
    EXPECT_TRUE(noticesOn(window()).contains(u"Link copiado!") || noticesOn(*general).contains(u"Link copiado!"));
    QTest::mouseClick(findNamed<QAbstractButton>(general, "Copiar link kiosk"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), u"https://oravela.dev/nps/pos-consulta?modo=kiosk");
    QTest::mouseClick(findNamed<QAbstractButton>(general, "Imprimir cartaz"), Qt::LeftButton);
    // Neither of the two copies above may open anything, so the poster must be the first recorded
    // address.
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_EQ(m_desktop.opened.last().toString(), u"https://oravela.dev/nps/pos-consulta/cartaz");
    ASSERT_TRUE(click(general, QStringLiteral("WhatsApp")));
    ASSERT_EQ(m_desktop.opened.size(), 2);
    // By default QUrl turns escapes such as %C3%A1 back into letters when printed; the fully
    // encoded form is needed to see what is really opened.
    EXPECT_TRUE(m_desktop.opened.last().toString(QUrl::FullyEncoded).startsWith(u"https://wa.me/?text=Ol%C3%A1!"));
    general->reject();
    // The old dialog has to be gone before the patient's one is awaited, because both have the
    // same type and the wait below would otherwise return this one.
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<NpsLinkDialog>(); }));

    ASSERT_TRUE(
        chooseInMenu(screen, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Enviar para paciente")));
    auto* ask = waitForDialog<AppFormDialog>();
    ASSERT_TRUE(ask);
    auto* generate = findNamed<QPushButton>(ask, "npsPatientGenerate");
    EXPECT_FALSE(generate->isEnabled()) << "no link before a patient is chosen";
    auto* picker = ask->findChild<PatientPickerField*>();
    ASSERT_TRUE(choosePatientInPicker(picker, QStringLiteral("Maria Aparecida")));
    ASSERT_TRUE(generate->isEnabled());
    // Choosing, removing and choosing again shows that the button follows the current selection
    // and not merely the first choice.
    ASSERT_TRUE(removePickedPatient(picker));
    EXPECT_FALSE(generate->isEnabled()) << "clearing the patient disables it again";
    ASSERT_TRUE(choosePatientInPicker(picker, QStringLiteral("Maria Aparecida")));
    QTest::mouseClick(generate, Qt::LeftButton);
    auto* personal = waitForDialog<NpsLinkDialog>();
    ASSERT_TRUE(personal);
    // The patient's id travels as a query parameter of the same link route that the general link
    // uses.
    EXPECT_EQ(service().requestsTo("GET", "/v1/marketing/nps/n1/link").back().queryValue("patient_id"), u"1");
    EXPECT_TRUE(shows(personal, QStringLiteral("Pesquisa para Maria Aparecida da Silva")));
    EXPECT_EQ(tooltipsIn(personal), (QStringList { "Fechar", "Copiar link" }));
    ASSERT_TRUE(click(personal, QStringLiteral("WhatsApp")));
    // The number in the address comes from the chosen patient, with 55 in front, unlike the
    // general link, whose address has no number.
    EXPECT_TRUE(m_desktop.opened.last().toString(QUrl::FullyEncoded).startsWith(u"https://wa.me/5511981371211?text="));
}

TEST_F(NpsScreensTest, ADraftSaysToPublishBeforeLinking)
{
    NpsSurveysScreen* screen = open();
    ASSERT_TRUE(
        chooseInMenu(screen, QStringLiteral("Pós-procedimento (rascunho)"), QStringLiteral("Link / QR / Kiosk")));
    // A draft gets an instruction to publish instead of a generic error, and the link dialog must
    // not appear at all.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Publique a pesquisa antes de gerar o link."); }));
    EXPECT_FALSE(visibleDialog<NpsLinkDialog>());

    // Another refusal that only mentions 422 in its text is told as it is.
    service().replace("GET", "/v1/marketing/nps/n1/link",
        FakeAnswer::json(QJsonObject { { "message", "Erro 422 no provedor de links." } }, 502));
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Link / QR / Kiosk")));
    // This answer has status 502 and merely mentions 422 in its text, so the kind of refusal has
    // to be read from the status and not from the message. Any matching notice is enough because
    // the one from the draft may still be on screen.
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesOn(window());
        return std::any_of(
            shown.begin(), shown.end(), [](const QString& n) { return n.startsWith(u"Erro ao gerar link"); });
    }));
}

TEST_F(NpsScreensTest, CancellingTheDeleteSendsNothing)
{
    NpsSurveysScreen* screen = open();
    // The answer for the confirmation is set before the menu entry is chosen, because the question
    // is asked as part of that choice.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Recepção (kiosk)"), QStringLiteral("Excluir")));
    // The log of DELETE requests must be empty after a refusal; the confirmed round below shows
    // that the same path does delete, taking the list from three surveys to two.
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/marketing/nps/n2").empty());
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Recepção (kiosk)"), QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([&] { return screen->cards()->model()->records().size() == 2; }));
}

TEST_F(NpsScreensTest, ResultsShowTheZoneSharesDistributionAndAnswers)
{
    auto* screen = show(new NpsResultsScreen(QStringLiteral("n1")));
    ASSERT_TRUE(waitUntil([&] { return screen->scaffold()->status() == PageStatus::data; }));
    QStringList kpis;
    // Label, value and subtitle go into one string per card, so a value shown on the wrong card
    // fails the comparison.
    for (KpiCard* card : screen->findChildren<KpiCard*>())
        kpis.append(card->label() + u'=' + card->value() + u'|' + card->subtitle());
    // Of 8 answers, 5 promoters are 62.5% and 1 detractor is 12.5%, and the difference gives the
    // NPS of 50. Each share is rounded on its own, so 63, 25 and 13 add up to 101.
    EXPECT_EQ(kpis,
        (QStringList { "NPS=50|Zona de qualidade", "Respostas=8|", "Promotores (9-10)=5|63%", "Neutros (7-8)=2|25%",
            "Detratores (0-6)=1|13%" }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Satisfação pós-consulta")));
    auto* distribution = screen->findChild<NpsDistributionView*>();
    ASSERT_TRUE(distribution);
    // The fill is not the share of all answers: scores 9 and 10 together have 5 of the 8, yet the
    // row for 10 is full.
    EXPECT_DOUBLE_EQ(distribution->fillOf(10), 1.0);
    EXPECT_DOUBLE_EQ(distribution->fillOf(0), 0.0);
    QStringList meta;
    for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("npsResponseMeta")))
        meta.append(label->text());
    // The demo's "now" is 11:30 in the clinic: an hour before is 10:30 there, whatever the machine's zone.
    EXPECT_EQ(meta.first(), u"Kiosk · 16/12/2026 10:30");
    EXPECT_TRUE(shows(screen, QStringLiteral("Anônimo")));
    const QList<StatusBadge*> badges = screen->findChildren<StatusBadge*>();
    // The count is asserted before the first badge is read, and a second badge would mean that an
    // unflagged answer was marked too.
    ASSERT_EQ(badges.size(), 1) << "only the answer the service flagged carries the badge";
    EXPECT_EQ(badges.first()->label(), u"Detrator");
    EXPECT_TRUE(shows(screen, QStringLiteral("O que mais influenciou a sua nota?: Esperei 40 minutos")));
    grabToPng(&window(), "nps_results_light");
    // A theme switch with the page open builds the figures again in the new colours.
    const QPointer<KpiCard> lightCard = screen->findChild<KpiCard*>();
    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(1024, 700);
    // A QPointer turns null when its object is destroyed, so this shows that the old card was
    // deleted and not just recoloured; a plain pointer would be left dangling. The second half
    // waits until the new cards exist.
    ASSERT_TRUE(waitUntil([&] { return lightCard.isNull() && screen->findChild<KpiCard*>(); }));
    // The rebuilt cards still need their layout pass, otherwise the screenshot could catch them
    // unplaced.
    settleLayouts();
    grabToPng(&window(), "nps_results_1024_dark");

    // A survey without answers reaches a page status of its own, so the page shows the empty
    // message and not figures made of zeros.
    auto* empty = show(new NpsResultsScreen(QStringLiteral("n2")));
    ASSERT_TRUE(waitUntil([&] { return empty->scaffold()->status() == PageStatus::empty; }));
    EXPECT_TRUE(shows(empty, QStringLiteral("Nenhuma resposta ainda")));
}
