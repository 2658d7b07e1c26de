// The prescription assistant's settings: the summary and page estimates, the dialog's saved map, a dialog that
// waits for the stored settings, the upload of several files one at a time, a file removed in a hurry or whose
// removal lost its answer, and a user who may only look.

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/ai_settings/models/prescription_assistant_settings.h"
#include "features/ai_settings/screens/prescription_assistant_settings_tab.h"
#include "features/ai_settings/widgets/prescription_assistant_dialog.h"

#include "chosen_file_picker.h"
#include "hurried_deletion.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Tests the texts and estimates as plain functions, then the tab and its dialog against the
// service, where settings are read and saved at this path and files live under "/files". The tab
// holds the stored settings and the list of files; the dialog edits the settings and sends what
// changed. When an answer is lost the service may have done the work, so those tests drop the
// answer after it and expect a notice of doubt and a new read. One file is stored at the start,
// and the file counts awaited below build on it.
const QString assistantPath = QStringLiteral("/v1/settings/prescription-assistant");

// Supplies the chosen files without a system dialog and finds the remove button the way a user
// would.
class PrescriptionAssistantTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // The provider is given a factory instead of a finished picker. Tests may fill picked
        // after the tab is open, as long as they do so before pressing "Enviar arquivo".
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(picked));
        });
        session();
    }

    // Waits for the loading to end in any way, error included, so a test of a failed first load
    // can use it too. Callers that need data check the status or the content themselves.
    PrescriptionAssistantSettingsTab* openTab()
    {
        auto* tab = show(new PrescriptionAssistantSettingsTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->scaffold()->status() != PageStatus::loading; }));
        settleLayouts();
        return tab;
    }

    // Writes the same 6500 letters whatever the name, so files differ by name alone. At 3000
    // characters a page that rounds up to 3 pages, the estimate the upload test looks for. The
    // QFile closes when it goes out of scope, so the content is on disk before the path is used.
    QString writeFile(const QString& name)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(6500, 't'));
        return path;
    }

    // The bin of the listed file, found as a user knows it: by the name its tooltip and screen reader tell.
    static QAbstractButton* shownBin(PrescriptionAssistantSettingsTab* tab)
    {
        for (auto* button : tab->findChildren<QAbstractButton*>()) {
            // Either name is enough. A check that the bin is absent would otherwise pass for one
            // that had merely lost its tooltip.
            const bool named = button->toolTip() == u"Remover" || button->accessibleName() == u"Remover";
            if (named && button->isVisible())
                return button;
        }
        // Null is a result in its own right: it is what a user without the right must get.
        return nullptr;
    }

    // Narrows the bin to the type that can say it is busy. The cast gives null for a missing bin
    // as well as for another kind of button, so callers test the pointer.
    static AppIconButton* bin(PrescriptionAssistantSettingsTab* tab)
    {
        return qobject_cast<AppIconButton*>(shownBin(tab));
    }

    QStringList picked;
    // Removed from disk with the fixture, along with the files written into it.
    QTemporaryDir files;
};

} // namespace

TEST(PrescriptionAssistantTexts, PageEstimatesSummaryAndPrompts)
{
    // A page is 3000 characters, rounded up, and at least one is told: 3000 gives 1 and 3001 gives
    // 2. The count stops at 99999, where 1e12 characters would give over 333 million pages. A
    // default QJsonValue is null, not undefined, so the first row passes a "chars" that holds
    // null.
    const struct
    {
        QJsonValue chars;
        const char* text;
    } estimates[] = {
        { QJsonValue(), "~1 página de texto lidas" },
        { 0, "~1 página de texto lidas" },
        { 3000, "~1 página de texto lidas" },
        { 3001, "~2 páginas de texto lidas" },
        { 1e12, "~99999 páginas de texto lidas" },
    };
    for (const auto& c : estimates) {
        QJsonObject file;
        if (!c.chars.isUndefined())
            file.insert("chars", c.chars);
        EXPECT_EQ(PrescriptionAssistantSettings::pageEstimate(file), QString::fromUtf8(c.text)) << c.text;
    }
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // A creation date that cannot be read is left out, and so is a missing author, without stray
    // separators.
    EXPECT_EQ(PrescriptionAssistantSettings::fileSubtitle({ { "created_at", "ontem" } }, clock),
        QString::fromUtf8("~1 página de texto lidas"));
    // 01:30 UTC is still the evening before at the clinic.
    EXPECT_EQ(PrescriptionAssistantSettings::fileSubtitle(
                  { { "chars", 9000 }, { "author", "Ana" }, { "created_at", "2026-12-17T01:30:00Z" } }, clock),
        QString::fromUtf8("~3 páginas de texto lidas · por Ana · em 16/12/2026"));

    // Empty settings mean the widest reach: the prescriptions of all patients and prescribers,
    // with every source on. Showing these lines for settings that failed to load would therefore
    // be wrong, not just vague.
    EXPECT_EQ(PrescriptionAssistantSettings::summaryLines({}),
        QStringList({ QString::fromUtf8(
                          "O prontuário do paciente e as receitas de todos os pacientes da clínica, sem nome."),
            QString::fromUtf8("As receitas de todos os médicos."),
            QString::fromUtf8("Fontes: modelos de receita, arquivos enviados, receitas já feitas, catálogo da ANVISA, "
                              "estudos da PubMed (laudo), conhecimento geral da IA."),
            QStringLiteral("0 pedidos prontos.") }));
    QJsonObject off { { "patient_scope", "patient" }, { "prescriber_scope", "mine" },
        { "prompts", QJsonArray { "a" } } };
    // Goes through sources() instead of naming the keys, so a source added later is switched off
    // here too and the "none" text still holds.
    for (const AssistantSource& source : PrescriptionAssistantSettings::sources())
        off.insert(source.key, false);
    EXPECT_EQ(PrescriptionAssistantSettings::summaryLines(off),
        QStringList({ QString::fromUtf8("Só o prontuário do paciente da receita."),
            QString::fromUtf8("Só as receitas de quem está prescrevendo."), QStringLiteral("Nenhuma fonte ligada."),
            QStringLiteral("1 pedido pronto.") }));
    // One prompt per line: the ends are trimmed and blank lines dropped.
    EXPECT_EQ(
        PrescriptionAssistantSettings::promptsFromText(QStringLiteral("a\n\n  b  \n")), QStringList({ "a", "b" }));
}

// Goes from a failed first load, through a retry, to a saved change, and checks at each stage that
// the values come from the service and not from the defaults.
TEST_F(PrescriptionAssistantTest, ConfigureWaitsForTheStoredSettingsAndSavesThroughTheDialog)
{
    // Every try of the first load loses its answer.
    service().injectFault("GET", assistantPath, FakeFault { FakeFault::Kind::dropAfterWork }, 10);
    PrescriptionAssistantSettingsTab* tab = openTab();
    ASSERT_EQ(tab->scaffold()->status(), PageStatus::error);
    // The defaults the dialog would offer now would overwrite what the service holds.
    EXPECT_FALSE(tab->configureButton()->isEnabled());
    // Some of the ten faults may be left over, and the retry would meet them.
    service().clearFaults();
    ASSERT_TRUE(click(tab, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([tab] { return tab->scaffold()->status() == PageStatus::data; }));
    settleLayouts();
    EXPECT_TRUE(tab->configureButton()->isEnabled());
    // The stored scope is the prescriber's own, while empty settings would read as all
    // prescribers. This line therefore proves that the stored settings arrived.
    EXPECT_TRUE(shows(tab, QString::fromUtf8("Só as receitas de quem está prescrevendo.")));
    EXPECT_TRUE(shows(tab, QString::fromUtf8("~16 páginas de texto lidas · por Ana Souza")));
    grabToPng(&window(), "prescription_assistant_1366");
    tab->configureButton()->click();
    PrescriptionAssistantDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<PrescriptionAssistantDialog>()) != nullptr; }));
    grabDialogToPng(dialog, "prescription_assistant_dialog");
    // The first switch is the source stored as "use_models", as the request below shows.
    dialog->sourceSwitches().first()->click();
    dialog->promptsEdit()->setPlainText(QStringLiteral("Primeiro\n\n  Segundo  \n"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PrescriptionAssistantDialog>() == nullptr; }));
    // The whole body is compared, so any setting sent without having been changed fails the test.
    const QJsonObject sent = service().requestsTo("PUT", assistantPath).back().json().toObject();
    // Only what was changed; the service keeps the rest.
    EXPECT_EQ(sent, (QJsonObject { { "use_models", false }, { "prompts", QJsonArray { "Primeiro", "Segundo" } } }));
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QString::fromUtf8("Configuração do assistente salva.")); }));
    settleLayouts();
    EXPECT_TRUE(shows(tab, QStringLiteral("2 pedidos prontos.")));
    EXPECT_EQ(tab->settings().value("use_models"), false);
    // Neither of these two was sent. After the save the tab must still hold them as the service
    // does, not fall back to the defaults.
    EXPECT_EQ(tab->settings().value("use_pubmed"), false);
    EXPECT_EQ(tab->settings().value("prescriber_scope"), "mine");
}

// The settings go out as they stood at "Salvar": a source or scope switched while they travel would be
// closed away unsaved.
TEST_F(PrescriptionAssistantTest, TheDialogTakesNoChangeWhileItIsSaving)
{
    using namespace std::chrono_literals;
    PrescriptionAssistantSettingsTab* tab = openTab();
    tab->configureButton()->click();
    PrescriptionAssistantDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<PrescriptionAssistantDialog>()) != nullptr; }));
    // Holding the answer back for 3 seconds keeps the save under way while the controls below are
    // pressed. It is set before "Salvar", which sends the request.
    service().injectFault("PUT", assistantPath, { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // Once the PUT is recorded its body is fixed, so whatever changes from here on could not be
    // part of it.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", assistantPath).empty(); }));

    AppSwitch* source = dialog->sourceSwitches().first();
    // The state is compared before and after the press, which holds however the dialog turns the
    // press away.
    const bool wasOn = source->isChecked();
    // Sent as a mouse event to the widget, the way a user's press reaches it.
    QTest::mouseClick(source, Qt::LeftButton);
    EXPECT_EQ(source->isChecked(), wasOn);
    QRadioButton* patientOnly = nullptr;
    for (QRadioButton* option : dialog->findChildren<QRadioButton*>()) {
        if (option->text() == QStringLiteral("Só o paciente da receita"))
            patientOnly = option;
    }
    // The option is found by its text, so a reworded label stops the test here instead of at a
    // null pointer.
    ASSERT_NE(patientOnly, nullptr);
    const bool wasChosen = patientOnly->isChecked();
    QTest::mouseClick(patientOnly, Qt::LeftButton);
    EXPECT_EQ(patientOnly->isChecked(), wasChosen);

    // The dialog may be deleted when its save ends, and a QPointer turns null then. The wait takes
    // deletion, hiding or a notice as the end, and the delete does nothing if the dialog is
    // already gone.
    QPointer<PrescriptionAssistantDialog> alive(dialog);
    EXPECT_TRUE(waitUntil([this, alive] { return alive.isNull() || !alive->isVisible() || !notices().isEmpty(); }));
    delete alive.data();
}

// Left after its save lost its answer, the dialog may have stored the settings: the tab reads them again
// rather than keep showing the old ones.
TEST_F(PrescriptionAssistantTest, ADialogLeftAfterALostSaveHasTheSettingsReadAgain)
{
    PrescriptionAssistantSettingsTab* tab = openTab();
    // The source must not be off at the start, or finding it off at the end would prove nothing.
    ASSERT_NE(tab->settings().value("use_models"), false);
    tab->configureButton()->click();
    PrescriptionAssistantDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<PrescriptionAssistantDialog>()) != nullptr; }));
    dialog->sourceSwitches().first()->click();
    service().injectFault("PUT", assistantPath, { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // Counted after the lost save and before the dialog is left, so the read awaited below is the
    // one that leaving it causes.
    const std::size_t reads = service().requestsTo("GET", assistantPath).size();
    // "Cancelar" may still be disabled when the notice appears, and a press would then be lost.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Cancelar") && button(dialog, "Cancelar")->isEnabled(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    // The request alone is not enough: the tab must also have taken over the value the service
    // stored.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", assistantPath).size() > reads
            && tab->settings().value("use_models") == false;
    }));
    // The save was never confirmed, so its success may not be announced, even though the new read
    // shows it stored.
    EXPECT_FALSE(notices().contains(QString::fromUtf8("Configuração do assistente salva.")));
}

TEST_F(PrescriptionAssistantTest, SeveralFilesAreSentOneAtATimeAndARefusedOneIsNamed)
{
    PrescriptionAssistantSettingsTab* tab = openTab();
    // The file to be refused stands in the middle, which shows that the run goes on after a
    // refusal.
    picked = { writeFile(QStringLiteral("catalogo.pdf")), writeFile(QStringLiteral("ilegivel.pdf")),
        writeFile(QStringLiteral("orientacoes.txt")) };
    ASSERT_TRUE(click(tab, QStringLiteral("Enviar arquivo")));
    // One file was there and two of the three are accepted, which makes 3. Both conditions are
    // needed: the run must be over and the new list read.
    ASSERT_TRUE(waitUntil([tab] { return !tab->isUploading() && tab->files().size() == 3; }));
    QStringList sent;
    for (const RecordedRequest& request : service().requestsTo("POST", assistantPath + QStringLiteral("/files")))
        sent.append(request.parts.value(0).fileName);
    // The order of the requests is the order of choosing, and the refused file was sent too: the
    // refusal is the service's.
    EXPECT_EQ(sent, QStringList({ "catalogo.pdf", "ilegivel.pdf", "orientacoes.txt" }));
    // An exact comparison: the refused file is named with its reason, and the two accepted ones
    // give no notice.
    EXPECT_EQ(notices(), QStringList({ QString::fromUtf8("ilegivel.pdf: Não deu para ler o texto deste arquivo.") }));
    settleLayouts();
    EXPECT_TRUE(shows(tab, QStringLiteral("orientacoes.txt")));
    EXPECT_TRUE(shows(tab, QString::fromUtf8("~3 páginas de texto lidas · por Ana Souza · em 16/12/2026")));
}

// The file may be stored though its answer was lost: said as unknown, and the list read after the run shows it.
TEST_F(PrescriptionAssistantTest, AnUploadWhoseAnswerIsLostIsToldAsUnconfirmed)
{
    PrescriptionAssistantSettingsTab* tab = openTab();
    picked = { writeFile(QStringLiteral("catalogo.pdf")) };
    service().injectFault("POST", assistantPath + QStringLiteral("/files"), { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(tab, QStringLiteral("Enviar arquivo")));
    // The stored file and the new one make 2, although the tab got no answer to its upload.
    ASSERT_TRUE(waitUntil([tab] { return !tab->isUploading() && tab->files().size() == 2; }));
    EXPECT_EQ(notices(), QStringList({ QStringLiteral("catalogo.pdf: ") + ErrorTexts::unconfirmedSave }));
}

TEST_F(PrescriptionAssistantTest, AFileIsRemovedOnceHoweverFastRemoverIsPressed)
{
    PrescriptionAssistantSettingsTab* tab = openTab();
    // The helper gets the means to press the button, the path whose requests count, and a test for
    // the state while the removal runs.
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [tab] {
            // The bin is looked up again at each press, since the list may have been rebuilt in
            // between. The result says whether there was a bin to press.
            AppIconButton* remove = bin(tab);
            if (remove)
                QTest::mouseClick(remove, Qt::LeftButton);
            return remove != nullptr;
        },
        assistantPath + QStringLiteral("/files/1101"),
        [tab] { return bin(tab) && !bin(tab)->isEnabled() && bin(tab)->isBusy(); } });
}

// The file may be gone though the answer was lost: told as unconfirmed, and the list read again shows it gone.
TEST_F(PrescriptionAssistantTest, ARemovalWhoseAnswerIsLostIsToldAsUnconfirmedAndTheFilesAreReadAgain)
{
    PrescriptionAssistantSettingsTab* tab = openTab();
    ASSERT_EQ(tab->files().size(), 1);
    service().injectFault("DELETE", assistantPath + QStringLiteral("/files/{id}"), { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    // mouseClick needs a real widget, so a missing bin stops the test here.
    ASSERT_TRUE(bin(tab));
    QTest::mouseClick(bin(tab), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The entry leaves the list through a new read, because the DELETE brought no answer to act
    // on.
    EXPECT_TRUE(waitUntil([tab] { return tab->files().isEmpty(); }));
}

// Without material yet, a book heads the empty list with the way to send the first file.
TEST_F(PrescriptionAssistantTest, NoFilesShowsTheBookHeadedEmptyState)
{
    // Replaced before the tab opens, so that its first load already finds no files.
    service().replace("GET", assistantPath,
        FakeAnswer::json(QJsonObject { { "settings", QJsonObject {} }, { "files", QJsonArray {} } }));
    PrescriptionAssistantSettingsTab* tab = openTab();
    EmptyState* empty = nullptr;
    // The widget may exist while hidden, so the wait asks for it to be visible and keeps the
    // pointer for the checks below.
    ASSERT_TRUE(waitUntil([&] {
        empty = tab->findChild<EmptyState*>();
        return empty && empty->isVisible();
    }));
    EXPECT_EQ(empty->title(), u"Nenhum arquivo ainda");
    EXPECT_EQ(empty->iconName(), u"menu_book");
}

TEST_F(PrescriptionAssistantTest, AUserWithoutTheSettingsRightOnlyLooks)
{
    // The user is changed before the tab is built, so the tab is drawn with the lesser rights from
    // the start.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    PrescriptionAssistantSettingsTab* tab = openTab();
    EXPECT_EQ(button(tab, QStringLiteral("Enviar arquivo")), nullptr);
    // The bin is known by its tooltip only; the file is listed, so its absence is what the right decides.
    ASSERT_TRUE(shows(tab, QString::fromUtf8("Catálogo farmácia parceira.pdf")));
    // shownBin() is asked and not bin(), as a remove button of any other type would be just as
    // wrong here.
    EXPECT_EQ(shownBin(tab), nullptr);
    // The settings may still be looked at: the dialog opens with its controls disabled, without
    // "Salvar" and with "Fechar" as the way out.
    tab->configureButton()->click();
    PrescriptionAssistantDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<PrescriptionAssistantDialog>()) != nullptr; }));
    EXPECT_EQ(button(dialog, QStringLiteral("Salvar")), nullptr);
    EXPECT_FALSE(dialog->sourceSwitches().first()->isEnabled());
    EXPECT_FALSE(dialog->promptsEdit()->isEnabled());
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PrescriptionAssistantDialog>() == nullptr; }));
    // Checked once the dialog has closed, so a save made on closing would be caught as well.
    EXPECT_TRUE(service().requestsTo("PUT", assistantPath).empty());
}
