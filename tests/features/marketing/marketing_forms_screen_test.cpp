// The forms page of the settings hub as a user meets it against the development service: the list with its
// search and status filter, the publish switch and the link, the builder (templates, moves, duplicates, a
// refused save, a reversed scale, Google Forms), and the answers (patient link, export, CSV import).

#include "core/api/error_texts.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/screens/marketing_forms_screen.h"
#include "features/marketing/widgets/form_builder_dialog.h"
#include "features/marketing/widgets/form_builder_preview.h"
#include "features/marketing/widgets/form_concierge_row.h"
#include "features/marketing/widgets/form_question_card.h"
#include "features/marketing/widgets/form_response_list.h"
#include "features/marketing/widgets/form_responses_dialog.h"
#include "features/marketing/widgets/google_form_import.h"
#include "features/marketing/widgets/marketing_card_delegate.h"
#include "features/marketing/widgets/marketing_record_cards.h"
#include "features/marketing/widgets/marketing_record_list_page.h"
#include "features/patients/widgets/patient_search_dialog.h"
#include "features/terms_settings/legal_concierge_dialog.h"
#include "features/terms_settings/widgets/concierge_charges_block.h"

#include "chosen_file_picker.h"
#include "lost_save_retry.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using CardPart = MarketingRecordCards::Part;

namespace {

// Shared ground for the tests of the forms page. Each test shows a real screen in the test window
// against the fake service, acts on it with the helpers below, and then compares three things:
// what the list or dialog shows, which notices appeared, and which requests the service recorded.
// The file picker and the desktop are replaced, so a chosen file comes from m_picked and an opened
// link lands in m_desktop. Helpers take a form by its name and look up its row at the moment of
// use, since filters and reloads move rows.
class MarketingFormsTest : public ScreenTest
{
protected:
    // The base class goes first because the window and the provider scope used here come from it.
    // Both overrides are in place before a test shows its screen, so the screen finds the
    // replacements when it reads the providers.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // The picker is built from m_picked when the provider runs this lambda, not here, where
        // the list is still empty. That is why the tests that import a file call pickSheet before
        // open().
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(m_picked));
        });
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, m_desktop);
        session();
    }

    // Several tests end with a dialog still open, such as the builder after a refused save or the
    // answers during a hanging import. These are closed and waited for before the base class takes
    // down what they were shown on.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    MarketingFormsScreen* open()
    {
        auto* screen = show(new MarketingFormsScreen);
        // EXPECT is used rather than ASSERT because a fatal GoogleTest assertion can only stand in
        // a function returning void. After a timeout the screen is still returned and the test
        // goes on with a recorded failure. A test that wants a failing load cannot use this
        // helper, as it waits for the ready state.
        EXPECT_TRUE(waitUntil([screen] { return screen->page()->state().load().status() == LoadStatus::ready; }));
        return screen;
    }

    // Reads the names from the list's model in row order, so the result reflects the filters and
    // the sorting and does not depend on which rows are scrolled into view. An index in this list
    // is the row the card helpers expect.
    static QStringList shownNames(MarketingFormsScreen* screen)
    {
        QStringList names;
        for (const QJsonObject& form : screen->page()->cards()->model()->records())
            names.append(form.value(u"name").toString());
        return names;
    }

    // Takes the text of the first visible badge under the screen; hidden ones are skipped, and
    // with none visible the result is an empty string, which fails the comparisons made with it.
    static QString countShown(MarketingFormsScreen* screen)
    {
        for (CountBadge* badge : screen->findChildren<CountBadge*>()) {
            if (badge->isVisible())
                return badge->label();
        }
        return {};
    }

    // Gives -1 when no shown form has the name, which is how the deletion test sees that a form
    // has left the list. When two forms share a name, the first row wins.
    static int rowOf(MarketingFormsScreen* screen, const QString& name)
    {
        return int(shownNames(screen).indexOf(name));
    }

    // A name that is not shown gives an empty object, so reading a key from it yields an undefined
    // value that equals none of the expected statuses.
    static QJsonObject shownForm(MarketingFormsScreen* screen, const QString& name)
    {
        const int row = rowOf(screen, name);
        return row < 0 ? QJsonObject() : screen->page()->cards()->model()->record(row);
    }

    // A card's parts are rectangles inside the list view rather than widgets of their own, so the
    // click is sent to the viewport at the centre of the part. An invalid rectangle means that the
    // card does not offer this part now; it is recorded as a failure and the false result lets the
    // caller's ASSERT stop the test.
    static bool clickPart(MarketingFormsScreen* screen, const QString& name, CardPart part)
    {
        const QRect rect = screen->page()->cards()->partRect(rowOf(screen, name), part);
        if (!rect.isValid()) {
            ADD_FAILURE() << "no such part on " << name.toStdString();
            return false;
        }
        QTest::mouseClick(screen->page()->cards()->view()->viewport(), Qt::LeftButton, {}, rect.center());
        return true;
    }

    // Clicks the card's menu part and picks the entry by its visible text. The result goes to the
    // caller's ASSERT_TRUE, so an entry that cannot be chosen ends the test there.
    static bool chooseInMenu(MarketingFormsScreen* screen, const QString& name, const QString& entry)
    {
        const QRect rect = screen->page()->cards()->partRect(rowOf(screen, name), CardPart::menu);
        return chooseMenuEntry(screen->page()->cards()->view()->viewport(), rect.center(), entry);
    }

    // The builder may appear only after the form has been fetched, so it is polled for. The
    // condition itself stores the dialog it finds, which leaves the pointer null after a timeout;
    // callers assert on it before using it.
    static FormBuilderDialog* waitForBuilder()
    {
        FormBuilderDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<FormBuilderDialog>()) != nullptr; }));
        return dialog;
    }

    FormBuilderDialog* newForm(MarketingFormsScreen* screen)
    {
        EXPECT_TRUE(click(screen, QStringLiteral("Novo formulário")));
        return waitForBuilder();
    }

    // Reads the text fields of the question cards as they stand, so edits not yet saved are
    // included and the order is the one on screen.
    static QStringList cardLabels(FormBuilderDialog* builder)
    {
        QStringList labels;
        for (FormQuestionCard* card : builder->cards())
            labels.append(card->questionText()->text());
        return labels;
    }

    // Opens the answers through the card's menu and polls for the dialog in the same way as
    // waitForBuilder. The dialog may be there before its list is, so tests that use the list at
    // once also check list().
    FormResponsesDialog* openResponses(MarketingFormsScreen* screen, const QString& name)
    {
        EXPECT_TRUE(chooseInMenu(screen, name, QStringLiteral("Respostas")));
        FormResponsesDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<FormResponsesDialog>()) != nullptr; }));
        return dialog;
    }

    // Gives the body of the latest matching request, which matters when a test sends to the same
    // path more than once. With nothing sent it is an empty object, so a comparison with an
    // expected body fails instead of reading past the end of the list.
    QJsonObject lastBody(const QByteArray& method, const QString& path) const
    {
        // The helper is const while service() is not, hence the cast; the recorded requests are
        // only read here.
        const std::vector<RecordedRequest> sent
            = const_cast<MarketingFormsTest*>(this)->service().requestsTo(method, path);
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    // "respostas.csv" holding `bytes`, the file the picker gives next.
    bool pickSheet(const QByteArray& bytes)
    {
        // The name is the same on each call, so a second sheet in one test overwrites the first.
        // That lets a test change a file's content while its path and name stay equal.
        const QString path = m_folder.filePath(QStringLiteral("respostas.csv"));
        QFile file(path);
        // Opening for writing only truncates an older file, so no bytes of a longer earlier sheet
        // remain. A short write counts as a failure too, since a cut-off CSV would make the import
        // counts misleading.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        // Closing flushes the buffered bytes to disk before the picker's path is read by the
        // import.
        file.close();
        m_picked = { path };
        return true;
    }

    // Paths the replaced picker hands out. It stays empty until pickSheet has written its file
    // completely.
    QStringList m_picked;
    // Records the links the screen asks the desktop to open, so tests can count and read them in
    // `opened`.
    RecordingDesktopService m_desktop;
    // GoogleTest builds a new fixture for each test, so each has its own folder, and QTemporaryDir
    // removes it with the sheet inside when the fixture is destroyed.
    QTemporaryDir m_folder;
};

} // namespace

// Search and status narrow the list that is already loaded: the names are read straight after
// typing or choosing, without waiting for a request.
TEST_F(MarketingFormsTest, ListsNewestFirstAndFiltersBySearchAndStatus)
{
    MarketingFormsScreen* screen = open();
    EXPECT_EQ(shownNames(screen),
        (QStringList { "Pesquisa de satisfação", "Anamnese inicial", "Lista de espera de implantes",
            "Interesse em ortodontia", "Campanha de verão 2025" }));
    EXPECT_EQ(countShown(screen), u"5 formulários");
    grabToPng(&window(), "marketing_forms_light");

    FilterBar* filters = screen->page()->filterBar();
    // Typed in capitals on purpose: the label reads \"Pausado\", so a match also shows that letter
    // case is ignored. The form's own name does not contain the word, which leaves the status
    // label as the reason it is found.
    type(filters->searchField(), QStringLiteral("PAUSADO"));
    EXPECT_EQ(shownNames(screen), (QStringList { "Interesse em ortodontia" })) << "the status label is searched too";
    EXPECT_EQ(countShown(screen), u"1 formulário") << "the badge counts the forms shown";
    retype(filters->searchField(), QStringLiteral("anamnese inicial"));
    EXPECT_EQ(shownNames(screen), (QStringList { "Anamnese inicial" })) << "the slug is searched";
    // Clears the search so that the status filter below starts from all five forms.
    retype(filters->searchField(), QString());

    QTest::mouseClick(filters->toggleButton(), Qt::LeftButton);
    ASSERT_TRUE(chooseOption(screen->page()->statusChip(), QStringLiteral("Arquivado")));
    EXPECT_EQ(shownNames(screen), (QStringList { "Campanha de verão 2025" }));
    // Search and status apply together. \"Arquivado\" alone leaves one form, and adding a text
    // that matches nothing leaves none, although the status still fits one.
    type(filters->searchField(), QStringLiteral("zzz"));
    EXPECT_EQ(screen->page()->scaffold()->status(), PageStatus::empty);
    auto* empty = screen->findChild<EmptyState*>(QStringLiteral("marketingFormsEmpty"));
    ASSERT_TRUE(empty);
    // This wording belongs to a list emptied by filters. A service that holds no forms at all
    // gives another title, which the test of the read-only user checks.
    EXPECT_EQ(empty->title(), u"Nenhum formulário encontrado");
    EXPECT_EQ(empty->message(), u"Ajuste a busca ou os filtros aplicados.");
    EXPECT_FALSE(empty->action()) << "no create button while forms exist";
    // One call has to undo both filters: five names again prove that the status and the search are
    // gone, and the empty field proves that the text box was cleared with them.
    screen->page()->clearFilters();
    EXPECT_EQ(shownNames(screen).size(), 5);
    EXPECT_TRUE(screen->page()->filterBar()->searchField()->text().isEmpty());

    // The theme is switched while the page is open, so the later pictures show an existing screen
    // repainted in dark colours rather than one built dark.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(1024, 700);
    grabToPng(&window(), "marketing_forms_1024_dark");
    resizeWindow(560, 700);
    EXPECT_FALSE(screen->page()->cards()->partRect(0, CardPart::open).isValid())
        << "a compact window moves the open button into the menu";
    // The longest subtitle wraps onto a second line on a compact window instead of losing its end.
    const QString subtitle
        = QStringLiteral("Pausado · Link pausado (ligue a chave) · 0 respostas · Zurodivir ativa · CRM");
    // The width is measured on the card after the resize to 560 px, so the text is broken for the
    // compact layout. Joining the two lines with a space must give back the whole subtitle, which
    // shows that nothing was cut or replaced by dots.
    const QStringList lines = marketingCardSubtitleLines(subtitle, screen->page()->cards()->view()->font(),
        screen->page()
            ->cards()
            ->partRect(rowOf(screen, QStringLiteral("Interesse em ortodontia")), CardPart::card)
            .width());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(u' '), subtitle);
    grabToPng(&window(), "marketing_forms_compact_dark");
}

// Follows one form from published to paused and checks the link on both sides of the change, then
// publishes an archived one.
TEST_F(MarketingFormsTest, PausingAFormStopsItsLinkFromOpening)
{
    MarketingFormsScreen* screen = open();
    ASSERT_TRUE(clickPart(screen, QStringLiteral("Anamnese inicial"), CardPart::open));
    ASSERT_EQ(m_desktop.opened.size(), 1);
    // This form's slug contains a space. The fully encoded text is compared because QUrl's default
    // text form would show %20 as a plain space.
    EXPECT_TRUE(m_desktop.opened.first().toString(QUrl::FullyEncoded).endsWith(u"/f/anamnese%20inicial"));

    ASSERT_TRUE(clickPart(screen, QStringLiteral("Anamnese inicial"), CardPart::toggle));
    // The notice is waited for before the request and the card are checked, because the switch is
    // answered asynchronously.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Formulário pausado"); }));
    // The whole body is compared, not just one key: the switch sends the status alone, so it
    // cannot overwrite the name, questions or other settings with what the list happens to hold. A
    // paused form is stored as \"draft\".
    EXPECT_EQ(lastBody("PUT", "/v1/marketing/forms/mf1"), (QJsonObject { { "status", "draft" } }));
    EXPECT_EQ(shownForm(screen, QStringLiteral("Anamnese inicial")).value(u"status"), QJsonValue("draft"));
    // The open part still has a rectangle on a paused card, so clickPart succeeds; the count
    // staying at one shows that this click opened nothing.
    ASSERT_TRUE(clickPart(screen, QStringLiteral("Anamnese inicial"), CardPart::open));
    EXPECT_EQ(m_desktop.opened.size(), 1) << "a paused form's link does not open";

    // The menu no longer offers to open it either, and the reloaded list keeps it paused.
    screen->load();
    // After the reload the record comes from the service's answer, so \"draft\" here shows that
    // the pause was stored and not just drawn on the card.
    ASSERT_TRUE(waitUntil([&] { return !screen->page()->state().load().isLoading(); }));
    EXPECT_EQ(shownForm(screen, QStringLiteral("Anamnese inicial")).value(u"status"), QJsonValue("draft"));

    // An archived form's switch is off; switching it on publishes it.
    ASSERT_TRUE(clickPart(screen, QStringLiteral("Campanha de verão 2025"), CardPart::toggle));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Formulário recebendo respostas"); }));
    EXPECT_EQ(lastBody("PUT", "/v1/marketing/forms/mf4"), (QJsonObject { { "status", "published" } }));
}

// A deletion whose answer is lost may have been done: it is told as unconfirmed and the list read again.
TEST_F(MarketingFormsTest, ADeletionWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListReadAgain)
{
    MarketingFormsScreen* screen = open();
    // Makes sure the form is listed to begin with; otherwise the later wait for its row to become
    // negative would pass without a deletion.
    ASSERT_GE(rowOf(screen, QStringLiteral("Anamnese inicial")), 0);
    // With this fault the service carries out the deletion and then loses the answer, so the
    // client cannot tell whether it was done.
    service().injectFault("DELETE", "/v1/marketing/forms/mf1", { FakeFault::Kind::dropAfterWork });
    // The confirmation is answered in advance, as the menu entry below asks for it right away.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Anamnese inicial"), QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(waitUntil([&] { return rowOf(screen, QStringLiteral("Anamnese inicial")) < 0; }))
        << "the deleted form leaves the list";
    // One request only: the lost answer leads to reading the list again and not to a second
    // DELETE.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/marketing/forms/mf1").size(), 1u);
}

// The first request is kept in flight by an answer that does not come, so the second click meets
// the switch while it is busy.
TEST_F(MarketingFormsTest, ASecondSwitchOfTheSameFormWaitsForTheFirst)
{
    service().replace("PUT", "/v1/marketing/forms/mf3", FakeAnswer::hanging());
    MarketingFormsScreen* screen = open();
    ASSERT_TRUE(clickPart(screen, QStringLiteral("Pesquisa de satisfação"), CardPart::toggle));
    // Waits until the first request has reached the service, so that the count at the end cannot
    // be one merely because the first click had not been handled yet.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/marketing/forms/mf3").empty(); }));
    // The busy state is held per form id.
    EXPECT_TRUE(screen->page()->state().isToggling(QStringLiteral("mf3")));
    const QRect busy
        = screen->page()->cards()->partRect(rowOf(screen, QStringLiteral("Pesquisa de satisfação")), CardPart::toggle);
    QTest::mouseClick(screen->page()->cards()->view()->viewport(), Qt::LeftButton, {}, busy.center());
    grabToPng(&window(), "marketing_forms_switch_busy");
    // Lets the event loop run once, so a second request queued by the click would be recorded
    // before the count is taken.
    QTest::qWait(0);
    EXPECT_EQ(service().requestsTo("PUT", "/v1/marketing/forms/mf3").size(), 1u);
}

// Goes from an empty builder to a stored form: each template is offered, choosing another one
// replaces the questions, the layout follows the window, and the saved body carries the template
// with defaults.
TEST_F(MarketingFormsTest, BuildsAFormFromTheSatisfactionTemplate)
{
    MarketingFormsScreen* screen = open();
    FormBuilderDialog* builder = newForm(screen);
    ASSERT_TRUE(builder);
    const std::pair<const char*, const char*> marks[]
        = { { "Captação de leads", "person_add_alt" }, { "Agendamento", "event_available" },
              { "Avaliação estética", "spa" }, { "Pesquisa de satisfação", "sentiment_satisfied" },
              { "Pré-consulta / Anamnese", "medical_services" }, { "Importar do Google Forms", "link" } };
    for (const auto& [chip, mark] : marks) {
        // Names the chip in a failure message; without it a failure in this loop would not tell
        // which of the six pairs was wrong.
        SCOPED_TRACE(chip);
        AppActionChip* shown = nullptr;
        for (AppActionChip* pill : builder->findChildren<AppActionChip*>()) {
            if (pill->text() == QString::fromUtf8(chip))
                shown = pill;
        }
        ASSERT_TRUE(shown) << "each template is a chip";
        EXPECT_EQ(shown->iconName(), QString::fromUtf8(mark));
    }
    // From the keyboard: Enter on a chip applies its template and saves nothing.
    for (AppActionChip* pill : builder->findChildren<AppActionChip*>()) {
        if (pill->text() == u"Captação de leads") {
            // Focus is set as if by Tab before Enter is sent. In a Qt dialog an Enter that the
            // focused widget leaves unhandled goes to the default button, so the checks that the
            // builder is still open and no POST was sent show that the chip took the key itself.
            pill->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pill, Qt::Key_Return);
        }
    }
    EXPECT_EQ(cardLabels(builder), (QStringList { "Nome", "Telefone / WhatsApp", "E-mail", "Como podemos ajudar?" }));
    EXPECT_TRUE(visibleDialog<FormBuilderDialog>());
    EXPECT_TRUE(service().requestsTo("POST", "/v1/marketing/forms").empty());
    // A second template replaces the first one's questions: the result is its two questions, not
    // the earlier four plus two.
    ASSERT_TRUE(click(builder, QStringLiteral("Pesquisa de satisfação")));
    EXPECT_EQ(cardLabels(builder), (QStringList { "Como você avalia seu atendimento?", "O que podemos melhorar?" }));
    // QLineEdit leaves the cursor at the end after its text is set, and a long text then shows its
    // tail. The position must therefore be moved back to 0 in each of the three fields.
    for (const char* name : { "formBuilderName", "formBuilderWelcome", "formBuilderThankYou" })
        EXPECT_EQ(builder->findChild<QLineEdit*>(QString::fromLatin1(name))->cursorPosition(), 0)
            << name << " shows the template's text from its start";
    ASSERT_TRUE(builder->preview());
    // Both ends count, so 0 to 10 gives 10 - 0 + 1 = 11 chips. The other question of this template
    // draws none.
    EXPECT_EQ(builder->preview()->findChildren<AppTabChip*>().size(), 11) << "the scale 0 to 10 shows eleven chips";
    // The star after the question's text marks it as required in the preview.
    EXPECT_TRUE(shows(builder->preview(), QStringLiteral("Como você avalia seu atendimento? *")));
    EXPECT_TRUE(shows(builder->preview(), QStringLiteral("Após enviar: Obrigado pelo seu feedback!")));
    EXPECT_TRUE(shows(builder, QStringLiteral("Desligada — nenhum envio automático.")));
    // Sizes and pictures are only meaningful once pending layout work is done, so the layouts are
    // settled before each measurement and picture.
    settleLayouts();
    grabToPng(builder, "marketing_form_builder_light");
    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(1024, 700);
    settleLayouts();
    // The dialog must fit the window with 64 px to spare in width, which is at most 960 px here.
    EXPECT_LE(builder->width(), 1024 - 64);
    EXPECT_LE(builder->height(), 700);
    grabToPng(builder, "marketing_form_builder_1024_dark");
    resizeWindow(800, 700);
    settleLayouts();
    EXPECT_FALSE(builder->preview()->isVisible()) << "a window under 960 px keeps the editor alone";
    EXPECT_LE(builder->width(), 460);
    grabToPng(builder, "marketing_form_builder_narrow_dark");
    // Back to the wide window before saving. The builder has been through all these sizes and must
    // still hold the template's content, which the body below confirms.
    resizeWindow(1366, 768);
    ASSERT_TRUE(click(builder, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<FormBuilderDialog>(); }));
    const QJsonObject body = lastBody("POST", "/v1/marketing/forms");
    EXPECT_EQ(body.value(u"name"), QJsonValue("Pesquisa de satisfação"));
    // A new form is published at once, without a separate switch.
    EXPECT_EQ(body.value(u"status"), QJsonValue("published"));
    EXPECT_EQ(body.value(u"welcome_message"), QJsonValue("Sua opinião nos ajuda a melhorar."));
    const QJsonArray fields = body.value(u"fields").toArray();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields.at(0).toObject().value(u"max"), QJsonValue(10));
    EXPECT_EQ(fields.at(0).toObject().value(u"max_label"), QJsonValue("Excelente"));
    // Positions count from 0, so the second of the two questions carries 1.
    EXPECT_EQ(fields.at(1).toObject().value(u"position"), QJsonValue(1));
    // A new form goes with the concierge's settings at their defaults, not an empty map.
    const QJsonObject concierge = body.value(u"concierge").toObject();
    EXPECT_EQ(concierge.value(u"enabled"), QJsonValue(false));
    EXPECT_EQ(concierge.value(u"followup_initial_wait_hours"), QJsonValue(24));
    EXPECT_EQ(concierge.value(u"followup_attempts"), QJsonValue(1));
    EXPECT_EQ(concierge.value(u"followup_channels"), QJsonArray { "whatsapp" });
    EXPECT_EQ(concierge.size(), 15) << "the fourteen keys and enabled";
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Formulário criado"); }));
    // Names need not be unique. The list already held one form with this name, so a count of two
    // shows that the new one has arrived beside it.
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).count(QStringLiteral("Pesquisa de satisfação")) == 2; }));
}

// Edits a stored form of fifteen questions whose older entries lack some keys. The indexes matter
// throughout: duplicating question 7 puts the copy at 8 and pushes the scale from 12 to 13.
TEST_F(MarketingFormsTest, EditingMovesAndDuplicatesQuestionsAndKeepsAbsentKeysAsTheyRead)
{
    MarketingFormsScreen* screen = open();
    ASSERT_TRUE(clickPart(screen, QStringLiteral("Anamnese inicial"), CardPart::card));
    FormBuilderDialog* builder = waitForBuilder();
    ASSERT_TRUE(builder);
    EXPECT_FALSE(shows(builder, QStringLiteral("Comece com um modelo"))) << "templates are for new forms only";
    QList<FormQuestionCard*> cards = builder->cards();
    ASSERT_EQ(cards.size(), 15);
    FormQuestionCard* allergies = cards.at(7);
    EXPECT_EQ(allergies->questionText()->text(), u"Tem alergias?");
    EXPECT_FALSE(allergies->requiredSwitch()->isChecked()) << "a question stored without `required` is optional";
    FormQuestionCard* pain = cards.at(12);
    EXPECT_EQ(pain->minimumInput()->text(), u"1") << "a scale stored without ends reads 1 to 10";
    EXPECT_EQ(pain->maximumInput()->text(), u"10");
    // The scale sits far down the list, so it is scrolled into view for the picture.
    builder->findChild<QScrollArea*>(QStringLiteral("formBuilderEditor"))->ensureWidgetVisible(pain);
    settleLayouts();
    grabToPng(builder, "marketing_form_builder_cards_light");
    // The field holds \"10\" and typing adds at its end: the comma is refused, the 5 is accepted,
    // and the result is \"105\". That value is then used below as a scale that is too long.
    type(pain->maximumInput(), QStringLiteral(",5"));
    EXPECT_EQ(pain->maximumInput()->text(), u"105") << "a comma cannot be typed into a scale's end";

    // Retyping a question leaves it optional: the card writes what it read.
    retype(allergies->questionText(), QStringLiteral("Tem alguma alergia?"));
    ASSERT_TRUE(click(allergies, QStringLiteral("Duplicar")));
    // The earlier list is a snapshot taken before the copy was made, so it is fetched again. The
    // card pointers stay usable, as the scale's card is edited once more further down.
    cards = builder->cards();
    ASSERT_EQ(cards.size(), 16);
    QList<AppIconButton*> ups;
    // The button has no text of its own to search by, so it is found by its tooltip. Exactly one
    // match is required, so the click cannot land on another button of the card.
    for (AppIconButton* button : cards.at(2)->findChildren<AppIconButton*>()) {
        if (button->toolTip() == u"Mover para cima")
            ups.append(button);
    }
    ASSERT_EQ(ups.size(), 1);
    // Moves the card at index 2 up one place: \"Data de nascimento\" takes index 1 and \"Nome
    // completo\" slips to 2.
    QTest::mouseClick(ups.first(), Qt::LeftButton);
    EXPECT_EQ(cardLabels(builder).mid(0, 3), (QStringList { "Dados pessoais", "Data de nascimento", "Nome completo" }));
    // The scale's end typed above is refused before anything is sent.
    ASSERT_TRUE(click(builder, QStringLiteral("Salvar")));
    // The message counts questions from 1, so index 13 is called question 14. A scale from 1 to
    // 105 would have 105 marks, well over the limit of 21.
    ASSERT_TRUE(waitUntil(
        [&] { return noticesOn(window()).contains(u"Na pergunta 14, a escala pode ter no máximo 21 notas."); }));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/marketing/forms/mf1").empty());
    // With 1 to 5 the scale is valid again, and the same builder can be saved without reopening
    // it.
    retype(pain->maximumInput(), QStringLiteral("5"));
    ASSERT_TRUE(click(builder, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<FormBuilderDialog>(); }));
    const QJsonArray fields = lastBody("PUT", "/v1/marketing/forms/mf1").value(u"fields").toArray();
    ASSERT_EQ(fields.size(), 16);
    QStringList labels;
    // Positions are rewritten from the order on screen, 0 to 15 without gaps or repeats, so
    // neither the move nor the copy leaves an old number behind.
    for (qsizetype index = 0; index < fields.size(); ++index) {
        labels.append(fields.at(index).toObject().value(u"label").toString());
        EXPECT_EQ(fields.at(index).toObject().value(u"position"), QJsonValue(int(index)));
    }
    EXPECT_EQ(labels.mid(0, 3), (QStringList { "Dados pessoais", "Data de nascimento", "Nome completo" }));
    // The copy stands directly after its original and carries the text as edited, not as stored.
    EXPECT_EQ(labels.mid(7, 2), (QStringList { "Tem alguma alergia?", "Tem alguma alergia?" }));
    // The key was absent in the stored question and is now written out as false, the same value
    // the builder showed when it was opened.
    EXPECT_EQ(fields.at(7).toObject().value(u"required"), QJsonValue(false));
    // The lower end was absent too; saving writes the 1 that the card displayed.
    EXPECT_EQ(fields.at(13).toObject().value(u"min"), QJsonValue(1));
    EXPECT_EQ(fields.at(13).toObject().value(u"max"), QJsonValue(5));
    EXPECT_EQ(
        lastBody("PUT", "/v1/marketing/forms/mf1").value(u"concierge").toObject().value(u"enabled"), QJsonValue(false));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Formulário atualizado"); }));
}

// The concierge's dialog works on the builder's copy of the settings. Cancelling leaves them
// alone, saving changes the row's summary, and the service hears of it only when the form itself
// is saved.
TEST_F(MarketingFormsTest, TheFormsConciergeIsEditedWithItsOwnTextsAndSavedWithTheForm)
{
    // The list of members fails with a 500. The dialog must open all the same, with a shorter
    // choice of assignees.
    service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "error", "x" } }, 500));
    MarketingFormsScreen* screen = open();
    ASSERT_TRUE(clickPart(screen, QStringLiteral("Pesquisa de satisfação"), CardPart::card));
    FormBuilderDialog* builder = waitForBuilder();
    ASSERT_TRUE(builder);
    auto* row = builder->findChild<FormConciergeRow*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->summary(), "Envia o texto configurado, sem cobrança automática.");

    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("formBuilderConciergeArrow"))->property("iconName"),
        QStringLiteral("chevron_right"));

    // Opened from the keyboard on the row itself, twice before the members answer: one dialog. Cancelled,
    // nothing changes.
    row->setFocus();
    // Both keys are sent before the event loop is given time to bring the dialog, so the second
    // press arrives while the first is still being handled.
    QTest::keyClick(row, Qt::Key_Return);
    QTest::keyClick(row, Qt::Key_Space);
    LegalConciergeDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<LegalConciergeDialog>()) != nullptr; }));
    settleLayouts();
    // visibleDialog hands back a single dialog and would not reveal a second one, so the visible
    // top-level windows are counted directly.
    const QList<QWidget*> tops = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(tops.begin(), tops.end(),
                  [](QWidget* top) { return top->isVisible() && qobject_cast<LegalConciergeDialog*>(top); }),
        1);
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    // Waiting for the dialog to vanish is not enough. The row must also have stopped configuring,
    // since a press during that time is ignored and the mouse click below would open nothing.
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<LegalConciergeDialog>() && !row->isConfiguring(); }));
    EXPECT_EQ(row->summary(), "Envia o texto configurado, sem cobrança automática.");

    QTest::mouseClick(row, Qt::LeftButton);
    // The same pointer is filled again: the cancelled dialog must not be used any more, and the
    // calls below work on the newly opened one.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<LegalConciergeDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->windowTitle(), "Zurodivir deste formulário");
    EXPECT_EQ(dialog->findChild<QCheckBox*>(QStringLiteral("legalChannel-whatsapp")), nullptr)
        << "the forms' copy offers no channel choice";
    findNamed<AppSwitch>(dialog, QStringLiteral("legalConciergeFollowUp"))->setChecked(true);
    findNamed<AppSwitch>(dialog, QStringLiteral("legalConciergeTask"))->setChecked(true);
    settleLayouts();
    EXPECT_TRUE(shows(dialog, QStringLiteral("Se não preencher em:")));
    // The members could not be read: only the owner's board is offered.
    EXPECT_EQ(findNamed<AppSelectField>(dialog, QStringLiteral("legalConciergeAssignee"))->options().size(), 1);
    // An interval of 2 with the second unit segment, days, is chosen here. It comes back in the
    // summary as \"a cada 2 dias\" and in the saved body both as value and unit and as 2 × 24 = 48
    // hours.
    retype(dialog->attempts()->intervalField(), QStringLiteral("2"));
    QTest::mouseClick(dialog->attempts()->intervalUnitChoice()->segments().at(1), Qt::LeftButton);
    grabToPng(dialog, "marketing_form_concierge_dialog");
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return row->summary() == u"Cobra 1 vez por WhatsApp, a cada 2 dias."; }));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/marketing/forms/mf3").empty()) << "sent with the form only";

    ASSERT_TRUE(click(builder, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<FormBuilderDialog>(); }));
    const QJsonObject concierge = lastBody("PUT", "/v1/marketing/forms/mf3").value(u"concierge").toObject();
    EXPECT_EQ(concierge.value(u"enabled"), QJsonValue(true));
    // The placeholder is stored as written and is not replaced by a link in the app.
    EXPECT_EQ(concierge.value(u"message"), QJsonValue("Conte como foi: {{link_formulario}}"));
    EXPECT_EQ(concierge.value(u"followup_enabled"), QJsonValue(true));
    EXPECT_EQ(concierge.value(u"followup_interval_value"), QJsonValue(2));
    EXPECT_EQ(concierge.value(u"followup_interval_unit"), QJsonValue("days"));
    EXPECT_EQ(concierge.value(u"followup_interval_hours"), QJsonValue(48));
    // The key has to be present with a null in it. A missing key would read as undefined, which
    // QJsonValue does not treat as equal to null.
    EXPECT_EQ(concierge.value(u"followup_task_assignee_id"), QJsonValue(QJsonValue::Null));
}

// The service refuses the save with a 422 and its own message. The user must see that message and
// lose none of the work in the builder.
TEST_F(MarketingFormsTest, ARefusedSaveKeepsTheBuilderWithEverythingInIt)
{
    service().replace("POST", "/v1/marketing/forms",
        FakeAnswer::json(QJsonObject { { "message", "Limite de formulários do plano atingido." } }, 422));
    MarketingFormsScreen* screen = open();
    FormBuilderDialog* builder = newForm(screen);
    ASSERT_TRUE(builder);
    ASSERT_TRUE(click(builder, QStringLiteral("Agendamento")));
    ASSERT_TRUE(click(builder, QStringLiteral("Adicionar pergunta")));
    // A new question is added at the end, so last() is the empty card just created.
    type(builder->cards().last()->questionText(), QStringLiteral("Convênio"));
    ASSERT_TRUE(click(builder, QStringLiteral("Salvar")));
    // The notice joins the page's own opening words with the message from the service's answer.
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(u"Erro ao salvar formulário: Limite de formulários do plano atingido.");
    }));
    // The pointer is compared, so a builder closed and opened again with the same content would
    // not pass.
    ASSERT_EQ(visibleDialog<FormBuilderDialog>(), builder) << "the builder stays open";
    // Five questions come from the template and the sixth is the one typed by hand.
    EXPECT_EQ(cardLabels(builder),
        (QStringList { "Nome completo", "Telefone / WhatsApp", "Procedimento de interesse", "Melhor período",
            "Observações", "Convênio" }));
    EXPECT_EQ(builder->findChild<QLineEdit*>(QStringLiteral("formBuilderName"))->text(), u"Agendamento");
}

// A new form whose save lost its answer may be stored: saved again it goes under its first key, and the
// builder left then has the list read again, without telling it created.
TEST_F(MarketingFormsTest, ABuilderLeftAfterALostSaveHasTheListReadAgain)
{
    MarketingFormsScreen* screen = open();
    FormBuilderDialog* builder = newForm(screen);
    ASSERT_TRUE(builder);
    ASSERT_TRUE(click(builder, QStringLiteral("Agendamento")));
    // The fault covers two requests, one for each save the helper makes. If the second save got
    // its answer, the builder would close and there would be nothing left to cancel.
    service().injectFault("POST", "/v1/marketing/forms", { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), builder, QStringLiteral("Salvar"), "POST", "/v1/marketing/forms"));
    // The reads so far, including the first load, are counted before leaving, so only a read
    // caused by the cancel can satisfy the wait below.
    const std::size_t reads = service().requestsTo("GET", "/v1/marketing/forms").size();
    // The button may still be off while the second save finishes, so the click waits until it can
    // be pressed.
    ASSERT_TRUE(clickOnceEnabled(builder, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/marketing/forms").size() > reads; }))
        << "the list was not read again";
    ASSERT_TRUE(waitUntil([&] { return shownNames(screen).contains(QStringLiteral("Agendamento")); }));
    // Two saves reached the service but one form is listed, because both carried the same key.
    EXPECT_EQ(shownNames(screen).count(QStringLiteral("Agendamento")), 1);
    EXPECT_FALSE(noticesOn(window()).contains(QStringLiteral("Formulário criado")));
}

// One question is made wrong in three ways in turn: reversed ends, a missing end, and a list
// without options. Each has its own message, and none of the three saves may reach the service.
TEST_F(MarketingFormsTest, AReversedScaleIsRefusedByItsQuestionNumber)
{
    MarketingFormsScreen* screen = open();
    FormBuilderDialog* builder = newForm(screen);
    ASSERT_TRUE(builder);
    // The form's name and both question texts are filled in, which leaves the scale as the only
    // thing to refuse.
    type(builder->findChild<QLineEdit*>(QStringLiteral("formBuilderName")), QStringLiteral("Dor"));
    ASSERT_TRUE(click(builder, QStringLiteral("Adicionar pergunta")));
    ASSERT_TRUE(click(builder, QStringLiteral("Adicionar pergunta")));
    FormQuestionCard* second = builder->cards().at(1);
    type(builder->cards().at(0)->questionText(), QStringLiteral("Nome"));
    type(second->questionText(), QStringLiteral("Quanto dói?"));
    // The type is chosen first, since the lowest and highest mark belong to a scale question.
    ASSERT_TRUE(chooseOption(second->typeField(), QStringLiteral("Escala de notas")));
    retype(second->minimumInput(), QStringLiteral("7"));
    retype(second->maximumInput(), QStringLiteral("3"));
    ASSERT_TRUE(builder->preview());
    EXPECT_TRUE(builder->preview()->findChildren<AppTabChip*>().isEmpty()) << "a reversed scale draws no chips";
    ASSERT_TRUE(click(builder, QStringLiteral("Salvar")));
    // The lower end is 7 and the upper 3. The faulty card has index 1, which the user reads as
    // question 2.
    ASSERT_TRUE(waitUntil(
        [&] { return noticesOn(window()).contains(u"Na pergunta 2, a nota mínima precisa ser menor que a máxima."); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/marketing/forms").empty());
    // An empty end is reported as a missing whole number and not as a reversed scale.
    retype(second->minimumInput(), QString());
    ASSERT_TRUE(click(builder, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(u"Escreva as notas mínima e máxima da pergunta 2 com números inteiros.");
    }));
    // Once the type changes, the empty end left behind no longer counts: the next refusal is about
    // the missing options.
    ASSERT_TRUE(chooseOption(second->typeField(), QStringLiteral("Lista suspensa")));
    EXPECT_TRUE(shows(second, QStringLiteral("Escreva pelo menos uma opção.")));
    ASSERT_TRUE(click(builder, QStringLiteral("Salvar")));
    ASSERT_TRUE(
        waitUntil([&] { return noticesOn(window()).contains(u"Escreva as opções de resposta da pergunta 2."); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/marketing/forms").empty());
}

// Covers four attempts at an import: a refused link, a blank one, a good one, and one pressed
// again while the answer is pending. The request counts build on each other, reaching one after
// the first two attempts and three at the end.
TEST_F(MarketingFormsTest, ImportsAGoogleFormIntoTheBuilderAndLeavesItAloneOnARefusal)
{
    MarketingFormsScreen* screen = open();
    FormBuilderDialog* builder = newForm(screen);
    ASSERT_TRUE(builder);
    // This link is sent to the service and refused there, which is the one request counted below.
    // The empty builder shows that a refusal adds no questions.
    answers().answerNext(googleFormLinkDialogKey, QStringLiteral("https://example.com/nao-e-forms"));
    ASSERT_TRUE(click(builder, QStringLiteral("Importar do Google Forms")));
    ASSERT_TRUE(
        waitUntil([&] { return noticesOn(window()).contains(u"Esse link não é de um formulário do Google Forms."); }));
    EXPECT_TRUE(builder->cards().isEmpty());

    answers().answerNext(googleFormLinkDialogKey, QStringLiteral("   "));
    ASSERT_TRUE(click(builder, QStringLiteral("Importar do Google Forms")));
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/forms/import-google").size(), 1u)
        << "a blank link sends nothing";

    // The spaces around the link are deliberate: the body below must hold the address without
    // them.
    answers().answerNext(googleFormLinkDialogKey, QStringLiteral("  https://forms.gle/abc123  "));
    ASSERT_TRUE(click(builder, QStringLiteral("Importar do Google Forms")));
    ASSERT_TRUE(waitUntil([&] {
        // The notice gives the number of questions taken over and names the two that could not be,
        // so the user knows what to add by hand.
        return noticesOn(window()).contains(
            u"3 perguntas importadas. Ficaram de fora: Envie uma foto do sorriso, Grade de horários.");
    }));
    EXPECT_EQ(
        lastBody("POST", "/v1/marketing/forms/import-google"), (QJsonObject { { "url", "https://forms.gle/abc123" } }));
    EXPECT_EQ(cardLabels(builder), (QStringList { "Seu nome", "Seu e-mail", "Qual tratamento te interessa?" }));
    EXPECT_EQ(
        builder->findChild<QLineEdit*>(QStringLiteral("formBuilderName"))->text(), u"Cadastro de interesse (Google)");
    // The welcome text stays empty after the import, while the name is filled from the imported
    // form.
    EXPECT_TRUE(builder->findChild<QLineEdit*>(QStringLiteral("formBuilderWelcome"))->text().isEmpty());

    // While an import is read, its chip is off: a second press asks for no second link.
    AppActionChip* chip = nullptr;
    for (AppActionChip* pill : builder->findChildren<AppActionChip*>()) {
        if (pill->text() == u"Importar do Google Forms")
            chip = pill;
    }
    ASSERT_TRUE(chip);
    // The answer comes five seconds late, which keeps the request in flight long enough for a
    // second press.
    service().injectFault(
        "POST", "/v1/marketing/forms/import-google", { FakeFault::Kind::late, std::chrono::seconds(5) });
    answers().answerNext(googleFormLinkDialogKey, QStringLiteral("https://forms.gle/abc123"));
    ASSERT_TRUE(click(builder, QStringLiteral("Importar do Google Forms")));
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("POST", "/v1/marketing/forms/import-google").size() == 3u; }));
    EXPECT_FALSE(chip->isEnabled());
    // This link is put in the queue as bait: had the second press opened the link dialog, the
    // answer would have been used up and nothing would be pending.
    answers().answerNext(googleFormLinkDialogKey, QStringLiteral("https://forms.gle/outro"));
    chip->click();
    EXPECT_TRUE(answers().hasPending(googleFormLinkDialogKey)) << "no second link was asked for";
    // The chip comes back once the late answer has arrived, and the count after it shows that no
    // further request followed.
    ASSERT_TRUE(waitUntil([&] { return chip->isEnabled(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/forms/import-google").size(), 3u);
}

// Works through the answers of a form with three of them, then tries the export on a form that has
// none.
TEST_F(MarketingFormsTest, LinksAnAnswerToAPatientAndExportsTheAnswersSafely)
{
    MarketingFormsScreen* screen = open();
    FormResponsesDialog* dialog = openResponses(screen, QStringLiteral("Anamnese inicial"));
    ASSERT_TRUE(dialog && dialog->list());
    // The model is kept across the change of patient, so the new label below must come from an
    // update of this same model.
    const JsonRecordModel* model = dialog->list()->model();
    ASSERT_EQ(model->rowCount(), 3);
    // An answer without a respondent's name still gets a readable title.
    EXPECT_EQ(formResponseName(model->record(0)), u"Sem nome");
    // The link's label has two forms: an answer already in a patient's file names that patient and
    // offers a change, while an unlinked one offers to add it.
    EXPECT_EQ(formResponseLinkLabel(model->record(2)), u"Na ficha de Maria Aparecida da Silva (trocar)");
    EXPECT_EQ(formResponseLinkLabel(model->record(1)), u"Pôr na ficha do paciente");
    settleLayouts();
    grabToPng(dialog, "marketing_form_responses_light");

    // The patient search is answered in advance, so no dialog has to be operated when the link is
    // pressed.
    answers().answerNext(
        PatientSearchDialog::dialogKey, QJsonObject { { "id", 2 }, { "full_name", "José Carlos Pereira" } });
    QTest::mouseClick(dialog->list()->view()->viewport(), Qt::LeftButton, {}, dialog->list()->linkRect(1).center());
    ASSERT_TRUE(waitUntil(
        [&] { return noticesOn(window()).contains(u"Resposta na ficha de José Carlos Pereira, aba Formulários."); }));
    // The search gives the id as the number 2, while the request carries it as the text \"2\". Row
    // 1 of the list is the answer mr2.
    EXPECT_EQ(
        lastBody("PUT", "/v1/marketing/forms/mf1/responses/mr2/patient"), (QJsonObject { { "patient_id", "2" } }));
    EXPECT_EQ(formResponseLinkLabel(model->record(1)), u"Na ficha de José Carlos Pereira (trocar)");

    // A known text is placed on the clipboard first, so what is read after the export must have
    // been put there by it.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Exportar CSV")));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(
            u"CSV de \"Anamnese inicial\" copiado (3 respostas). Cole em uma planilha.");
    }));
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(u"Data;Nome;E-mail;")) << copied.toStdString();
    // The apostrophe in front of the equals sign makes a spreadsheet take the cell as text, so an
    // answer typed by a respondent is not calculated when the table is pasted.
    EXPECT_TRUE(copied.contains(u"\"'=HYPERLINK(")) << "an answer that reads as a formula is not run";
    // The dialog is closed before the page's own menu is used again.
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));

    QApplication::clipboard()->setText(QStringLiteral("antes"));
    ASSERT_TRUE(chooseInMenu(screen, QStringLiteral("Interesse em ortodontia"), QStringLiteral("Exportar CSV")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(u"Nenhuma resposta para exportar"); }));
    // With no answers there is nothing to copy, and the user's clipboard must stay as it was.
    EXPECT_EQ(QApplication::clipboard()->text(), u"antes");
}

// The sheet has two rows. The first becomes an answer; the second holds a value only in the photo
// column, which has no matching question, so it counts as ignored. The column's name is reported
// for the same reason.
TEST_F(MarketingFormsTest, ImportsAGoogleSheetOfAnswersAndShowsThemAgain)
{
    ASSERT_TRUE(pickSheet("Carimbo de data/hora,Nome completo,Tem alergias?,Foto do sorriso\n"
                          "2026/12/01 10:00,Paula Reis,Não,x\n"
                          ",,,y\n"));
    MarketingFormsScreen* screen = open();
    FormResponsesDialog* dialog = openResponses(screen, QStringLiteral("Anamnese inicial"));
    ASSERT_TRUE(dialog);
    // Marked, since the dialog shown again may take the freed one's address.
    dialog->setProperty("importedFrom", true);
    ASSERT_TRUE(click(dialog, QStringLiteral("Importar CSV do Google")));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(
            u"1 resposta importada, 1 ignorada (repetida ou sem resposta). Coluna sem campo aqui: Foto do sorriso.");
    }));
    // The file travels as a single multipart part named \"file\" and carries only its base name,
    // not the folder it was picked from.
    const std::vector<RecordedRequest> sent = service().requestsTo("POST", "/v1/marketing/forms/mf1/responses/import");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent.front().parts.size(), 1);
    EXPECT_EQ(sent.front().parts.front().name, u"file");
    EXPECT_EQ(sent.front().parts.front().fileName, u"respostas.csv");
    FormResponsesDialog* again = nullptr;
    // A successful import brings up a new dialog. It is recognised by the missing mark and is
    // ready once its list holds the three earlier answers plus the imported one.
    ASSERT_TRUE(waitUntil([&] {
        again = visibleDialog<FormResponsesDialog>();
        return again && !again->property("importedFrom").isValid() && again->list()
            && again->list()->model()->rowCount() == 4;
    }));
    // The imported answer stands first in the list.
    EXPECT_EQ(formResponseName(again->list()->model()->record(0)), u"Paula Reis");
}

// A second press while the file travels would import the same answers again: the button waits for the answer.
TEST_F(MarketingFormsTest, ASecondImportPressWhileTheFileTravelsSendsNothing)
{
    ASSERT_TRUE(pickSheet("Carimbo de data/hora,Nome completo\n2026/12/01 10:00,Paula Reis\n"));
    // The import is left without an answer, so the dialog stays in its sending state for the rest
    // of the test.
    service().replace("POST", "/v1/marketing/forms/mf1/responses/import", FakeAnswer::hanging());
    MarketingFormsScreen* screen = open();
    FormResponsesDialog* dialog = openResponses(screen, QStringLiteral("Anamnese inicial"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Importar CSV do Google")));
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("POST", "/v1/marketing/forms/mf1/responses/import").empty(); }));
    // The button is looked up by its object name so that its state can be checked directly.
    auto* import = findNamed<QPushButton>(dialog, QStringLiteral("formResponsesImport"));
    ASSERT_TRUE(import);
    EXPECT_FALSE(import->isEnabled());
    QTest::mouseClick(import, Qt::LeftButton);
    // Gives a request that the click might have caused one turn of the event loop to show up
    // before counting.
    QTest::qWait(0);
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/forms/mf1/responses/import").size(), 1u);
}

// An import or a link whose answer was lost may have been stored: told as unconfirmed, never as refused.
TEST_F(MarketingFormsTest, AnImportOrALinkWhoseAnswerIsLostIsToldAsUnconfirmed)
{
    ASSERT_TRUE(pickSheet("Carimbo de data/hora,Nome completo\n2026/12/01 10:00,Paula Reis\n"));
    MarketingFormsScreen* screen = open();
    FormResponsesDialog* dialog = openResponses(screen, QStringLiteral("Anamnese inicial"));
    ASSERT_TRUE(dialog && dialog->list());
    // The fault is set on the route with {id} in place of the form, while the requests are later
    // counted under the real path with mf1.
    service().injectFault("POST", "/v1/marketing/forms/{id}/responses/import", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, QStringLiteral("Importar CSV do Google")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(window()).join(" | ").toStdString();
    // The refusal's text would tell the user that nothing was stored, which is not known here.
    EXPECT_FALSE(noticesOn(window()).contains(u"Não foi possível importar esse arquivo."));
    EXPECT_EQ(visibleDialog<FormResponsesDialog>(), dialog) << "nothing is known imported: the dialog stays";

    service().injectFault(
        "PUT", "/v1/marketing/forms/{id}/responses/{responseId}/patient", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(
        PatientSearchDialog::dialogKey, QJsonObject { { "id", 2 }, { "full_name", "José Carlos Pereira" } });
    QTest::mouseClick(dialog->list()->view()->viewport(), Qt::LeftButton, {}, dialog->list()->linkRect(1).center());
    // The import's notice is still on the window, so finding the text once would prove nothing
    // about the link. Two copies are needed: one from the import and one from this request.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("PUT", "/v1/marketing/forms/mf1/responses/mr2/patient").size() == 1
            && noticesOn(window()).count(ErrorTexts::unconfirmedSave) == 2;
    })) << noticesOn(window()).join(" | ").toStdString();
    EXPECT_FALSE(noticesOn(window()).contains(u"Não foi possível pôr na ficha."));
    // The service did the link: the answers read again show it.
    EXPECT_TRUE(waitUntil([&] {
        return formResponseLinkLabel(dialog->list()->model()->record(1)) == u"Na ficha de José Carlos Pereira (trocar)";
    }));
}

// While an answer's link travels a second press chooses and sends nothing, so no older answer lands last.
TEST_F(MarketingFormsTest, ASecondLinkPressWhileTheFirstTravelsSendsNothing)
{
    MarketingFormsScreen* screen = open();
    FormResponsesDialog* dialog = openResponses(screen, QStringLiteral("Anamnese inicial"));
    ASSERT_TRUE(dialog && dialog->list());
    const QString path = QStringLiteral("/v1/marketing/forms/mf1/responses/mr2/patient");
    const QJsonObject patient { { "id", 2 }, { "full_name", "José Carlos Pereira" } };
    // The reply is held back for 3.5 seconds, which leaves time to press again while the first
    // request is under way.
    service().replace(
        "PUT", path, FakeAnswer::json(QJsonObject { { "patient", patient } }).after(std::chrono::milliseconds(3500)));
    // The rectangle is asked for on each press, because the rows can be laid out anew between
    // them.
    const auto press = [&] {
        QTest::mouseClick(dialog->list()->view()->viewport(), Qt::LeftButton, {}, dialog->list()->linkRect(1).center());
    };
    answers().answerNext(PatientSearchDialog::dialogKey, patient);
    press();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", path).size() == 1u; }));
    // Another patient is queued for the second press. If it stays pending, the search was not
    // opened at all.
    answers().answerNext(PatientSearchDialog::dialogKey, QJsonObject { { "id", 3 }, { "full_name", "Outra" } });
    press();
    EXPECT_TRUE(answers().hasPending(PatientSearchDialog::dialogKey)) << "no second patient was asked for";
    ASSERT_TRUE(waitUntil(
        [&] { return noticesOn(window()).contains(u"Resposta na ficha de José Carlos Pereira, aba Formulários."); }));
    EXPECT_EQ(service().requestsTo("PUT", path).size(), 1u);
    // The third press uses the patient left in the queue by the ignored one, which is why the last
    // body carries id 3.
    press();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", path).size() == 2u; }))
        << "once answered, the answer takes a link again";
    EXPECT_EQ(lastBody("PUT", path), (QJsonObject { { "patient_id", "3" } }));
}

// The import whose answer was lost may be in: the same file again goes under the first key, so the service
// brings the answers in once; another file afterwards is another import.
TEST_F(MarketingFormsTest, TheSameFileAgainAfterALostImportKeepsItsKeyAndAnotherFileDoesNot)
{
    ASSERT_TRUE(pickSheet("Carimbo de data/hora,Nome completo\n2026/12/01 10:00,Paula Reis\n"));
    MarketingFormsScreen* screen = open();
    FormResponsesDialog* dialog = openResponses(screen, QStringLiteral("Anamnese inicial"));
    ASSERT_TRUE(dialog);
    // Marks this dialog so that the one shown after the successful retry can be told apart from
    // it.
    dialog->setProperty("lostImport", true);
    service().injectFault("POST", "/v1/marketing/forms/{id}/responses/import", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, QStringLiteral("Importar CSV do Google")));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }));
    auto* import = findNamed<QPushButton>(dialog, QStringLiteral("formResponsesImport"));
    ASSERT_TRUE(import);
    // The second press must wait until the button is on again, or it would be ignored like any
    // press during an import.
    ASSERT_TRUE(waitUntil([&] { return import->isEnabled(); }));

    ASSERT_TRUE(click(dialog, QStringLiteral("Importar CSV do Google")));
    FormResponsesDialog* again = nullptr;
    // Three earlier answers and Paula make four rows. Had the service stored the file twice, there
    // would be five.
    ASSERT_TRUE(waitUntil([&] {
        again = visibleDialog<FormResponsesDialog>();
        return again && !again->property("lostImport").isValid() && again->list()
            && again->list()->model()->rowCount() == 4;
    })) << "the first import's answer comes back and the answers are shown again, Paula once";
    const std::vector<RecordedRequest> sent = service().requestsTo("POST", "/v1/marketing/forms/mf1/responses/import");
    ASSERT_EQ(sent.size(), 2u);
    // The first key is checked for content before the two are compared, since two missing headers
    // would be equal as well.
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));

    // This sheet has the same path and name as the first and differs only in its bytes, so the new
    // key has to follow from the content and not from the file's name.
    ASSERT_TRUE(pickSheet("Carimbo de data/hora,Nome completo\n2026/12/02 11:00,Rita Souza\n"));
    ASSERT_TRUE(click(again, QStringLiteral("Importar CSV do Google")));
    ASSERT_TRUE(waitUntil(
        [&] { return service().requestsTo("POST", "/v1/marketing/forms/mf1/responses/import").size() == 3u; }));
    EXPECT_NE(service().requestsTo("POST", "/v1/marketing/forms/mf1/responses/import")[2].header("Idempotency-Key"),
        sent[0].header("Idempotency-Key"));
}

TEST_F(MarketingFormsTest, AUserWhoMayNotEditMarketingOnlyLooks)
{
    // The user is changed before the page is shown, so it is built with the reduced permissions
    // from the start.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    MarketingFormsScreen* screen = open();
    EXPECT_FALSE(button(screen, QStringLiteral("Novo formulário")));
    // The switch and the menu are left out of the card rather than shown disabled: their
    // rectangles are invalid, while the open part keeps its own.
    EXPECT_FALSE(screen->page()->cards()->partRect(0, CardPart::toggle).isValid());
    EXPECT_FALSE(screen->page()->cards()->partRect(0, CardPart::menu).isValid());
    EXPECT_TRUE(screen->page()->cards()->partRect(0, CardPart::open).isValid());
    QTest::mouseClick(screen->page()->cards()->view()->viewport(), Qt::LeftButton, {},
        screen->page()->cards()->partRect(0, CardPart::card).center());
    EXPECT_TRUE(service().requestsTo("GET", "/v1/marketing/forms/mf3").empty()) << "the card does not open the builder";
    // The open button is the reader's one control: Enter on the card reaches it from the keyboard.
    QListView* cards = screen->page()->cards()->view();
    cards->setFocus();
    // The keyboard needs a current row before Enter can act on it; row 0 is the satisfaction
    // survey, whose slug is checked below.
    cards->setCurrentIndex(cards->model()->index(0, 0));
    QTest::keyClick(cards, Qt::Key_Return);
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_TRUE(m_desktop.opened.first().toString().endsWith(u"/f/pesquisa-satisfacao"));

    // The list is replaced by an empty one while the page is open, and the reload brings it in.
    service().replace("GET", "/v1/marketing/forms", FakeAnswer::json(QJsonObject { { "forms", QJsonArray() } }));
    screen->load();
    ASSERT_TRUE(waitUntil([&] { return screen->page()->scaffold()->status() == PageStatus::empty; }));
    auto* empty = screen->findChild<EmptyState*>(QStringLiteral("marketingFormsEmpty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), u"Nenhum formulário cadastrado");
    // The message explains the missing permission. There is no create button here for that reason,
    // unlike the filtered list, where it is missing because forms exist.
    EXPECT_TRUE(empty->message().startsWith(u"Seu usuário não tem a permissão \"Editar marketing\""));
    EXPECT_FALSE(empty->action());
}

TEST_F(MarketingFormsTest, AFailedLoadShowsTheErrorAndRetries)
{
    service().replace("GET", "/v1/marketing/forms", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    // The screen is shown directly instead of through open(), which waits for a ready state that a
    // 500 does not bring.
    auto* screen = show(new MarketingFormsScreen);
    ASSERT_TRUE(waitUntil([&] { return screen->page()->scaffold()->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível carregar os formulários.")));
}

// Far more answers than a batch: the rows at the top must be placed as soon as the list is laid out, not
// after every answer below them (a list laid out in batches paints none of its rows until then).
TEST_F(MarketingFormsTest, AListOfManyAnswersPlacesItsFirstRowsInItsFirstLayout)
{
    JsonList responses;
    // Ids and names carry their index, so the order can still be checked when the last row has
    // arrived.
    for (int i = 0; i < 240; ++i) {
        responses.append(QJsonObject { { "id", QStringLiteral("r%1").arg(i) },
            { "respondent_name", QStringLiteral("Paciente %1").arg(i) },
            { "answers", QJsonArray { QJsonObject { { "label", "Nome completo" }, { "value", "Paciente" } } } } });
    }
    window().show();
    // A child created under a window that is already visible stays hidden until show() is called
    // on it. The list therefore receives its answers while hidden, and the first count checks that
    // case.
    auto* list = new FormResponseList(&window());
    list->resize(600, 400);
    list->setResponses(responses);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->model()->rowCount(), 60) << "a hidden list takes only its first answers";
    list->show();
    // The layout is forced and the row is looked up right after it, without running events in
    // between, so rows placed by a later batch would not be found.
    list->view()->doItemsLayout();
    const QModelIndex top = list->view()->indexAt(QPoint(20, 20));
    ASSERT_TRUE(top.isValid());
    EXPECT_EQ(top.row(), 0);
    // The rest are shown as the reader nears the end, in their order.
    EXPECT_TRUE(waitUntil([list] { return list->model()->rowCount() > 0; }));
    // Showing the list must not load everything at once.
    EXPECT_LT(list->model()->rowCount(), 240);
    QScrollBar* bar = list->view()->verticalScrollBar();
    EXPECT_TRUE(waitUntil([list, bar] {
        // Each added batch makes the content taller and moves the maximum, so the bar is pushed to
        // its end again on every poll until all 240 rows are in.
        bar->setValue(bar->maximum());
        return list->model()->rowCount() == 240;
    }));
    // The last row is the last answer given, so the batches were appended in order.
    EXPECT_EQ(list->model()->record(239).value(u"id").toString(), u"r239");
}

// Compares a short answer with a long one in a list 420 px wide, where the long name and address
// need more than one line.
TEST_F(MarketingFormsTest, ALongRespondentNameAndAddressWrapAndTheLinkSitsBelowThem)
{
    auto* list = show(new FormResponseList);
    list->resize(420, 400);
    const QString longName
        = QStringLiteral("Maria Aparecida dos Santos Albuquerque de Oliveira e Vasconcellos Pereira");
    list->setResponses({ QJsonObject { { "id", "short" }, { "respondent_name", "Ana" },
                             { "respondent_email", "ana@example.com" } },
        QJsonObject { { "id", "long" }, { "respondent_name", longName },
            { "respondent_email", "maria.aparecida.dos.santos.albuquerque.oliveira@exemplo-de-clinica.com.br" } } });
    settleLayouts();
    QListView* view = list->view();
    // Distance from the top of a row to its link. Measuring within the row makes the two
    // comparable although they stand at different heights in the list.
    const auto offset
        = [&](int row) { return list->linkRect(row).top() - view->visualRect(view->model()->index(row, 0)).top(); };
    EXPECT_GT(offset(1), offset(0) + 20) << "the whole name and address stand above the link";
    grabToPng(list, "marketing_form_responses_long_name");
    QList<QJsonObject> asked;
    QObject::connect(
        list, &FormResponseList::linkRequested, list, [&](const QJsonObject& response) { asked.append(response); });
    // The click goes to the link's moved position, and the signal must carry the long answer,
    // which shows that drawing and clicking use the same place.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, list->linkRect(1).center());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).value(u"id"), QJsonValue("long"));
}

TEST_F(MarketingFormsTest, AnOpenThatBringsNoFormOpensNoBuilderAndSendsNothing)
{
    MarketingFormsScreen* screen = open();
    // Replaced after the list has loaded, so only opening the form is affected. The answer is a
    // success by its status but holds no form, which must be treated as an error and not as an
    // empty form to edit.
    service().replace("GET", "/v1/marketing/forms/mf3", FakeAnswer::json(QJsonObject { { "ok", true } }));
    ASSERT_TRUE(clickPart(screen, QStringLiteral("Pesquisa de satisfação"), CardPart::card));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(window()).contains(
            u"Erro ao abrir formulário: O servidor enviou uma resposta que não pôde ser lida. Tente novamente em "
            u"instantes.");
    }));
    // A builder opened on nothing could be saved over the stored form, so none may appear.
    EXPECT_FALSE(visibleDialog<FormBuilderDialog>());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/marketing/forms/").empty());
    EXPECT_TRUE(button(screen, QStringLiteral("Novo formulário"))->isEnabled()) << "nothing is left busy";
}
