// "Equipamentos e exames": the connectors' and documents' texts on the clinic's clock, a connector created,
// reinstalled and switched off, exams uploaded one at a time with one summary, and a waiting document
// attached (a failed link keeps the dialog and its patient) or discarded.

#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/device_connectors/models/device_connector_display.h"
#include "features/device_connectors/screens/device_connectors_screen.h"
#include "features/device_connectors/widgets/activation_dialog.h"
#include "features/device_connectors/widgets/attach_exam_dialog.h"
#include "features/device_connectors/widgets/new_connector_dialog.h"
#include "features/device_connectors/widgets/pending_exam_cards.h"
#include "features/patients/patient_picker_field.h"

#include "card_list_driver.h"
#include "chosen_file_picker.h"
#include "patient_picker_driver.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the connectors page, its dialogs and its texts against a service that answers from seeded
// data and records the requests it gets. The fixture opens the screen and finds tiles, waiting
// documents and buttons by what they show, so a test acts through the widgets and then checks both
// the visible result and the recorded requests. Faults, replaced answers and queued dialog answers
// are set before the press they apply to, because the press starts the work. Since the work is
// asynchronous, tests poll for an outcome and clear the request log when a count must concern the
// next step alone. A few tests at the top need no screen: they check the display texts and a label
// that gives its own wrapped heights.
const QString connectorsPath = QStringLiteral("/v1/settings/device-connectors");
const QString importsPath = QStringLiteral("/v1/device-imports");

// Shared ground for the screen tests. The file picker is replaced by one that hands over m_files,
// so a test chooses its exams by filling that list before it presses the upload button.
class DeviceConnectorsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Set before any screen exists, so the screen's upload button meets this picker and no
        // real file dialog opens.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(m_files));
        });
        resizeWindow(1366, 768);
        session();
    }

    // Waits for the end of the first load, not for its success, so the tests of failed loads use
    // it too. Answers meant for that load must be replaced before this call. One that hangs must
    // be set after it, or the wait here runs out. The check is an EXPECT because googletest's
    // ASSERT macros need a function returning void.
    DeviceConnectorsScreen* openScreen()
    {
        auto* screen = show(new DeviceConnectorsScreen);
        EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
        settleLayouts();
        return screen;
    }

    // The visible tile (of `objectName`) that shows `text`.
    static QWidget* tileShowing(QWidget* root, const char* objectName, const QString& text)
    {
        // The first visible match wins, so the text must belong to one tile. With none the result
        // is null, which callers either assert on or pass to badgeOf.
        for (QWidget* tile : root->findChildren<QWidget*>(QLatin1String(objectName))) {
            if (tile->isVisible() && shows(tile, text))
                return tile;
        }
        return nullptr;
    }

    // The shown list of the documents waiting for a patient (a reload leaves the old one hidden until it goes).
    static DataCardList* pendingList(QWidget* root)
    {
        for (DataCardList* list : root->findChildren<DataCardList*>(QStringLiteral("pendingExamsList"))) {
            if (list->isVisible())
                return list;
        }
        return nullptr;
    }

    // The row, as shown, of the waiting document whose title holds `text`; -1 when none does.
    static int pendingRow(QWidget* root, const QString& text)
    {
        // Rows are found by title on each call, not remembered, because attaching, discarding or
        // reloading can move them.
        const QStringList titles = listedTitles(pendingList(root) ? pendingList(root)->view() : nullptr);
        for (qsizetype row = 0; row < titles.size(); ++row) {
            if (titles.at(row).contains(text))
                return int(row);
        }
        return -1;
    }

    // Dereferences the list without a check: call it with a row that pendingRow has just returned
    // as zero or more.
    static QJsonObject pendingRecord(QWidget* root, int row)
    {
        return pendingList(root)->view()->model()->index(row, 0).data(JsonRecordModel::RecordRole).toJsonObject();
    }

    // Clicks a button of the waiting document whose title holds `text`; false when it shows no such button.
    static bool clickPending(QWidget* root, const QString& text, int buttonFromRight)
    {
        const int row = pendingRow(root, text);
        // The row is tested first, so at -1 the list is neither dereferenced nor clicked.
        return row >= 0 && clickCardPart(*pendingList(root), row, RecordCardDelegate::Part::button, buttonFromRight);
    }

    // The button `label` of the connector tile showing `name`, once the answers to `method` on `path` come late.
    QAbstractButton* buttonAnsweredLate(
        QWidget* screen, const char* method, const QString& path, const QString& name, const QString& label)
    {
        // Three seconds keep the first request unanswered while the test presses again. The fault
        // must be in place before the caller clicks the returned button; this method itself
        // presses nothing.
        service().injectFault(method, path, { FakeFault::Kind::late, std::chrono::milliseconds(3000) });
        QWidget* tile = tileShowing(screen, "connectorTile", name);
        return tile ? button(tile, label) : nullptr;
    }

    // A null tile gives an empty text instead of a crash, so a wait can keep asking while a reload
    // has no matching tile on screen.
    static QString badgeOf(QWidget* tile)
    {
        auto* badge = tile ? tile->findChild<StatusBadge*>() : nullptr;
        return badge ? badge->label() : QString();
    }

    // Writes a small file that starts like a PDF and returns its full path. The name matters more
    // than the content: the upload tests get a different outcome for different names.
    QString exam(const QString& name)
    {
        const QString path = QDir(m_folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 exame");
        return path;
    }

    // Googletest builds a new fixture for each test, so neither the folder nor the chosen files
    // carry over to the next one; the folder is removed with it.
    QTemporaryDir m_folder;
    QStringList m_files;
};

// A waiting document's buttons, counted from the right.
constexpr int choosePatientButton = 0;
// These positions hold for the wide cards. On a narrow list 0 opens the menu and 1 is the patient
// button, so tests there pass plain numbers.
constexpr int discardButton = 1;
// Being the leftmost, this button can be missing, as for a document without a stored file, without
// shifting the positions of the other two.
constexpr int viewButton = 2;

// The clinic three hours behind UTC.
void setSaoPaulo(ClinicClock& clock) { clock.setOffsetMinutes(-180); }

} // namespace

// Works on plain JSON and a clock, with no screen. The rows show which field decides: revoked_at
// beats online, online beats a missing contact, and without either a readable last_seen_at
// separates "Sem sinal" from "Aguardando instalação".
TEST(DeviceConnectorTexts, BadgesDetailsAndDrivers)
{
    ClinicClock clock;
    setSaoPaulo(clock);
    // Times go through the clinic's offset of -180 minutes: 09:00 UTC becomes 06:00, and 01:30 UTC
    // on the 17th becomes 22:30 on the 16th. The unreadable "ontem" counts as no contact at all.
    // Computer and version join the line only when the record has them.
    const struct
    {
        QJsonObject connector;
        const char* badge;
        BadgeTone tone;
        const char* detail;
    } cases[] = {
        // Switched off wins over being heard from.
        { { { "revoked_at", "2026-12-01T10:00:00Z" }, { "online", true }, { "last_seen_at", "2026-12-01T09:00:00Z" } },
            "Desligado", BadgeTone::neutral, "Último contato 01/12/2026 06:00" },
        // Online without a contact yet still works; 01:30 UTC is the evening before at the clinic.
        { { { "online", true }, { "hostname", "RECEPCAO" } }, "Funcionando", BadgeTone::success,
            "Ainda não se conectou · no computador RECEPCAO" },
        { { { "online", false }, { "last_seen_at", "ontem" } }, "Aguardando instalação", BadgeTone::info,
            "Ainda não se conectou" },
        { { { "last_seen_at", "2026-12-17T01:30:00Z" }, { "hostname", "RX-01" }, { "agent_version", "1.3.0" } },
            "Sem sinal", BadgeTone::danger, "Último contato 16/12/2026 22:30 · no computador RX-01 · versão 1.3.0" },
    };
    for (const auto& c : cases) {
        const DeviceConnectorDisplay::Badge badge = DeviceConnectorDisplay::connectorBadge(c.connector, clock);
        // The expected texts are UTF-8 bytes in plain char pointers, so they are decoded
        // explicitly; otherwise the accents and the middle dots could not match.
        EXPECT_EQ(badge.label, QString::fromUtf8(c.badge)) << c.badge;
        EXPECT_EQ(badge.tone, c.tone) << c.badge;
        EXPECT_EQ(DeviceConnectorDisplay::connectorDetail(c.connector, clock), QString::fromUtf8(c.detail));
    }

    // The line and the failing flag are checked apart because they differ: "stalled" reads "com
    // problema" just like "error", yet isDriverFailing is true for "error" alone among these rows.
    // An error without last_error says "sem detalhe" rather than ending at the colon.
    const struct
    {
        QJsonObject driver;
        const char* line;
        bool failing;
    } drivers[] = {
        { { { "name", "InBody" }, { "status", "ok" } }, "InBody: enviou documentos na última verificação", false },
        { { { "name", "Pasta" }, { "status", "idle" } }, "Pasta: nada novo na última verificação", false },
        { { { "name", "Zscan" }, { "status", "error" } }, "Zscan: com problema: sem detalhe", true },
        { { { "name", "Zscan" }, { "status", "stalled" }, { "last_error", "sem pasta" } },
            "Zscan: com problema: sem pasta", false },
    };
    for (const auto& c : drivers) {
        EXPECT_EQ(DeviceConnectorDisplay::driverLine(c.driver), QString::fromUtf8(c.line));
        EXPECT_EQ(DeviceConnectorDisplay::isDriverFailing(c.driver), c.failing) << c.line;
    }
}

TEST(DeviceConnectorTexts, DocumentTitlesHintsAndUploadSummaries)
{
    ClinicClock clock;
    setSaoPaulo(clock);
    // The title's first part is the description, else the exam tag, else "Documento"; the third
    // row has both and shows "Hemograma". Next comes the source, then a date if there is one. For
    // the second row 12:00 UTC on the 10th is shown as 09:00, although created_at is also present.
    // A source without a wording of its own, such as "zscan", is shown capitalised.
    const struct
    {
        QJsonObject deviceImport;
        const char* title;
        const char* hint; // nullptr: no hint
    } imports[] = {
        { { { "source", "pasta-x" }, { "created_at", "2026-12-17T01:30:00Z" } },
            "Documento · Pasta do aparelho · 16/12/2026 22:30", nullptr },
        // The document's own date wins; a birth date is a plain day, never moved by the clinic's zone.
        { { { "exam_tag", "Bioimpedância" }, { "source", "inbody" }, { "document_date", "2026-12-10T12:00:00Z" },
              { "created_at", "2026-12-17T01:30:00Z" },
              { "patient_hint", QJsonObject { { "name", "Maria" }, { "birth_date", "1958-03-14" } } } },
            "Bioimpedância · InBody · 10/12/2026 09:00", "No documento: Maria · nasc. 14/03/1958" },
        { { { "description", "Hemograma" }, { "exam_tag", "Sangue" }, { "source", "email" },
              { "patient_hint", QJsonObject { { "cpf", "123.456.789-09" } } } },
            "Hemograma · Recebido por e-mail", "No documento: CPF 123.456.789-09" },
        { { { "source", "upload" }, { "patient_hint", QJsonObject { { "name", "" } } } },
            "Documento · Enviado pela tela", nullptr },
        { { { "source", "zscan" } }, "Documento · Zscan", nullptr },
    };
    for (const auto& c : imports) {
        EXPECT_EQ(DeviceConnectorDisplay::importTitle(c.deviceImport, clock), QString::fromUtf8(c.title));
        // A missing hint and a null expectation both become "-", so one comparison covers the rows
        // with and without a hint. A hint whose name is empty must also come out as missing, not
        // as a bare "No documento:".
        EXPECT_EQ(DeviceConnectorDisplay::hintLine(c.deviceImport).value_or(QStringLiteral("-")),
            QString::fromUtf8(c.hint ? c.hint : "-"))
            << c.title;
    }

    // The counts are attached, waiting and failed, in that order. Zero counts leave no trace: 0,
    // 2, 0 gives just the waiting part and its full stop. The attached part changes from "1 exame
    // foi" to "2 exames foram".
    const struct
    {
        int attached;
        int waiting;
        int failed;
        const char* summary;
    } summaries[] = {
        { 1, 1, 1, "1 exame foi para o prontuário, 1 esperando você escolher o paciente, 1 não subiram." },
        { 2, 0, 0, "2 exames foram para o prontuário." },
        { 0, 2, 0, "2 esperando você escolher o paciente." },
        { 0, 0, 3, "3 não subiram." },
    };
    for (const auto& c : summaries)
        EXPECT_EQ(DeviceConnectorDisplay::uploadSummary(c.attached, c.waiting, c.failed), QString::fromUtf8(c.summary));
}

// Guards the heights the label remembers. Every change here makes the text need more room at the
// same width, so a height kept from before the change would show up as one that did not grow.
TEST(MeasuredWrapLabel, MeasuresAgainOnceItsTextFontOrMarginsChanged)
{
    const QString words = QStringLiteral("Exames e laudos dos aparelhos da clínica ");
    const struct
    {
        const char* name;
        std::function<void(QLabel&)> change;
    } cases[] = {
        { "a longer text", [&words](QLabel& label) { label.setText(words.repeated(6)); } },
        { "a larger font",
            [](QLabel& label) {
                QFont font = label.font();
                // Qt reports a pixel size of -1 for a font set in points, and doubling that would
                // be meaningless, so such a font gets 28 instead. A font of 13 pixels would become
                // 26.
                font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() * 2 : 28);
                label.setFont(font);
            } },
        { "wider contents margins", [](QLabel& label) { label.setContentsMargins(60, 20, 60, 20); } },
        { "a margin", [](QLabel& label) { label.setMargin(30); } },
    };
    for (const auto& c : cases) {
        MeasuredWrapLabel label(words.repeated(2), nullptr);
        // Asking before the change is essential: it gives the label a height to remember, and
        // without one the test could not tell a stale answer from a new measurement.
        const int before = label.heightForWidth(240);
        EXPECT_GT(label.heightForWidth(120), before) << c.name;
        // The same width is asked again after a narrower one, so the answer for 120 must not have
        // replaced the one for 240.
        EXPECT_EQ(label.heightForWidth(240), before) << c.name;
        c.change(label);
        EXPECT_GT(label.heightForWidth(240), before) << c.name;
        // Growing is not enough, the height must also be right. A plain QLabel with the same text,
        // font and margins gives the reference, so any setting that a new case changes must be
        // copied here as well.
        QLabel plain(label.text());
        plain.setWordWrap(true);
        plain.setFont(label.font());
        plain.setContentsMargins(label.contentsMargins());
        plain.setMargin(label.margin());
        // 240 comes back after 120, so both a first measurement and a repeated question are
        // compared once the change is made.
        for (const int width : { 240, 120, 240 })
            EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width)) << c.name << " at " << width;
    }
}

// Heights it gives without measuring (between two widths measured alike, or past the unwrapped text's) are the
// ones a plain label measures, in whatever order the layouts ask.
TEST(MeasuredWrapLabel, HeightsItDoesNotMeasureAreAPlainLabels)
{
    // Four ways of wrapping: a single word, a sentence that breaks at many widths, a text with its
    // own line break, and a long word that cannot break and overflows the small widths.
    const QString texts[] = {
        QStringLiteral("Alertas"),
        QStringLiteral("Exames e laudos dos aparelhos da clínica chegam aqui assim que o aparelho envia"),
        QStringLiteral("Primeira linha curta\nsegunda linha com mais palavras para quebrar"),
        QStringLiteral("Palavraenormesemespaçosnenhumquenãocabe e depois curtas"),
    };
    // The order is the point. 40 and 600 come early, so 320, 90 and 200 fall between widths
    // already asked; 600 and 320 return later; 2000 lies far beyond what these texts need. Sorting
    // the list would remove the mix of rising and falling questions.
    const int widths[] = { 600, 40, 320, 90, 600, 200, 900, 60, 150, 320, 2000, 75, 45, 480, 110, 30, 1200 };
    for (const QString& text : texts) {
        MeasuredWrapLabel label(text, nullptr);
        label.setContentsMargins(4, 2, 4, 2);
        QLabel plain(text);
        plain.setWordWrap(true);
        plain.setContentsMargins(label.contentsMargins());
        // Both as a layout sees them once styled: the label polishes itself before it measures.
        plain.ensurePolished();
        // One label answers all widths of a text, so what it learnt from earlier questions takes
        // part in later answers. Building a new label for each width would leave that reuse
        // untested.
        for (const int width : widths)
            EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width)) << qPrintable(text) << " at " << width;
    }
}

// One long path whose steps depend on each other: four seeded connectors become five, then
// connector 922 gets a new code and is switched off. A step added in the middle must leave the
// list loaded and the dialogs closed for the next.
TEST_F(DeviceConnectorsTest, ConnectorsAreCreatedReinstalledAndSwitchedOff)
{
    DeviceConnectorsScreen* screen = openScreen();
    ASSERT_EQ(screen->scaffold()->status(), PageStatus::data);
    ASSERT_EQ(screen->lists().connectors.size(), 4);
    EXPECT_TRUE(shows(screen, QStringLiteral("exames.demo@oravela.dev")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Esperando paciente (2)")));
    QWidget* off = tileShowing(screen, "connectorTile", QStringLiteral("Notebook antigo"));
    ASSERT_TRUE(off);
    // The button helper gives null when the tile has no such button, so these two checks say that
    // a connector already off offers neither action.
    EXPECT_FALSE(button(off, QStringLiteral("Desligar")));
    EXPECT_FALSE(button(off, QStringLiteral("Reinstalar")));
    EXPECT_EQ(badgeOf(off), QStringLiteral("Desligado"));
    QWidget* waiting = tileShowing(screen, "connectorTile", QStringLiteral("Computador da recepção"));
    ASSERT_TRUE(waiting);
    EXPECT_EQ(badgeOf(waiting), QString::fromUtf8("Aguardando instalação"));
    // For a connector that was not installed yet, the action is worded as seeing its code instead
    // of reinstalling.
    EXPECT_TRUE(button(waiting, QString::fromUtf8("Ver código de instalação")));
    QWidget* silent = tileShowing(screen, "connectorTile", QStringLiteral("Raio-X panorâmico"));
    ASSERT_TRUE(silent);
    EXPECT_EQ(badgeOf(silent), QStringLiteral("Sem sinal"));
    EXPECT_TRUE(shows(silent, QStringLiteral("Zscan: com problema: Pasta de exportação não encontrada")));
    grabToPng(&window(), "device_connectors_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "device_connectors_1024");

    // A name of spaces is refused inside; the trimmed name titles the code's dialog.
    screen->createButton()->click();
    NewConnectorDialog* form = nullptr;
    // The dialog appears some time after the click, so the pointer is assigned inside the wait.
    // Asserting on it ends the test before a null form would be used.
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<NewConnectorDialog>()) != nullptr; }));
    EXPECT_EQ(form->nameField()->text(), QString::fromUtf8("Computador da recepção"));
    retype(form->nameField(), QStringLiteral("   "));
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));
    EXPECT_TRUE(shows(form, QStringLiteral("Diga onde o conector vai ficar")));
    // The message alone would not prove that the refusal happens before sending; the empty request
    // log does. The dialog is still open, so the next lines go on with the same form.
    EXPECT_TRUE(service().requestsTo("POST", connectorsPath).empty());
    retype(form->nameField(), QStringLiteral("  Sala de endoscopia "));
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));
    ActivationDialog* activation = nullptr;
    ASSERT_TRUE(waitUntil([&activation] { return (activation = visibleDialog<ActivationDialog>()) != nullptr; }));
    // The request must already be there for front() to be valid; it is, because the code's dialog
    // opens with the answer to it. The two leading spaces and the trailing one are gone from the
    // name sent.
    EXPECT_EQ(service().requestsTo("POST", connectorsPath).front().json()["name"].toString(),
        QStringLiteral("Sala de endoscopia"));
    EXPECT_TRUE(shows(activation, QStringLiteral("Instalar o conector: Sala de endoscopia")));
    EXPECT_EQ(activation->codeText().size(), 8);
    grabDialogToPng(activation, "device_activation");
    // The list reloads only once the code was dismissed.
    service().clearRequests();
    ASSERT_TRUE(click(activation, QString::fromUtf8("Copiar código")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QString::fromUtf8("Código copiado.")); }));
    // The log was emptied while the dialog was open, so an empty list here means that copying the
    // code did not reload the page.
    EXPECT_TRUE(service().requestsTo("GET", connectorsPath).empty());
    activation->reject();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", connectorsPath).empty(); }));
    // Waiting for the request is not enough, since its answer comes later. The fifth connector,
    // four seeded plus the new one, shows that the new list has arrived.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading() && screen->lists().connectors.size() == 5; }));
    settleLayouts();

    // Reinstalling asks nothing and shows a new code under the connector's name.
    QWidget* silentAgain = tileShowing(screen, "connectorTile", QStringLiteral("Raio-X panorâmico"));
    // The tile is looked up again instead of reusing the pointer from before the reload, which may
    // belong to a widget already replaced.
    ASSERT_TRUE(click(silentAgain, QStringLiteral("Reinstalar")));
    // The variable still holds the dialog closed earlier. Each poll overwrites it with the visible
    // one, so it ends up pointing to the new dialog.
    ASSERT_TRUE(waitUntil([&activation] { return (activation = visibleDialog<ActivationDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(activation, QString::fromUtf8("Instalar o conector: Raio-X panorâmico")));
    EXPECT_EQ(service().requestsTo("POST", connectorsPath + QStringLiteral("/922/activation-code")).size(), 1U);
    activation->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ActivationDialog>() == nullptr; }));

    // Switching off is asked first; the connector stays listed as off.
    answers().answerNext(confirmDialogKey, true);
    // Closing the code's dialog reloads the page again. Pressing a button before that reload ends
    // could hit a tile about to be replaced, so the load is awaited first.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    settleLayouts();
    ASSERT_TRUE(
        click(tileShowing(screen, "connectorTile", QStringLiteral("Raio-X panorâmico")), QStringLiteral("Desligar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Conector desligado.")); }));
    EXPECT_EQ(service().requestsTo("DELETE", connectorsPath + QStringLiteral("/922")).size(), 1U);
    // The tile is searched on every poll because the reload exchanges it. The badge, not the
    // notice, proves that the list was read again and still holds the connector.
    ASSERT_TRUE(waitUntil([screen] {
        QWidget* tile = tileShowing(screen, "connectorTile", QStringLiteral("Raio-X panorâmico"));
        return !screen->isLoading() && badgeOf(tile) == QStringLiteral("Desligado");
    }));
}

// Begins with the imports failing while the connectors answer well, which shows that one failed
// request is enough to put the whole page in error.
TEST_F(DeviceConnectorsTest, FailuresOfTheLoadAndOfTheActionsAreTold)
{
    service().replace("GET", importsPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    DeviceConnectorsScreen* screen = openScreen();
    EXPECT_EQ(screen->scaffold()->status(), PageStatus::error);
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Não foi possível carregar os equipamentos.")));

    // Both answers are replaced before the retry is pressed, because the retry asks for the two
    // lists again. Empty lists are a good answer: the page returns to its data state with an empty
    // message.
    service().replace("GET", importsPath, FakeAnswer::json(QJsonObject { { "imports", QJsonArray {} } }));
    service().replace("GET", connectorsPath, FakeAnswer::json(QJsonObject { { "connectors", QJsonArray {} } }));
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([screen] { return screen->scaffold()->status() == PageStatus::data; }));
    settleLayouts();
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhum conector ainda")));
    const QList<EmptyState*> empties = screen->findChildren<EmptyState*>();
    EXPECT_TRUE(std::any_of(empties.begin(), empties.end(), [](const EmptyState* empty) {
        return empty->isVisible() && empty->iconName() == u"cable";
    })) << "a cable heads the empty connector list";
    EXPECT_FALSE(shows(screen, QStringLiteral("Esperando paciente")));
    // The replaced answer has no exam_email, so the section that offers sending by e-mail must
    // stay away instead of showing a blank address.
    EXPECT_FALSE(shows(screen, QStringLiteral("Ou mande por e-mail")));

    service().replace("POST", connectorsPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    ASSERT_TRUE(click(screen, QStringLiteral("Novo conector")));
    NewConnectorDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<NewConnectorDialog>()) != nullptr; }));
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));
    const QString failed = QString::fromUtf8("Não foi possível criar o conector.");
    // The message may appear on the main window or inside the dialog, so the notices of both are
    // joined before looking for it.
    ASSERT_TRUE(waitUntil([this, form, failed] { return (notices() + noticesOn(*form)).contains(failed); }));
    // Comparing pointers tells that the very dialog the user filled in is still open, not a new
    // one opened in its place.
    EXPECT_EQ(visibleDialog<NewConnectorDialog>(), form);
    EXPECT_FALSE(visibleDialog<ActivationDialog>());

    // A creation answered without its code is a failure too: an empty code is never shown.
    service().replace("POST", connectorsPath,
        FakeAnswer::json(QJsonObject { { "connector", QJsonObject { { "id", 5 }, { "name", "Sala" } } } }));
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));
    // The raw pointer would dangle if the dialog closed itself here. The guarded one turns null,
    // which lets the wait end and the assertion after it report the loss instead of reading a
    // deleted object.
    const QPointer<NewConnectorDialog> kept(form);
    ASSERT_TRUE(waitUntil([this, kept] {
        // Two counts the refused creation before it and this one. The name field is enabled again
        // once the dialog has dealt with the answer, so both conditions together mark the end of
        // the second attempt.
        return service().requestsTo("POST", connectorsPath).size() == 2U && (!kept || kept->nameField()->isEnabled());
    }));
    ASSERT_TRUE(kept);
    EXPECT_TRUE((notices() + noticesOn(*form)).contains(failed));
    EXPECT_EQ(visibleDialog<NewConnectorDialog>(), form);
    EXPECT_FALSE(visibleDialog<ActivationDialog>());
}

// An answer without the connector list is a failed load, never a clinic without connectors.
TEST_F(DeviceConnectorsTest, AnAnswerWithoutTheConnectorListIsAFailedLoad)
{
    // Differs from an empty list by the key alone: "connectors" holding an empty array gives
    // "Nenhum conector ainda", while the missing key must give the error. The imports keep their
    // good answer, so nothing else can cause it.
    service().replace("GET", connectorsPath, FakeAnswer::json(QJsonObject { { "exam_email", "x@y.dev" } }));
    DeviceConnectorsScreen* screen = openScreen();
    EXPECT_EQ(screen->scaffold()->status(), PageStatus::error);
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Não foi possível carregar os equipamentos.")));
    EXPECT_FALSE(shows(screen, QStringLiteral("Nenhum conector ainda")));
}

// Follows a batch of three files from the choice to the reloaded inbox. Each file has a different
// outcome, so every part of the summary must appear in a single notice.
TEST_F(DeviceConnectorsTest, ExamsGoOneAtATimeAndOneSummaryTellsTheOutcome)
{
    DeviceConnectorsScreen* screen = openScreen();
    const QString uploadPath = importsPath + QStringLiteral("/upload");
    // The second upload waits: the button tells the progress and the third file is not sent yet.
    int calls = 0;
    QPointer<DeviceConnectorsScreen> watched(screen);
    // In this order the files end as attached, waiting and failed. The failing one comes last, and
    // the waiting one takes the inbox from its two seeded documents to three.
    m_files = QStringList { exam(QStringLiteral("exame_12345678909.pdf")), exam(QStringLiteral("bioimpedancia.pdf")),
        exam(QStringLiteral("falha.pdf")) };
    service().clearRequests();
    screen->uploadButton()->click();
    ASSERT_TRUE(waitUntil([this, uploadPath] { return service().requestsTo("POST", uploadPath).size() == 3U; }));
    (void)calls;
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(
            QString::fromUtf8("1 exame foi para o prontuário, 1 esperando você escolher o paciente, 1 não subiram."));
    }));
    // A batch with even one failed file is announced as an error, although the other two arrived.
    EXPECT_EQ(
        noticeTypeOf(window(),
            QString::fromUtf8("1 exame foi para o prontuário, 1 esperando você escolher o paciente, 1 não subiram.")),
        AppNoticeType::error);
    const std::vector<RecordedRequest> sent = service().requestsTo("POST", uploadPath);
    QStringList names;
    for (const RecordedRequest& request : sent)
        names.append(request.parts.value(0).fileName);
    // The requests are compared in the order they were recorded, so the files must be sent in the
    // order they were chosen.
    EXPECT_EQ(names, (QStringList { "exame_12345678909.pdf", "bioimpedancia.pdf", "falha.pdf" }));
    // The list reloads: the waiting one joined the inbox.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading() && screen->lists().imports.size() == 3; }));
    // With the batch done the progress text is gone and the button can start another one.
    EXPECT_EQ(screen->uploadButton()->text(), QStringLiteral("Enviar exames"));
    EXPECT_TRUE(screen->uploadButton()->isEnabled());
}

// A file whose answer was lost may be stored: it is told as unconfirmed, not among those that did not go.
TEST_F(DeviceConnectorsTest, AnExamWhoseAnswerWasLostIsToldAsUnconfirmed)
{
    DeviceConnectorsScreen* screen = openScreen();
    const QString uploadPath = importsPath + QStringLiteral("/upload");
    // The fault strikes the first upload: the service does the work and its answer is lost. The
    // second file is then answered normally.
    service().injectFault("POST", uploadPath, { FakeFault::Kind::dropAfterWork });
    m_files = QStringList { exam(QStringLiteral("exame_12345678909.pdf")), exam(QStringLiteral("bioimpedancia.pdf")) };
    service().clearRequests();
    screen->uploadButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The summary counts the second file alone, as 0 attached, 1 waiting and 0 failed; the first
    // is told by its own unconfirmed notice.
    EXPECT_TRUE(notices().contains(QString::fromUtf8("1 esperando você escolher o paciente.")));
    // Looking up a text in a string list matches whole entries, so the notices are joined to find
    // the fragment inside any of them.
    EXPECT_FALSE(notices().join(u'|').contains(QString::fromUtf8("não subiram")));
    // Two requests show that a lost answer does not stop the batch, and that the first file is not
    // sent a second time, which could store it twice.
    EXPECT_EQ(service().requestsTo("POST", uploadPath).size(), 2U);
}

// A code whose answer was lost may have replaced the former one: it is told as unconfirmed.
TEST_F(DeviceConnectorsTest, ACodeWhoseAnswerWasLostIsToldAsUnconfirmed)
{
    DeviceConnectorsScreen* screen = openScreen();
    const QString codePath = connectorsPath + QStringLiteral("/921/activation-code");
    service().injectFault("POST", codePath, { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(
        tileShowing(screen, "connectorTile", QStringLiteral("Sala de bioimpedância")), QStringLiteral("Reinstalar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The unconfirmed text must stand in place of the usual failure, not beside it: the user must
    // not conclude that the former code surely still works.
    EXPECT_FALSE(notices().contains(QString::fromUtf8("Não foi possível gerar o código.")));
    EXPECT_FALSE(visibleDialog<ActivationDialog>());
}

// A creation or an attachment whose answer was lost may be done: leaving its dialog reads the page again.
TEST_F(DeviceConnectorsTest, LeavingADialogAfterALostAnswerReadsThePageAgain)
{
    DeviceConnectorsScreen* screen = openScreen();
    service().injectFault("POST", connectorsPath, { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(screen, QStringLiteral("Novo conector")));
    NewConnectorDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<NewConnectorDialog>()) != nullptr; }));
    retype(form->nameField(), QStringLiteral("Sala de endoscopia"));
    ASSERT_TRUE(click(form, QStringLiteral("Criar")));
    ASSERT_TRUE(
        waitUntil([this, form] { return (notices() + noticesOn(*form)).contains(ErrorTexts::unconfirmedSave); }));
    // The field is enabled again when the request is over. Leaving earlier would test an abandoned
    // request instead of one whose answer was lost.
    ASSERT_TRUE(waitUntil([form] { return form->nameField()->isEnabled(); }));
    service().clearRequests();
    // Leaving drops the typed name: the user agreed to it.
    form->forceReject();
    // The log was emptied just before leaving, so a read found here comes from closing the dialog
    // and not from the earlier loading.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", connectorsPath).empty(); }));
    // Five connectors, from the four seeded, prove that the creation did happen although its
    // answer never reached the dialog.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading() && screen->lists().connectors.size() == 5; }));
    EXPECT_FALSE(visibleDialog<ActivationDialog>());
    settleLayouts();

    const QString linkPath = importsPath + QStringLiteral("/952/link");
    service().replace("POST", linkPath, FakeAnswer::empty(204));
    // Lies on top of the 204 set just before: the link itself would succeed, and only its answer
    // is lost.
    service().injectFault("POST", linkPath, { FakeFault::Kind::dropAfterWork });
    // The page has just been reloaded, so the row is awaited rather than taken as present.
    ASSERT_TRUE(waitUntil([screen] { return pendingRow(screen, QStringLiteral("Hemograma completo")) >= 0; }));
    ASSERT_TRUE(clickPending(screen, QStringLiteral("Hemograma completo"), choosePatientButton));
    AttachExamDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AttachExamDialog>()) != nullptr; }));
    ASSERT_TRUE(choosePatientInPicker(dialog->picker(), QStringLiteral("Maria")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->attachButton()->isEnabled(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Anexar")));
    ASSERT_TRUE(
        waitUntil([this, dialog] { return (notices() + noticesOn(*dialog)).contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE((notices() + noticesOn(*dialog)).contains(QString::fromUtf8("Não foi possível anexar o documento.")));
    // The button works again once the attempt is over, with the patient still chosen.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->attachButton()->isEnabled(); }));
    service().clearRequests();
    dialog->forceReject();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", importsPath).empty(); }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
}

// A second "Desligar" while the first is on its way, or before the list shows it done, sends nothing more.
TEST_F(DeviceConnectorsTest, ASecondSwitchOffOfTheSameConnectorSendsNothing)
{
    // The first DELETE is held back for three seconds so that the second press falls while it is
    // on its way. Both presses use the same button, before the reload that follows the answer.
    DeviceConnectorsScreen* screen = openScreen();
    const QString revokePath = connectorsPath + QStringLiteral("/922");
    answers().answerNext(confirmDialogKey, true);
    QAbstractButton* off = buttonAnsweredLate(
        screen, "DELETE", revokePath, QStringLiteral("Raio-X panorâmico"), QStringLiteral("Desligar"));
    ASSERT_TRUE(off);
    off->click();
    // The request is recorded before its late answer is given, so from here until that answer the
    // connector is being switched off.
    ASSERT_TRUE(waitUntil([this, revokePath] { return service().requestsTo("DELETE", revokePath).size() == 1U; }));
    // A second "yes" is queued on purpose: if the press did ask again, the answer would be used up
    // and another DELETE sent. That it is still queued at the end proves that no question was
    // asked.
    answers().answerNext(confirmDialogKey, true);
    off->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Conector desligado.")); }));
    ASSERT_TRUE(waitUntil([screen] {
        QWidget* shown = tileShowing(screen, "connectorTile", QStringLiteral("Raio-X panorâmico"));
        return !screen->isLoading() && badgeOf(shown) == QStringLiteral("Desligado");
    }));
    EXPECT_EQ(service().requestsTo("DELETE", revokePath).size(), 1U);
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the second press asked nothing";
}

TEST_F(DeviceConnectorsTest, TheProgressShowsWhileAFileIsSentAndLeavingStopsTheRest)
{
    // The test deletes the screen itself, so the pointer is a guarded one that becomes null with
    // it.
    QPointer<DeviceConnectorsScreen> screen = openScreen();
    const QString uploadPath = importsPath + QStringLiteral("/upload");
    // An answer that does not come holds the batch at its first file, which leaves time to read
    // the progress.
    service().replace("POST", uploadPath, FakeAnswer::hanging());
    m_files = QStringList { exam(QStringLiteral("a.pdf")), exam(QStringLiteral("b.pdf")) };
    screen->uploadButton()->click();
    ASSERT_TRUE(waitUntil([this, uploadPath] { return service().requestsTo("POST", uploadPath).size() == 1U; }));
    // The first number is the file being sent, counted from one, and the second is the size of the
    // batch. The disabled button keeps a second batch from starting meanwhile.
    EXPECT_EQ(screen->uploadButton()->text(), QString::fromUtf8("Lendo 1 de 2…"));
    EXPECT_FALSE(screen->uploadButton()->isEnabled());
    // Deleting the screen in the middle of a request is the case under test. Work that went on
    // afterwards would send b.pdf as a second request or show a summary, or touch the deleted
    // screen; the events run next would bring that out.
    delete screen.data();
    settleLayouts();
    EXPECT_EQ(service().requestsTo("POST", uploadPath).size(), 1U);
    EXPECT_TRUE(notices().isEmpty());
}

// Uses both seeded documents: 952, the blood count without a stored file, and 951, the InBody exam
// with one. The failed link, the retry and the discards run in sequence on one screen, so each
// part waits for the previous reload.
TEST_F(DeviceConnectorsTest, AFailedLinkKeepsTheDialogAndItsPatientAndDiscardingIsAsked)
{
    DeviceConnectorsScreen* screen = openScreen();
    const RecordCardContent cards = PendingExamCards::content(false);
    const int blood = pendingRow(screen, QStringLiteral("Hemograma completo"));
    ASSERT_GE(blood, 0);
    EXPECT_EQ(cards.subtitle(pendingRecord(screen, blood)), QStringLiteral("Sem dados do paciente no documento."));
    EXPECT_TRUE(cardPartPoint(*pendingList(screen), blood, RecordCardDelegate::Part::button, discardButton));
    EXPECT_FALSE(cardPartPoint(*pendingList(screen), blood, RecordCardDelegate::Part::button, viewButton))
        << "no stored file, nothing to see";
    const int inbody = pendingRow(screen, QStringLiteral("Bioimpedância"));
    ASSERT_GE(inbody, 0);
    EXPECT_EQ(cards.subtitle(pendingRecord(screen, inbody)),
        QStringLiteral("No documento: Maria A. Silva · nasc. 14/03/1958"));
    EXPECT_TRUE(cardPartPoint(*pendingList(screen), inbody, RecordCardDelegate::Part::button, viewButton));

    const QString linkPath = importsPath + QStringLiteral("/952/link");
    service().replace("POST", linkPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    ASSERT_TRUE(clickPending(screen, QStringLiteral("Hemograma completo"), choosePatientButton));
    AttachExamDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AttachExamDialog>()) != nullptr; }));
    // Nothing can be attached before a patient is chosen; the same button is awaited as enabled
    // after the choice.
    EXPECT_FALSE(dialog->attachButton()->isEnabled());
    ASSERT_TRUE(choosePatientInPicker(dialog->picker(), QStringLiteral("Maria")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->attachButton()->isEnabled(); }));
    // Kept to compare after the failure and with the request. Going through a variant gives the
    // same text whether the id is a JSON number or a string.
    const QString patientId = dialog->picker()->patient()->value(u"id").toVariant().toString();
    ASSERT_TRUE(click(dialog, QStringLiteral("Anexar")));
    ASSERT_TRUE(waitUntil([this, dialog] {
        return (notices() + noticesOn(*dialog)).contains(QString::fromUtf8("Não foi possível anexar o documento."));
    }));
    ASSERT_EQ(visibleDialog<AttachExamDialog>(), dialog);
    ASSERT_TRUE(dialog->picker()->patient());
    EXPECT_EQ(dialog->picker()->patient()->value(u"id").toVariant().toString(), patientId);
    grabDialogToPng(dialog, "device_attach");

    service().replace("POST", linkPath, FakeAnswer::empty(204));
    service().clearRequests();
    // The retry presses the button without choosing again, so the patient must have survived the
    // failure inside the dialog.
    ASSERT_TRUE(click(dialog, QStringLiteral("Anexar")));
    ASSERT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QString& text) { return text.startsWith(QString::fromUtf8("Anexado ao prontuário de Maria")); });
    }));
    // The log was emptied after the failed attempt, so front() is the retry, and its patient must
    // be the one chosen at the start.
    EXPECT_EQ(service().requestsTo("POST", linkPath).front().json()["patient_id"].toVariant().toString(), patientId);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", importsPath).empty(); }));

    // Discarding is asked first; "no" sends nothing.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    settleLayouts();
    // The answer is queued before the click because the click opens the question. This "no" is
    // used up by the first press, so the "yes" needs its own call before the second.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(clickPending(screen, QStringLiteral("Bioimpedância"), discardButton));
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("POST", importsPath + QStringLiteral("/951/discard")).empty());
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickPending(screen, QStringLiteral("Bioimpedância"), discardButton));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Documento descartado.")); }));
    EXPECT_EQ(service().requestsTo("POST", importsPath + QStringLiteral("/951/discard")).size(), 1U);

    // A discard whose answer is lost may have happened: told as unconfirmed, never as failed, and read again.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    settleLayouts();
    const QString bloodDiscard = importsPath + QStringLiteral("/952/discard");
    // The blood count is still listed although its link was answered with 204: that replaced
    // answer did not take it out of the served list. Here again 204 is what the service would say,
    // and the fault on the next line loses it.
    service().replace("POST", bloodDiscard, FakeAnswer::empty(204));
    service().injectFault("POST", bloodDiscard, { FakeFault::Kind::dropAfterWork });
    service().clearRequests();
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickPending(screen, QStringLiteral("Hemograma completo"), discardButton));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(notices().contains(QString::fromUtf8("Não foi possível descartar o documento.")));
    // The service may have discarded the document, so the inbox is read again; the log was emptied
    // before the press, which ties this read to it.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", importsPath).empty(); }));
}

// Goes through the same list at two widths. In the wide form the three actions are buttons; in the
// narrow one the menu and the patient button must together still offer them all.
TEST_F(DeviceConnectorsTest, ANarrowWindowKeepsEveryActionOfAWaitingDocumentAndTheCardChoosesThePatient)
{
    resizeWindow(1024, 700);
    DeviceConnectorsScreen* screen = openScreen();
    const int inbody = pendingRow(screen, QStringLiteral("Bioimpedância"));
    ASSERT_GE(inbody, 0);
    for (const int button : { choosePatientButton, discardButton, viewButton })
        EXPECT_TRUE(cardPartPoint(*pendingList(screen), inbody, RecordCardDelegate::Part::button, button)) << button;
    grabToPng(&window(), "device_connectors_pending_1024");
    // Wide, "Ver", "Descartar" and the filled "Escolher paciente" are labelled buttons.
    QStringList labels;
    // The actions are listed from left to right, the reverse of the button positions: "Ver" is
    // number 2 counted from the right and "Escolher paciente" is number 0.
    for (const RecordAction& action : pendingList(screen)->delegate()->content().actions)
        labels.append(action.label + (action.filled ? QStringLiteral(" (filled)") : QString()));
    EXPECT_EQ(labels, QStringList({ "Ver", "Descartar", "Escolher paciente (filled)" }));

    // Below 420 pixels "Escolher paciente" stays and the rest goes under "Mais ações".
    resizeWindow(400, 700);
    settleLayouts();
    // The window's width is not the list's, so the narrow form is confirmed first. Without it the
    // checks below could fail for reasons that have nothing to do with the menu.
    ASSERT_LT(pendingList(screen)->width(), PendingExamCards::narrowBelow);
    // Exactly two buttons remain: position 1 exists and position 2 does not. The row found while
    // wide is still used, since resizing does not reorder the documents.
    EXPECT_TRUE(cardPartPoint(*pendingList(screen), inbody, RecordCardDelegate::Part::button, 1));
    EXPECT_FALSE(cardPartPoint(*pendingList(screen), inbody, RecordCardDelegate::Part::button, 2));
    grabToPng(&window(), "device_connectors_pending_400");
    // The entries follow what the document allows: the one with a stored file can be seen and
    // discarded, the other just discarded. The menu says "Ver documento" where the wide button
    // says "Ver".
    const struct
    {
        const char* title;
        QStringList entries;
    } menus[] = {
        { "Bioimpedância", { "Ver documento", "Descartar" } },
        { "Hemograma completo", { "Descartar" } },
    };
    for (const auto& c : menus) {
        ASSERT_TRUE(clickPending(screen, QString::fromUtf8(c.title), 0)) << c.title;
        QMenu* menu = nullptr;
        // An open menu is a window of its own and is not found among the screen's children, so the
        // application's top-level widgets are searched for a visible one.
        ASSERT_TRUE(waitUntil([&menu] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QMenu*>(top); shown && shown->isVisible())
                    menu = shown;
            return menu != nullptr;
        }));
        QStringList entries;
        for (const QAction* entry : menu->actions())
            entries.append(entry->text());
        EXPECT_EQ(entries, c.entries) << c.title;
        // Closed before the next round; otherwise the search there could find this menu again and
        // compare the wrong entries.
        menu->close();
        settleLayouts();
    }
    // Position 1 is the patient button in the narrow form. It must open the dialog directly,
    // without passing through the menu.
    ASSERT_TRUE(clickPending(screen, QStringLiteral("Bioimpedância"), 1));
    AttachExamDialog* chosen = nullptr;
    ASSERT_TRUE(waitUntil([&chosen] { return (chosen = visibleDialog<AttachExamDialog>()) != nullptr; }));
    chosen->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AttachExamDialog>() == nullptr; }));

    // The same dialog must also open from a click on the card outside its buttons.
    ASSERT_TRUE(clickCardPart(*pendingList(screen), inbody, RecordCardDelegate::Part::card));
    AttachExamDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AttachExamDialog>()) != nullptr; }));
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AttachExamDialog>() == nullptr; }));
    // The dialog was opened twice and left both times, so no link may have been sent for document
    // 951.
    EXPECT_TRUE(service().requestsTo("POST", importsPath + QStringLiteral("/951/link")).empty());
}

// Separates two states of the page: a reload in progress leaves the shown lists usable, and a
// failed one replaces them with the error. The hanging answer is set after the screen opens, since
// the first load has to finish.
TEST_F(DeviceConnectorsTest, AReloadKeepsThePageOnScreenAndAFailedOneShowsTheError)
{
    DeviceConnectorsScreen* screen = openScreen();
    service().replace("GET", connectorsPath, FakeAnswer::hanging());
    service().clearRequests();
    ASSERT_TRUE(click(
        tileShowing(screen, "connectorTile", QStringLiteral("Sala de bioimpedância")), QStringLiteral("Reinstalar")));
    ActivationDialog* activation = nullptr;
    ASSERT_TRUE(waitUntil([&activation] { return (activation = visibleDialog<ActivationDialog>()) != nullptr; }));
    activation->reject();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", connectorsPath).empty(); }));
    settleLayouts();
    // Loading and showing data hold together here. If a reload took the page back to its loading
    // state, the tiles would vanish and the actions pressed below could not be reached.
    EXPECT_TRUE(screen->isLoading());
    EXPECT_EQ(screen->scaffold()->status(), PageStatus::data);
    EXPECT_TRUE(tileShowing(screen, "connectorTile", QStringLiteral("Sala de bioimpedância")));

    // A failed code says so and opens nothing.
    service().replace("POST", connectorsPath + QStringLiteral("/921/activation-code"),
        FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    // Pressed while the reload is still unanswered, which shows that a pending reload does not
    // block the actions of the tiles.
    ASSERT_TRUE(click(
        tileShowing(screen, "connectorTile", QStringLiteral("Sala de bioimpedância")), QStringLiteral("Reinstalar")));
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QString::fromUtf8("Não foi possível gerar o código.")); }));
    EXPECT_FALSE(visibleDialog<ActivationDialog>());

    // The next reload fails: the error replaces the page, and the lists are kept for a later success.
    service().replace("GET", connectorsPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    answers().answerNext(confirmDialogKey, true);
    // Switching off itself succeeds and then reads the lists again; that read is the one that
    // fails. The hanging answer has been replaced by now, so a new read gets the 500 at once.
    ASSERT_TRUE(click(
        tileShowing(screen, "connectorTile", QStringLiteral("Sala de bioimpedância")), QStringLiteral("Desligar")));
    ASSERT_TRUE(waitUntil([screen] { return screen->scaffold()->status() == PageStatus::error; }));
    // The error is what the page shows, while the four connectors of the last good load stay in
    // memory.
    EXPECT_EQ(screen->lists().connectors.size(), 4);
}

// A new code is issued without a question: a second press while the first is on its way issues no other.
TEST_F(DeviceConnectorsTest, ADoublePressOnReinstallIssuesOneCode)
{
    // The code's answer is held back for three seconds, so it cannot arrive between the two
    // clicks.
    DeviceConnectorsScreen* screen = openScreen();
    const QString codePath = connectorsPath + QStringLiteral("/921/activation-code");
    QAbstractButton* reinstall = buttonAnsweredLate(
        screen, "POST", codePath, QStringLiteral("Sala de bioimpedância"), QStringLiteral("Reinstalar"));
    ASSERT_TRUE(reinstall);
    // Both clicks run in a row with no wait between them, the closest a test gets to a double
    // press. The second must be refused at the moment of the press, before any answer is known.
    reinstall->click();
    reinstall->click();
    ActivationDialog* activation = nullptr;
    ASSERT_TRUE(waitUntil([&activation] { return (activation = visibleDialog<ActivationDialog>()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("POST", codePath).size(), 1U);
    activation->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ActivationDialog>() == nullptr; }));
    // Leaving the code's dialog reloads the list, so the tile is looked up again once that is
    // over.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    settleLayouts();
    // Once answered, the next press issues a new code.
    ASSERT_TRUE(click(
        tileShowing(screen, "connectorTile", QStringLiteral("Sala de bioimpedância")), QStringLiteral("Reinstalar")));
    // Two in total, one from the double press and one from this press: the block on repeated
    // presses must end with the answer.
    ASSERT_TRUE(waitUntil([this, codePath] { return service().requestsTo("POST", codePath).size() == 2U; }));
    ASSERT_TRUE(waitUntil([&activation] { return (activation = visibleDialog<ActivationDialog>()) != nullptr; }));
    activation->reject();
}

// The desktop service is replaced by one that records addresses instead of opening them, before
// the screen is built, so the test can list exactly what would have reached the browser.
TEST_F(DeviceConnectorsTest, OnlyCheckedAddressesReachTheBrowser)
{
    RecordingDesktopService desktop;
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    const QJsonObject hostile { { "id", 960 }, { "status", "unmatched" }, { "source", "email" },
        { "description", "Laudo estranho" }, { "download_url", "javascript:alert(1)" } };
    // Stored before the screen opens so that the first load brings it in. Its address has a scheme
    // that would run a script, yet the card still offers the view button; the refusal happens on
    // the press.
    devService().store().create(QStringLiteral("device_imports"), hostile);
    DeviceConnectorsScreen* screen = openScreen();
    ASSERT_TRUE(click(screen, QStringLiteral("Como instalar")));
    // An address that opens leaves no notice, which also makes the next notice surely that of the
    // refused one.
    EXPECT_TRUE(notices().isEmpty());
    ASSERT_TRUE(clickPending(screen, QStringLiteral("Laudo estranho"), viewButton));
    // The refused address is said, never dropped in silence.
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Não foi possível abrir o arquivo.")); }));
    ASSERT_TRUE(clickPending(screen, QString::fromUtf8("Bioimpedância"), viewButton));
    // Two addresses in the order of the presses, the help page and the stored exam. The refused
    // one was pressed between them and must leave no entry.
    EXPECT_EQ(desktop.opened,
        (QList<QUrl> { QUrl(QStringLiteral("https://ajuda.oravela.com.br/configuracoes/equipamentos")),
            QUrl(QStringLiteral("https://arquivos.oravela.dev/exames/951.pdf")) }));
    // From here the desktop reports that it could not open the address. A permitted link then
    // needs a message too, worded for a link and not for a file.
    desktop.opens = false;
    ASSERT_TRUE(click(screen, QStringLiteral("Como instalar")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Não foi possível abrir o link.")); }));
}
