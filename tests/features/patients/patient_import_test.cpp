// Importing a patient sheet from the patients page: the picked file goes to the development service,
// which answers what it brought in; formats it cannot read, empty files and refusals are reported.

#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/patients/models/patient_import.h"
#include "features/patients/screens/patients_screen.h"
#include "features/patients/widgets/import_stat_chip.h"
#include "features/patients/widgets/patient_import_progress_dialog.h"
#include "features/patients/widgets/patient_import_result_dialog.h"

#include "data_folder.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "patient_settings_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace oravela;
using namespace oravela::tests;

// A name may be sent exactly when it gets no hint, so each row compares "no hint" with its flag.
// Case is ignored, a name without a suffix is refused, and "a.b.csv" passes on its last suffix.
TEST(PatientImportRules, OnlyCsvTxtAndXlsxAreSentWhateverTheCase)
{
    const struct
    {
        const char* name;
        bool sent;
    } cases[] = { { "pacientes.csv", true }, { "pacientes.TXT", true }, { "Pacientes.XLSX", true },
        { "pacientes.xls", false }, { "pacientes.ods", false }, { "pacientes", false }, { "a.b.csv", true } };
    for (const auto& c : cases)
        EXPECT_EQ(!spreadsheetFormatHint(QString::fromLatin1(c.name)).has_value(), c.sent) << c.name;
    // Dereferencing relies on an .ods name having a hint, which the table above also expects.
    EXPECT_EQ(*spreadsheetFormatHint(QStringLiteral("x.ods")),
        u"Salve a planilha em .xlsx antes de importar. No Excel ou LibreOffice: Arquivo › Salvar como › Pasta de "
        "Trabalho do Excel (.xlsx). No Numbers: Arquivo › Exportar para › Excel.");
}

// Answers are built with fields left out on purpose: a missing count acts as zero and a missing
// list as empty, so partial answers still give a sensible text.
TEST(PatientImportRules, ResultNotesAndErrorLines)
{
    // Nothing imported but 5 skipped picks the duplicate-CPF text; with no skips either, as in the
    // empty answer below, the text points at the header row instead.
    PatientImportResult skippedOnly
        = PatientImportResult::fromAnswer(QJsonObject { { "imported", 0 }, { "skipped", 5 } });
    EXPECT_EQ(skippedOnly.emptyNote(), u"Nenhum paciente novo: os CPFs da planilha já estão no sistema.");
    EXPECT_EQ(PatientImportResult::fromAnswer({}).emptyNote(),
        u"Nenhum paciente importado. Confira se a primeira linha da planilha tem a coluna \"Nome\".");
    EXPECT_FALSE(PatientImportResult::fromAnswer(QJsonObject { { "imported", 1 } }).emptyNote());
    // One error entry silences the note even when the entry itself is empty, because there is then
    // a line to show in its place.
    EXPECT_FALSE(
        PatientImportResult::fromAnswer(QJsonObject { { "errors", QJsonArray { QJsonObject {} } } }).emptyNote());

    // The row gives the prefix "Linha 4: " and the message follows it. Either may be missing:
    // without a row the message stands alone, and without a message the prefix keeps its trailing
    // space.
    EXPECT_EQ(PatientImportResult::errorLine(QJsonObject { { "row", 4 }, { "message", "CPF inválido." } }),
        u"Linha 4: CPF inválido.");
    EXPECT_EQ(PatientImportResult::errorLine(QJsonObject { { "message", "Sem nome." } }), u"Sem nome.");
    EXPECT_EQ(PatientImportResult::errorLine(QJsonObject { { "row", 7 } }), u"Linha 7: ");
    EXPECT_EQ(PatientImportResult::errorLine(QJsonObject {}), u"");
}

TEST(PatientImportRules, TheResultHeadTicksOnlyWhenPatientsCameIn)
{
    // Both rows run with 2 skipped patients, so only the imported count can account for the change
    // of icon and colour.
    const struct
    {
        int imported;
        const char* icon;
        QColor color;
    } cases[] = { { 3, "check_circle", appColors().sage600 }, { 0, "info", appColors().inkMuted } };
    for (const auto& c : cases) {
        QWidget context;
        PatientImportResult result;
        result.imported = c.imported;
        result.skipped = 2;
        // Declared last, so it is destroyed before the context widget and the result it was built
        // from.
        PatientImportResultDialog dialog(&context, result);
        const QLabel* icon = nullptr;
        // The title holds more than one kind of label; the one carrying a pixmap is the icon. If
        // none does, the pointer stays null and the assertion below stops the test.
        for (const QLabel* label :
            dialog.findChild<QWidget*>(QStringLiteral("appDialogTitle"))->findChildren<QLabel*>())
            icon = label->pixmap().isNull() ? icon : label;
        ASSERT_TRUE(icon) << c.imported;
        // QPixmap has no equality operator, so both sides become images and are compared by their
        // pixels. The size of 22 has to match what the dialog draws.
        EXPECT_EQ(icon->pixmap().toImage(), iconPixmap(QString::fromLatin1(c.icon), c.color, 22).toImage())
            << c.imported;
    }
}

// A sheet may bring many lines to check: Tab reaches their list, which shows it holds the keyboard, and End
// scrolls it to the last line.
TEST(PatientImportRules, TheKeyboardScrollsALongListOfLinesToCheck)
{
    QWidget context;
    context.resize(1024, 700);
    PatientImportResult result;
    // Rows 2 to 201 make 200 lines, enough to overflow the list.
    for (int row = 2; row < 202; ++row)
        result.errors.append(QJsonObject { { "row", row }, { "message", QString::fromUtf8("CPF inválido.") } });
    PatientImportResultDialog dialog(&context, result);
    dialog.show();
    // Keyboard focus needs a window that is really on screen, so the Tab walk waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* lines = dialog.findChild<QListView*>(QStringLiteral("importErrorLines"));
    ASSERT_TRUE(lines);
    ASSERT_TRUE(tabTo(&dialog, lines)) << "the list of lines is a Tab stop";
    EXPECT_TRUE(showsFocus(lines));
    grabDialogToPng(&dialog, "patient_import_lines_focused");
    QScrollBar* bar = lines->verticalScrollBar();
    // With no scroll range, value and maximum would both be 0 and the check after End would pass
    // without any scrolling.
    ASSERT_GT(bar->maximum(), 0);
    QTest::keyClick(lines, Qt::Key_End);
    EXPECT_TRUE(waitUntil([bar] { return bar->value() == bar->maximum(); }));
    // The 200 lines must scroll inside the dialog instead of stretching it towards the 700 pixels
    // of its context.
    EXPECT_LE(dialog.height(), 520);
}

namespace {

// Answers the path the test chose, as the system's file dialog would.
class ImportTestFilePicker : public FilePicker
{
public:
    // Keeps a reference to the caller's string, which must outlive the picker.
    explicit ImportTestFilePicker(const QString& path)
        : m_path(path)
    {
    }
    // Finishes without suspending. The extensions are noted before the path is returned, so a test
    // can read them once the import has gone on.
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions options) override
    {
        offered = options.extensions;
        co_return QStringList { m_path };
    }

    // Static because the provider builds the picker and hands it to its wrapper, leaving the test
    // no instance to ask. It keeps the last pick's value until the next one.
    inline static QStringList offered;

private:
    // A reference and not a copy: a picker already built then sees the path that a later nextFile
    // sets.
    const QString& m_path;
};

class PatientImportTest : public ScreenTest
{
protected:
    // The overrides are in place before openPage builds the screen, so the page finds the manual
    // clock and the test picker when it asks for them.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // Only the innermost picker is replaced; SafeFilePicker still wraps it, so a picked file
        // passes through the real wrapper.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ImportTestFilePicker>(m_path));
        });
        resizeWindow(1280, 800);
    }

    // Returns once the first list request was made and the page is ready, so request counts taken
    // afterwards start from a settled state. The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    PatientsScreen* openPage()
    {
        session();
        auto* screen = show(new PatientsScreen({}));
        EXPECT_TRUE(waitUntil([this] { return !pages().empty(); }));
        EXPECT_TRUE(waitUntil([screen] { return screen->pageState().page().status() == LoadStatus::ready; }));
        return screen;
    }

    // The next file "picked" holds these bytes under this name.
    void nextFile(const QString& name, const QByteArray& bytes)
    {
        // The picker reads this member through its reference, so setting it is what "picks" the
        // file. The local QFile closes on return, which puts the bytes on disk before the import
        // starts; empty bytes still create a file of size zero.
        m_path = m_folder.filePath(name);
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Returns a fresh snapshot on each call, so waiting code has to call it again rather than keep
    // an earlier list.
    std::vector<RecordedRequest> pages() { return service().requestsTo("GET", "/v1/patients"); }
    std::vector<RecordedRequest> imports() { return service().requestsTo("POST", "/v1/patients/import"); }

    ManualClock clock;

private:
    // Removed from disk with the fixture, so each test starts with an empty folder.
    QTemporaryDir m_folder;
    QString m_path;
};

} // namespace

TEST_F(PatientImportTest, TheSampleSheetComesInAndTheResultNamesTheRejectedLines)
{
    PatientsScreen* screen = openPage();
    QFile sample(QDir(dev::DataFolder::defaultPath()).filePath(QStringLiteral("../samples/pacientes_exemplo.csv")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    nextFile(QStringLiteral("pacientes_exemplo.csv"), sample.readAll());
    // Counted before the import, so that one more list request can be told from those of opening
    // the page.
    const size_t loads = pages().size();

    ASSERT_TRUE(runPatientSettingsAction(screen->findChild<AppIconButton*>(QStringLiteral("patientsSettingsButton")),
        QStringLiteral("Importar planilha")));
    PatientImportResultDialog* result = nullptr;
    // The condition also stores the dialog it finds, so result is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (result = visibleDialog<PatientImportResultDialog>()) != nullptr; }));
    EXPECT_EQ(ImportTestFilePicker::offered, patientImportExtensions());
    ASSERT_EQ(imports().size(), 1u);
    EXPECT_EQ(imports().front().parts.front().fileName, u"pacientes_exemplo.csv");
    EXPECT_FALSE(visibleDialog<PatientImportProgressDialog>()) << "the progress closes with the answer";

    QStringList figures;
    // Each chip becomes "label=count", so one comparison covers texts, numbers and their order.
    for (const ImportStatChip* chip : result->findChildren<ImportStatChip*>())
        figures.append(chip->label() + u'=' + QString::number(chip->count()));
    EXPECT_EQ(figures, (QStringList { "Importados=6", "Ignorados (CPF duplicado)=1", "Linhas para conferir=2" }));
    const QAbstractItemModel* lines = result->findChild<QListView*>(QStringLiteral("importErrorLines"))->model();
    QStringList shownLines;
    for (int row = 0; row < lines->rowCount(); ++row)
        shownLines.append(lines->index(row, 0).data().toString());
    EXPECT_EQ(shownLines, (QStringList { "Linha 9: Nome em branco.", "Linha 10: CPF inválido." }));
    grabToPng(result, "patient_import_result");
    // The dialog is still open here: the list reloads without waiting for Fechar.
    ASSERT_TRUE(waitUntil([&] { return pages().size() > loads; })) << "patients came in: the list reloads";
    // A request alone does not show that its answer was used; the new total on the page does.
    EXPECT_TRUE(waitUntil([screen] { return screen->pageState().total() == 326; }));
    ASSERT_TRUE(click(result, QStringLiteral("Fechar")));
}

TEST_F(PatientImportTest, AnUnreadableFormatOrAnEmptyFileIsNotSent)
{
    PatientsScreen* screen = openPage();
    // The content is arbitrary, since the extension alone decides the refusal.
    nextFile(QStringLiteral("pacientes.ods"), "bytes");
    ASSERT_TRUE(runPatientSettingsAction(screen->findChild<AppIconButton*>(QStringLiteral("patientsSettingsButton")),
        QStringLiteral("Importar planilha")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList { *spreadsheetFormatHint(QStringLiteral("pacientes.ods")) });

    nextFile(QStringLiteral("vazia.csv"), {});
    ASSERT_TRUE(runPatientSettingsAction(screen->findChild<AppIconButton*>(QStringLiteral("patientsSettingsButton")),
        QStringLiteral("Importar planilha")));
    // Looks for the text among the notices instead of comparing the whole list, as the first
    // refusal's notice may still be there.
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Não foi possível ler o arquivo. Tente exportar a planilha de novo."));
    }));
    // Checked after both attempts, so it covers the unreadable format and the empty file together.
    EXPECT_TRUE(imports().empty());
}

TEST_F(PatientImportTest, ARefusalShowsTheServicesReasonAndNoResult)
{
    PatientsScreen* screen = openPage();
    // Set before the import starts, so the upload meets a 422 whose message must reach the user
    // word for word.
    service().replace(
        "POST", "/v1/patients/import", FakeAnswer::json(QJsonObject { { "message", "Planilha grande demais." } }, 422));
    // An accepted extension and a file that is not empty are enough to get past the checks made
    // before sending.
    nextFile(QStringLiteral("pacientes.xlsx"), "PK");
    ASSERT_TRUE(runPatientSettingsAction(screen->findChild<AppIconButton*>(QStringLiteral("patientsSettingsButton")),
        QStringLiteral("Importar planilha")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList { "Planilha grande demais." });
    EXPECT_FALSE(visibleDialog<PatientImportResultDialog>());
    EXPECT_FALSE(visibleDialog<PatientImportProgressDialog>());
}

// A sheet whose answer was lost may be in: told as unconfirmed and the list read again; the same sheet again
// goes under the first key, so its patients come in once.
TEST_F(PatientImportTest, ASheetWhoseAnswerIsLostIsSentAgainUnderItsKey)
{
    PatientsScreen* screen = openPage();
    nextFile(QStringLiteral("pacientes.csv"), "Nome\nAna Souza\n");
    // This is the answer the second attempt receives; the fault set next takes the first one's
    // away.
    service().replace("POST", "/v1/patients/import", FakeAnswer::json(QJsonObject { { "imported", 1 } }));
    service().injectFault("POST", "/v1/patients/import", { FakeFault::Kind::dropAfterWork });
    const size_t loads = pages().size();
    QAbstractButton* settings = screen->findChild<AppIconButton*>(QStringLiteral("patientsSettingsButton"));
    ASSERT_TRUE(runPatientSettingsAction(settings, QStringLiteral("Importar planilha")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(visibleDialog<PatientImportResultDialog>());
    EXPECT_TRUE(waitUntil([&] { return pages().size() > loads; })) << "the list is read again";

    // nextFile is not called again: the same path and bytes are picked, which is what makes this a
    // repeat of the first sheet.
    ASSERT_TRUE(runPatientSettingsAction(settings, QStringLiteral("Importar planilha")));
    PatientImportResultDialog* result = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (result = visibleDialog<PatientImportResultDialog>()) != nullptr; }));
    const QList<QByteArray> keys = idempotencyKeys(imports());
    // Both attempts must have reached the service, or front and back would be the same entry and
    // their match would prove nothing.
    ASSERT_EQ(keys.size(), 2);
    // Two requests without a key would also compare equal, so the first key must have content.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.back(), keys.front());
    ASSERT_TRUE(click(result, QStringLiteral("Fechar")));
}
