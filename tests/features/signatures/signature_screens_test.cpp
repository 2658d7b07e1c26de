// Signature requests as a user meets them against the development service: the clinic's list, a
// patient's panel, the request form in both modes, the public sign and verify pages and the requests
// colleagues send (Maria, patient 1: a signed consent with its verification code and a pending contract;
// José's refused image release; a pending request without a patient).

#include "core/api/signature/signature_api.h"
#include "core/config/build_config.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/files/file_picker.h"
#include "core/widgets/files/pdf_preview_view.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/resizable_split_row.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patient_record/screens/patient_detail_screen.h"
#include "features/patients/patient_picker_field.h"
#include "features/signatures/models/digital_signatures_refresh.h"
#include "features/signatures/screens/digital_signature_form_screen.h"
#include "features/signatures/screens/digital_signatures_screen.h"
#include "features/signatures/screens/public_sign_screen.h"
#include "features/signatures/screens/public_verify_screen.h"
#include "features/signatures/screens/signature_requests_screen.h"
#include "features/signatures/widgets/patient_digital_signatures_panel.h"
#include "features/signatures/widgets/signature_filter_bar.h"
#include "features/signatures/widgets/signature_source_picker.h"

#include "card_list_driver.h"
#include "demo_files.h"
#include "fake_service.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Takes the place of the system's file opener: it keeps every URL it is handed and starts no
// application, so a test can check which file would have been opened.
class SignatureOpener : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }
    QList<QUrl> opened;
    // What handOver answers. Set to false it plays a system where no application takes the file;
    // the URL is recorded either way.
    bool opens = true;
};

// Answers every file dialog with the paths it holds.
class SignatureTestPicker : public FilePicker
{
public:
    explicit SignatureTestPicker(QStringList* paths)
        : m_paths(paths)
    {
    }
    // Finishes without suspending and opens no dialog, so a test has nothing to drive. The options
    // are not looked at: the answer is the same whatever kind of file was asked for.
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override
    {
        // A copy: the answer is moved out of what is returned.
        QStringList chosen = *m_paths;
        co_return chosen;
    }

private:
    // Not owned. The list belongs to the test and must live for as long as a file can be chosen; a
    // change made to it is seen by the next choice.
    QStringList* m_paths;
};

// Shared ground for the screen tests: a window of known size, a signed-in session, a download
// folder of the test's own and an opener that records. The static helpers find a card by its title
// and reach its buttons and menu through the points the card delegate paints them at, since those
// parts are not widgets.
class SignatureScreensTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // The overrides follow ScreenTest::SetUp and come before session(), so whatever is read
        // from then on gets the temporary folder and the recording opener instead of the real
        // ones.
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, m_downloads);
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(m_opener));
        session();
    }

    // Reads the titles from the model, in row order. These are the record's own values, not the
    // text the card draws, so a blank title stays blank here.
    static QStringList titles(const DataCardList* list)
    {
        QStringList shown;
        for (const QJsonObject& record : list->model()->records())
            shown.append(record.value("title").toString());
        return shown;
    }

    // Gives the first row with this title, or -1 when there is none. The helpers below pass that
    // result straight on, so a wrong title shows up in them as a card without buttons or a click
    // that fails.
    static int rowOf(const DataCardList* list, const QString& title)
    {
        const JsonList& records = list->model()->records();
        for (int row = 0; row < records.size(); ++row) {
            if (records.at(row).value("title").toString() == title)
                return row;
        }
        return -1;
    }

    // How many buttons the card of `title` shows.
    static int buttonsOf(const DataCardList* list, const QString& title)
    {
        // The count is also the index asked for next. With one button, index 0 has a point and
        // index 1 has none, so the loop ends with 1.
        int count = 0;
        while (cardPartPoint(*list, rowOf(list, title), RecordCardDelegate::Part::button, count))
            ++count;
        return count;
    }

    // Clicks a button of the card, counted from the right.
    static bool clickButton(DataCardList* list, const QString& title, int fromRight)
    {
        // The point clicked is worked out from the painted card, so pending layout work has to be
        // finished first or the click could land beside the button.
        settleLayouts();
        return clickCardPart(*list, rowOf(list, title), RecordCardDelegate::Part::button, fromRight);
    }

    // The entries of the card's one menu, opened from its button.
    static QStringList menuOf(DataCardList* list, const QString& title)
    {
        settleLayouts();
        // No index is given, so this is the default button, which on these cards is the menu's. A
        // card that is not there gives no point, and the caller gets an empty list.
        const std::optional<QPoint> at = cardPartPoint(*list, rowOf(list, title), RecordCardDelegate::Part::button);
        if (!at)
            return {};
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, *at);
        QMenu* menu = nullptr;
        // The menu is looked for until it is visible, and the predicate stores it in `menu` as it
        // finds it. If none appears in time the result is an empty list, which fails the caller's
        // comparison.
        if (!waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return {};
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries.append(action->text());
        // Closed once its texts are copied, so the next call finds its own menu and not this one,
        // and no entry is triggered.
        menu->close();
        return entries;
    }

    // Chooses an entry of the card's menu.
    static bool chooseInMenu(DataCardList* list, const QString& title, const QString& entry)
    {
        settleLayouts();
        const std::optional<QPoint> at = cardPartPoint(*list, rowOf(list, title), RecordCardDelegate::Part::button);
        // Without a point nothing is clicked and the answer is false, which the callers'
        // ASSERT_TRUE turns into a stop.
        return at && chooseMenuEntry(list->view()->viewport(), *at, entry);
    }

    // Must stay declared before m_downloads, whose initializer reads this folder's path: members
    // are built in the order they are declared. They are destroyed in reverse, so the folder goes
    // after its user.
    QTemporaryDir m_folder;
    DownloadsFolder m_downloads { m_folder.path() };
    SignatureOpener m_opener;
};

// One walk through the list in which each step starts from the rows the last one left: 4 at first,
// 2 after the search, 1 with the status added, 4 again once cleared and 3 after the deletion. A
// step moved elsewhere changes the counts after it.
TEST_F(SignatureScreensTest, TheClinicsListSearchesFiltersCopiesAndDeletes)
{
    auto* screen = show(new DigitalSignaturesScreen);
    QStringList asked;
    // The screen asks for navigation by signal, so the test collects the addresses here and needs
    // no router to follow them.
    QObject::connect(screen, &DigitalSignaturesScreen::navigationRequested, screen,
        [&asked](const QString& to) { asked.append(to); });
    auto* list = findNamed<DataCardList>(screen, "digitalSignaturesList");
    // The rows come with the service's answer, so the test waits for them; reading the titles at
    // once could find an empty model.
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 4; }));
    EXPECT_EQ(titles(list),
        (QStringList { "Termo de confidencialidade", "Contrato de tratamento", "Termo de consentimento",
            "Autorização de uso de imagem" }))
        << "newest first";
    ASSERT_NE(screen->findChild<CountBadge*>(), nullptr);
    EXPECT_EQ(screen->findChild<CountBadge*>()->label(), "4 assinaturas");
    settleLayouts();
    // Every card shows whole: the page's padding around the list does not eat into its cards.
    const auto* view = list->findChild<QListView*>();
    const QModelIndex last = view->model()->index(view->model()->rowCount() - 1, 0);
    EXPECT_LE(view->visualRect(last).bottom(), view->viewport()->height());
    // One menu: open, copy and delete for a pending request; a refused or signed one is not deleted.
    EXPECT_EQ(buttonsOf(list, "Contrato de tratamento"), 1);
    EXPECT_EQ(menuOf(list, "Contrato de tratamento"), (QStringList { "Abrir", "Copiar link", "Excluir" }));
    EXPECT_EQ(menuOf(list, "Autorização de uso de imagem"), (QStringList { "Abrir", "Copiar link" })) << "refused";
    EXPECT_EQ(menuOf(list, "Termo de consentimento"), (QStringList { "Abrir", "Copiar link" })) << "signed";
    grabToPng(&window(), "signatures_list_1366");

    // A relative link gets the web dashboard's origin; an absolute one goes as it came.
    ASSERT_TRUE(chooseInMenu(list, "Termo de consentimento", "Copiar link"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), BuildConfig::webOrigin() + "/assinar?token=tk-termo-maria");
    EXPECT_EQ(notices().last(), "Link copiado: " + BuildConfig::webOrigin() + "/assinar?token=tk-termo-maria");
    ASSERT_TRUE(chooseInMenu(list, "Contrato de tratamento", "Copiar link"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://127.0.0.1:8787/assinar?token=tk-contrato-maria");

    // Searching sends the trimmed text once; the same text again reloads nothing.
    SignatureFilterBar* bar = screen->filterBar();
    bar->searchField()->setText("  termo ");
    // The text is handed on with its spaces and the query that reaches the service is "termo", so
    // the trimming happens on the way between the two.
    emit bar->submitted(bar->searchField()->text());
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 2; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/signatures").back().queryValue("q"), "termo");
    // Taken after the search has finished. "  termo " and " termo" are the same once trimmed, so
    // the count must not move.
    const size_t loads = service().requestsTo("GET", "/v1/signatures").size();
    emit bar->submitted(" termo");
    EXPECT_EQ(service().requestsTo("GET", "/v1/signatures").size(), loads);
    // The status is added to the search still in force: of the two rows with "termo", one is
    // signed. The label "Assinado" goes out as the service's own word "signed".
    ASSERT_TRUE(chooseOption(bar->statusChip(), "Assinado"));
    ASSERT_TRUE(waitUntil([&] { return titles(list) == QStringList { "Termo de consentimento" }; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/signatures").back().queryValue("status"), "signed");
    // Clearing drops both filters. The search is left out of the query altogether, not sent as an
    // empty "q".
    emit bar->clearFiltersRequested();
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 4; }));
    EXPECT_FALSE(service().requestsTo("GET", "/v1/signatures").back().query.hasQueryItem("q"));

    ASSERT_TRUE(chooseInMenu(list, "Contrato de tratamento", "Abrir"));
    EXPECT_EQ(asked, QStringList { "/assinaturas/sig-2" });
    // The answer to the confirm dialog is queued before the click that opens it. The dialog is
    // asked for during that click, so an answer given afterwards would come too late.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseInMenu(list, "Contrato de tratamento", "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Assinatura excluída."); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/signatures/sig-2").size(), 1U);
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 3; }));

    // While the list is read again its rows stay and "Atualizar" waits; a failed load says so.
    service().replace("GET", "/v1/signatures", FakeAnswer::hanging());
    const auto refresh = [screen] { return findNamed<QWidget>(screen, "digitalSignaturesRefresh"); };
    ASSERT_TRUE(refresh()->isEnabled());
    // The answer set above does not come back, so the reading is still under way when the next two
    // lines look, however fast the machine is.
    QTest::mouseClick(refresh(), Qt::LeftButton);
    EXPECT_FALSE(refresh()->isEnabled());
    EXPECT_EQ(list->model()->rowCount(), 3);
    service().replace("GET", "/v1/signatures", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    // The button is disabled while the hanging read lasts, so the next read is started directly.
    // Its failure ends the waiting state as well: the button can be used again, although the
    // earlier read was not answered.
    screen->load();
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Não foi possível carregar as assinaturas."); }));
    EXPECT_TRUE(refresh()->isEnabled());
}

// A delete whose answer was lost is said unconfirmed, never as a failure, and the list read again shows whether
// the request is gone.
TEST_F(SignatureScreensTest, TheClinicsListReadsAgainAfterADeleteWhoseAnswerWasLost)
{
    auto* screen = show(new DigitalSignaturesScreen);
    auto* list = findNamed<DataCardList>(screen, "digitalSignaturesList");
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 4; }));
    // With dropAfterWork the service carries out the deletion and then loses the answer. The
    // client cannot tell this from a deletion that was not done, and so the list has to be read
    // again.
    service().injectFault("DELETE", "/v1/signatures/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseInMenu(list, "Contrato de tratamento", "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }));
    // The notices are joined into one text so that the failure is found even when more words
    // follow it; contains on the list would compare whole notices.
    EXPECT_FALSE(noticesOn(window()).join(u'|').contains(u"Erro ao excluir assinatura"));
    // The row goes because of the new reading, as the page got no answer that would let it take
    // the row out itself.
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 3; }));
    EXPECT_FALSE(titles(list).contains("Contrato de tratamento"));
}

TEST_F(SignatureScreensTest, APatientsPanelListsItsRequestsAndCopiesTheVerificationLink)
{
    // Puts the patient's record into the router first, so that the form opened further down has a
    // page beneath it to return to.
    readProvider(appRouterProvider).go("/pacientes/1");
    auto* panel = show(new PatientDigitalSignaturesPanel("1"));
    auto* list = findNamed<DataCardList>(panel, "patientSignaturesList");
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 2; }));
    // The panel asks the service for this patient's requests instead of filtering the clinic's
    // whole list.
    EXPECT_EQ(service().requestsTo("GET", "/v1/signatures").back().queryValue("patient_id"), "1");
    // In the order the service gave.
    EXPECT_EQ(titles(list), (QStringList { "Termo de consentimento", "Contrato de tratamento" }));
    settleLayouts();
    // One menu: a signed request copies its verification link, a pending one its sign link.
    EXPECT_EQ(buttonsOf(list, "Termo de consentimento"), 1);
    EXPECT_EQ(menuOf(list, "Termo de consentimento"), (QStringList { "Abrir", "Copiar link de verificação" }));
    EXPECT_EQ(menuOf(list, "Contrato de tratamento"), (QStringList { "Abrir", "Copiar link" }));
    ASSERT_TRUE(chooseInMenu(list, "Termo de consentimento", "Copiar link de verificação"));
    // The link is built from the web origin, "/v/" and the request's verification code; the sign
    // token has no part in it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), BuildConfig::webOrigin() + "/v/VF7K2M9Q");
    settleLayouts();
    grabToPng(&window(), "patient_signatures_1366");
    ASSERT_TRUE(click(panel, "Nova assinatura"));
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/assinaturas/novo?patient_id=1");
    EXPECT_TRUE(readProvider(appRouterProvider).canPop()) << "pushed over the record";

    // A request made elsewhere shows up without a refresh.
    const size_t loads = service().requestsTo("GET", "/v1/signatures").size();
    readProvider(digitalSignaturesRefreshProvider).bump();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/signatures").size() == loads + 1; }));

    // A failed reload keeps the rows and says why; reading again a list found empty shows the spinner, not the
    // empty band of the last answer.
    auto* body = panel->findChild<PageBody*>();
    auto* refresh = findNamed<QWidget>(panel, "patientSignaturesRefresh");
    service().replace("GET", "/v1/signatures", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500));
    // The reading started by the bump may still be running, and the button is disabled meanwhile.
    // A click made too early would do nothing, hence the same wait before each click that follows.
    ASSERT_TRUE(waitUntil([&] { return refresh->isEnabled(); }));
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Erro ao carregar assinaturas: Fora do ar"); }));
    EXPECT_EQ(list->model()->rowCount(), 2);
    // An empty answer that succeeded does replace the rows, unlike the failure before it, and
    // brings up the empty band.
    service().replace("GET", "/v1/signatures", FakeAnswer::json(QJsonObject { { "signatures", QJsonArray {} } }));
    ASSERT_TRUE(waitUntil([&] { return refresh->isEnabled(); }));
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shows(panel, "Nenhuma assinatura digital para este paciente"); }));
    service().replace("GET", "/v1/signatures", FakeAnswer::hanging());
    ASSERT_TRUE(waitUntil([&] { return refresh->isEnabled(); }));
    QTest::mouseClick(refresh, Qt::LeftButton);
    // Read straight after the click, while the answer hangs. The loading state must be set at
    // once, although the last answer, an empty list, is still known.
    EXPECT_EQ(body->status(), PageStatus::loading);
    EXPECT_FALSE(shows(panel, "Nenhuma assinatura digital para este paciente"));
}

// A request without a title, or with a blank one, is listed as "Documento".
TEST_F(SignatureScreensTest, APatientsPanelNamesAnUntitledRequestDocumento)
{
    // One request has a title of spaces and the other has no title at all; both must end up with
    // the same name.
    service().replace("GET", "/v1/signatures",
        FakeAnswer::json(QJsonObject { { "signatures",
            QJsonArray { QJsonObject { { "id", "s1" }, { "title", "  " }, { "status", "pending" } },
                QJsonObject { { "id", "s2" }, { "status", "signed" } } } } }));
    auto* panel = show(new PatientDigitalSignaturesPanel("1"));
    auto* list = findNamed<DataCardList>(panel, "patientSignaturesList");
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 2; }));
    QStringList shown;
    // Asks the delegate for the title it draws. The records keep their blank titles, so the titles
    // helper, which reads the model, would not show the replacement.
    for (const QJsonObject& record : list->model()->records())
        shown.append(list->delegate()->content().title(record));
    EXPECT_EQ(shown, (QStringList { "Documento", "Documento" }));
}

// A first load that fails shows the failure with a retry, never the empty band; the retry lists the requests.
TEST_F(SignatureScreensTest, APatientsPanelWhoseFirstLoadFailedOffersARetry)
{
    // The real records are fetched before the route is replaced, so that the retry can answer with
    // them. Afterwards this same call would run into the prepared failure.
    const JsonList stored = waitForTask(
        readProvider(signatureApiProvider).getDigitalSignatures(std::nullopt, std::nullopt, QStringLiteral("1")));
    // The flag is held through a shared pointer because the handler is a lambda that captures by
    // value and cannot change its own captures; copies of the handler share the one flag.
    auto failing = std::make_shared<bool>(true);
    service().replace("GET", "/v1/signatures", [stored, failing](const RecordedRequest&) {
        // The exchange gives the old value and stores false. The first request sees true and fails
        // with 500; the second and later ones see false and get the list.
        if (std::exchange(*failing, false))
            return FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500);
        return FakeAnswer::json(QJsonObject { { "signatures", toJsonArray(stored) } });
    });
    auto* panel = show(new PatientDigitalSignaturesPanel("1"));
    auto* body = panel->findChild<PageBody*>();
    ASSERT_TRUE(body);
    // With no rows to keep, a failed first load puts the whole page into its error state. A failed
    // reload, by contrast, leaves the rows and gives just a notice.
    ASSERT_TRUE(waitUntil([&] { return body->status() == PageStatus::error; }));
    EXPECT_TRUE(notices().contains("Erro ao carregar assinaturas: Fora do ar"));
    EXPECT_TRUE(shows(panel, "Não foi possível carregar as assinaturas."));
    EXPECT_FALSE(shows(panel, "Nenhuma assinatura digital para este paciente"));
    ASSERT_TRUE(click(panel, "Tentar novamente"));
    auto* list = findNamed<DataCardList>(panel, "patientSignaturesList");
    // Both conditions are needed: the page must have left its error state and the model must hold
    // the two rows.
    ASSERT_TRUE(waitUntil([&] { return body->status() == PageStatus::data && list->model()->rowCount() == 2; }));
}

TEST_F(SignatureScreensTest, ThePatientRecordPageShowsTheSignaturesInItsTab)
{
    // The second argument names the tab to open, so the panel is reached without a click.
    auto* screen = show(new PatientDetailScreen(QStringLiteral("1"), QStringLiteral("assinaturas"), {}));
    PatientDigitalSignaturesPanel* panel = nullptr;
    // The panel may not exist yet when the page is shown. It is looked up on each try, and its
    // state is read only once it has been found.
    ASSERT_TRUE(waitUntil([&] {
        panel = screen->findChild<PatientDigitalSignaturesPanel*>();
        return panel && panel->state().hasValue();
    }));
    EXPECT_EQ(panel->state().value()->size(), 2);
}

// Follows one request through three pages. The clinic's form creates it, the public page signs it
// by its token and the verify page finds it by its code. Each part needs what the one before left
// in the development service's store, so they cannot be run in another order.
TEST_F(SignatureScreensTest, AClinicSendsATemplateForSignatureThePatientSignsAndAnyoneVerifies)
{
    readProvider(appRouterProvider).go("/pacientes/1");
    // Pushed over the patient's record, not gone to, so that the finished form has somewhere to
    // return; the location is checked after the creation.
    readProvider(appRouterProvider).push("/assinaturas/novo?patient_id=1");
    // The first value is the id of an existing request, and nullopt means a new one. The patient
    // and the title fill the form in advance.
    auto* form
        = show(new DigitalSignatureFormScreen({ std::nullopt, QString("1"), QString("Termo — Limpeza de pele") }));
    ASSERT_TRUE(waitUntil([&] { return !form->isLoading(); }));
    EXPECT_EQ(form->titleField()->text(), "Termo — Limpeza de pele");
    ASSERT_TRUE(form->patientField()->patient().has_value());
    SignatureSourcePicker* sources = form->sources();
    // The patient's documents load apart from the form, so a form that has finished loading may
    // still be without them.
    ASSERT_TRUE(waitUntil([&] { return !sources->patientDocsLoading(); }));
    EXPECT_EQ(sources->patientDocuments().size(), 3) << "the patient's documents with text";
    ASSERT_TRUE(click(form, "Novo a partir de modelo"));
    auto* templates = findNamed<AppSelectField>(form, "signatureTemplate");
    ASSERT_NE(templates, nullptr);
    // The labels are collected to check what is missing: a template with no text would give the
    // patient nothing to sign.
    QStringList offered;
    for (const AppSelectOption& option : templates->options())
        offered.append(option.label);
    EXPECT_FALSE(offered.contains("Dor lombar")) << "a template without text is not offered";
    ASSERT_TRUE(chooseOption(templates, "Termo de consentimento (rascunho)"));
    // A title passed in from outside counts as the user's own, so choosing a template does not
    // write over it.
    EXPECT_EQ(form->titleField()->text(), "Termo — Limpeza de pele") << "a typed title stays";
    settleLayouts();
    grabToPng(&window(), "signature_form_1366");

    // The request fails once after the document and its PDF were made: the next try makes neither again.
    service().replace(
        "POST", "/v1/signatures", FakeAnswer::json(QJsonObject { { "message", "Serviço em manutenção." } }, 503));
    ASSERT_TRUE(click(form, "Criar solicitação"));
    auto* create = findNamed<QPushButton>(form, "signatureCreate");
    ASSERT_TRUE(create);
    auto* ring = create->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(ring);
    // Looked at right after the click, while the work is still under way. The waits below need the
    // failed answer, by which time the button has its label back.
    EXPECT_TRUE(form->isBusy());
    EXPECT_TRUE(ring->isBusy());
    EXPECT_TRUE(create->text().isEmpty()) << "a small spinner in place of the label";
    // The empty check comes first because last() on an empty list is not allowed; the && keeps it
    // from being called.
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty() && notices().last().startsWith("Erro ao salvar"); }));
    EXPECT_EQ(notices().last(), "Erro ao salvar: Serviço em manutenção.");
    EXPECT_FALSE(form->isBusy());
    EXPECT_FALSE(ring->isBusy());
    EXPECT_EQ(create->text(), "Criar solicitação");
    // The document was stored before the request failed. The form has to remember it, because a
    // second one would leave the patient's record with a copy for every failed try.
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents").size(), 1U);
    // Answers as the service would: what the form sent plus a status, a token, a link and a date.
    // The record is also put into the store, since the public pages further down are served from
    // there, and the fixed token lets the test open them.
    service().replace("POST", "/v1/signatures", [this](const RecordedRequest& request) {
        QJsonObject record = request.json().toObject();
        record.insert("status", "pending");
        record.insert("token", "tk-novo");
        record.insert("sign_url", "/assinar?token=tk-novo");
        record.insert("created_at", "2026-12-16T14:30:00Z");
        return FakeAnswer::json(
            QJsonObject { { "signature", devService().store().create("signatures", record) } }, 201);
    });
    // Read before the second try, so that the difference shows one bump for the creation and none
    // owed to the failure.
    const int bumps = readProvider(digitalSignaturesRefreshProvider).count();
    ASSERT_TRUE(click(form, "Criar solicitação"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Solicitação de assinatura criada."); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents").size(), 1U) << "one document";
    EXPECT_EQ(service().requestsTo("POST", "/v1/files/upload-url").size(), 1U) << "one stored file";
    // The last body sent is the one of the try that worked. It names the document and its stored
    // PDF by id and leaves the link out as a key, not as an empty value.
    const QJsonObject sent = service().requestsTo("POST", "/v1/signatures").back().json().toObject();
    EXPECT_EQ(sent.value("title").toString(), "Termo — Limpeza de pele");
    EXPECT_EQ(sent.value("patient_id").toString(), "1");
    EXPECT_FALSE(sent.value("document_id").toString().isEmpty());
    EXPECT_FALSE(sent.value("stored_file_id").toString().isEmpty());
    EXPECT_FALSE(sent.contains("document_url"));
    EXPECT_EQ(readProvider(digitalSignaturesRefreshProvider).count(), bumps + 1);
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/pacientes/1") << "back where it came from";
    form->close();

    // The patient opens the sign link, without a session of their own.
    auto* sign = show(new PublicSignScreen(QString("tk-novo")));
    // The name field exists once the page shows the form, so its presence also tells that the
    // request has been read.
    ASSERT_TRUE(waitUntil([&] { return sign->nameField() != nullptr; }));
    EXPECT_TRUE(shows(sign, "Paciente: Maria Aparecida da Silva"));
    // SetUp opened a session, so a header sent by habit would show here. The link must work for
    // someone who has no account.
    EXPECT_FALSE(service().requestsTo("GET", "/v1/public/signatures/sign/tk-novo").front().hasHeader("Authorization"));
    // With no name given the page answers with its own notice and sends nothing, which the empty
    // list of POSTs confirms.
    ASSERT_TRUE(click(sign, "Assinar documento"));
    EXPECT_EQ(notices().last(), "Informe seu nome completo para assinar.");
    EXPECT_TRUE(service().requestsTo("POST", "/v1/public/signatures/sign/tk-novo").empty());
    type(sign->nameField(), "  Maria Aparecida da Silva ");
    ASSERT_TRUE(click(sign, "Assinar documento"));
    ASSERT_TRUE(waitUntil([&] { return shows(sign, "Documento assinado"); }));
    // The name was typed with spaces around it and must arrive without them, as it is the name the
    // verification shows later.
    EXPECT_EQ(service()
                  .requestsTo("POST", "/v1/public/signatures/sign/tk-novo")
                  .front()
                  .json()
                  .toObject()
                  .value("signatory_name")
                  .toString(),
        "Maria Aparecida da Silva");
    grabToPng(&window(), "public_sign_signed");
    sign->close();

    // Anyone holding the document checks its code.
    QString code;
    // The prepared answer set no verification code, so the one the service gave this request is
    // looked up in the store by its token.
    for (const QJsonValue& item : devService().store().all("signatures")) {
        if (item.toObject().value("token") == QJsonValue("tk-novo"))
            code = item.toObject().value("verification_hash").toString();
    }
    // Stops here when no code was found; the verify page would otherwise be opened with an empty
    // one and fail for a less clear reason.
    ASSERT_FALSE(code.isEmpty());
    auto* verify = show(new PublicVerifyScreen(code));
    ASSERT_TRUE(waitUntil([&] { return shows(verify, "Documento verificado"); }));
    EXPECT_TRUE(shows(verify, "Maria Aparecida da Silva"));
    EXPECT_TRUE(shows(verify, code));
    EXPECT_TRUE(shows(verify, "Assinado em"));
    grabToPng(&window(), "public_verify");
}

// "Gerenciar modelos" opens the template library over the form; back on the form, the templates are read again.
TEST_F(SignatureScreensTest, ManagingTemplatesOpensTheLibraryAndReadsThemAgainOnReturn)
{
    readProvider(appRouterProvider).go("/assinaturas/novo");
    // The form is shown by the test itself, apart from the router, which holds just the address.
    // That is why leaving it and returning to it are played by hand below.
    auto* form = show(new DigitalSignatureFormScreen({ std::nullopt }));
    ASSERT_TRUE(waitUntil([&] { return !form->isLoading(); }));
    ASSERT_TRUE(click(form, "Novo a partir de modelo"));
    auto* templates = findNamed<AppSelectField>(form, "signatureTemplate");
    ASSERT_NE(templates, nullptr);
    // Counts the readings of templates alone. The same route also serves other lists of documents,
    // and those must not count as a new reading of the templates.
    const auto asked = [this] {
        qsizetype count = 0;
        for (const RecordedRequest& request : service().requestsTo("GET", "/v1/documents"))
            count += request.queryValue("document_type") == u"template" ? 1 : 0;
        return count;
    };
    // Taken after the form has loaded and the template source is open, so the first reading is
    // already included.
    const qsizetype before = asked();
    // The entry for managing templates sits inside the opened list, which is a window of its own
    // and is looked for among the visible ones.
    templates->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Gerenciar modelos");
    entry->click();
    ASSERT_TRUE(waitUntil([] { return readProvider(appRouterProvider).current().visited.value(0) == u"/documentos"; }));
    // Hiding and showing stand for being covered by the library and uncovered again. The form
    // reads its templates when it returns, exactly once.
    form->hide();
    readProvider(appRouterProvider).pop();
    form->show();
    ASSERT_TRUE(waitUntil([&] { return asked() == before + 1; }));
}

TEST_F(SignatureScreensTest, ThePublicSignPageShowsTheFormForEveryRequestNotSigned)
{
    // The token is optional because a link can lack it entirely or carry it empty. Both cases get
    // the same message, and the table holds one row for each.
    struct Case
    {
        std::optional<QString> token;
        const char* shown;
        bool form;
    };
    // A token the service does not know gets another text than a missing one, since the service
    // was asked. A signed request shows its result without a form, while the refused and the
    // pending one both show the form.
    const Case cases[] = {
        { std::nullopt, "Link de assinatura inválido.", false },
        { QString(), "Link de assinatura inválido.", false },
        { QString("desconhecido"), "Não foi possível carregar o documento para assinatura.", false },
        { QString("tk-termo-maria"), "Documento assinado", false },
        { QString("tk-imagem-jose"), "Autorização de uso de imagem", true },
        { QString("tk-contrato-maria"), "Contrato de tratamento", true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.shown);
        // Counted before the page is made, so that a request sent while it opens would be noticed.
        const size_t before = service().requests().size();
        auto* page = show(new PublicSignScreen(row.token));
        ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        EXPECT_TRUE(shows(page, QString::fromUtf8(row.shown)));
        EXPECT_EQ(page->nameField() != nullptr, row.form);
        if (!row.token || row.token->isEmpty()) {
            EXPECT_EQ(service().requests().size(), before) << "no request for a link without a token";
        }
        page->close();
    }

    // A refused request is offered the form; the service's refusal is told and the typed name stays.
    auto* refused = show(new PublicSignScreen(QString("tk-imagem-jose")));
    ASSERT_TRUE(waitUntil([&] { return refused->nameField() != nullptr; }));
    // Emptied first, so that the text compared after the refusal is exactly the typed name,
    // whatever the page may have put there.
    refused->nameField()->clear();
    type(refused->nameField(), "José Carlos Pereira");
    settleLayouts();
    grabToPng(&window(), "public_sign_form");
    ASSERT_TRUE(click(refused, "Assinar documento"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), "Erro ao assinar: Este documento não está mais aguardando assinatura.");
    // The form must survive the refusal. This stops the test before the next line would read from
    // a field that is gone.
    ASSERT_NE(refused->nameField(), nullptr);
    EXPECT_EQ(refused->nameField()->text(), "José Carlos Pereira");
    EXPECT_FALSE(shows(refused, "Documento assinado"));
    refused->close();

    // A request with a blank title is headed "Documento".
    service().replace("GET", "/v1/public/signatures/sign/{token}",
        FakeAnswer::json(QJsonObject { { "signature", QJsonObject { { "title", " " }, { "status", "pending" } } } }));
    auto* untitled = show(new PublicSignScreen(QString("tk-sem-titulo")));
    ASSERT_TRUE(waitUntil([&] { return untitled->nameField() != nullptr; }));
    // contains compares whole entries of the list, so a longer text that has "Documento" in it
    // does not pass for the heading.
    EXPECT_TRUE(shownTexts(untitled).contains(QStringLiteral("Documento")))
        << shownTexts(untitled).join(u'|').toStdString();
}

// A sign whose answer was lost is said unconfirmed, and the request read again shows it signed when it was.
TEST_F(SignatureScreensTest, ThePublicSignPageReadsTheRequestAgainAfterASignWhoseAnswerWasLost)
{
    auto* page = show(new PublicSignScreen(QString("tk-contrato-maria")));
    ASSERT_TRUE(waitUntil([&] { return page->nameField() != nullptr; }));
    retype(page->nameField(), "Maria Aparecida da Silva");
    // The service stores the signature and then loses the answer, so the request is signed
    // although the page was not told.
    service().injectFault("POST", "/v1/public/signatures/sign/{token}", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(page, "Assinar documento"));
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }));
    // The page learns of the signature by reading the request again. The single POST checked below
    // shows that it did not sign a second time to find out.
    ASSERT_TRUE(waitUntil([&] { return shows(page, "Documento assinado"); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/public/signatures/sign/tk-contrato-maria").size(), 1U);
}

TEST_F(SignatureScreensTest, TheVerifyPageSaysWhenACodeIsUnknownOrInvalid)
{
    // An unknown code and one not signed yet share a message, so the page does not tell which of
    // the two it is.
    auto* unknown = show(new PublicVerifyScreen("NAOEXISTE"));
    ASSERT_TRUE(waitUntil([&] { return !unknown->isLoading(); }));
    EXPECT_TRUE(shows(unknown, "Documento não encontrado ou ainda não assinado."));
    unknown->close();
    // The answer holds just a title and a date that cannot be read. The page heads it as invalid
    // and still shows what it was given.
    service().replace("GET", "/v1/public/signatures/verify/{hash}",
        FakeAnswer::json(
            QJsonObject { { "document", QJsonObject { { "title", "Termo" }, { "signed_at", "ontem" } } } }));
    auto* invalid = show(new PublicVerifyScreen("X1"));
    ASSERT_TRUE(waitUntil([&] { return !invalid->isLoading(); }));
    EXPECT_TRUE(shows(invalid, "Documento inválido"));
    EXPECT_TRUE(shows(invalid, "ontem")) << "a date that does not read as one, as it came";
    settleLayouts();
    grabToPng(&window(), "public_verify_invalid");
    EXPECT_FALSE(shows(invalid, "Profissional")) << "rows without a value are left out";
}

TEST_F(SignatureScreensTest, TheRequestViewShowsTheSignedFileItsLinksAndNoDelete)
{
    readProvider(appRouterProvider).go("/assinaturas");
    // With an id the form screen becomes the view of an existing request.
    auto* view = show(new DigitalSignatureFormScreen({ QString("sig-1") }));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    EXPECT_TRUE(shows(view, "Detalhe da assinatura"));
    EXPECT_TRUE(shows(view, "Assinado"));
    EXPECT_TRUE(shows(view, "Assinado por"));
    EXPECT_TRUE(shows(view, BuildConfig::webOrigin() + "/assinar?token=tk-termo-maria"))
        << "a relative link made whole";
    EXPECT_TRUE(shows(view, BuildConfig::webOrigin() + "/v/VF7K2M9Q"));
    // One request for the signed file's address, and the view makes it on opening: no button has
    // been pressed yet.
    EXPECT_EQ(service().requestsTo("GET", "/v1/files/sig-pdf-1-signed/download-url").size(), 1U) << "the signed PDF";
    // The delete button is not merely disabled for a signed request; it is not made.
    EXPECT_EQ(findNamed<QWidget>(view, "signatureFormDelete"), nullptr);
    settleLayouts();
    grabToPng(&window(), "signature_view_1366");
    view->close();

    // Beside the details the preview row is 760 high; on a narrow page the preview goes under them, 560 high.
    service().replace("GET", "/v1/files/sig-pdf-1-signed/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://files.example/sig-pdf-1-signed.pdf" } }));
    // A new view, because the first one has been closed and would not ask for the replaced
    // address.
    view = show(new DigitalSignatureFormScreen({ QString("sig-1") }));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    settleLayouts();
    const auto* row = view->findChild<ResizableSplitRow*>();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isSideBySide());
    EXPECT_EQ(row->height(), 760);
    // Narrow enough for the row to put its parts under each other. The change follows the resize
    // with some delay, hence the wait, and the layouts are settled once more before the height is
    // read.
    resizeWindow(800, 900);
    settleLayouts();
    ASSERT_TRUE(waitUntil([row] { return !row->isSideBySide(); }));
    settleLayouts();
    const auto* preview = row->findChild<PdfPreviewView*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->height(), 560);
    grabToPng(&window(), "signature_view_800");
    // Back to the usual width, so the views opened after this are laid out as in the other tests.
    resizeWindow(1366, 768);
    view->close();

    // A pending request offers deleting it; the refused one with a link says it has no preview.
    auto* pending = show(new DigitalSignatureFormScreen({ QString("sig-3") }));
    ASSERT_TRUE(waitUntil([&] { return !pending->isLoading(); }));
    EXPECT_TRUE(
        shows(pending, "Documento em URL externa — sem pré-visualização aqui. Use o botão ao lado para abrir."));
    EXPECT_EQ(findNamed<QWidget>(pending, "signatureFormDelete"), nullptr);
    pending->close();
    auto* deletable = show(new DigitalSignatureFormScreen({ QString("sig-4") }));
    ASSERT_TRUE(waitUntil([&] { return !deletable->isLoading(); }));
    ASSERT_NE(findNamed<QWidget>(deletable, "signatureFormDelete"), nullptr);
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(findNamed<QWidget>(deletable, "signatureFormDelete"), Qt::LeftButton);
    // This view's notice has no full stop, while the list's reads "Assinatura excluída.". Whole
    // notices are compared, so the two texts cannot be exchanged.
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Assinatura excluída"); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/signatures/sig-4").size(), 1U);
}

TEST_F(SignatureScreensTest, ADeleteFromTheViewWhoseAnswerWasLostIsSaidUnconfirmedAndTriedUnderItsKey)
{
    auto* view = show(new DigitalSignatureFormScreen({ QString("sig-4") }));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    // Read once the view has loaded, so that the difference belongs to the deletion alone.
    const int bumps = readProvider(digitalSignaturesRefreshProvider).count();
    service().injectFault("DELETE", "/v1/signatures/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(findNamed<QWidget>(view, "signatureFormDelete"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(readProvider(digitalSignaturesRefreshProvider).count(), bumps + 1) << "the lists behind read again";
    // The second click has to wait until the first try is over, because the view is still busy
    // when the notice appears.
    ASSERT_TRUE(waitUntil([&] { return !view->isBusy(); }));
    // A new answer is queued because the second try asks for confirmation again.
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(findNamed<QWidget>(view, "signatureFormDelete"), Qt::LeftButton);
    const auto sent = [this] { return service().requestsTo("DELETE", "/v1/signatures/sig-4"); };
    ASSERT_TRUE(waitUntil([&] { return sent().size() == 2 && !view->isBusy(); }));
    EXPECT_FALSE(sent().front().header("Idempotency-Key").isEmpty());
    // The same key tells the service that this is the first deletion repeated. With a new one it
    // would be a second write.
    EXPECT_EQ(sent().front().header("Idempotency-Key"), sent().back().header("Idempotency-Key"))
        << "the same deletion again";
}

TEST_F(SignatureScreensTest, APickedFileTakesThePlaceOfTheLinkAndIsSentAlone)
{
    QStringList paths { QDir(m_folder.path()).filePath("contrato.pdf") };
    {
        // The inner block closes the file at its end, so that the whole PDF is on disk before the
        // form reads it.
        QFile file(paths.first());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dev::demoPdf("Contrato"));
    }
    // Replaces the dialog and nothing more: SafeFilePicker still wraps the answer, so its handling
    // of the chosen path is part of the test. The list is taken by address and must outlive the
    // form's use of the picker.
    scope().overrideWith(filePickerProvider, [&paths](ProviderScope&) {
        return std::make_unique<SafeFilePicker>(std::make_unique<SignatureTestPicker>(&paths));
    });
    auto* form = show(new DigitalSignatureFormScreen({ std::nullopt, std::nullopt, QString("Contrato de serviço") }));
    ASSERT_TRUE(waitUntil([&] { return !form->isLoading(); }));
    ASSERT_TRUE(click(form, "PDF do computador"));
    // Looked up at each use, because picking or removing a file draws the section again and a
    // pointer held from before could belong to the old one.
    const auto linkField = [form] { return findNamed<QLineEdit>(form, "signatureLink"); };
    ASSERT_TRUE(linkField());
    // A link is typed first so that the pick has something to replace; with an empty field the
    // check below would prove nothing.
    type(linkField(), "https://arquivos.example/contrato.pdf");
    ASSERT_TRUE(click(form, "Escolher o arquivo PDF"));
    // The icon appears once the picked file has been taken in, which makes it the sign that the
    // choice is complete.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QLabel>(form, "signaturePickedFileIcon") != nullptr; }));
    EXPECT_EQ(findNamed<QLabel>(form, "signaturePickedFileIcon")->property("iconName").toString(), "picture_as_pdf");
    EXPECT_TRUE(shows(form, "contrato.pdf"));
    EXPECT_TRUE(linkField()->text().isEmpty()) << "the file takes the link's place";
    EXPECT_FALSE(linkField()->isEnabled());
    settleLayouts();
    grabToPng(&window(), "signature_form_picked_file");

    // Taking the file away gives the link field back, empty.
    const auto removeButton = [form]() -> AppIconButton* {
        // The button has no text to go by, so it is told from the others by its tooltip.
        for (AppIconButton* button : form->findChildren<AppIconButton*>())
            if (button->toolTip() == u"Tirar este arquivo" && button->isVisible())
                return button;
        return nullptr;
    };
    // A section drawn again leaves the old one hidden until it is deleted: only shown buttons count.
    ASSERT_TRUE(waitUntil([&] { return removeButton() != nullptr; }));
    QTest::mouseClick(removeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !removeButton(); }));
    EXPECT_TRUE(linkField()->isEnabled());
    EXPECT_TRUE(linkField()->text().isEmpty());

    // With the file picked again the request carries the uploaded file and no link.
    const auto shownPick = [form]() -> QPushButton* {
        // The section drawn before has a button with the same text, so visibility decides here as
        // well.
        for (QPushButton* button : form->findChildren<QPushButton*>())
            if (button->text() == u"Escolher o arquivo PDF" && button->isVisible())
                return button;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return shownPick() != nullptr; }));
    shownPick()->click();
    // The remove button is back, so the file is held again and the form can be sent.
    ASSERT_TRUE(waitUntil([&] { return removeButton() != nullptr; }));
    ASSERT_TRUE(click(form, "Criar solicitação"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Solicitação de assinatura criada."); }))
        << notices().join(" | ").toStdString();
    // A file from the computer is sent by its stored id alone: no link, and no document either,
    // since none was written for it.
    const QJsonObject sent = service().requestsTo("POST", "/v1/signatures").back().json().toObject();
    EXPECT_FALSE(sent.value("stored_file_id").toString().isEmpty());
    EXPECT_FALSE(sent.contains("document_url"));
    EXPECT_FALSE(sent.contains("document_id"));
}

// A request whose answer was lost is sent again under its first key, so the signer gets one link; the same
// request with another title is another write.
TEST_F(SignatureScreensTest, ARequestWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    auto* form = show(new DigitalSignatureFormScreen({ std::nullopt, std::nullopt, QString("Contrato de serviço") }));
    ASSERT_TRUE(waitUntil([&] { return !form->isLoading(); }));
    ASSERT_TRUE(click(form, "PDF do computador"));
    auto* link = findNamed<QLineEdit>(form, "signatureLink");
    ASSERT_TRUE(link);
    type(link, "https://arquivos.example/contrato.pdf");
    // Reads the list anew at each call, so the waits below see requests as they come in.
    const auto sent = [this] { return service().requestsTo("POST", "/v1/signatures"); };
    const int bumps = readProvider(digitalSignaturesRefreshProvider).count();
    // Each title is sent once and its answer lost; the second is then sent again after the loop.
    // This gives three requests: the first title with one key, and the second title twice with
    // another.
    for (const char* title : { "Contrato de serviço", "Contrato de serviço 2027" }) {
        SCOPED_TRACE(title);
        retype(form->titleField(), QString::fromUtf8(title));
        service().injectFault("POST", "/v1/signatures", { FakeFault::Kind::dropAfterWork });
        const size_t before = sent().size();
        ASSERT_TRUE(click(form, "Criar solicitação"));
        // Both conditions matter: the request has to be out and the form has to be done with it,
        // or the next title would be typed into a form still busy.
        ASSERT_TRUE(waitUntil([&] { return sent().size() == before + 1 && !form->isBusy(); }));
        EXPECT_FALSE(notices().contains("Solicitação de assinatura criada."));
    }
    EXPECT_EQ(readProvider(digitalSignaturesRefreshProvider).count(), bumps + 2)
        << "each may be stored: the lists behind read again";
    ASSERT_TRUE(click(form, "Criar solicitação"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Solicitação de assinatura criada."); }));
    const auto all = sent();
    // Stops unless there are exactly three, as the lines below reach for places 0 to 2.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(all.at(0).header("Idempotency-Key"), all.at(1).header("Idempotency-Key")) << "another title";
    EXPECT_EQ(all.at(1).header("Idempotency-Key"), all.at(2).header("Idempotency-Key")) << "the same request again";
    EXPECT_FALSE(all.at(2).header("Idempotency-Key").isEmpty());
}

// On compact windows the three sources are choice chips in a wrapping row; wider, one segmented button.
TEST_F(SignatureScreensTest, OnCompactWindowsTheSourcesAreChoiceChips)
{
    // Set before the form is made, so that it opens in its compact layout.
    resizeWindow(420, 800);
    auto* form = show(new DigitalSignatureFormScreen({ std::nullopt }));
    ASSERT_TRUE(waitUntil([&] { return !form->isLoading(); }));
    settleLayouts();
    // Hidden chips are left out, because the form may still hold them when the wide layout is in
    // use or the row has been drawn again.
    const auto shownChips = [form] {
        QList<ConversationFilterChip*> chips;
        for (ConversationFilterChip* chip : form->findChildren<ConversationFilterChip*>())
            if (chip->isVisible())
                chips.append(chip);
        return chips;
    };
    EXPECT_FALSE(findNamed<QWidget>(form, "signatureSources")->isVisible());
    ASSERT_TRUE(waitUntil([&] { return shownChips().size() == 3; }));
    EXPECT_TRUE(shownChips().at(0)->isSelected()) << "Documento do paciente";
    grabToPng(&window(), "signature_form_compact");
    QTest::mouseClick(shownChips().at(1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return form->sources()->source() == SignatureSourcePicker::templateSource; }));
    // The chips are fetched again on each try, and the count is checked first so that place 1
    // exists when it is read.
    ASSERT_TRUE(waitUntil([&] { return shownChips().size() == 3 && shownChips().at(1)->isSelected(); }));
    EXPECT_FALSE(shownChips().at(0)->isSelected());

    resizeWindow(1366, 768);
    settleLayouts();
    ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(form, "signatureSources")->isVisible(); }));
    // The chips and the segmented button replace one another, so exactly one of the two is shown
    // at either width.
    EXPECT_TRUE(shownChips().isEmpty());
    EXPECT_EQ(form->sources()->source(), SignatureSourcePicker::templateSource) << "the choice stays";
}

TEST_F(SignatureScreensTest, WithoutStorageOnlyALinkMakesTheRequest)
{
    // Replaced before the form is made, because the form reads the storage settings while it loads
    // and picks its first source from them.
    service().replace("GET", "/v1/files/config", FakeAnswer::json(QJsonObject { { "enabled", false } }));
    auto* form = show(new DigitalSignatureFormScreen({ std::nullopt }));
    ASSERT_TRUE(waitUntil([&] { return !form->isLoading(); }));
    // Without storage the form starts on the source that takes a link, as the link is what can
    // still be sent.
    EXPECT_EQ(form->sources()->source(), SignatureSourcePicker::uploadSource);
    EXPECT_FALSE(button(form, "Escolher o arquivo PDF")->isEnabled());
    type(form->titleField(), "Termo de imagem");
    ASSERT_TRUE(click(form, "Criar solicitação"));
    // Read right after the click: the missing file and link are noticed before anything is sent.
    EXPECT_EQ(notices().last(), "Escolha o arquivo PDF ou cole o link do documento");
    type(findNamed<QLineEdit>(form, "signatureLink"), " https://docs.oravela.dev/termo.pdf ");
    ASSERT_TRUE(click(form, "Criar solicitação"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Solicitação de assinatura criada."); }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/signatures").back().json().toObject();
    // The link was typed with a space on each side and goes out without them.
    EXPECT_EQ(sent.value("document_url").toString(), "https://docs.oravela.dev/termo.pdf");
    EXPECT_FALSE(sent.contains("stored_file_id"));
    // With no patient chosen the key is left out, not sent empty.
    EXPECT_FALSE(sent.contains("patient_id"));
}

TEST_F(SignatureScreensTest, IncomingRequestsAreDecidedOneCardAtATime)
{
    auto* screen = show(new SignatureRequestsScreen);
    // The page joins two incoming lists, prescriptions and documents, and has a value once its
    // first reading is complete.
    ASSERT_TRUE(waitUntil([&] { return screen->state().hasValue(); }));
    QStringList ids;
    for (const QJsonObject& r : *screen->state().value())
        ids.append(r.value("id").toString());
    EXPECT_EQ(ids, (QStringList { "dsr-1", "psr-1", "dsr-2" })) << "newest first, whatever their kind";
    EXPECT_TRUE(shows(screen, "Pediu sua assinatura em o documento."));
    EXPECT_TRUE(shows(screen, "Colaborador"));
    settleLayouts();
    grabToPng(&window(), "signature_requests_1366");

    // The first decision does not come back; the second is made meanwhile, and the first card stays busy
    // through the second's answer and the reading of the list after it.
    service().replace("POST", "/v1/document-signature-requests/{id}/decide", FakeAnswer::hanging());
    answers().answerNext(confirmDialogKey, true);
    const auto cards = screen->findChildren<QWidget*>(QStringLiteral("signatureRequestCard"));
    // Stops unless there are three cards, as the first is reached by its place.
    ASSERT_EQ(cards.size(), 3);
    ASSERT_TRUE(click(cards.at(0), "Assinar"));
    // Busy is kept by request id, not for the whole page, which is what leaves the other cards
    // free to be decided.
    EXPECT_TRUE(screen->isBusy("dsr-1"));
    ASSERT_TRUE(waitUntil(
        [&] { return !service().requestsTo("POST", "/v1/document-signature-requests/dsr-1/decide").empty(); }));
    EXPECT_EQ(service()
                  .requestsTo("POST", "/v1/document-signature-requests/dsr-1/decide")
                  .front()
                  .json()
                  .toObject()
                  .value("decision")
                  .toString(),
        "approve");
    QWidget* second = nullptr;
    // Searched anew among the visible cards by the message it shows. The cards may have been drawn
    // again since `cards` was filled, and old ones can still be found while hidden.
    for (QWidget* card : screen->findChildren<QWidget*>(QStringLiteral("signatureRequestCard"))) {
        if (card->isVisible() && shows(card, "Pode assinar hoje?"))
            second = card;
    }
    ASSERT_NE(second, nullptr);
    // No answer for a confirm dialog is queued here, unlike for "Assinar": the refusal goes out
    // with the click.
    ASSERT_TRUE(click(second, "Recusar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Solicitação recusada."); }));
    EXPECT_EQ(service()
                  .requestsTo("POST", "/v1/prescription-signature-requests/psr-1/decide")
                  .front()
                  .json()
                  .toObject()
                  .value("decision")
                  .toString(),
        "deny");
    // The size alone could be met while a reading is still running; the next lines need the state
    // after it has ended.
    ASSERT_TRUE(waitUntil([&] { return screen->state().value()->size() == 2 && !screen->state().isLoading(); }));
    EXPECT_TRUE(screen->isBusy("dsr-1")) << "its decision is still on its way";
    EXPECT_FALSE(screen->isBusy("psr-1"));
    screen->close();

    // An approval without a message of the service's own says the document was signed.
    service().replace("POST", "/v1/document-signature-requests/{id}/decide", [this](const RecordedRequest& request) {
        devService().store().remove("incoming_document_signature_requests", request.params.value("id"));
        return FakeAnswer::json(QJsonObject {});
    });
    // A new page starts without the first one's busy card. dsr-1 was not decided while its answer
    // hung, so it is still on top, followed by dsr-2.
    screen = show(new SignatureRequestsScreen);
    ASSERT_TRUE(waitUntil([&] { return screen->state().hasValue(); }));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(screen->findChildren<QWidget*>(QStringLiteral("signatureRequestCard")).at(0), "Assinar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Documento assinado."); }));
    // The handler above took the request out of the store, so the new reading returns just dsr-2.
    ASSERT_TRUE(waitUntil([&] { return screen->state().value()->size() == 1; }));
    EXPECT_FALSE(screen->isBusy("dsr-1"));

    // Looking at the last one opens its current PDF.
    ASSERT_TRUE(click(screen, "Ver documento"));
    ASSERT_TRUE(waitUntil([&] { return m_opener.opened.size() == 1; }));
    EXPECT_TRUE(m_opener.opened.front().toLocalFile().endsWith("documento.pdf"));
    // A PDF no application took is told, not dropped, with where it stays.
    m_opener.opens = false;
    // The first look left "documento.pdf" in the folder and nothing is written over, so the second
    // file gets the number 2.
    const QString saved = QDir(m_downloads.path()).filePath(QStringLiteral("documento (2).pdf"));
    EXPECT_TRUE(clickTells(screen, "Ver documento",
        QStringLiteral("Não foi possível abrir o documento. Arquivo salvo em %1.")
            .arg(QDir::toNativeSeparators(saved))));
    EXPECT_EQ(noticeTypeOf(window(), notices().last()), AppNoticeType::error);
}

// A decision whose answer was lost is no failure: the page says it could not confirm it and reads the list
// again, which no longer holds a request the service decided.
TEST_F(SignatureScreensTest, ADecisionWhoseAnswerWasLostIsSaidUnconfirmedAndTheListReadAgain)
{
    // The handler does the work itself by taking the request out of the store. The fault added
    // later lets it run and then drops its answer.
    service().replace(
        "POST", "/v1/prescription-signature-requests/{id}/decide", [this](const RecordedRequest& request) {
            devService().store().remove("incoming_prescription_signature_requests", request.params.value("id"));
            return FakeAnswer::json(QJsonObject {});
        });
    auto* screen = show(new SignatureRequestsScreen);
    ASSERT_TRUE(waitUntil([&] { return screen->state().hasValue(); }));
    ASSERT_EQ(screen->state().value()->size(), 3);
    // Counted after the first reading, so that a larger number below can come only from a reading
    // after the decision.
    const size_t reads = service().requestsTo("GET", "/v1/prescription-signature-requests/incoming").size();
    service().injectFault(
        "POST", "/v1/prescription-signature-requests/{id}/decide", { FakeFault::Kind::dropAfterWork });
    QWidget* card = nullptr;
    for (QWidget* shown : screen->findChildren<QWidget*>(QStringLiteral("signatureRequestCard")))
        card = shows(shown, "Pode assinar hoje?") ? shown : card;
    ASSERT_TRUE(card);
    ASSERT_TRUE(click(card, "Recusar"));
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }));
    // A warning and not an error, since the decision may well have been stored.
    EXPECT_EQ(noticeTypeOf(window(), ErrorTexts::unconfirmedSave), AppNoticeType::warning);
    EXPECT_FALSE(noticesOn(window()).contains("Não foi possível responder a solicitação."));
    ASSERT_TRUE(waitUntil([&] { return screen->state().value()->size() == 2 && !screen->state().isLoading(); }));
    EXPECT_GT(service().requestsTo("GET", "/v1/prescription-signature-requests/incoming").size(), reads);
    EXPECT_FALSE(screen->isBusy("psr-1"));
}

// A decision sent again after its answer was lost is the same write: the service must not decide it twice.
TEST_F(SignatureScreensTest, ADecisionSentAgainAfterALostAnswerKeepsItsKey)
{
    // This handler answers but leaves the request in the store. The list read again therefore
    // still shows it, and it can be refused a second time.
    service().replace("POST", "/v1/prescription-signature-requests/{id}/decide", FakeAnswer::json(QJsonObject {}));
    auto* screen = show(new SignatureRequestsScreen);
    ASSERT_TRUE(waitUntil([&] { return screen->state().hasValue(); }));
    service().injectFault(
        "POST", "/v1/prescription-signature-requests/{id}/decide", { FakeFault::Kind::dropAfterWork });
    // Finds the card afresh on each call, since the list is read and drawn again between the two
    // refusals. Hidden cards are passed over, and without a match the answer is false.
    const auto denyTheRequest = [&] {
        QWidget* card = nullptr;
        for (QWidget* shown : screen->findChildren<QWidget*>(QStringLiteral("signatureRequestCard")))
            card = shown->isVisible() && shows(shown, "Pode assinar hoje?") ? shown : card;
        return card && click(card, "Recusar");
    };
    ASSERT_TRUE(denyTheRequest());
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }));
    // Waits for the decision and the new reading to end; until then the card may be busy or about
    // to be replaced.
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy("psr-1") && !screen->state().isLoading(); }));
    ASSERT_TRUE(denyTheRequest());
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains("Solicitação recusada."); }));
    const auto sent = service().requestsTo("POST", "/v1/prescription-signature-requests/psr-1/decide");
    // Exactly two sent, so that front and back are two different requests when their keys are
    // compared.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent.front().header("Idempotency-Key").isEmpty());
    // Equal keys let the service see one decision sent twice.
    EXPECT_EQ(sent.front().header("Idempotency-Key"), sent.back().header("Idempotency-Key"));
}

// On a narrow window the view button says only "Ver" and the two decisions share the rest of the row; a window
// widened again gets the long label back.
TEST_F(SignatureScreensTest, IncomingRequestCardsFollowTheWindowsWidth)
{
    resizeWindow(480, 800);
    auto* screen = show(new SignatureRequestsScreen);
    ASSERT_TRUE(waitUntil([&] { return screen->state().hasValue(); }));
    settleLayouts();
    // Cards from an earlier layout may still exist while hidden, so just the visible ones count,
    // and they are collected anew after each resize.
    const auto visibleCards = [&] {
        QList<QWidget*> shown;
        for (QWidget* card : screen->findChildren<QWidget*>(QStringLiteral("signatureRequestCard")))
            if (card->isVisible())
                shown.append(card);
        return shown;
    };
    ASSERT_FALSE(visibleCards().isEmpty());
    QWidget* card = visibleCards().front();
    EXPECT_NE(button(card, "Ver"), nullptr);
    EXPECT_EQ(button(card, "Ver documento"), nullptr);
    QAbstractButton* deny = button(card, "Recusar");
    QAbstractButton* approve = findNamed<QAbstractButton>(card, "signatureRequestApprove");
    ASSERT_TRUE(deny && approve);
    // One pixel of difference is allowed, because an odd width cannot be halved: 201 gives 100 and
    // 101.
    EXPECT_LE(std::abs(deny->width() - approve->width()), 1);
    EXPECT_GT(deny->width(), button(card, "Ver")->width());
    grabToPng(&window(), "signature_requests_480");

    resizeWindow(1366, 768);
    settleLayouts();
    // The card held from the narrow window is not used again, as the new width may have replaced
    // it.
    ASSERT_FALSE(visibleCards().isEmpty());
    EXPECT_NE(button(visibleCards().front(), "Ver documento"), nullptr);
}

TEST_F(SignatureScreensTest, OpeningTheDocumentOrTheLinkHandsItToTheBrowserOrSaysItCouldNot)
{
    RecordingDesktopService browser;
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, browser);
    // A fixed address, so that the test knows exactly what the browser should be handed.
    service().replace("GET", "/v1/files/sig-pdf-1-signed/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://files.example/sig-pdf-1-signed.pdf" } }));
    // The order matters. Notices add up over the test, so the round where the browser starts must
    // come first; after the other one the check for a missing failure notice could not pass.
    for (const bool starts : { true, false }) {
        browser.opens = starts;
        // Emptied for each round, so that the size of 2 below counts this round's document and
        // link alone.
        browser.opened.clear();
        auto* view = show(new DigitalSignatureFormScreen({ QString("sig-1") }));
        ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
        QTest::mouseClick(findNamed<QWidget>(view, "signatureOpenDocument"), Qt::LeftButton);
        // The document's address has to be fetched first, so this waits. The link is already in
        // the request and is handed over with the click.
        ASSERT_TRUE(waitUntil([&] { return !browser.opened.isEmpty(); })) << starts;
        EXPECT_EQ(browser.opened.last(), QUrl("https://files.example/sig-pdf-1-signed.pdf"));
        ASSERT_TRUE(click(view, "Abrir link")) << starts;
        ASSERT_EQ(browser.opened.size(), 2);
        EXPECT_EQ(browser.opened.last(), QUrl(BuildConfig::webOrigin() + "/assinar?token=tk-termo-maria"));
        if (!starts) {
            // Two separate texts, one for the document and one for the link, so the user knows
            // which of them did not open.
            EXPECT_TRUE(waitUntil([this] {
                return notices().contains("Não foi possível abrir o documento.")
                    && notices().contains("Não foi possível abrir o link.");
            }));
        } else {
            EXPECT_FALSE(notices().contains("Não foi possível abrir o link."));
        }
        view->close();
    }
}

} // namespace
