// The NPS and landing pages as a clinic uses them against the development service: the marketing tabs, a
// survey made from a template with an extra question and a refused save, the general and a patient's link, a
// draft that cannot be linked yet, the results with their empty state; the landing pages' search and status
// filter, publishing, settings, deletion, a page created from a template up to the builder, the builder's
// hand-over to the browser, and the public address the client forwards.

#include "core/api/cached_secure_storage.h"
#include "core/api/error_texts.h"
#include "core/api/http_client.h"
#include "core/api/request_failure.h"
#include "core/desktop/desktop_service.h"
#include "core/routing/app_router.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_state_column.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/marketing_tab_chips.h"
#include "features/marketing/screens/landing_page_builder_screen.h"
#include "features/marketing/screens/landing_pages_screen.h"
#include "features/marketing/screens/nps_results_screen.h"
#include "features/marketing/screens/nps_surveys_screen.h"
#include "features/marketing/screens/public_landing_page_screen.h"
#include "features/marketing/widgets/landing_page_create_dialog.h"
#include "features/marketing/widgets/landing_page_settings_dialog.h"
#include "features/marketing/widgets/landing_template_card.h"
#include "features/marketing/widgets/lp_builder_view.h"
#include "features/marketing/widgets/marketing_record_cards.h"
#include "features/marketing/widgets/marketing_record_list_page.h"
#include "features/marketing/widgets/nps_distribution_view.h"
#include "features/marketing/widgets/nps_link_dialog.h"
#include "features/marketing/widgets/nps_question_dialog.h"
#include "features/marketing/widgets/nps_survey_dialog.h"
#include "features/patients/patient_picker_field.h"

#include "fake_service.h"
#include "keyboard_focus.h"
#include "patient_picker_driver.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>

using namespace oravela;
using namespace oravela::tests;
using LandingPart = MarketingRecordCards::Part;

namespace {

// Calls `seen` at each paint of `watched`, before the widget paints.
class PaintSpy final : public QObject
{
public:
    // The spy has no parent and the watched widget does not own it, so whoever creates it decides
    // how long paints are reported. As a local declared after the variables its callback captures,
    // it is destroyed before they are, and no paint can reach a captured reference that is gone.
    PaintSpy(QWidget* watched, std::function<void()> seen)
        : m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    // The callback runs while the paint is still on its way to the widget, so it sees the state
    // that this very paint is about to draw. Handing the result of the base class back, which is
    // false, lets the event through; returning true here would swallow the paint and leave the
    // widget blank.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_seen();
        return QObject::eventFilter(watched, event);
    }

private:
    // Called without a check at each paint, so it has to hold a callable: an empty std::function
    // would throw from inside event delivery.
    std::function<void()> m_seen;
};

// Shared ground for the tests below: it opens a screen and waits for its data, turns a record's
// name into a row and a rectangle to click, and records what the client hands to the desktop.
// GoogleTest builds a new instance for each test, so counts such as `m_desktop.opened.size()`
// start from zero every time.
class MarketingModulePagesTest : public ScreenTest
{
protected:
    // The base class goes first because window() and scope() are used right after it. The desktop
    // override is in place before any screen exists, so a screen that reads the provider gets the
    // recorder and no test starts a real browser.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, m_desktop);
        session();
    }

    // A test can end with a dialog still on screen, either because that is what it checks (a
    // refused save keeps the dialog) or because an ASSERT left it early. Dialogs are therefore
    // closed first, while the window and the services of the base fixture still exist.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The first load runs inside this call, so an answer meant for it has to be put into the
    // service beforehand; one replaced later only shows after another load. A load that never gets
    // ready is recorded as a failure, but the screen is returned all the same.
    NpsSurveysScreen* openSurveys()
    {
        auto* screen = show(new NpsSurveysScreen);
        EXPECT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
        return screen;
    }

    // The row comes from the records the card model holds at this moment, so it fits partRect()
    // and record() until the next reload or deletion. With two surveys of one name the first wins.
    // An unknown name records a failure and gives -1, which lets a test use the call itself as a
    // check that a survey is listed.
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

    // A card's buttons are reached as rectangles within the list's viewport, not as widgets of
    // their own. The rectangle is asked for on each call, so it follows a list that was reloaded
    // or a window that was resized in between. False means the entry could not be chosen, which
    // callers assert on.
    static bool chooseInMenu(NpsSurveysScreen* screen, const QString& name, const QString& entry)
    {
        const QRect rect = screen->cards()->partRect(rowOf(screen, name), MarketingRecordCards::Part::menu);
        return chooseMenuEntry(screen->cards()->view()->viewport(), rect.center(), entry);
    }

    // Unlike the surveys screen, this one keeps its load state in the list page it wraps, so the
    // wait and all the later lookups go through page().
    LandingPagesScreen* openLandingPages()
    {
        auto* screen = show(new LandingPagesScreen);
        EXPECT_TRUE(waitUntil([screen] { return screen->page()->state().load().status() == LoadStatus::ready; }));
        return screen;
    }

    // The model holds what is left after the search and the status filter, in display order, so
    // this list answers both which pages are shown and in what order. A record without a name
    // still adds an empty string, which keeps positions here equal to the model's rows.
    static QStringList shownNames(LandingPagesScreen* screen)
    {
        QStringList names;
        for (const QJsonObject& page : screen->page()->cards()->model()->records())
            names.append(page.value(u"name").toString());
        return names;
    }

    // Works because shownNames() yields exactly one entry per row: the position of the name is the
    // row. For a page called twice this is the first of them. The name has to be among the shown
    // ones, so a filter that hides the page must be cleared before its parts are asked for.
    static QRect partOf(LandingPagesScreen* screen, const QString& name, LandingPart part)
    {
        return screen->page()->cards()->partRect(int(shownNames(screen).indexOf(name)), part);
    }

    static bool chooseInMenu(LandingPagesScreen* screen, const QString& name, const QString& entry)
    {
        return chooseMenuEntry(
            screen->page()->cards()->view()->viewport(), partOf(screen, name, LandingPart::menu).center(), entry);
    }

    // Badges that are not on screen are passed over, so the text is one the user can read. With no
    // visible badge the result is an empty string, which makes a comparison fail with a readable
    // message instead of stopping the test.
    static QString countShown(LandingPagesScreen* screen)
    {
        for (CountBadge* badge : screen->findChildren<CountBadge*>()) {
            if (badge->isVisible())
                return badge->label();
        }
        return {};
    }

    // Many dialogs open only after a request has been answered, so the lookup is repeated until
    // one of type T is visible. The predicate stores what it found, which spares a second search.
    // After a timeout the failure is recorded and the result is null, hence the ASSERT_TRUE that
    // callers put behind it.
    template <typename T> static T* waitForDialog()
    {
        T* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<T>()) != nullptr; }));
        return dialog;
    }

    // Opens the create dialog from `screen`, types the name and saves, then waits for the lost answer to be told;
    // none when a step fails (the failure recorded).
    template <typename T>
    T* createLosingTheAnswer(
        QWidget* screen, const QString& create, const char* nameField, const QString& name, const QString& save)
    {
        // GoogleTest's ASSERT macros only work in functions returning void. This one returns the
        // dialog, so a step that cannot go on records its failure by hand and gives null.
        if (!click(screen, create)) {
            ADD_FAILURE() << "no " << create.toStdString();
            return nullptr;
        }
        T* dialog = waitForDialog<T>();
        if (!dialog)
            return nullptr;
        type(findNamed<QLineEdit>(dialog, QString::fromLatin1(nameField)), name);
        EXPECT_TRUE(click(dialog, save));
        // The lost answer itself has to be arranged by the caller with injectFault() before this
        // helper runs. Waiting for the notice also makes sure the save is over when the dialog is
        // handed back, so the caller can leave it at once.
        EXPECT_TRUE(waitUntil([&] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }))
            << noticesOn(window()).join(" | ").toStdString();
        return dialog;
    }

    // Collects the visible buttons that carry a tooltip, in the order findChildren() walks them,
    // and the tests compare that order too. Text buttons without a tooltip drop out, which is why
    // the link dialog's "WhatsApp" is clicked by its text and is missing from the expected lists.
    static QStringList tooltipsIn(QWidget* root)
    {
        QStringList tips;
        for (auto* button : root->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && !button->toolTip().isEmpty())
                tips.append(button->toolTip());
        }
        return tips;
    }

    // The provider hands out this same object, so what a screen opens can be read here straight
    // away. `opened` only grows during a test: the second address opened is found at size 2, not
    // at size 1 again.
    RecordingDesktopService m_desktop;
};

} // namespace

TEST_F(MarketingModulePagesTest, TheTabRowNamesTheFourSubModulesAndSwitchesBetweenThem)
{
    // The star folds label and selection into one string, so a single comparison covers the names,
    // their order and the fact that exactly one chip, the one of the given key, is selected.
    QStringList labels;
    for (const AppTabChipItem& item : marketingTabChipItems(QStringLiteral("nps")))
        labels.append(item.label + (item.selected ? QStringLiteral("*") : QString()));
    EXPECT_EQ(labels, (QStringList { "Landing Pages", "Redes Sociais", "Comunicação Social", "NPS*" }));
    for (const AppTabChipItem& item : marketingTabChipItems(QStringLiteral("outro")))
        EXPECT_FALSE(item.selected) << "a key of no sub-module selects nothing";

    NpsSurveysScreen* screen = openSurveys();
    auto* bar = screen->findChild<AppTabChipBar*>(QStringLiteral("marketingTabChips"));
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->chips().size(), 4);
    // The first chip is "Landing Pages" by the order checked above. The route is read right after
    // the click without a wait, so the switch has to happen within the click itself.
    QTest::mouseClick(bar->chips().first(), Qt::LeftButton);
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), u"/marketing/landing-pages");
}

TEST_F(MarketingModulePagesTest, ListsTheSurveysWithTheirStatusLinkAndAnswers)
{
    // Three surveys come from the service's own demo data. Other tests count from that number: one
    // more after a creation gives 4, one fewer after a deletion gives 2.
    NpsSurveysScreen* screen = openSurveys();
    EXPECT_EQ(screen->cards()->model()->records().size(), 3);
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
    // Replacing the answer changes nothing on screen by itself; the screen has to ask again. The
    // list was loaded before, so this covers a refresh that fails over existing content and not a
    // first load that fails.
    screen->load();
    ASSERT_TRUE(waitUntil([&] { return screen->scaffold()->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível carregar as pesquisas.")));
}

// No survey yet: the empty state with the satisfied face, its texts and the create button.
TEST_F(MarketingModulePagesTest, NoSurveyShowsTheSatisfiedFaceAndTheCreateButton)
{
    // Has to come before the screen is opened, because the only load in this test is the one that
    // opening starts.
    service().replace("GET", "/v1/marketing/nps", FakeAnswer::json(QJsonObject { { "surveys", QJsonArray {} } }));
    NpsSurveysScreen* screen = openSurveys();
    auto* empty = screen->findChild<EmptyState*>(QStringLiteral("npsSurveysEmpty"));
    ASSERT_TRUE(empty);
    // findChild() also returns hidden widgets, so finding the empty state proves only that it was
    // built. Its visibility is what tells that the page switched over to it.
    ASSERT_TRUE(waitUntil([empty] { return empty->isVisible(); }));
    EXPECT_EQ(empty->title(), "Nenhuma pesquisa NPS");
    EXPECT_TRUE(empty->action());
    // The expected picture is drawn with the icon name, colour and size the empty state should
    // use, then compared pixel by pixel. A different icon fails the test, and so does the right
    // one in another colour or size.
    const QImage face = iconPixmap(u"sentiment_satisfied", appColors().border, pageStateIconSize).toImage();
    bool shown = false;
    // Labels that only hold text have a null pixmap, whose image differs from the face, so they
    // need no special case. One match among all the labels is enough.
    for (const QLabel* label : empty->findChildren<QLabel*>())
        shown = shown || label->pixmap().toImage() == face;
    EXPECT_TRUE(shown) << "the satisfied face heads the empty state";
}

TEST_F(MarketingModulePagesTest, ASurveyFromTheKioskTemplateKeepsEverythingWhenTheServiceRefusesIt)
{
    // The refusal is in place from the start although it matters only near the end. Until then the
    // test relies on the dialog's own checks, and an empty list of POST requests proves that they
    // stop a save before it leaves the client.
    service().replace("POST", "/v1/marketing/nps",
        FakeAnswer::json(QJsonObject { { "message", "Limite de pesquisas do plano atingido." } }, 422));
    NpsSurveysScreen* screen = openSurveys();
    ASSERT_TRUE(click(screen, QStringLiteral("Nova pesquisa")));
    auto* dialog = waitForDialog<NpsSurveyDialog>();
    ASSERT_TRUE(dialog);
    auto* name = findNamed<QLineEdit>(dialog, "npsSurveyName");
    // Something is typed before the template is picked so that the check on the name can tell a
    // replaced text from a field that was simply empty.
    type(name, QStringLiteral("Algo digitado"));
    ASSERT_TRUE(chooseOption(
        findNamed<AppSelectField>(dialog, "npsSurveyTemplate"), QStringLiteral("Avaliação rápida (kiosk)")));
    EXPECT_EQ(name->text(), u"Avaliação rápida") << "the template replaces the typed name";
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "npsSurveyKiosk")->text(), u"5");

    // A list question cannot be confirmed before it has a choice, and says so.
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar pergunta")));
    auto* question = waitForDialog<NpsQuestionDialog>();
    ASSERT_TRUE(question);
    // Confirmed while the label is still blank: the message lands on the label's own frame and the
    // dialog remains open, so the next lines go on in the same dialog.
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    EXPECT_EQ(fieldFrameOf(findNamed<QLineEdit>(question, "npsQuestionLabel"))->errorText(), u"Escreva a pergunta.");
    type(findNamed<QLineEdit>(question, "npsQuestionLabel"), QStringLiteral("Como nos conheceu?"));
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(question, "npsQuestionType"), QStringLiteral("Lista suspensa")));
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    // With a label but no choice the confirmation is turned down again. Comparing with the same
    // pointer shows that this very dialog stayed, and that it was not closed and opened anew.
    EXPECT_EQ(visibleDialog<NpsQuestionDialog>(), question);
    EXPECT_TRUE(findNamed<QLabel>(question, "npsQuestionNoOptions")->isVisible());
    type(findNamed<QLineEdit>(question, "npsQuestionNewOption"), QStringLiteral("Instagram"));
    // Return in this field adds the typed choice to the list; it does not confirm the question,
    // which is why the button is still clicked afterwards. The other way to add a choice, the
    // "Adicionar" button, is used in the test of the long choice.
    QTest::keyClick(findNamed<QLineEdit>(question, "npsQuestionNewOption"), Qt::Key_Return);
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    ASSERT_TRUE(waitUntil([&] { return dialog->questions().size() == 1; }));
    // Whole objects are compared, so an additional key would fail as well. The kiosk template
    // brings no question of its own, which is why the added one is both the first and the only
    // entry.
    EXPECT_EQ(dialog->questions().first(),
        (QJsonObject { { "field_type", "select" }, { "label", "Como nos conheceu?" }, { "required", false },
            { "options", QJsonArray { "Instagram" } } }));

    // A kiosk reset out of range is told on its field, not replaced.
    auto* kiosk = findNamed<QLineEdit>(dialog, "npsSurveyKiosk");
    // The field takes whole numbers from 3 to 120, so 2 lies just under the lower bound. The
    // dialog must name the range and leave the 2 standing; raising it silently to 3 would store a
    // value nobody typed.
    retype(kiosk, QStringLiteral("2"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_EQ(fieldFrameOf(kiosk)->errorText(), u"Informe um número inteiro de 3 a 120 segundos.");
    EXPECT_TRUE(service().requestsTo("POST", "/v1/marketing/nps").empty());
    // A valid value again, so that the next save passes the dialog's checks and it is the service
    // that refuses.
    retype(kiosk, QStringLiteral("5"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(u"Erro ao salvar pesquisa: Limite de pesquisas do plano atingido.");
    }));
    EXPECT_EQ(visibleDialog<NpsSurveyDialog>(), dialog) << "the dialog stays with what was typed";
    EXPECT_EQ(name->text(), u"Avaliação rápida");
    EXPECT_EQ(dialog->questions().size(), 1);
    // back() is the latest POST, here the refused one, so it shows what the client sends even
    // though nothing was stored. The thank-you text was never typed in this test: it came along
    // with the template.
    const QJsonObject sent = service().requestsTo("POST", "/v1/marketing/nps").back().json().toObject();
    EXPECT_EQ(sent.value(u"kiosk_reset_seconds").toInt(), 5);
    EXPECT_EQ(sent.value(u"thank_you_message").toString(), u"Obrigado pela sua avaliação!");
    EXPECT_EQ(sent.value(u"questions").toArray().first().toObject().value(u"position").toInt(), 0);
    grabToPng(dialog, "nps_survey_dialog");

    // Once the service takes it, the dialog closes and the list shows it.
    service().replace("POST", "/v1/marketing/nps", FakeAnswer::json(QJsonObject { { "survey", QJsonObject() } }));
    // The same dialog is saved again without any retyping, which shows that a refusal leaves it
    // ready for another attempt.
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Pesquisa criada"); }));
    EXPECT_FALSE(visibleDialog<NpsSurveyDialog>());
}

// A new survey whose answer was lost may be stored: the dialog tells it as unknown and keeps what was typed, and
// once it is left the list shows what the service holds.
TEST_F(MarketingModulePagesTest, ASurveyLeftAfterItsAnswerWasLostIsReadBackIntoTheList)
{
    NpsSurveysScreen* screen = openSurveys();
    ASSERT_EQ(screen->cards()->model()->records().size(), 3);
    // With dropAfterWork the service does its work and then lets the answer go missing: the survey
    // is stored, but the client never hears of it. That is the case in which the client can claim
    // neither success nor failure.
    service().injectFault("POST", "/v1/marketing/nps", { FakeFault::Kind::dropAfterWork });
    auto* dialog = createLosingTheAnswer<NpsSurveyDialog>(screen, QStringLiteral("Nova pesquisa"), "npsSurveyName",
        QStringLiteral("Retorno de limpeza"), QStringLiteral("Salvar"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(visibleDialog<NpsSurveyDialog>(), dialog) << "the dialog stays with what was typed";
    EXPECT_FALSE(noticesOn(window()).contains(u"Pesquisa criada"));

    // The answer has to be queued before reject(), because leaving with unsaved input asks a
    // question first. True stands for leaving; without a queued answer that question would have
    // nobody to reply to it.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    dialog->reject();
    // Three surveys from the demo data and the one stored behind the lost answer make 4. Nothing
    // in the test calls load(), so the screen has to read the list again on its own once the
    // dialog is left.
    ASSERT_TRUE(waitUntil([&] { return screen->cards()->model()->records().size() == 4; }))
        << "the list read again shows the stored survey";
    EXPECT_GE(rowOf(screen, QStringLiteral("Retorno de limpeza")), 0);
    // Exactly one POST: the client must not repeat a creation of unknown outcome by itself, since
    // a second request could store the same survey twice.
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/nps").size(), 1u);
    EXPECT_FALSE(noticesOn(window()).contains(u"Pesquisa criada"));
}

TEST_F(MarketingModulePagesTest, ALongChoiceIsCutAndTheQuestionDialogStaysInsideTheWindow)
{
    // A narrow window makes the limit bite: the choice built below is far wider than 1024 px, so a
    // dialog that grew with its content would reach past the window.
    resizeWindow(1024, 700);
    NpsSurveysScreen* screen = openSurveys();
    ASSERT_TRUE(click(screen, QStringLiteral("Nova pesquisa")));
    auto* dialog = waitForDialog<NpsSurveyDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar pergunta")));
    auto* question = waitForDialog<NpsQuestionDialog>();
    ASSERT_TRUE(question);
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(question, "npsQuestionType"), QStringLiteral("Lista suspensa")));
    // The phrase has 28 characters with its closing space, so twelve of them make 336, and
    // trimming the last space leaves 335. That is too long for any line of the dialog. It is
    // trimmed so that the comparison with the shown text does not hang on a trailing space.
    const QString choice = QStringLiteral("Uma resposta muito comprida ").repeated(12).trimmed();
    type(findNamed<QLineEdit>(question, "npsQuestionNewOption"), choice);
    ASSERT_TRUE(click(question, QStringLiteral("Adicionar")));
    auto* shown = findNamed<ElidedLabel>(question, "npsQuestionOption");
    ASSERT_TRUE(shown);
    // text() still returns the whole choice: only what is drawn gets cut, never the value that
    // would be saved.
    EXPECT_EQ(shown->text(), choice);
    // Layout requests are posted events. Without this turn of the event loop the width and the
    // tooltip could still be those from before the choice was added.
    QCoreApplication::processEvents();
    EXPECT_LE(question->frameGeometry().width(), window().width());
    EXPECT_EQ(shown->toolTip(), choice) << "the whole choice is in the tooltip of the cut one";
    grabToPng(question, "nps_question_long_choice_1024");
}

TEST_F(MarketingModulePagesTest, EditingKeepsAQuestionsOtherKeysAndTheNameIsRequired)
{
    NpsSurveysScreen* screen = openSurveys();
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Editar")));
    auto* dialog = waitForDialog<NpsSurveyDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(findNamed<AppSelectField>(dialog, "npsSurveyTemplate")) << "editing offers no template";
    ASSERT_EQ(dialog->questions().size(), 3);
    // Each question row has an edit button with this same tooltip, so the loop keeps the first one
    // it meets. The later checks on questions().first() depend on that being the button of the
    // first question.
    const QList<QAbstractButton*> edits = dialog->findChildren<QAbstractButton*>();
    QAbstractButton* editFirst = nullptr;
    for (QAbstractButton* button : edits) {
        if (button->toolTip() == u"Editar pergunta" && !editFirst)
            editFirst = button;
    }
    ASSERT_TRUE(editFirst);
    QTest::mouseClick(editFirst, Qt::LeftButton);
    auto* question = waitForDialog<NpsQuestionDialog>();
    ASSERT_TRUE(question);
    // A minimum of 5 with a maximum of 1 turns the scale round. The error is expected on the
    // minimum's field although both values take part; raising the maximum to 10 alone then settles
    // it, because 5 is less than 10.
    retype(findNamed<QLineEdit>(question, "npsQuestionMin"), QStringLiteral("5"));
    retype(findNamed<QLineEdit>(question, "npsQuestionMax"), QStringLiteral("1"));
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    EXPECT_EQ(fieldFrameOf(findNamed<QLineEdit>(question, "npsQuestionMin"))->errorText(),
        u"O mínimo deve ser menor que o máximo.");
    retype(findNamed<QLineEdit>(question, "npsQuestionMax"), QStringLiteral("10"));
    retype(findNamed<QLineEdit>(question, "npsQuestionLabel"), QStringLiteral("Nota da equipe"));
    ASSERT_TRUE(click(question, QStringLiteral("Confirmar")));
    ASSERT_TRUE(waitUntil([&] { return dialog->questions().first().value(u"label").toString() == u"Nota da equipe"; }));
    const QJsonObject edited = dialog->questions().first();
    EXPECT_EQ(edited.value(u"position").toInt(), 0) << "keys the editor does not show stay";
    EXPECT_EQ(edited.value(u"min").toInt(), 5);
    // The minimum's caption was not touched in this test, so finding it unchanged shows that the
    // editor writes its fields into the existing question and does not build a new object from
    // them.
    EXPECT_EQ(edited.value(u"min_label").toString(), u"Ruim");

    // A tap on a question's row, away from its buttons, opens that question too.
    const QList<QWidget*> rows = dialog->findChildren<QWidget*>(QStringLiteral("npsSurveyQuestionRow"));
    ASSERT_EQ(rows.size(), 3);
    // Four pixels from the left edge and halfway down the row is clear of the buttons, so the
    // click lands on the row itself. The second row is used so that reopening the question edited
    // a moment ago cannot pass for a success.
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(4, rows[1]->height() / 2));
    question = waitForDialog<NpsQuestionDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(findNamed<QLineEdit>(question, "npsQuestionLabel")->text(),
        dialog->questions().at(1).value(u"label").toString());
    ASSERT_TRUE(click(question, QStringLiteral("Cancelar")));
    // The question dialog has to be gone before the survey dialog below it is used again.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<NpsQuestionDialog>() == nullptr; }));

    // Two spaces instead of an empty string: a name made only of blanks has to count as missing as
    // well.
    retype(findNamed<QLineEdit>(dialog, "npsSurveyName"), QStringLiteral("  "));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_EQ(fieldFrameOf(findNamed<QLineEdit>(dialog, "npsSurveyName"))->errorText(), u"Informe o nome da pesquisa.");
    EXPECT_EQ(visibleDialog<NpsSurveyDialog>(), dialog);
    retype(findNamed<QLineEdit>(dialog, "npsSurveyName"), QStringLiteral("Pós-consulta"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Pesquisa atualizada"); }));
    // The edited question travels inside the survey's PUT. Confirming a question only changes the
    // dialog's own copy; the service learns of it with this save.
    const QJsonObject sent = service().requestsTo("PUT", "/v1/marketing/nps/n1").back().json().toObject();
    EXPECT_EQ(sent.value(u"questions").toArray().first().toObject().value(u"max").toInt(), 10);
    EXPECT_FALSE(sent.contains(u"status")) << "an untouched status is not sent again";
    EXPECT_EQ(sent.value(u"name").toString(), u"Pós-consulta");
}

// A reply that holds no record opens no editor: its save would write empty fields over the stored one.
TEST_F(MarketingModulePagesTest, AnOpenThatBringsNoRecordOpensNoEditorAndSendsNothing)
{
    // The request succeeds and its body is valid JSON, yet it holds neither a survey nor a page. A
    // check of the status code alone would let it through, so the client has to look for the
    // record itself before it opens an editor.
    const QJsonObject empty { { "ok", true } };
    NpsSurveysScreen* surveys = openSurveys();
    service().replace("GET", "/v1/marketing/nps/{id}", FakeAnswer::json(empty));
    ASSERT_TRUE(chooseInMenu(surveys, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Editar")));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(QStringLiteral("Erro ao abrir pesquisa: ") + ErrorTexts::unreadableAnswer);
    })) << noticesOn(window()).join(" | ").toStdString();
    EXPECT_FALSE(visibleDialog<NpsSurveyDialog>());
    EXPECT_TRUE(findNamed<QWidget>(surveys, "npsSurveyCreate")->isEnabled()) << "nothing is left busy";

    // The same rule on the other screen: the settings dialog also fetches its page first, and the
    // same empty reply has to stop it.
    LandingPagesScreen* pages = openLandingPages();
    service().replace("GET", "/v1/marketing/landing-pages/{id}", FakeAnswer::json(empty));
    ASSERT_TRUE(chooseInMenu(pages, QStringLiteral("Avaliação gratuita"), QStringLiteral("Configurações")));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(
            QStringLiteral("Erro ao abrir landing page: ") + ErrorTexts::unreadableAnswer);
    })) << noticesOn(window()).join(" | ").toStdString();
    EXPECT_FALSE(visibleDialog<LandingPageSettingsDialog>());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/marketing/landing-pages/").empty());
}

TEST_F(MarketingModulePagesTest, TheGeneralLinkOffersPosterAndKioskAndAPatientLinkOnlyWhatsappAndCopy)
{
    NpsSurveysScreen* screen = openSurveys();
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Link / QR / Kiosk")));
    auto* general = waitForDialog<NpsLinkDialog>();
    ASSERT_TRUE(general);
    EXPECT_TRUE(shows(general, QStringLiteral("Link da pesquisa NPS")));
    EXPECT_FALSE(findNamed<QLabel>(general, "npsLinkQr")->pixmap().isNull());
    EXPECT_EQ(tooltipsIn(general), (QStringList { "Fechar", "Copiar link", "Imprimir cartaz", "Copiar link kiosk" }));
    grabToPng(general, "nps_link_general");
    QTest::mouseClick(findNamed<QAbstractButton>(general, "Copiar link"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), u"https://oravela.dev/nps/pos-consulta");
    // The notice may appear on the main window or on the dialog that lies over it, and either
    // place will do. The clipboard check above is the one that pins the result.
    EXPECT_TRUE(noticesOn(window()).contains(u"Link copiado!") || noticesOn(*general).contains(u"Link copiado!"));
    QTest::mouseClick(findNamed<QAbstractButton>(general, "Copiar link kiosk"), Qt::LeftButton);
    // The kiosk link is the general address with `modo=kiosk` added as a query, so both lead to
    // the same survey.
    EXPECT_EQ(QApplication::clipboard()->text(), u"https://oravela.dev/nps/pos-consulta?modo=kiosk");
    QTest::mouseClick(findNamed<QAbstractButton>(general, "Imprimir cartaz"), Qt::LeftButton);
    // Copying opens nothing, so after two copied links the poster is the first address that
    // reached the desktop. The WhatsApp click then makes it two.
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_EQ(m_desktop.opened.last().toString(), u"https://oravela.dev/nps/pos-consulta/cartaz");
    ASSERT_TRUE(click(general, QStringLiteral("WhatsApp")));
    ASSERT_EQ(m_desktop.opened.size(), 2);
    // The general link belongs to no patient, so the path holds no number and WhatsApp leaves the
    // choice of recipient to the user. The fully encoded form is compared because the accent and
    // the line's other characters must be escaped in the address itself.
    EXPECT_TRUE(m_desktop.opened.last().toString(QUrl::FullyEncoded).startsWith(u"https://wa.me/?text=Ol%C3%A1!"));
    general->reject();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<NpsLinkDialog>(); }));

    ASSERT_TRUE(
        chooseInMenu(screen, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Enviar para paciente")));
    auto* ask = waitForDialog<AppFormDialog>();
    ASSERT_TRUE(ask);
    auto* generate = findNamed<QPushButton>(ask, "npsPatientGenerate");
    // Generating depends on the picked patient alone. The steps below go through pick, clear and
    // pick again, so that a button which is enabled once and never disabled would be caught.
    EXPECT_FALSE(generate->isEnabled()) << "no link before a patient is chosen";
    auto* picker = ask->findChild<PatientPickerField*>();
    ASSERT_TRUE(choosePatientInPicker(picker, QStringLiteral("Maria Aparecida")));
    ASSERT_TRUE(generate->isEnabled());
    ASSERT_TRUE(removePickedPatient(picker));
    EXPECT_FALSE(generate->isEnabled()) << "clearing the patient disables it again";
    ASSERT_TRUE(choosePatientInPicker(picker, QStringLiteral("Maria Aparecida")));
    QTest::mouseClick(generate, Qt::LeftButton);
    auto* personal = waitForDialog<NpsLinkDialog>();
    ASSERT_TRUE(personal);
    // The patient goes to the service as a query value, so the service makes the personal link and
    // the client does not attach the patient to the general address.
    EXPECT_EQ(service().requestsTo("GET", "/v1/marketing/nps/n1/link").back().queryValue("patient_id"), u"1");
    EXPECT_TRUE(shows(personal, QStringLiteral("Pesquisa para Maria Aparecida da Silva")));
    // A personal link offers neither poster nor kiosk: both are seen by whoever passes by, while
    // this link stands for one patient.
    EXPECT_EQ(tooltipsIn(personal), (QStringList { "Fechar", "Copiar link" }));
    ASSERT_TRUE(click(personal, QStringLiteral("WhatsApp")));
    // Here the patient's number is in the path, where the general link had none, so the chat opens
    // with that person directly.
    EXPECT_TRUE(m_desktop.opened.last().toString(QUrl::FullyEncoded).startsWith(u"https://wa.me/5511981371211?text="));
}

// The link's icon buttons are outlined, the close one is not; the margins halve only on a window under
// 400 px, not on one whose dialog merely comes out narrower than that.
TEST_F(MarketingModulePagesTest, TheLinkDialogOutlinesItsButtonsAndTightensOnlyOnANarrowWindow)
{
    // 450 is the telling case: above the limit of 400, so the margin stays 24 although the dialog
    // is small there. At 380 the margin is half of that, 12. A rule based on the dialog's own
    // width would fail on the middle row.
    const struct
    {
        int windowWidth;
        int sideMargin;
    } cases[] = { { 1366, 24 }, { 450, 24 }, { 380, 12 } };
    for (const auto& c : cases) {
        // Adds the window width to the message of any failure inside the loop, since all three
        // rounds run the same lines.
        SCOPED_TRACE(c.windowWidth);
        // Resized before the screen and the dialog are made, so both are built at the width under
        // test and not adapted to it later.
        resizeWindow(c.windowWidth, 768);
        NpsSurveysScreen* screen = openSurveys();
        ASSERT_TRUE(
            chooseInMenu(screen, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Link / QR / Kiosk")));
        auto* dialog = waitForDialog<NpsLinkDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->layout()->contentsMargins().left(), c.sideMargin);
        for (const char* name : { "Copiar link", "Imprimir cartaz", "Copiar link kiosk" })
            EXPECT_TRUE(findNamed<AppIconButton>(dialog, QString::fromUtf8(name))->isOutlined()) << name;
        for (AppIconButton* button : dialog->findChildren<AppIconButton*>()) {
            if (button->toolTip() == u"Fechar") {
                EXPECT_FALSE(button->isOutlined());
            }
        }
        if (c.windowWidth == 1366)
            grabToPng(dialog, "nps_link_outlined");
        dialog->reject();
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<NpsLinkDialog>(); }));
        screen->hide();
    }
}

TEST_F(MarketingModulePagesTest, ADraftSaysToPublishBeforeLinking)
{
    NpsSurveysScreen* screen = openSurveys();
    ASSERT_TRUE(
        chooseInMenu(screen, QStringLiteral("Pós-procedimento (rascunho)"), QStringLiteral("Link / QR / Kiosk")));
    // The refusal of a draft gets a sentence of its own that says what to do. It has to rest on
    // the kind of refusal and not on words in its message, which is what the second half of the
    // test checks.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Publique a pesquisa antes de gerar o link."); }));
    EXPECT_FALSE(visibleDialog<NpsLinkDialog>());

    // Another refusal that only mentions 422 in its text is told as it is.
    service().replace("GET", "/v1/marketing/nps/n1/link",
        FakeAnswer::json(QJsonObject { { "message", "Erro 422 no provedor de links." } }, 502));
    // This answer has status 502 and merely contains the digits 422. Searching the message for the
    // number would wrongly tell the user to publish a survey that is already published.
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Satisfação pós-consulta"), QStringLiteral("Link / QR / Kiosk")));
    ASSERT_TRUE(waitUntil([&] {
        // Kept in a local so that begin() and end() belong to one list; two calls of noticesOn()
        // would give iterators of two different ones. Only the beginning of the notice is
        // compared, as the rest depends on how the failure is worded.
        const QStringList shown = noticesOn(window());
        return std::any_of(
            shown.begin(), shown.end(), [](const QString& n) { return n.startsWith(u"Erro ao gerar link"); });
    }));
}

TEST_F(MarketingModulePagesTest, CancellingTheDeleteSendsNothing)
{
    NpsSurveysScreen* screen = openSurveys();
    // Queued before the menu entry is chosen, because the confirmation asks as part of that choice
    // and takes the answer waiting for it.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Recepção (kiosk)"), QStringLiteral("Excluir")));
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/marketing/nps/n2").empty());
    // The second round takes the same way with a yes and brings the list from 3 to 2. It proves
    // that the entry really leads to a deletion, so the empty request list above is due to the
    // refusal and not to a click that missed.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Recepção (kiosk)"), QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([&] { return screen->cards()->model()->records().size() == 2; }));
}

TEST_F(MarketingModulePagesTest, ResultsShowTheZoneSharesDistributionAndAnswers)
{
    auto* screen = show(new NpsResultsScreen(QStringLiteral("n1")));
    ASSERT_TRUE(waitUntil([&] { return screen->scaffold()->status() == PageStatus::data; }));
    QStringList kpis;
    // Each card becomes one string, label=value|subtitle|icon, so one comparison covers the
    // content and the order of all five. "Respostas=8||how_to_vote" has two bars in a row because
    // that card has no subtitle.
    for (KpiCard* card : screen->findChildren<KpiCard*>())
        kpis.append(card->label() + u'=' + card->value() + u'|' + card->subtitle() + u'|' + card->iconName());
    // The figures belong together: of 8 answers, 5 are promoters (62.5 %), 2 neutral (25 %) and 1
    // a detractor (12.5 %), and the score is 62.5 - 12.5 = 50. The halves are rounded up to 63 %
    // and 13 %, so the three shown shares add up to 101 and must not be expected to make 100.
    EXPECT_EQ(kpis,
        (QStringList { "NPS=50|Zona de qualidade|speed", "Respostas=8||how_to_vote", "Promotores (9-10)=5|63%|thumb_up",
            "Neutros (7-8)=2|25%|thumbs_up_down", "Detratores (0-6)=1|13%|thumb_down" }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Satisfação pós-consulta")));
    auto* distribution = screen->findChild<NpsDistributionView*>();
    ASSERT_TRUE(distribution);
    // A full bar for grade 10 cannot be its share of all answers, since 3 of the 8 lie in the
    // other zones. The fill is relative, and a grade that nobody gave stays at zero.
    EXPECT_DOUBLE_EQ(distribution->fillOf(10), 1.0);
    EXPECT_DOUBLE_EQ(distribution->fillOf(0), 0.0);
    QStringList meta;
    for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("npsResponseMeta")))
        meta.append(label->text());
    // The demo's "now" is 11:30 in the clinic: an hour before is 10:30 there, whatever the machine's zone.
    EXPECT_EQ(meta.first(), u"Kiosk · 16/12/2026 10:30");
    EXPECT_TRUE(shows(screen, QStringLiteral("Anônimo")));
    const QList<StatusBadge*> badges = screen->findChildren<StatusBadge*>();
    ASSERT_EQ(badges.size(), 1) << "only the answer the service flagged carries the badge";
    EXPECT_EQ(badges.first()->label(), u"Detrator");
    EXPECT_TRUE(shows(screen, QStringLiteral("O que mais influenciou a sua nota?: Esperei 40 minutos")));
    // The channel, the time and the answers stand in small text under the name.
    auto* who = screen->findChild<QLabel*>(QStringLiteral("npsResponsePatient"));
    auto* when = screen->findChild<QLabel*>(QStringLiteral("npsResponseMeta"));
    auto* answer = screen->findChild<QLabel*>(QStringLiteral("npsResponseAnswer"));
    ASSERT_TRUE(who && when && answer);
    // QFontInfo gives the size in pixels of the font really in use. QFont::pixelSize() is -1 for a
    // font set in points, so comparing that directly could pass or fail for no good reason.
    EXPECT_LT(QFontInfo(when->font()).pixelSize(), QFontInfo(who->font()).pixelSize());
    EXPECT_EQ(QFontInfo(answer->font()).pixelSize(), QFontInfo(when->font()).pixelSize());
    grabToPng(&window(), "nps_results_light");
    // A theme switch with the page open builds the figures again in the new colours.
    const QPointer<KpiCard> lightCard = screen->findChild<KpiCard*>();
    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(1024, 700);
    ASSERT_TRUE(waitUntil([&] { return lightCard.isNull() && screen->findChild<KpiCard*>(); }));
    settleLayouts();
    grabToPng(&window(), "nps_results_1024_dark");

    // The second survey has no answers. The page has to come to rest in its empty state, which is
    // a status of its own beside data and error.
    auto* empty = show(new NpsResultsScreen(QStringLiteral("n2")));
    ASSERT_TRUE(waitUntil([&] { return empty->scaffold()->status() == PageStatus::empty; }));
    EXPECT_TRUE(shows(empty, QStringLiteral("Nenhuma resposta ainda")));
}

TEST_F(MarketingModulePagesTest, ListsNewestFirstAndSearchesTheStatusLabel)
{
    LandingPagesScreen* screen = openLandingPages();
    EXPECT_EQ(shownNames(screen),
        (QStringList { "Implantes sem dor", "Clareamento de verão", "Avaliação gratuita", "Black Friday 2025" }));
    EXPECT_EQ(countShown(screen), u"4 landing pages");
    grabToPng(&window(), "landing_pages_light");

    FilterBar* filters = screen->page()->filterBar();
    // No page has this word in its name, so the one hit can only come from the text of its status.
    type(filters->searchField(), QStringLiteral("publicado"));
    EXPECT_EQ(shownNames(screen), (QStringList { "Clareamento de verão" })) << "the status label is searched";
    EXPECT_EQ(countShown(screen), u"1 landing page");
    // The status chip sits behind the filter toggle, so the row is opened before an option is
    // chosen in it.
    QTest::mouseClick(filters->toggleButton(), Qt::LeftButton);
    // Both filters apply together: the search keeps only the published page, the chip only
    // archived ones, and no page is both. The empty state then says that nothing was found and
    // offers no create button, because pages do exist.
    ASSERT_TRUE(chooseOption(screen->page()->statusChip(), QStringLiteral("Arquivado")));
    EXPECT_TRUE(shownNames(screen).isEmpty());
    auto* empty = screen->findChild<EmptyState*>(QStringLiteral("landingPagesEmpty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), u"Nenhuma landing page encontrada");
    EXPECT_FALSE(empty->action());
    EXPECT_EQ(empty->iconName(), u"web") << "a web page, not a dashboard";
    EXPECT_EQ(countShown(screen), u"0 landing pages");
    // Emptying the search leaves the status filter standing, so the archived page alone remains.
    // This shows that the filters are kept apart and that clearing one does not reset the other.
    retype(filters->searchField(), QString());
    EXPECT_EQ(shownNames(screen), (QStringList { "Black Friday 2025" }));
    // All four pages are needed again: the lines below look up rows by name and by number, and a
    // filtered list would not contain them.
    screen->page()->clearFilters();

    // A page without a slug cannot open nor copy a link; a published one opens its encoded address.
    EXPECT_FALSE(screen->page()->cards()->partRect(2, LandingPart::open).isEmpty());
    // Row 2 is "Avaliação gratuita" in the order checked at the top. Its open button does have a
    // rectangle, so this click really hits it, and that nothing opens is the decision of the
    // screen, not a click into the void.
    QTest::mouseClick(screen->page()->cards()->view()->viewport(), Qt::LeftButton, {},
        partOf(screen, "Avaliação gratuita", LandingPart::open).center());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    QTest::mouseClick(screen->page()->cards()->view()->viewport(), Qt::LeftButton, {},
        partOf(screen, "Clareamento de verão", LandingPart::open).center());
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_TRUE(m_desktop.opened.first().path().endsWith(u"/lp/clareamento-verao"));
    // A known text goes in first. The clipboard still holding "antes" afterwards proves that
    // nothing was copied; an untouched clipboard could not be told from a leftover otherwise.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Avaliação gratuita"), QStringLiteral("Copiar link")));
    EXPECT_EQ(QApplication::clipboard()->text(), u"antes");
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Clareamento de verão"), QStringLiteral("Copiar JSON")));
    // The copied text is parsed before it is compared, so neither indentation nor the order of
    // keys matters.
    EXPECT_EQ(QJsonDocument::fromJson(QApplication::clipboard()->text().toUtf8()).object().value(u"seo_title"),
        QJsonValue("Clareamento dental com desconto de verão"));

    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(1024, 700);
    grabToPng(&window(), "landing_pages_1024_dark");
}

// The header's count and refresh button follow a reload in place: the list and its count stay while it runs.
TEST_F(MarketingModulePagesTest, AReloadTurnsTheRefreshOffUntilItsAnswerThenCountsWhatCame)
{
    LandingPagesScreen* screen = openLandingPages();
    // The button is looked up again at each use, so the checks hold whether the header keeps its
    // button during a reload or builds a new one.
    const auto refresh = [screen] { return findNamed<AppIconButton>(screen, "landingPagesRefresh"); };
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(refresh()->isEnabled());
    const QJsonArray one { QJsonObject { { "id", "lp9" }, { "name", "Só esta" }, { "status", "draft" } } };
    FakeAnswer later = FakeAnswer::json(QJsonObject { { "landing_pages", one } });
    // The 200 ms keep the request on its way long enough to look at the screen meanwhile. The two
    // checks after the click run without a turn of the event loop, so the answer cannot slip in
    // before them.
    service().replace("GET", "/v1/marketing/landing-pages", later.after(std::chrono::milliseconds(200)));
    QTest::mouseClick(refresh(), Qt::LeftButton);
    EXPECT_FALSE(refresh()->isEnabled());
    EXPECT_EQ(countShown(screen), u"4 landing pages");
    // The button coming back marks the end of the reload, so the count and the names read
    // afterwards belong to the new answer. The count also has to change to the singular for one
    // page.
    ASSERT_TRUE(waitUntil([&] { return refresh()->isEnabled(); }));
    EXPECT_EQ(countShown(screen), u"1 landing page");
    EXPECT_EQ(shownNames(screen), (QStringList { "Só esta" }));
}

// A list that could not be renewed is not shown as if it were current: the error and its retry take its place.
TEST_F(MarketingModulePagesTest, AReloadThatFailsShowsTheErrorInPlaceOfTheListAndRetries)
{
    // The list is loaded normally first. Only then is there something on screen that the failed
    // reload has to take away.
    LandingPagesScreen* screen = openLandingPages();
    service().replace(
        "GET", "/v1/marketing/landing-pages", FakeAnswer::json(QJsonObject { { "message", "Falha interna." } }, 500));
    QTest::mouseClick(findNamed<AppIconButton>(screen, "landingPagesRefresh"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->page()->scaffold()->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível carregar as landing pages.")));
    EXPECT_FALSE(screen->page()->cards()->isVisible());
    grabToPng(&window(), "landing_pages_reload_failed");

    const QJsonArray one { QJsonObject { { "id", "lp9" }, { "name", "Só esta" }, { "status", "draft" } } };
    // The service is put right before the retry is clicked; the retry itself has to send the new
    // request and bring the page back from error to data.
    service().replace("GET", "/v1/marketing/landing-pages", FakeAnswer::json(QJsonObject { { "landing_pages", one } }));
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen) == QStringList { "Só esta" }; }));
    EXPECT_EQ(screen->page()->scaffold()->status(), PageStatus::data);
}

// A load that brings the scroll bar and a wider count is laid out before its frame: that frame shows the cards
// and the whole count once, rather than being painted again when the layout catches up.
TEST_F(MarketingModulePagesTest, AReloadThatFillsTheListPaintsItOnceWithTheWholeCount)
{
    LandingPagesScreen* screen = openLandingPages();
    QJsonArray many;
    for (int i = 0; i < 30; ++i)
        many.append(QJsonObject { { "id", QStringLiteral("lp%1").arg(i) },
            { "name", QStringLiteral("Página %1").arg(i) }, { "status", "draft" } });
    // The short delay separates the call of load() from its answer, so the change from 4 to 30
    // rows happens in a later turn of the event loop, as it does with a real service.
    service().replace("GET", "/v1/marketing/landing-pages",
        FakeAnswer::json(QJsonObject { { "landing_pages", many } }).after(std::chrono::milliseconds(50)));
    QWidget* viewport = screen->page()->cards()->view()->viewport();
    int filledPaints = 0;
    bool countClipped = false;
    // Paints of the old four rows are ignored; only those with 30 rows in the model count. The
    // badge is measured at that same moment, because a width corrected after the paint would hide
    // that the picture on screen showed a cut count.
    const PaintSpy paints(viewport, [&] {
        if (screen->page()->cards()->model()->rowCount() != 30)
            return;
        ++filledPaints;
        // Narrower than its size hint means that the label does not fit. Going from "4 landing
        // pages" to "30 landing pages" takes one more digit, so a badge that kept its old width
        // would be caught here. The flag keeps its value over all paints counted.
        for (CountBadge* badge : screen->findChildren<CountBadge*>())
            countClipped = countClipped || (badge->isVisible() && badge->width() < badge->sizeHint().width());
    });
    screen->page()->load();
    // Waits for more than zero and not for exactly one, so that a second paint makes the count
    // check below fail with its number and does not end in a timeout.
    ASSERT_TRUE(waitUntil([&] { return filledPaints > 0; }));
    // A second picture would follow the first within a few turns; nothing shows that none came.
    QTest::qWait(50);
    EXPECT_EQ(filledPaints, 1);
    EXPECT_FALSE(countClipped);
    EXPECT_EQ(countShown(screen), u"30 landing pages");
}

TEST_F(MarketingModulePagesTest, PublishesEditsSettingsAndDeletes)
{
    LandingPagesScreen* screen = openLandingPages();
    QTest::mouseClick(screen->page()->cards()->view()->viewport(), Qt::LeftButton, {},
        partOf(screen, "Implantes sem dor", LandingPart::toggle).center());
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Landing page publicada"); }));
    // The whole body is compared: switching the state on the card sends the status and nothing
    // else, so it cannot overwrite a name or a text that someone changed meanwhile.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/marketing/landing-pages/lp2").back().json().toObject(),
        (QJsonObject { { "status", "published" } }));

    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Avaliação gratuita"), QStringLiteral("Configurações")));
    auto* settings = waitForDialog<LandingPageSettingsDialog>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(findNamed<AppSelectField>(settings, "landingPageSettingsStatus")->value(), QVariant("draft"))
        << "a page without a status opens as a draft";
    auto* name = findNamed<QLineEdit>(settings, "landingPageSettingsName");
    // Blanks only, as in the survey dialog: the name is trimmed before it is judged.
    retype(name, QStringLiteral("   "));
    ASSERT_TRUE(click(settings, QStringLiteral("Salvar")));
    EXPECT_EQ(fieldFrameOf(name)->errorText(), u"Informe o nome da landing page.");
    EXPECT_EQ(visibleDialog<LandingPageSettingsDialog>(), settings) << "an empty name keeps the dialog";
    retype(name, QStringLiteral("Avaliação gratuita de implantes"));
    type(findNamed<QLineEdit>(settings, "landingPageSeoTitle"), QStringLiteral("Avaliação sem custo"));
    ASSERT_TRUE(click(settings, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Configurações salvas"); }));
    // The dialog displayed "draft" for a page that has no status, yet no status is sent: a value
    // shown as a default is not a change. Only the two fields that were typed into are in the
    // body.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/marketing/landing-pages/lp4").back().json().toObject(),
        (QJsonObject { { "name", "Avaliação gratuita de implantes" }, { "seo_title", "Avaliação sem custo" } }))
        << "what the page never held stays unwritten";
    // The list shows the new name without a refresh being asked for, so a successful save has to
    // bring it up to date.
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).contains(u"Avaliação gratuita de implantes"); }));

    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Black Friday 2025"), QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([&] { return !shownNames(screen).contains(u"Black Friday 2025"); }));
}

// "Configurações" chosen again while the page is fetched opens no second dialog over the first.
TEST_F(MarketingModulePagesTest, SettingsChosenTwiceWhileThePageIsFetchedOpenOneDialog)
{
    LandingPagesScreen* screen = openLandingPages();
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Avaliação gratuita"), QStringLiteral("Configurações")));
    // The result is left unchecked on purpose: whether the menu opens a second time or not is
    // open, and the test only cares that no second fetch and no second dialog come of it.
    chooseInMenu(screen, QStringLiteral("Avaliação gratuita"), QStringLiteral("Configurações"));
    auto* settings = waitForDialog<LandingPageSettingsDialog>();
    ASSERT_TRUE(settings);
    // A single GET shows that the second choice was dropped at the start, not merely that its
    // dialog was suppressed at the end.
    EXPECT_EQ(service().requestsTo("GET", "/v1/marketing/landing-pages/lp4").size(), 1u);
    auto* create = findNamed<QAbstractButton>(screen, "landingPagesCreate");
    ASSERT_TRUE(create);
    // While the settings are open the screen counts as busy, which also locks the creation of
    // another page. The last check makes sure that leaving the dialog without saving lifts that
    // lock.
    EXPECT_FALSE(create->isEnabled());
    settings->reject();
    EXPECT_TRUE(waitUntil([&] { return create->isEnabled(); })) << "the create button comes back once it is left";
}

// A creation or a settings save whose answer was lost may be stored: told as unknown in the dialog, and once the
// dialog is left the list shows what the service holds (no builder is opened, no success told).
TEST_F(MarketingModulePagesTest, ALandingPageDialogLeftAfterALostAnswerIsReadBackIntoTheList)
{
    LandingPagesScreen* screen = openLandingPages();
    service().injectFault("POST", "/v1/marketing/landing-pages", { FakeFault::Kind::dropAfterWork });
    auto* create = createLosingTheAnswer<LandingPageCreateDialog>(screen, QStringLiteral("Nova landing page"),
        "landingPageName", QStringLiteral("Lentes de contato dental"), QStringLiteral("Criar e abrir construtor"));
    ASSERT_TRUE(create);
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    create->reject();
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).contains(u"Lentes de contato dental"); }));
    // One POST only, for the same reason as with the surveys: repeating a creation whose outcome
    // is unknown might store the page twice.
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/landing-pages").size(), 1u);
    EXPECT_FALSE(readProvider(appRouterProvider).current().location().endsWith(u"/builder"));

    // Set before the dialog is opened but only for the PUT, so the GET that fetches the page for
    // the dialog is still answered as usual.
    service().injectFault("PUT", "/v1/marketing/landing-pages/lp4", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Avaliação gratuita"), QStringLiteral("Configurações")));
    auto* settings = waitForDialog<LandingPageSettingsDialog>();
    ASSERT_TRUE(settings);
    retype(findNamed<QLineEdit>(settings, "landingPageSettingsName"), QStringLiteral("Avaliação sem custo"));
    auto* save = findNamed<QPushButton>(settings, "landingPageSettingsSave");
    ASSERT_TRUE(click(settings, QStringLiteral("Salvar")));
    // The save is answered (lost) once its button is back.
    ASSERT_TRUE(waitUntil([&] {
        // Both conditions are needed. The request alone is already counted while its answer is
        // awaited, and the enabled button alone would also fit the moment before the save began.
        // Together they mean sent and finished.
        return service().requestsTo("PUT", "/v1/marketing/landing-pages/lp4").size() == 1 && save->isEnabled();
    }));
    EXPECT_EQ(visibleDialog<LandingPageSettingsDialog>(), settings) << "the dialog stays with what was typed";
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    settings->reject();
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).contains(u"Avaliação sem custo"); }));
    // Although the new name is in the list, no success may be told: the client learned it by
    // reading the list again, not from an answer to its save.
    EXPECT_FALSE(noticesOn(window()).contains(u"Configurações salvas"));
}

TEST_F(MarketingModulePagesTest, APageMadeFromATemplateLandsOnTheBuilder)
{
    LandingPagesScreen* screen = openLandingPages();
    ASSERT_TRUE(click(screen, QStringLiteral("Nova landing page")));
    auto* dialog = waitForDialog<LandingPageCreateDialog>();
    ASSERT_TRUE(dialog);
    const QList<LandingTemplateCard*> cards = dialog->cards();
    ASSERT_EQ(cards.size(), 4);
    EXPECT_TRUE(cards.at(0)->isChecked()) << "the blank start is chosen first";
    EXPECT_TRUE(cards.at(1)->hasThumbnail()) << "a data picture is drawn";
    // The second card's picture is part of the data the service sent, so it can be drawn at once.
    // The third one names an address elsewhere and keeps the plain tile.
    EXPECT_FALSE(cards.at(2)->hasThumbnail()) << "a web address is never fetched: the tile stands in";
    auto* create = findNamed<QPushButton>(dialog, "landingPageCreate");
    // A name of blanks leaves the button disabled. This dialog blocks by disabling, whereas the
    // settings dialog lets the click through and then puts a message on the field.
    type(findNamed<QLineEdit>(dialog, "landingPageName"), QStringLiteral("   "));
    EXPECT_FALSE(create->isEnabled());
    retype(findNamed<QLineEdit>(dialog, "landingPageName"), QStringLiteral("Harmonização facial"));
    // From the keyboard: the card under Tab shows it, and Space chooses it.
    auto* name = findNamed<QLineEdit>(dialog, "landingPageName");
    // Focus is set explicitly so that the Tab key starts from the name field, wherever the typing
    // before left it.
    name->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(name, Qt::Key_Tab);
    auto* reached = qobject_cast<LandingTemplateCard*>(QApplication::focusWidget());
    ASSERT_TRUE(reached) << "Tab goes from the name to the cards";
    EXPECT_TRUE(showsFocus(reached));
    // One step to the right has to land on the card with index 1, so the card reached by Tab was
    // the one with index 0, the blank start that is chosen at first. From there one more step
    // leads to index 2.
    QTest::keyClick(reached, Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), cards.at(1)) << "the arrows move between the cards";
    QTest::keyClick(cards.at(2 - 1), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), cards.at(2));
    QTest::keyClick(cards.at(2), Qt::Key_Space);
    EXPECT_TRUE(cards.at(2)->isChecked());
    EXPECT_FALSE(dialog->chosenKey().isEmpty());
    grabToPng(dialog, "landing_page_create_focus");
    // The mouse now takes the choice away from the card picked by keyboard. Its key is the one
    // that must show up in the request below.
    QTest::mouseClick(cards.at(1), Qt::LeftButton);
    EXPECT_EQ(dialog->chosenKey(), u"promo");
    grabToPng(dialog, "landing_page_create");
    ASSERT_TRUE(create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<LandingPageCreateDialog>(); }));
    // The body holds the name, the draft status and the template's key and nothing more. What the
    // template contains is not sent; the service gets only the key to it.
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/landing-pages").back().json().toObject(),
        (QJsonObject { { "name", "Harmonização facial" }, { "status", "draft" }, { "template_key", "promo" } }));
    // The dialog closes first and the route changes after that, hence the two waits. Checking the
    // end and the beginning of the address leaves the part between them open, as the service gives
    // the new page's id.
    ASSERT_TRUE(waitUntil([] { return readProvider(appRouterProvider).current().location().endsWith(u"/builder"); }));
    EXPECT_TRUE(readProvider(appRouterProvider).current().location().startsWith(u"/marketing/landing-pages/"));
}

TEST_F(MarketingModulePagesTest, FromScratchSendsNoTemplateAndARefusalKeepsTheDialog)
{
    // The name passes the dialog's own check, so the refusal really comes from the service and its
    // message has to reach the user after the client's own words.
    service().replace("POST", "/v1/marketing/landing-pages",
        FakeAnswer::json(QJsonObject { { "message", "Limite de páginas do plano atingido." } }, 422));
    LandingPagesScreen* screen = openLandingPages();
    ASSERT_TRUE(click(screen, QStringLiteral("Nova landing page")));
    auto* dialog = waitForDialog<LandingPageCreateDialog>();
    ASSERT_TRUE(dialog);
    type(findNamed<QLineEdit>(dialog, "landingPageName"), QStringLiteral("Lentes"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar e abrir construtor")));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(u"Erro ao criar landing page: Limite de páginas do plano atingido.");
    }));
    EXPECT_EQ(visibleDialog<LandingPageCreateDialog>(), dialog);
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "landingPageName")->text(), u"Lentes");
    // For the blank start the key is left out altogether. Sending it empty would be a different
    // request, one that names a template without a name.
    EXPECT_FALSE(
        service().requestsTo("POST", "/v1/marketing/landing-pages").back().json().toObject().contains(u"template_key"));
}

// The builder opens with a code asked of the service just before, good once: the session's token never
// goes into an address the browser keeps.
TEST_F(MarketingModulePagesTest, TheBuilderOpensTheBrowserWithAOneUseCodeOrSaysTheSessionExpired)
{
    auto* builder = show(new LandingPageBuilderScreen(QStringLiteral("lp1")));
    ASSERT_TRUE(waitUntil([&] { return !builder->isLoading(); }));
    ASSERT_TRUE(builder->builderView());
    grabToPng(&window(), "landing_builder");
    // The session's token is read so that its exact text can be searched for in the opened
    // addresses. It has to be non-empty: each string contains the empty one, so the checks for its
    // absence would say nothing.
    const std::optional<QString> token = waitForTask(readProvider(secureStorageProvider).read(SecureKeys::authToken));
    ASSERT_TRUE(token && !token->isEmpty());
    QStringList codes;
    // Opened twice so that the codes can be compared: each press has to ask for a new one.
    // `opened` grows by one per press, so the wait is for press + 1.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(click(builder, QStringLiteral("Abrir no navegador")));
        ASSERT_TRUE(waitUntil([&] { return m_desktop.opened.size() == press + 1; }));
        const QUrl opened = m_desktop.opened.last();
        EXPECT_TRUE(opened.path().endsWith(u"/lp-builder/lp1"));
        // The code and the tenant stand in the fragment, the part after '#', which a browser does
        // not send to the server with its request. It is written like a query, so QUrlQuery can
        // take it apart.
        const QUrlQuery fragment(opened.fragment());
        codes.append(fragment.queryItemValue(QStringLiteral("code")));
        EXPECT_FALSE(codes.last().isEmpty());
        EXPECT_FALSE(fragment.queryItemValue(QStringLiteral("tenant")).isEmpty());
        EXPECT_FALSE(fragment.hasQueryItem(QStringLiteral("token")));
        // Searched in the encoded and in the decoded form, because characters of the token that an
        // address must escape would make it look different in one of the two.
        EXPECT_FALSE(opened.toString(QUrl::FullyEncoded).contains(*token)) << "no session token in the address";
        EXPECT_FALSE(opened.toString(QUrl::FullyDecoded).contains(*token));
    }
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/landing-pages/lp1/builder-handoff").size(), 2u);
    EXPECT_NE(codes.at(0), codes.at(1)) << "a code for every opening";

    // The web builder trades a code once for a session of its own.
    HttpClient& http = scope().read(httpClientProvider);
    // send() returns for a success and throws RequestFailure for a refusal. The lambda turns both
    // into the plain status, so that a 200 and a 410 can be compared in the same way.
    const auto redeem = [&http](const QString& code) {
        try {
            return waitForTask(http.send(ApiRequest::post("/v1/marketing/landing-pages/builder-handoff/redeem")
                                             .withBody(QJsonObject { { "code", code } })))
                .status;
        } catch (const RequestFailure& failure) {
            return failure.status();
        }
    };
    EXPECT_EQ(redeem(codes.at(0)), 200);
    EXPECT_EQ(redeem(codes.at(0)), 410) << "used once";
    EXPECT_EQ(redeem(QStringLiteral("forjado")), 410);
    // The fixture's clock is moved, so no real time passes. 61 seconds is one more than the minute
    // a code lasts. The second code has not been redeemed before, so its age is the only reason
    // left for the 410.
    wallClock().setNow(wallClock().now().addSecs(61));
    EXPECT_EQ(redeem(codes.at(1)), 410) << "good for a minute";

    EXPECT_EQ(findNamed<QLabel>(builder, "lpBuilderIcon")->property("iconName"), QStringLiteral("open_in_browser"));

    // A refused hand-off opens nothing and says so; the button turns while the service is asked.
    service().replace("POST", "/v1/marketing/landing-pages/{id}/builder-handoff",
        FakeAnswer::json(QJsonObject { { "message", "Sem permissão." } }, 403).after(std::chrono::milliseconds(300)));
    ASSERT_TRUE(click(builder, QStringLiteral("Abrir no navegador")));
    // Read right after the click, during the 300 ms the refusal takes. The disabled button also
    // keeps an impatient second click from asking for another code.
    EXPECT_TRUE(builder->builderView()->findChild<BusyButtonIcon*>()->isBusy());
    EXPECT_FALSE(button(builder, QStringLiteral("Abrir no navegador"))->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !builder->builderView()->isAsking(); }));
    // Still the two addresses from the loop above: the refused request must not open the builder
    // without a code.
    EXPECT_EQ(m_desktop.opened.size(), 2);
    EXPECT_FALSE(builder->builderView()->findChild<BusyButtonIcon*>()->isBusy());
    EXPECT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Sem permissão."); }))
        << noticesOn(window()).join(u'|').toStdString();

    // The wait matters: the next screen must find the token already gone. A new screen is made
    // because the first one checked the session when it loaded and already has its view.
    waitForTask(readProvider(secureStorageProvider).remove(SecureKeys::authToken));
    auto* expired = show(new LandingPageBuilderScreen(QStringLiteral("lp1")));
    ASSERT_TRUE(waitUntil([&] { return !expired->isLoading(); }));
    EXPECT_EQ(expired->errorText(), u"Sessão expirada. Entre novamente para usar o construtor.");
    // Neither the view nor its button exists in this state, so there is nothing left to press that
    // could only fail.
    EXPECT_FALSE(expired->builderView());
    EXPECT_FALSE(button(expired, QStringLiteral("Abrir no navegador")));
}

TEST_F(MarketingModulePagesTest, ThePublicAddressOpensInTheBrowserAndAFailureIsTold)
{
    // The slug has a space and an accented letter on purpose. They have to arrive as %20 and
    // %C3%A3, the latter being the two UTF-8 bytes of the letter.
    auto* page = show(new PublicLandingPageScreen(QStringLiteral("clareamento verão")));
    // No click comes before this: showing the screen is enough to forward the visitor, and exactly
    // one address may be opened.
    ASSERT_TRUE(waitUntil([&] { return m_desktop.opened.size() == 1; }));
    EXPECT_TRUE(m_desktop.opened.first().toString(QUrl::FullyEncoded).endsWith(u"/lp/clareamento%20ver%C3%A3o"));
    // The address is also written on the page, so a visitor whose browser did not come up can
    // still see where to go. The line for a failure is there from the start but hidden.
    EXPECT_TRUE(shows(page, page->address()));
    EXPECT_FALSE(findNamed<QLabel>(page, "publicLandingFailure")->isVisible());
}

TEST_F(MarketingModulePagesTest, WhoMayNotChangeMarketingOnlyLooks)
{
    // The user is changed before either screen is made, so both are built with the narrower rights
    // from the beginning.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "marketing.view" } } });
    NpsSurveysScreen* surveys = openSurveys();
    EXPECT_FALSE(button(surveys, QStringLiteral("Nova pesquisa")));
    QMenu* shown = nullptr;
    const QRect menu = surveys->cards()->partRect(0, MarketingRecordCards::Part::menu);
    QTest::mouseClick(surveys->cards()->view()->viewport(), Qt::LeftButton, {}, menu.center());
    // The menu is opened by hand here, not with chooseInMenu(), because the whole list of entries
    // has to be read and not just one of them chosen.
    ASSERT_TRUE(waitUntil([&] { return (shown = visibleDialog<QMenu>()) != nullptr; }));
    QStringList entries;
    for (QAction* action : shown->actions())
        entries.append(action->text());
    // The exact list matters as much as what it holds: reading the results and handing out links
    // remain, while entries such as "Editar" and "Excluir" are left out and not merely greyed.
    EXPECT_EQ(entries, (QStringList { "Resultados", "Link / QR / Kiosk", "Enviar para paciente" }));
    // An open menu takes the mouse for itself, so it is closed before the next screen is clicked.
    shown->close();

    LandingPagesScreen* pages = openLandingPages();
    EXPECT_FALSE(button(pages, QStringLiteral("Nova landing page")));
    // On this list the missing right removes the parts from the card altogether: an invalid
    // rectangle means there is nothing drawn and nothing to hit. The survey cards keep their menu
    // in shortened form.
    EXPECT_FALSE(pages->page()->cards()->partRect(0, LandingPart::toggle).isValid());
    EXPECT_FALSE(pages->page()->cards()->partRect(0, LandingPart::menu).isValid());
    // With no button left, the card's own surface is the remaining way to the builder, so it is
    // tried as well.
    QTest::mouseClick(pages->page()->cards()->view()->viewport(), Qt::LeftButton, {},
        pages->page()->cards()->partRect(0, LandingPart::card).center());
    EXPECT_FALSE(readProvider(appRouterProvider).current().location().endsWith(u"/builder"))
        << "a card opens no builder";
}
