// The CRM's other pages as a user works them against the demo clinic: the leads spreadsheet, the open
// registrations and the lead-ads settings with their linked pages.

#include "core/api/error_texts.h"
#include "core/service_files/downloads_folder.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/crm/models/crm_patient_leads_state.h"
#include "features/crm/models/meta_leads_settings_state.h"
#include "features/crm/screens/crm_message_templates_screen.h"
#include "features/crm/screens/crm_meta_leads_screen.h"
#include "features/crm/screens/crm_patient_leads_screen.h"
#include "features/crm/screens/meta_leads_settings_tab.h"
#include "features/crm/widgets/crm_export_columns_dialog.h"
#include "features/crm/widgets/crm_registration_row_delegate.h"
#include "features/crm/widgets/meta_leads_value_card.h"
#include "features/crm/widgets/meta_page_mapping_dialog.h"
#include "features/whatsapp/whatsapp_templates_section.h"

#include "crm_leads_fixture.h"
#include "lost_answers.h"
#include "recording_desktop.h"
#include "screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <string_view>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Returns the visible confirmation question, or null when none is shown. A dialog that still
// exists but is hidden counts as none, so callers can also read null as "the question has gone".
AppDialog* shownConfirmDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"confirmDialog" && widget->isVisible())
            return qobject_cast<AppDialog*>(widget);
    }
    return nullptr;
}

// Waits for the question, clicks the button with the given text and then waits until no question
// is shown. The result is false if no dialog came, the click failed or the dialog stayed. The last
// wait matters to tests that ask twice: without it, a second call could find the dialog of the
// first one.
bool answerConfirm(const QString& button)
{
    AppDialog* question = nullptr;
    // The assignment inside the condition hands the dialog out through the captured reference, so
    // the pointer used below is the one found on the successful try.
    if (!waitUntil([&question] { return (question = shownConfirmDialog()) != nullptr; }))
        return false;
    return click(question, button) && waitUntil([] { return shownConfirmDialog() == nullptr; });
}

// Runs the leads screen with two providers overridden: exports land in a temporary folder, and a
// request to open a file is recorded in opener, where the tests read it back.
class CrmExportTest : public CrmLeadsTest
{
protected:
    void SetUp() override
    {
        CrmLeadsTest::SetUp();
        // Both overrides are in place before a test body calls open(), so the screen is built with
        // them. The cast passes the opener as its interface type instead of the recording
        // subclass.
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
    }

    // Builds a new QDir on each call, so the folder is read afresh every time and the result can
    // be polled inside waitUntil. Names come back sorted, which keeps comparisons stable.
    QStringList savedFiles() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    // Must stay declared before downloads, whose initialiser reads folder.path(). Members are
    // destroyed in reverse order, so the directory is removed after the objects that point to it.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    RecordingFileOpener opener;
};

} // namespace

TEST_F(CrmExportTest, TenChosenColumnsTravelInOrderAndTheFileLandsInDownloads)
{
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseCrmMenuEntry(screen, QStringLiteral("Exportar planilha")));
    auto* dialog = waitForDialog<CrmExportColumnsDialog>();
    ASSERT_TRUE(dialog);
    // Ticked out of order and one left out: the request keeps the table's order.
    dialog->columnBox(QStringLiteral("value"))->click();
    // The boxes start ticked. One click above takes "value" out; two clicks here leave "name"
    // ticked as before but make it the last box touched. It must still come first in the request.
    dialog->columnBox(QStringLiteral("name"))->click();
    dialog->columnBox(QStringLiteral("name"))->click();
    ASSERT_TRUE(dialog->downloadButton()->isEnabled());
    dialog->downloadButton()->click();
    // Waits for the file and for the end of the export together, since a file on disk alone could
    // be seen while the export is still running.
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 1 && !screen->pageState().isExporting(); }));
    const QString name = QStringLiteral("leads_16-12-2026.csv"); // the test clock's day at the clinic
    EXPECT_EQ(savedFiles(), QStringList { name });
    const auto exports = sent("GET", "/v1/crm/leads/export");
    // An assertion that stops the test, because back() on an empty result is undefined.
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports.back().queryValues(QStringLiteral("columns[]")),
        (QStringList {
            "name", "phone", "whatsapp", "email", "stage", "tags", "assigned", "status", "source", "created_at" }));
    QFile saved(QDir(folder.path()).filePath(name));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray header = saved.readLine().trimmed();
    // Ten columns are parted by nine semicolons. trimmed() drops the line ending that readLine()
    // keeps, so the check sees just the header's own text.
    EXPECT_EQ(header.count(';'), 9) << header.constData();
    EXPECT_FALSE(header.contains("Valor"));
    // The saved file is opened exactly once, and the recorded URL is turned back into a local path
    // to compare it with the file in the folder.
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.front().toLocalFile(), QDir(folder.path()).filePath(name));
}

TEST_F(CrmExportTest, ARefusedExportSavesNothingAndSaysSo)
{
    CrmLeadsScreen* screen = open();
    service().replace("GET", "/v1/crm/leads/export", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    // Taken before the export starts, so that a notice already on the screen cannot satisfy the
    // wait below.
    const int before = newestNotice();
    ASSERT_TRUE(chooseCrmMenuEntry(screen, QStringLiteral("Exportar planilha")));
    auto* dialog = waitForDialog<CrmExportColumnsDialog>();
    ASSERT_TRUE(dialog);
    dialog->downloadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return newestNotice() > before && !screen->pageState().isExporting(); }));
    EXPECT_EQ(notices().last(), u"Não consegui gerar o arquivo. Tente de novo.");
    // A refusal must leave no file at all, not even an empty one, and so there is nothing to open.
    // The next test covers the opposite case, where an empty file is the right result.
    EXPECT_TRUE(savedFiles().isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
}

// Status 200 with no bytes is a success: a file of size 0 is saved under the usual name and
// opened, and the failure notice must not appear. Emptiness must therefore not be taken as a sign
// of failure.
TEST_F(CrmExportTest, AnAnswerWithoutABodyIsSavedAsAnEmptyFile)
{
    CrmLeadsScreen* screen = open();
    service().replace("GET", "/v1/crm/leads/export", FakeAnswer::text(QByteArray(), 200, "text/csv"));
    const int before = newestNotice();
    ASSERT_TRUE(chooseCrmMenuEntry(screen, QStringLiteral("Exportar planilha")));
    auto* dialog = waitForDialog<CrmExportColumnsDialog>();
    ASSERT_TRUE(dialog);
    dialog->downloadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 1 && !screen->pageState().isExporting(); }));
    const QString path = QDir(folder.path()).filePath(QStringLiteral("leads_16-12-2026.csv"));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.front().toLocalFile(), path);
    // Looks just at the notices that came after the mark, so an older one cannot fail the test.
    EXPECT_FALSE(noticesSince(before).contains(QStringLiteral("Não consegui gerar o arquivo. Tente de novo.")));
}

TEST_F(CrmExportTest, WhileTheSpreadsheetIsMadeTheMenuKeepsItsNameAndItsRingSaysWhy)
{
    // An answer that does not come holds the export in its running state, so the button and its
    // spinner can be inspected without racing the end of the download.
    service().replace("GET", "/v1/crm/leads/export", FakeAnswer::hanging());
    CrmLeadsScreen* screen = open();
    ASSERT_TRUE(chooseCrmMenuEntry(screen, QStringLiteral("Exportar planilha")));
    auto* dialog = waitForDialog<CrmExportColumnsDialog>();
    ASSERT_TRUE(dialog);
    dialog->downloadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->pageState().isExporting(); }));
    AppIconButton* menu = nullptr;
    // Looks the button up again on every try, so the pointer kept is from the same turn in which
    // the spinner was found inside it.
    ASSERT_TRUE(waitUntil([&] {
        menu = findNamed<AppIconButton>(screen, QStringLiteral("crmActionsMenu"));
        return menu && findNamed<BusySpinner>(menu, QStringLiteral("crmExportSpinner"));
    }));
    // The button's tooltip stays the name of the menu during the export; the reason for the wait
    // is carried by the spinner's accessible name, checked next.
    EXPECT_EQ(menu->toolTip(), u"Ações do CRM");
    EXPECT_EQ(findNamed<BusySpinner>(menu, QStringLiteral("crmExportSpinner"))->accessibleName(), u"Gerando planilha");
}

namespace {

// Shows the open registrations at a fixed window size. The promotion tests derive from it, and the
// ready messages test borrows its window and teardown without calling open().
class CrmRegistrationsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
    }

    void TearDown() override
    {
        // A failed ASSERT leaves the test body at once, but TearDown still runs. Closing dialogs
        // here, before the base class tears down, keeps a question left open from reaching the
        // next test.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Starts the session, shows the screen and waits for its first list. The list is read as soon
    // as the screen opens, so a test that wants another first answer must replace it before this
    // call. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    CrmPatientLeadsScreen* open()
    {
        session();
        auto* screen = show(new CrmPatientLeadsScreen);
        EXPECT_TRUE(settled(screen, 1));
        return screen;
    }

    // The count is the total of list reads since the service started recording, not the number of
    // new ones. Both conditions are needed: the count shows that the read was sent, the state
    // shows that it ended. With the state alone, a check made before loading began would pass.
    bool settled(CrmPatientLeadsScreen* screen, size_t count)
    {
        return waitUntil([this, screen, count] {
            return service().requestsTo("GET", "/v1/patients").size() >= count
                && !screen->pageState().patients().isLoading();
        });
    }

    // The button is painted by the delegate and is no widget of its own, so the click goes to the
    // list's viewport at the centre of the rectangle the delegate reports. An empty rectangle
    // means the row offers no such button, and the result is false without a click.
    static bool clickPromote(CrmPatientLeadsScreen* screen, const QString& name)
    {
        const QModelIndex index = listedItem(screen->list(), name);
        const QRect rect = screen->rowDelegate()->partRect(index, CrmRegistrationPart::promote);
        if (rect.isEmpty())
            return false;
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, rect.center());
        return true;
    }
};

} // namespace

TEST_F(CrmRegistrationsTest, TheLeadRecordsAreListedNewestFirstWithTheirDay)
{
    CrmPatientLeadsScreen* screen = open();
    EXPECT_EQ(listedTitles(screen->list()), (QStringList { "Marcos Antônio Carvalho", "Vitória Cunha Xavier" }));
    // The titles alone would not show who did the filtering and sorting. The query proves that the
    // page asks the service for leads, newest first.
    const RecordedRequest asked = service().requestsTo("GET", "/v1/patients").back();
    EXPECT_EQ(asked.queryValue("status"), u"Lead");
    EXPECT_EQ(asked.queryValue("sort"), u"created_at");
    EXPECT_EQ(asked.queryValue("order"), u"desc");
    auto* count = screen->findChild<CountBadge*>();
    ASSERT_TRUE(count);
    // The label agrees with the number: "2 cadastros" here, "0 cadastros" for an empty list and "1
    // cadastro" after a promotion leaves one record.
    EXPECT_EQ(count->label(), u"2 cadastros");
    grabToPng(&window(), QStringLiteral("crm_registrations_1366"));
    resizeWindow(1024, 700);
    // The narrower layout has to be finished before the second picture is taken, or it could show
    // widgets still at their old places.
    settleLayouts();
    grabToPng(&window(), QStringLiteral("crm_registrations_1024"));
}

TEST_F(CrmRegistrationsTest, WithoutLeadRecordsThePageSaysWhereTheyAre)
{
    service().replace(
        "GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", QJsonArray() }, { "total", 0 } }));
    CrmPatientLeadsScreen* screen = open();
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhum cadastro escondido")));
    EXPECT_EQ(screen->findChild<CountBadge*>()->label(), u"0 cadastros");
}

// Compares row heights instead of reading painted text: rows expected to have the same number of
// lines must be equally high, whichever field gives the line.
TEST_F(CrmRegistrationsTest, ARowHasALineForItsContactsAndOneForAReadableDay)
{
    struct Case
    {
        const char* name;
        const char* phone;
        const char* email;
        const char* createdAt;
        // Lines expected besides the name, from 0 to 2: one if there is a phone or an email, one
        // if the day can be read.
        int lines;
    };
    // Blank contacts and unreadable days add nothing. "Nada" has a phone of two spaces and the day
    // "ontem", so 0 lines; "Contato e instante" has an email and a UTC instant, so 2; "Contato e
    // texto" has a phone but the day "amanhã", so 1.
    const QList<Case> cases {
        { "Nada", "  ", "", "ontem", 0 },
        { "Contato", "(11) 98137-1211", "", nullptr, 1 },
        { "Dia sem hora", "", "", "2026-12-01", 1 },
        { "Instante com fuso", "", "", "2026-12-01T09:00:00-03:00", 1 },
        { "Contato e instante", "", "c@exemplo.com.br", "2026-12-01T12:00:00Z", 2 },
        { "Contato e dia", "(11) 98137-1211", "", "2026-12-01", 2 },
        { "Contato e texto", "(11) 98137-1211", "", "amanhã", 1 },
    };
    QJsonArray patients;
    for (const Case& c : cases) {
        // The name serves as the id too, which keeps the records distinct and lets each row be
        // found again by its title.
        QJsonObject patient { { "id", QString::fromUtf8(c.name) }, { "full_name", QString::fromUtf8(c.name) },
            { "phone", QString::fromUtf8(c.phone) }, { "email", c.email }, { "status", "Lead" } };
        // A null leaves the field out of the record altogether, which is another case than a text
        // that is no date.
        if (c.createdAt)
            patient.insert("created_at", QString::fromUtf8(c.createdAt));
        patients.append(patient);
    }
    service().replace("GET", "/v1/patients",
        FakeAnswer::json(QJsonObject { { "patients", patients }, { "total", patients.size() } }));
    CrmPatientLeadsScreen* screen = open();
    QListView* list = screen->list();
    QMap<int, int> heightOfLines;
    for (const Case& c : cases) {
        const int height = list->visualRect(listedItem(list, QString::fromUtf8(c.name))).height();
        // For the first row with a given number of lines the default is its own height, so the
        // check passes and the height is stored. Later rows are held to it: "Contato" sets the
        // height for 1 line, and "Dia sem hora" must match.
        EXPECT_EQ(heightOfLines.value(c.lines, height), height) << c.name;
        heightOfLines.insert(c.lines, height);
    }
    // Two lines must make a row higher than one line does. One line against none is checked less
    // strictly: the row may keep the same height but must not shrink.
    EXPECT_GT(heightOfLines.value(2), heightOfLines.value(1));
    EXPECT_GE(heightOfLines.value(1), heightOfLines.value(0));
    EXPECT_TRUE(rowsTile(list));
}

namespace {

// One outcome of a promotion: how the service treats the update and the list read after it, and
// what the user and the store must then show.
struct CrmPromotionCase
{
    const char* name;
    // 200 leaves the service to do its work, 0 lets it do the work but drops the answer, and any
    // other value replaces the answer with a refusal of that status.
    int updateStatus;
    int reloadStatus;
    // Null means that the general text for an unconfirmed save is expected instead of one about
    // this record.
    const char* notice;
    // The status the record must have in the service's store afterwards, whatever the screen says.
    const char* stored;
};

// GoogleTest finds this function by argument lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the bytes of the struct instead of the case's name.
void PrintTo(const CrmPromotionCase& c, std::ostream* out) { *out << c.name; }

// Adds the parameter through WithParamInterface because the fixture already derives from the
// GoogleTest base class; TestWithParam would bring that base in a second time.
class CrmPromotionTest : public CrmRegistrationsTest, public ::testing::WithParamInterface<CrmPromotionCase>
{
};

} // namespace

// A promotion asks first; a reload that fails after a stored promotion still says the record is a patient, and
// a refused one says it is not.
TEST_P(CrmPromotionTest, PromotingSaysWhatHappenedToTheRecordAndToTheList)
{
    const CrmPromotionCase& c = GetParam();
    CrmPatientLeadsScreen* screen = open();
    // Set up after open(), so the first list is read normally and the faults meet just the
    // promotion and the reload that follows it.
    if (c.updateStatus == 0)
        service().injectFault("PUT", QStringLiteral("/v1/patients/23"), { FakeFault::Kind::dropAfterWork });
    else if (c.updateStatus != 200)
        service().replace(
            "PUT", "/v1/patients/23", FakeAnswer::json(QJsonObject { { "message", "Recusado" } }, c.updateStatus));
    if (c.reloadStatus != 200)
        service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject {}, c.reloadStatus));
    ASSERT_TRUE(clickPromote(screen, QStringLiteral("Vitória Cunha Xavier")));
    ASSERT_TRUE(answerConfirm(QStringLiteral("Promover")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), c.notice ? QString::fromUtf8(c.notice) : ErrorTexts::unconfirmedSave);
    // Reads the store itself, so that a notice which sounds right cannot hide a record with the
    // wrong status.
    EXPECT_EQ(devService().store().find("patients", "23")->value(u"status").toString(), QString::fromUtf8(c.stored));
    const auto puts = service().requestsTo("PUT", "/v1/patients/23");
    // One press means one request, also when its answer is lost: the update must not be sent again
    // without the user asking.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().json().toObject(), (QJsonObject { { "status", "Ativo" } }));
    // string_view compares the text; a plain == between two char pointers would compare addresses.
    // The refused case is left out because its record stays a lead, and the failed reload because
    // its list cannot change.
    if (c.reloadStatus == 200 && c.stored == std::string_view("Ativo")) {
        // A lost answer reads the list again too, so the promoted record leaves it.
        ASSERT_TRUE(waitUntil([&] { return listedTitles(screen->list()).size() == 1; }));
        EXPECT_EQ(listedTitles(screen->list()), QStringList { "Marcos Antônio Carvalho" });
        EXPECT_EQ(screen->findChild<CountBadge*>()->label(), u"1 cadastro");
    }
}

// For "refused", 422 replaces the service's answer, so the store keeps "Lead". For "answerLost", 0
// drops the answer after the work, so the store holds "Ativo" while the notice can just say the
// save is unconfirmed. The case names become part of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Outcomes, CrmPromotionTest,
    ::testing::Values(CrmPromotionCase { "promoted", 200, 200, "Vitória Cunha Xavier agora é paciente.", "Ativo" },
        CrmPromotionCase { "reloadFailed", 200, 500,
            "Vitória Cunha Xavier agora é paciente, mas a lista não pôde ser atualizada.", "Ativo" },
        CrmPromotionCase { "refused", 422, 200, "Não foi possível promover o cadastro.", "Lead" },
        CrmPromotionCase { "answerLost", 0, 200, nullptr, "Ativo" }),
    [](const ::testing::TestParamInfo<CrmPromotionCase>& info) { return std::string(info.param.name); });

// The row's painted buttons are reached from the keyboard: the menu key on the current row offers them.
TEST_F(CrmRegistrationsTest, TheMenuKeyOffersTheRowsButtonsAndPromotes)
{
    CrmPatientLeadsScreen* screen = open();
    QListView* list = screen->list();
    // The key press goes to the focused list and acts on its current row, so both have to be set
    // first.
    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentIndex(listedItem(list, QStringLiteral("Vitória Cunha Xavier")));
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* popup = nullptr;
    ASSERT_TRUE(waitUntil([&popup] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QStringList labels;
    for (const QAction* action : popup->actions())
        labels.append(action->text());
    EXPECT_EQ(labels,
        (QStringList { QStringLiteral("Abrir conversa no WhatsApp"), QStringLiteral("Promover"),
            QStringLiteral("Abrir prontuário") }));
    // Entry 1 is "Promover", by the order checked just above. trigger() runs the action without a
    // click and so does not close the menu; it is closed by hand to keep the popup from holding
    // the input that the question needs.
    popup->actions().at(1)->trigger();
    popup->close();
    ASSERT_TRUE(answerConfirm(QStringLiteral("Promover")));
    ASSERT_TRUE(
        waitUntil([&] { return notices().contains(QStringLiteral("Vitória Cunha Xavier agora é paciente.")); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/23").size(), 1u);
}

// "Promover" pressed again while the first promotion travels asks and sends nothing more.
TEST_F(CrmRegistrationsTest, ASecondPromotionWhileTheFirstTravelsSendsNothing)
{
    using namespace std::chrono_literals;
    CrmPatientLeadsScreen* screen = open();
    // The delay keeps the first request travelling long enough for the second press to happen
    // before its answer.
    service().injectFault("PUT", QStringLiteral("/v1/patients/23"), { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(clickPromote(screen, QStringLiteral("Vitória Cunha Xavier")));
    ASSERT_TRUE(answerConfirm(QStringLiteral("Promover")));
    // The second press must come after the first request has reached the service; otherwise it
    // would test two quick clicks rather than a promotion under way.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/patients/23").size() == 1; }));
    // The click has to find its target, so the button is still painted while the first promotion
    // runs. It is the press that must have no effect, not the button that must be gone.
    ASSERT_TRUE(clickPromote(screen, QStringLiteral("Vitória Cunha Xavier")));
    // Gives a wrongly asked question a turn of the event loop to appear, so that the null below
    // means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownConfirmDialog(), nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return notices().contains(QStringLiteral("Vitória Cunha Xavier agora é paciente.")); }));
    // Counted again after the first promotion is confirmed, which also catches a second request
    // that was held back until then.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/23").size(), 1u);
}

namespace {

class CrmMetaLeadsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
    }

    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Returns the settings tab inside the screen rather than the screen, as the tests work on the
    // tab. The check that it settled does not stop the test, so callers wait again for the cards
    // they need.
    MetaLeadsSettingsTab* open()
    {
        session();
        auto* screen = show(new CrmMetaLeadsScreen);
        auto* tab = screen->findChild<MetaLeadsSettingsTab*>();
        EXPECT_TRUE(settled(tab, 1));
        return tab;
    }

    // Counts every read of the linked pages so far and also waits for the loading and the saving
    // of a link to end. To wait for one more read, pass the earlier count plus one, as the removal
    // test does.
    bool settled(MetaLeadsSettingsTab* tab, size_t count)
    {
        return waitUntil([this, tab, count] {
            return service().requestsTo("GET", "/v1/marketing/meta/pages").size() >= count
                && !tab->tabState().isLoading() && !tab->tabState().isSavingMapping();
        });
    }

    // Takes the first text shown on each visible card as its title. Hidden cards are skipped so
    // that one no longer shown is not counted, and value(0) gives an empty title instead of
    // failing on a card without text.
    static QStringList cardTitles(MetaLeadsSettingsTab* tab)
    {
        QStringList titles;
        for (QWidget* card : tab->findChildren<QWidget*>(QStringLiteral("metaLeadsPageCard"))) {
            if (card->isVisible())
                titles.append(shownTexts(card).value(0));
        }
        return titles;
    }

    // Finds a card by its exact title and returns its menu button, or null when no visible card
    // has that title. With equal titles the first card wins.
    static QWidget* menuOf(MetaLeadsSettingsTab* tab, const QString& title)
    {
        for (QWidget* card : tab->findChildren<QWidget*>(QStringLiteral("metaLeadsPageCard"))) {
            if (card->isVisible() && shownTexts(card).value(0) == title)
                return findNamed<QWidget>(card, QStringLiteral("metaLeadsPageMenu"));
        }
        return nullptr;
    }

    // Returns null after a recorded failure if the dialog does not appear in time, so each caller
    // asserts the pointer before using it.
    template <typename T> T* waitForDialog()
    {
        T* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<T>()) != nullptr; }));
        return dialog;
    }
};

} // namespace

TEST_F(CrmMetaLeadsTest, WithTheIntegrationsUnreadNoSaveButtonSends)
{
    // The demo service fails reads of the integrations while this switch is on. It is set before
    // the screen exists, so the first load already meets it.
    devService().store().update("marketing_demo_switches", "ad_integrations", QJsonObject { { "fail_reads", true } });
    session();
    auto* screen = show(new CrmMetaLeadsScreen);
    auto* tab = screen->findChild<MetaLeadsSettingsTab*>();
    ASSERT_TRUE(waitUntil([&] {
        auto* error = findNamed<QWidget>(tab, QStringLiteral("errorState"));
        return error && error->isVisible() && !tab->tabState().isLoading();
    }));
    for (const char* name : { "metaLeadsSaveMeta", "metaLeadsSaveGoogle", "metaLeadsRegenerateKey" }) {
        SCOPED_TRACE(name);
        auto* button = findNamed<QPushButton>(tab, QString::fromLatin1(name));
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Calls the save directly with both values of its argument, passing by the disabled buttons.
    // The method itself must refuse while the settings are unread, or unread values could be sent
    // over the stored ones.
    tab->saveIntegrations(true);
    tab->saveIntegrations(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownConfirmDialog(), nullptr);
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/marketing/ad-integrations").empty());
}

TEST_F(CrmMetaLeadsTest, AFailedFirstLoadShowsItsFailureUntilARetryBringsTheSettings)
{
    devService().store().update("marketing_demo_switches", "ad_integrations", QJsonObject { { "fail_reads", true } });
    session();
    auto* screen = show(new CrmMetaLeadsScreen);
    auto* tab = screen->findChild<MetaLeadsSettingsTab*>();
    auto* error = findNamed<QWidget>(tab, QStringLiteral("errorState"));
    ASSERT_TRUE(error);
    ASSERT_TRUE(waitUntil([&] { return error->isVisible() && !tab->tabState().isLoading(); }));
    const QStringList shown = shownTexts(tab);
    // Compares just the start of the message, since the rest depends on the failure.
    EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString& text) {
        return text.startsWith(u"Erro ao carregar Meta Leads: ");
    })) << shown.join(u" | ").toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Nenhuma página vinculada"))) << "a failure is not an empty list";
    auto* save = findNamed<QPushButton>(tab, QStringLiteral("metaLeadsSaveMeta"));
    ASSERT_TRUE(save);
    // The button exists in the tab but stays hidden until settings are loaded. The same pointer is
    // used after the retry to see it appear.
    EXPECT_FALSE(save->isVisible());
    grabToPng(tab, QStringLiteral("meta_leads_first_load_failed"));

    // The service is put right before the retry is pressed, so the retry alone has to bring the
    // settings.
    devService().store().update("marketing_demo_switches", "ad_integrations", QJsonObject { { "fail_reads", false } });
    QTest::mouseClick(findNamed<QPushButton>(error, QStringLiteral("errorStateRetry")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return tab->tabState().hasLoaded() && save->isVisible(); }));
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(save->isEnabled());
    // One read that failed and one from the retry: the tab does not keep asking by itself in
    // between.
    EXPECT_EQ(service().requestsTo("GET", "/v1/marketing/ad-integrations").size(), 2U);
}

TEST_F(CrmMetaLeadsTest, AReloadOfAClinicWithoutPagesOrAddressesKeepsTheTabShown)
{
    // All three answers are well formed but empty. The tab must count as loaded by the fact that
    // it was read, not by finding any values in it.
    service().replace("GET", "/v1/marketing/meta/settings", FakeAnswer::json(QJsonObject {}));
    service().replace(
        "GET", "/v1/marketing/meta/pages", FakeAnswer::json(QJsonObject { { "mappings", QJsonArray {} } }));
    service().replace("GET", "/v1/marketing/ad-integrations",
        FakeAnswer::json(QJsonObject { { "integration", QJsonObject {} }, { "webhook_urls", QJsonObject {} } }));
    MetaLeadsSettingsTab* tab = open();
    ASSERT_TRUE(tab->tabState().hasLoaded());
    // The delay keeps the second read unfinished while the next lines look at the state.
    service().replace("GET", "/v1/marketing/meta/pages",
        FakeAnswer::json(QJsonObject { { "mappings", QJsonArray {} } }).after(std::chrono::milliseconds(300)));
    tab->load();
    EXPECT_FALSE(tab->tabState().isLoading()) << "the tab was loaded once: its values stay in sight";
    // isLoading() was already false right after load(), so it cannot show that the reload took
    // place; the second read of the pages can.
    ASSERT_TRUE(settled(tab, 2));
}

// Every save sends both sections; while one runs the Meta section's button turns in place of its label and the
// three buttons wait.
TEST_F(CrmMetaLeadsTest, ASaveOfTheGoogleSectionTurnsTheMetaButtonAndSendsBothSections)
{
    using namespace std::chrono_literals;
    MetaLeadsSettingsTab* tab = open();
    // Holds the save open for three seconds, time enough to check the spinner and the disabled
    // buttons.
    service().injectFault("PUT", "/v1/marketing/ad-integrations", { FakeFault::Kind::late, 3000ms });
    auto* meta = findNamed<QPushButton>(tab, "metaLeadsSaveMeta");
    auto* google = findNamed<QPushButton>(tab, "metaLeadsSaveGoogle");
    ASSERT_TRUE(meta && google);
    EXPECT_EQ(meta->text(), "Salvar conversões Meta");
    // The Google button is the one pressed, yet the spinner is expected on the Meta button. The
    // Google button keeps its label and is just disabled.
    QTest::mouseClick(google, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([tab] { return tab->tabState().isSavingIntegrations(); }));
    const auto* spinner = meta->findChild<BusySpinner*>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(meta->text().isEmpty());
    EXPECT_EQ(google->text(), "Salvar Google");
    for (const char* name : { "metaLeadsSaveMeta", "metaLeadsSaveGoogle", "metaLeadsRegenerateKey" })
        EXPECT_FALSE(findNamed<QPushButton>(tab, QString::fromLatin1(name))->isEnabled()) << name;
    ASSERT_TRUE(waitUntil([tab] { return !tab->tabState().isSavingIntegrations(); }));
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(meta->text(), "Salvar conversões Meta");
    const QJsonObject sent
        = QJsonDocument::fromJson(service().requestsTo("PUT", "/v1/marketing/ad-integrations").back().body).object();
    // With just the Google button pressed, the body must still hold the fields of both sections.
    for (const char* key : { "meta_pixel_id", "meta_capi_enabled", "google_leads_enabled", "google_offline_enabled",
             "google_ads_customer_id", "google_conversion_action_id" })
        EXPECT_TRUE(sent.contains(QString::fromLatin1(key))) << key;
    // An ordinary save must not carry the flag that asks for a new key, since the key in use would
    // then be replaced.
    EXPECT_FALSE(sent.contains("regenerate_google_key"));
}

TEST_F(CrmMetaLeadsTest, TheGoogleKeyShowsMaskedAndARenewalAsksFirst)
{
    MetaLeadsSettingsTab* tab = open();
    MetaLeadsValueCard* key = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (MetaLeadsValueCard* card : tab->findChildren<MetaLeadsValueCard*>()) {
            if (shownTexts(card).contains(QStringLiteral("Chave do webhook (google_key)")))
                key = card;
        }
        return key != nullptr;
    }));
    // Read before the renewal and kept, because it serves twice: to check the masked and revealed
    // text, and to prove at the end that the key has changed.
    const QString stored
        = devService().store().find("ad_settings", "integration")->value(u"google_webhook_key").toString();
    EXPECT_FALSE(key->shownText().contains(stored));
    QTest::mouseClick(key->revealButton(), Qt::LeftButton);
    EXPECT_EQ(key->shownText(), stored);

    ASSERT_TRUE(click(tab, "Regenerar chave Google"));
    // The refusal is tried first, so the empty list of requests below proves that nothing is sent
    // before the user agrees.
    ASSERT_TRUE(answerConfirm(QStringLiteral("Cancelar")));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/marketing/ad-integrations").empty());
    ASSERT_TRUE(click(tab, "Regenerar chave Google"));
    ASSERT_TRUE(answerConfirm(QStringLiteral("Regenerar")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/marketing/ad-integrations").empty(); }));
    EXPECT_TRUE(service()
                    .requestsTo("PUT", "/v1/marketing/ad-integrations")
                    .back()
                    .json()
                    .toObject()
                    .value(u"regenerate_google_key")
                    .toBool());
    ASSERT_TRUE(waitUntil([&] { return !tab->tabState().isSavingIntegrations(); }));
    // The wait above ends when the save is over. The store then shows that the service really made
    // a new key, beyond the flag having been sent.
    EXPECT_NE(devService().store().find("ad_settings", "integration")->value(u"google_webhook_key").toString(), stored);
    grabToPng(&window(), QStringLiteral("crm_meta_leads_1366"));
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), QStringLiteral("crm_meta_leads_1024"));
}

// A reload (after a page is linked, or pulled) brings the service's values into the fields left alone, but a
// field being edited keeps what was typed; once saved, the next reload shows the service's value again.
TEST_F(CrmMetaLeadsTest, AReloadKeepsWhatIsTypedAndRefreshesTheRest)
{
    MetaLeadsSettingsTab* tab = open();
    auto* pixel = findNamed<QLineEdit>(tab, QStringLiteral("metaLeadsPixel"));
    auto* customer = findNamed<QLineEdit>(tab, QStringLiteral("metaLeadsCustomerId"));
    ASSERT_TRUE(pixel && customer);
    retype(pixel, QStringLiteral("111222333"));
    devService().store().update("ad_settings", "integration",
        QJsonObject { { "meta_pixel_id", "999000999" }, { "google_ads_customer_id", "123-456-7890" } });
    tab->load();
    // The customer field was left alone, so its new value proves that the reload has reached the
    // fields. Only then does the unchanged pixel field say anything: checked earlier, it would
    // pass simply because nothing had arrived.
    ASSERT_TRUE(waitUntil([&] { return customer->text() == u"123-456-7890"; })) << customer->text().toStdString();
    EXPECT_EQ(pixel->text(), u"111222333");

    ASSERT_TRUE(click(tab, "Salvar conversões Meta"));
    // Two waits in this order: the request shows that the save has begun, and the state shows that
    // it ended. The state alone could be read before the save started.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/marketing/ad-integrations").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return !tab->tabState().isSavingIntegrations(); }));
    devService().store().update("ad_settings", "integration", QJsonObject { { "meta_pixel_id", "444555666" } });
    tab->load();
    ASSERT_TRUE(waitUntil([&] { return pixel->text() == u"444555666"; })) << pixel->text().toStdString();
}

// A renewal whose answer was lost may be stored: the settings are read again, so the key shown is the one the
// service holds, not the one it may have replaced.
TEST_F(CrmMetaLeadsTest, ARenewalWhoseAnswerIsLostReadsTheKeyAgain)
{
    MetaLeadsSettingsTab* tab = open();
    service().injectFault("PUT", "/v1/marketing/ad-integrations", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(tab, "Regenerar chave Google"));
    ASSERT_TRUE(answerConfirm(QStringLiteral("Regenerar")));
    ASSERT_TRUE(waitUntil([&] { return notices().join(u'|').contains(ErrorTexts::unconfirmed); }))
        << notices().join(u'|').toStdString();
    // Read after the notice, when the service has done its work, so this is already the new key
    // although its answer was lost.
    const QString renewed
        = devService().store().find("ad_settings", "integration")->value(u"google_webhook_key").toString();
    ASSERT_TRUE(waitUntil([&] {
        return readText(tab->tabState().integration().value_or(QJsonObject()), u"google_webhook_key") == renewed;
    }));
    // The cards are drawn again from the state on a later turn: the one read now may still be the old one.
    EXPECT_TRUE(waitUntil([&] {
        for (MetaLeadsValueCard* card : tab->findChildren<MetaLeadsValueCard*>()) {
            if (!card->isVisible() || !shownTexts(card).contains(QStringLiteral("Chave do webhook (google_key)")))
                continue;
            // A click is needed just while the card shows something other than the key, that is
            // masked or still old. Once the right key is in sight the card is left as it is.
            if (card->shownText() != renewed)
                QTest::mouseClick(card->revealButton(), Qt::LeftButton);
            if (card->shownText() == renewed)
                return true;
        }
        return false;
    })) << "the key card never showed the renewed key";
    EXPECT_EQ(noticeTypeOf(window(), unconfirmedSaveText(nullptr)), AppNoticeType::warning);

    // The renewal asked again is the same action: answered with the first result, the key is not renewed twice.
    ASSERT_TRUE(waitUntil([&] { return button(tab, "Regenerar chave Google")->isEnabled(); }));
    ASSERT_TRUE(click(tab, "Regenerar chave Google"));
    ASSERT_TRUE(answerConfirm(QStringLiteral("Regenerar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Nova chave do Google gerada.")); }))
        << notices().join(u'|').toStdString();
    // Still the key from the first renewal: the confirmed answer is the result of that one, not of
    // a second change.
    EXPECT_EQ(
        devService().store().find("ad_settings", "integration")->value(u"google_webhook_key").toString(), renewed);
    ASSERT_TRUE(waitUntil([&] { return button(tab, "Regenerar chave Google")->isEnabled(); }));
    ASSERT_TRUE(click(tab, "Regenerar chave Google"));
    ASSERT_TRUE(answerConfirm(QStringLiteral("Regenerar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/marketing/ad-integrations").size() == 3; }));
    // Three requests were sent: the lost one, its repeat and, once the repeat was confirmed, a new
    // renewal. The first two belong to one action and share a key; the third is another action and
    // needs a key of its own.
    EXPECT_TRUE(
        retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("PUT", "/v1/marketing/ad-integrations"))));
}

// A page linked whose answer was lost may be so: said as unconfirmed and the list read again when the dialog is
// then left; another page typed after such a send is another link, under a key of its own.
TEST_F(CrmMetaLeadsTest, APageLinkWhoseAnswerIsLostIsReadAgainWhenTheDialogIsLeft)
{
    MetaLeadsSettingsTab* tab = open();
    ASSERT_TRUE(waitUntil([&] { return cardTitles(tab).size() == 3; }));
    const QString pages = QStringLiteral("/v1/marketing/meta/pages");
    int before = newestNotice(ErrorTexts::unconfirmedSave);
    // The fault covers two sends, one for each page typed below.
    service().injectFault("POST", pages, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(click(tab, "Vincular página"));
    // A QPointer turns null by itself if the dialog is deleted, so the later checks do not touch a
    // dead widget.
    QPointer<MetaPageMappingDialog> dialog = waitForDialog<MetaPageMappingDialog>();
    ASSERT_TRUE(dialog);
    retype(dialog->pageIdField(), QStringLiteral("9988776655"));
    retype(dialog->pageNameField(), QStringLiteral("Unidade Norte"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
        << notices().join(u'|').toStdString();
    // The fields are enabled again once the send is over, which is the moment when another page
    // can be typed.
    ASSERT_TRUE(waitUntil([&] { return dialog->pageNameField()->isEnabled(); }));
    // The same text is expected a second time, so the mark is taken anew; against the old one the
    // first notice would end the wait at once.
    before = newestNotice(ErrorTexts::unconfirmedSave);
    retype(dialog->pageIdField(), QStringLiteral("9988776656"));
    retype(dialog->pageNameField(), QStringLiteral("Unidade Sul"));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
        << notices().join(u'|').toStdString();
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", pages));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys[0], keys[1]) << "another page is another link";
    ASSERT_TRUE(waitUntil([&] { return dialog->pageNameField()->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    // The dialog was cancelled, yet the second page shows up: the service had stored it, and the
    // cards come from a new read of the list.
    ASSERT_TRUE(waitUntil([&] { return cardTitles(tab).contains(QStringLiteral("Unidade Sul")); }))
        << cardTitles(tab).join(u'|').toStdString();
}

TEST_F(CrmMetaLeadsTest, APageIsLinkedEditedAndRemoved)
{
    MetaLeadsSettingsTab* tab = open();
    ASSERT_TRUE(waitUntil([&] { return cardTitles(tab).size() == 3; }));
    ASSERT_TRUE(click(tab, "Vincular página"));
    QPointer<MetaPageMappingDialog> dialog = waitForDialog<MetaPageMappingDialog>();
    ASSERT_TRUE(dialog);
    // An empty id and one with letters are both stopped in the dialog, which stays open with an
    // error on the field. The request check after the loop proves that neither reached the
    // service.
    for (const char* pageId : { "", "12ab34" }) {
        SCOPED_TRACE(pageId);
        retype(dialog->pageIdField(), QString::fromLatin1(pageId));
        ASSERT_TRUE(click(dialog, "Salvar"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(fieldFrameOf(dialog->pageIdField())->errorText().isEmpty());
    }
    EXPECT_TRUE(service().requestsTo("POST", "/v1/marketing/meta/pages").empty());
    retype(dialog->pageIdField(), QStringLiteral("9988776655"));
    retype(dialog->pageNameField(), QStringLiteral("Clínica Sol - Unidade Norte"));
    retype(dialog->tokenField(), QStringLiteral("EAAB-secret"));
    EXPECT_EQ(dialog->tokenField()->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(click(dialog, "Salvar"));
    // The null test comes first, so a dialog already deleted counts as closed and isVisible() is
    // not called on it.
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return cardTitles(tab).join(u'|').contains(QStringLiteral("Unidade Norte")); }));
    const auto created = service().requestsTo("POST", "/v1/marketing/meta/pages");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created.front().json().toObject().value(u"page_id").toString(), u"9988776655");
    QJsonObject mapped;
    // The record is looked up by its page id, because its own id is given by the service. If none
    // matches, mapped stays empty and the token check below fails.
    for (const QJsonValue& stored : devService().store().all("meta_page_mappings")) {
        if (stored.toObject().value(u"page_id").toString() == u"9988776655")
            mapped = stored.toObject();
    }
    EXPECT_TRUE(mapped.value(u"has_access_token").toBool());
    EXPECT_FALSE(mapped.contains(u"access_token")) << "the token is not kept";

    // A refused save keeps the dialog and what was typed; the next one goes through.
    devService().store().update("marketing_demo_switches", "mapping_save", QJsonObject { { "refuse", true } });
    const QString linked = cardTitles(tab).filter(QStringLiteral("Unidade Norte")).value(0);
    ASSERT_TRUE(chooseMenuEntry(qobject_cast<QAbstractButton*>(menuOf(tab, linked)), QStringLiteral("Editar")));
    dialog = waitForDialog<MetaPageMappingDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->pageIdField()->isReadOnly()) << "the Page ID is fixed once linked";
    retype(dialog->pageNameField(), QStringLiteral("Clínica Sol Norte"));
    const int before = newestNotice();
    ASSERT_TRUE(click(dialog, "Salvar"));
    // The field being enabled again shows that the refused send is over, so the second "Salvar" is
    // not pressed while the first still runs.
    ASSERT_TRUE(waitUntil([&] { return newestNotice() > before && dialog->pageNameField()->isEnabled(); }));
    EXPECT_TRUE(notices().last().contains(QStringLiteral("recusou o token"))) << notices().last().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->pageNameField()->text(), u"Clínica Sol Norte");
    devService().store().update("marketing_demo_switches", "mapping_save", QJsonObject { { "refuse", false } });
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return cardTitles(tab).contains(QStringLiteral("Clínica Sol Norte")); }));

    const auto edits = service().requestsTo(
        "PUT", QStringLiteral("/v1/marketing/meta/pages/") + dev::DemoStore::idText(mapped.value(u"id")));
    // The refused edit and the one that went through. The last body is the one inspected: it holds
    // neither the fixed page id nor a token that was not typed.
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_FALSE(edits.back().json().toObject().contains(u"page_id"));
    EXPECT_FALSE(edits.back().json().toObject().contains(u"access_token")) << "no token typed, none sent";
    ASSERT_TRUE(chooseMenuEntry(
        qobject_cast<QAbstractButton*>(menuOf(tab, QStringLiteral("Clínica Sol Norte"))), QStringLiteral("Remover")));
    ASSERT_TRUE(answerConfirm(QStringLiteral("Remover")));
    ASSERT_TRUE(waitUntil([&] { return !cardTitles(tab).join(u'|').contains(QStringLiteral("Norte")); }));
    // Back to the three pages of the start, so the removal took just the linked one.
    EXPECT_EQ(cardTitles(tab).size(), 3);
    EXPECT_FALSE(devService().store().find("meta_page_mappings", dev::DemoStore::idText(mapped.value(u"id"))));
}

TEST_F(CrmRegistrationsTest, ReadyMessagesShowTheErrorUntilARetryBringsThem)
{
    service().replace("GET", "/v1/whatsapp/templates", FakeAnswer::json(QJsonObject {}, 500));
    session();
    auto* screen = show(new CrmMessageTemplatesScreen);
    auto* scaffold = screen->findChild<PageScaffold*>();
    ASSERT_TRUE(waitUntil([&] { return scaffold->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, CrmMessageTemplatesScreen::loadError));
    // After a failed first load the section is hidden, so the error is not shown next to what
    // would look like an empty list.
    EXPECT_FALSE(screen->section()->isVisible());
    service().replace("GET", "/v1/whatsapp/templates",
        FakeAnswer::json(QJsonObject { { "templates", devService().store().all("whatsapp_templates") } }));
    ASSERT_TRUE(click(screen, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && screen->section()->isVisible(); }));
    // The expected number comes from the demo store, so the test holds when demo templates are
    // added or removed.
    EXPECT_EQ(screen->section()->cards().size(), int(devService().store().all("whatsapp_templates").size()));
    EXPECT_FALSE(shows(screen, CrmMessageTemplatesScreen::loadError));
}

// A page whose removal's answer was lost may be unlinked: the cards are read again and show what is kept.
// Removed again after a lost answer while the pages are still being read, the page goes under the first key: the
// service answers as it did, and no failure is told for a page that is gone.
TEST_F(CrmMetaLeadsTest, APageRemovedAgainAfterALostAnswerKeepsItsKey)
{
    MetaLeadsSettingsTab* tab = open();
    ASSERT_TRUE(waitUntil([&] { return cardTitles(tab).size() == 3; }));
    const QString title = cardTitles(tab).first();
    // Replaced after the first load, so later reads stay open and the cards keep showing the
    // removed page. That is what lets the user remove it a second time.
    service().replace("GET", "/v1/marketing/meta/pages", FakeAnswer::hanging());
    service().injectFault("DELETE", "/v1/marketing/meta/pages/{id}", { FakeFault::Kind::dropAfterWork });
    // Finds the menu anew for each removal, then picks the entry and confirms. Each step runs only
    // if the one before succeeded, so a false result means that the removal was not carried
    // through.
    const auto remove = [&] {
        QWidget* menu = nullptr;
        return waitUntil([&] { return (menu = menuOf(tab, title)) != nullptr && menu->isVisible(); })
            && chooseMenuEntry(qobject_cast<QAbstractButton*>(menu), QStringLiteral("Remover"))
            && answerConfirm(QStringLiteral("Remover"));
    };
    ASSERT_TRUE(remove());
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(remove()) << "the pages not read yet still show it";
    std::vector<RecordedRequest> sent;
    ASSERT_TRUE(waitUntil([&] {
        // Emptied on every try, as the whole record is gone through again and requests would
        // otherwise be counted twice.
        sent.clear();
        for (const RecordedRequest& request : service().requests()) {
            if (request.method == "DELETE" && request.path.startsWith(u"/v1/marketing/meta/pages/"))
                sent.push_back(request);
        }
        return sent.size() == 2;
    }));
    // The same path and the same key make the second request a repeat of the first, not a new
    // removal of a page that no longer exists.
    EXPECT_EQ(sent[1].path, sent[0].path);
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    // Three reads: the first load, one after the lost answer and one after the second. They are
    // counted as sent, since the hanging ones do not finish.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/marketing/meta/pages").size() >= 3; }))
        << "read again after the second answer too";
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao remover")) << notices().join(u'|').toStdString();
}

TEST_F(CrmMetaLeadsTest, ARemovalWhoseAnswerIsLostReadsThePagesAgain)
{
    MetaLeadsSettingsTab* tab = open();
    ASSERT_TRUE(waitUntil([&] { return cardTitles(tab).size() == 3; }));
    const QString title = cardTitles(tab).first();
    // Counted before the removal, so that the wait for reads + 1 below needs a read made after it.
    const size_t reads = service().requestsTo("GET", "/v1/marketing/meta/pages").size();
    service().injectFault("DELETE", "/v1/marketing/meta/pages/{id}", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(chooseMenuEntry(qobject_cast<QAbstractButton*>(menuOf(tab, title)), QStringLiteral("Remover")));
    ASSERT_TRUE(answerConfirm(QStringLiteral("Remover")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(settled(tab, reads + 1));
    // The service did unlink the page before the answer was dropped, so two of the three cards
    // remain and the removed title is not among them.
    ASSERT_TRUE(waitUntil([&] { return cardTitles(tab).size() == 2 && !cardTitles(tab).contains(title); }))
        << "the page the service unlinked is no longer shown";
}
