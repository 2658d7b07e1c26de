// The automatic messages of the patients settings hub ("Aniversário", and "Autocadastro" with its message
// and the reception's QR code) against the development service, and the message block as a table.

#include "core/api/error_texts.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/models/patient_outreach_block.h"
#include "features/patients/widgets/patient_settings_dialog.h"
#include "features/patients/widgets/registration_link_dialog.h"
#include "features/patients/widgets/settings/patient_outreach_tab.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFile>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace oravela;
using namespace oravela::tests;

// Checks the path from stored settings to the body of a save: fromConfig fills gaps, toConfig
// writes a complete block, and patientOutreachSaveBody places the blocks into the configuration
// that was read.
TEST(PatientOutreachBlockTest, EveryBlockGoesBackWithItsEightKeys)
{
    // An empty configuration yields the default timing, and a missing attachment is written as
    // explicit nulls rather than left out, so the block has the same keys whatever was read.
    const PatientOutreachBlock empty = PatientOutreachBlock::fromConfig({});
    EXPECT_EQ(empty.toConfig(),
        (QJsonObject { { "enabled", false }, { "message", "" }, { "attachment_file_id", QJsonValue::Null },
            { "attachment_name", QJsonValue::Null }, { "mode", "month_start" }, { "days_before", 7 },
            { "days_after", 2 }, { "max_attempts", 1 } }));
    // Each value here is slightly off: the text "true" is not a boolean and reads as off, 5.9 days
    // are cut to 5, and the message loses its outer spaces when written. A name without a file id
    // is enough to count as an attachment.
    PatientOutreachBlock read = PatientOutreachBlock::fromConfig(QJsonObject { { "enabled", "true" },
        { "message", "  Oi  " }, { "days_after", 5.9 }, { "attachment_name", "a.png" }, { "mode", "days" } });
    EXPECT_FALSE(read.enabled) << "only a true switch counts";
    EXPECT_EQ(read.daysAfter, 5);
    EXPECT_TRUE(read.hasAttachment());
    EXPECT_EQ(read.toConfig().value(u"message"), QJsonValue("Oi"));

    // Blocks are matched to their keys by position: the first goes to "envio", the second to
    // "follow_up". A block replaces the stored one whole, so "old" disappears and the size is 8
    // rather than 9, while "extra", which belongs to no block, is kept.
    const QJsonObject body
        = patientOutreachSaveBody(true, QJsonObject { { "envio", QJsonObject { { "old", 1 } } }, { "extra", "kept" } },
            patientOutreachBlockKeys(PatientOutreachKind::cadastro), { read, empty });
    EXPECT_EQ(body.value(u"enabled"), QJsonValue(true));
    const QJsonObject config = body.value(u"config").toObject();
    EXPECT_EQ(config.value(u"extra"), QJsonValue("kept"));
    EXPECT_EQ(config.value(u"envio").toObject().size(), 8);
    EXPECT_EQ(config.value(u"follow_up").toObject(), empty.toConfig());
    EXPECT_EQ(patientOutreachDaysLabel(1), u"1 dia");
    EXPECT_EQ(patientOutreachTimesLabel(3), u"3 vezes");
}

namespace {

// Stands in for the system's file dialog and answers at once with one path, whatever options it is
// given.
class OutreachTestPicker : public FilePicker
{
public:
    explicit OutreachTestPicker(const QString& path)
        : m_path(path)
    {
    }
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override
    {
        co_return QStringList { m_path };
    }

private:
    // A reference, not a copy: a test sets the path after the picker may already exist, and the
    // picker reads it when asked. The string must outlive the picker.
    const QString& m_path;
};

class PatientOutreachHubTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The fake is wrapped in the real SafeFilePicker, so a chosen path still goes through that
        // class before it reaches the message. It is in place before a test opens the hub.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<OutreachTestPicker>(m_nextPath));
        });
        resizeWindow(1366, 768);
    }

    // Shown without blocking, so the test can go on driving it. The hub deletes itself when
    // closed, and the returned pointer must not be used after that.
    PatientSettingsDialog* openHub(PatientSettingsTab tab)
    {
        session();
        PatientSettingsInputs inputs;
        inputs.tab = tab;
        auto* hub = new PatientSettingsDialog(&window(), std::move(inputs));
        hub->setAttribute(Qt::WA_DeleteOnClose);
        hub->show();
        return hub;
    }

    // The save button marks a finished load: it is absent while the settings are missing. The tab
    // is looked up anew on each try, so one that was rebuilt meanwhile is found. On a timeout the
    // result is null even if some tab exists, which the tests check first.
    static PatientOutreachTab* loadedTab(QWidget* hub)
    {
        PatientOutreachTab* tab = nullptr;
        const bool loaded = waitUntil([&] {
            tab = hub->findChild<PatientOutreachTab*>();
            return tab && tab->isVisible() && findNamed<QPushButton>(tab, "patientOutreachSave");
        });
        return loaded ? tab : nullptr;
    }

    // Returns what the service has recorded up to now for one flow, so a test waiting for a
    // further save has to call it again.
    std::vector<RecordedRequest> saves(const char* flow)
    {
        return service().requestsTo("PUT", QStringLiteral("/v1/patient-outreach-settings/") + QLatin1String(flow));
    }

    QTemporaryDir m_folder;
    QString m_nextPath;
};

} // namespace

// A clinic that never set its birthday messages starts with everything off and the usual timing; the
// manager switches them on, writes the advance message with a variable and saves every key of both blocks.
TEST_F(PatientOutreachHubTest, BirthdayMessagesAreSwitchedOnWrittenAndSaved)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::aniversario);
    PatientOutreachTab* tab = loadedTab(hub);
    ASSERT_NE(tab, nullptr);
    const auto switches = tab->findChildren<AppSwitch*>();
    ASSERT_EQ(switches.size(), 3);
    for (const AppSwitch* toggle : switches)
        EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(button(tab, QStringLiteral("Inserir variável")), nullptr) << "a block switched off shows its header only";

    // The first switch is that of the whole flow and the second that of the advance message. The
    // third block stays off, yet is expected in the saved body further down.
    QTest::mouseClick(switches[0], Qt::LeftButton);
    QTest::mouseClick(switches[1], Qt::LeftButton);
    auto* when = tab->findChild<AppSelectField*>();
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->value().toString(), u"month_start");
    ASSERT_TRUE(chooseOption(when, QStringLiteral("Alguns dias antes")));
    // The field for the number of days appears after "Alguns dias antes" is chosen and has no name
    // to look for, so it is recognised as the visible select that is not the mode.
    AppSelectField* before = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (AppSelectField* field : tab->findChildren<AppSelectField*>())
            if (field != when && field->isVisible())
                before = field;
        return before != nullptr;
    }));
    ASSERT_TRUE(chooseOption(before, QStringLiteral("15 dias")));
    auto* message = tab->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(chooseMenuEntry(button(tab, QStringLiteral("Inserir variável")), QStringLiteral("Idade")));
    EXPECT_EQ(message->toPlainText(), u"{idade}") << "a message never clicked into takes exactly the token";
    // Typing continues behind the inserted token. The trailing space is there on purpose: the save
    // must carry "{idade} anos!" without it.
    QTest::keyClicks(message, QStringLiteral(" anos! "));
    grabToPng(hub, QStringLiteral("patient_outreach_birthday"));

    ASSERT_TRUE(click(tab, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Ajustes de envio salvos."); }));
    const auto sent = saves("aniversario");
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent.front().json().toObject();
    EXPECT_EQ(body.value(u"enabled"), QJsonValue(true));
    const QJsonObject previa = body.value(u"config").toObject().value(u"previa").toObject();
    EXPECT_EQ(previa.value(u"message"), QJsonValue("{idade} anos!"));
    EXPECT_EQ(previa.value(u"mode"), QJsonValue("days"));
    EXPECT_EQ(previa.value(u"days_before"), QJsonValue(15));
    // The message of the day was never switched on, but its block is still sent complete.
    EXPECT_EQ(body.value(u"config").toObject().value(u"dia").toObject().size(), 8);
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/patient-outreach-settings/documentos").empty());
}

// The registration message keeps what the service sent, takes an attachment, and the reception's QR code
// opens the general link's dialog.
TEST_F(PatientOutreachHubTest, TheRegistrationMessageTakesAnAttachmentAndTheQrOpensTheGeneralLink)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::autocadastro);
    PatientOutreachTab* tab = loadedTab(hub);
    ASSERT_NE(tab, nullptr) << "\"Envio do link\" comes first";
    auto* message = tab->findChild<QPlainTextEdit*>();
    EXPECT_TRUE(message->toPlainText().contains(u"{link}"));

    // Set before "Anexar" is used, because the picker hands out whatever path stands here at that
    // moment.
    m_nextPath = m_folder.filePath(QStringLiteral("boas-vindas.png"));
    QFile file(m_nextPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG demo"));
    // Closing flushes the buffered bytes to disk; until then the application could read an empty
    // file.
    file.close();
    ASSERT_TRUE(chooseMenuEntry(button(tab, QStringLiteral("Anexar")), QStringLiteral("Foto")));
    ASSERT_TRUE(
        waitUntil([tab] { return shows(tab, QStringLiteral("boas-vindas.png")) || button(tab, "Anexar") == nullptr; }));
    EXPECT_EQ(button(tab, QStringLiteral("Anexar")), nullptr) << "one attachment per message";
    ASSERT_TRUE(click(tab, QStringLiteral("Salvar")));
    // The request is recorded before its answer has been handled, so this wait is enough to read
    // the body but not to know that the save is over. The notice is awaited separately below.
    ASSERT_TRUE(waitUntil([this] { return !saves("cadastro").empty(); }));
    const QJsonObject envio
        = saves("cadastro").front().json().toObject().value(u"config").toObject().value(u"envio").toObject();
    EXPECT_EQ(envio.value(u"attachment_name"), QJsonValue("boas-vindas.png"));
    EXPECT_FALSE(envio.value(u"attachment_file_id").toString().isEmpty());
    EXPECT_EQ(envio.value(u"enabled"), QJsonValue(true)) << "the block without a switch keeps what it had";
    // The tab stays until its save was answered.
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Ajustes de envio salvos."); }));
    // The remove button is found by its tooltip, and hidden ones are passed over.
    QAbstractButton* unattach = nullptr;
    for (QAbstractButton* candidate : tab->findChildren<QAbstractButton*>()) {
        if (candidate->toolTip() == u"Remover anexo" && candidate->isVisible())
            unattach = candidate;
    }
    ASSERT_NE(unattach, nullptr);
    QTest::mouseClick(unattach, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([tab] { return button(tab, QStringLiteral("Anexar")) != nullptr; }))
        << "the attachment removed, another can be chosen";

    ASSERT_TRUE(click(hub, QStringLiteral("QR code")));
    ASSERT_TRUE(waitUntil([hub] { return button(hub, QStringLiteral("Ver QR e imprimir plaqueta")) != nullptr; }));
    grabToPng(hub, QStringLiteral("patient_self_registration_qr"));
    // Counted before the clicks so that the check is about the difference, whatever the hub has
    // fetched already.
    const size_t fetchesBefore = service().requestsTo("GET", "/v1/patients/registration-links/general").size();
    // The button is looked up once and pressed twice with no wait in between, so the second press
    // falls while the first fetch is still on its way.
    QAbstractButton* openQr = button(hub, QStringLiteral("Ver QR e imprimir plaqueta"));
    QTest::mouseClick(openQr, Qt::LeftButton);
    QTest::mouseClick(openQr, Qt::LeftButton);
    RegistrationLinkDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/registration-links/general").size(), fetchesBefore + 1)
        << "a double click fetches the link once";
    dialog->reject();
    // The old dialog has to be gone before the next press; otherwise the wait that follows would
    // find it and pass without a new one having opened.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegistrationLinkDialog>() == nullptr; }));
    ASSERT_TRUE(click(hub, QStringLiteral("Ver QR e imprimir plaqueta")));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegistrationLinkDialog>()) != nullptr; }))
        << "once closed, the dialog opens again";
    EXPECT_TRUE(dialog->isGeneral());
    EXPECT_TRUE(dialog->url().endsWith(u"/autocadastro/clinica-demo"));
    for (const char* name : { "registrationCopyLink", "registrationPrintPoster" }) {
        EXPECT_EQ(dialog->findChild<QPushButton*>(QLatin1String(name))->width(), 48) << name << ": square icon buttons";
    }
    dialog->reject();

    // From here the service refuses the link. The error notice shows that a press asks the service
    // again instead of reusing the link fetched earlier.
    service().replace("GET", "/v1/patients/registration-links/general", FakeAnswer::json(QJsonObject {}, 500));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegistrationLinkDialog>() == nullptr; }));
    ASSERT_TRUE(click(hub, QStringLiteral("Ver QR e imprimir plaqueta")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Erro ao gerar o QR de autocadastro."); }));
}

// "Envio do link" tapped while it is shown keeps the message being written and reads nothing again.
TEST_F(PatientOutreachHubTest, TheShownSubTabTappedAgainKeepsTheMessageBeingWritten)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::autocadastro);
    PatientOutreachTab* tab = loadedTab(hub);
    ASSERT_NE(tab, nullptr);
    auto* message = tab->findChild<QPlainTextEdit*>();
    // Selecting everything makes the typed text replace the message that was loaded.
    message->selectAll();
    QTest::keyClicks(message, QStringLiteral("Oi {primeiro_nome}, falta pouco: {link}"));
    const size_t readsBefore = service().requestsTo("GET", "/v1/patient-outreach-settings").size();
    const QPointer<QPlainTextEdit> written(message);
    ASSERT_TRUE(click(hub, QStringLiteral("Envio do link")));
    // Widgets given to deleteLater go away when the event loop handles it. Forcing that here makes
    // a replaced editor disappear now, so the pointer check below can't pass on one that is merely
    // waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(written) << "the tab was built anew";
    EXPECT_EQ(written->toPlainText(), u"Oi {primeiro_nome}, falta pouco: {link}");
    EXPECT_EQ(service().requestsTo("GET", "/v1/patient-outreach-settings").size(), readsBefore);
}

// A message being saved keeps its tab, and the hub on it, until its answer is told: gone, the answer would be
// told nowhere. Once told, the tabs change again.
TEST_F(PatientOutreachHubTest, AMessageBeingSavedStaysShownUntilItsAnswerIsTold)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::autocadastro);
    PatientOutreachTab* tab = loadedTab(hub);
    ASSERT_NE(tab, nullptr);
    service().replace("PUT", "/v1/patient-outreach-settings/{flow}",
        FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível." } }, 422));
    ASSERT_TRUE(click(tab, QStringLiteral("Salvar")));
    // This first save is refused, but a refusal is an answer too: once the notice is up, the move
    // to "QR code" must work.
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Erro ao salvar: Serviço indisponível.")); }));
    ASSERT_TRUE(click(hub, QStringLiteral("QR code")));
    ASSERT_TRUE(waitUntil([hub] { return shows(hub, QStringLiteral("Plaqueta da recepção")); }));

    ASSERT_TRUE(click(hub, QStringLiteral("Envio do link")));
    // The tab left before is put away on a later turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tab = loadedTab(hub);
    ASSERT_NE(tab, nullptr);
    // This answer never comes, so the tab remains in its saving state for the rest of the test.
    service().replace("PUT", "/v1/patient-outreach-settings/{flow}", FakeAnswer::hanging());
    const QPointer<PatientOutreachTab> saving(tab);
    ASSERT_TRUE(click(tab, QStringLiteral("Salvar")));
    ASSERT_TRUE(tab->isSaving());
    // Two ways of leaving are tried, another sub-tab and another tab of the hub. Both clicks land,
    // yet neither may replace the tab that is saving.
    ASSERT_TRUE(click(hub, QStringLiteral("QR code")));
    ASSERT_TRUE(click(hub, QStringLiteral("Listas")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(saving) << "the tab went while its save was on its way";
    EXPECT_TRUE(saving->isVisible());
    EXPECT_EQ(hub->shownTab(), PatientSettingsTab::autocadastro);
}

// Walks one hub through a failed load, a retry, a refused save and a save left waiting. The
// answers of the service are swapped before the step that needs them, the first even before the
// hub opens, since opening it starts the load.
TEST_F(PatientOutreachHubTest, AFailedLoadOffersARetryAndAFailedSaveKeepsTheEdits)
{
    service().replace("GET", "/v1/patient-outreach-settings", FakeAnswer::json(QJsonObject {}, 500));
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::aniversario);
    ASSERT_TRUE(
        waitUntil([hub] { return shows(hub, QStringLiteral("Não foi possível carregar os ajustes de envio.")); }));
    EXPECT_EQ(button(hub, QStringLiteral("Salvar")), nullptr);

    // The answer is deliberately sparse: there is no advance block, the day's block has two keys,
    // and "canal" is a key the tab has no field for. It must come back in the save all the same.
    service().replace("GET", "/v1/patient-outreach-settings",
        FakeAnswer::json(QJsonObject { { "flows",
            QJsonObject { { "aniversario",
                QJsonObject { { "enabled", true },
                    { "config",
                        QJsonObject { { "dia", QJsonObject { { "enabled", true }, { "message", "Parabéns!" } } },
                            { "canal", "whatsapp" } } } } } } } }));
    service().replace("PUT", "/v1/patient-outreach-settings/{flow}",
        FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível." } }, 422));
    ASSERT_TRUE(click(hub, QStringLiteral("Tentar de novo")));
    PatientOutreachTab* tab = loadedTab(hub);
    ASSERT_NE(tab, nullptr);
    // The editor of the advance message counts as the first even though its block is off. value(1)
    // gives null instead of failing when there are fewer than two, which the next check reports.
    QPlainTextEdit* message = tab->findChildren<QPlainTextEdit*>().value(1);
    ASSERT_NE(message, nullptr) << "the message of the day comes second";
    EXPECT_EQ(message->toPlainText(), u"Parabéns!");
    ASSERT_TRUE(click(tab, QStringLiteral("Salvar")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Erro ao salvar: Serviço indisponível."); }))
        << notices().join(u'|').toStdString();
    EXPECT_EQ(message->toPlainText(), u"Parabéns!");
    const auto sent = saves("aniversario");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().toObject().value(u"config").toObject().value(u"canal"), QJsonValue("whatsapp"));

    // Another try waits with its save icon turning and its label kept.
    service().replace("PUT", "/v1/patient-outreach-settings/{flow}", FakeAnswer::hanging());
    QPushButton* save = findNamed<QPushButton>(tab, "patientOutreachSave");
    EXPECT_FALSE(save->icon().isNull());
    QTest::mouseClick(save, Qt::LeftButton);
    // Two in total: the refused save from before and the one now waiting.
    ASSERT_TRUE(waitUntil([this] { return saves("aniversario").size() == 2u; }));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->text(), "Salvar");
}

// A save whose answer was lost is sent again under its key, so the service takes it once; the next save after a
// definite answer is another write.
TEST_F(PatientOutreachHubTest, ASaveRetriedAfterALostAnswerKeepsItsKey)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::aniversario);
    PatientOutreachTab* tab = loadedTab(hub);
    ASSERT_NE(tab, nullptr);
    // The service does the work and then drops the answer, so the application can't tell whether
    // the save was stored.
    service().injectFault("PUT", "/v1/patient-outreach-settings/aniversario", { FakeFault::Kind::dropAfterWork });
    for (size_t press = 1; press <= 3; ++press) {
        ASSERT_TRUE(clickOnceEnabled(tab, QStringLiteral("Salvar")));
        // Both conditions are needed: the count rises as soon as the request arrives, while
        // isSaving ends when its outcome is handled. Pressing on before that would not be a retry.
        ASSERT_TRUE(waitUntil([&] { return saves("aniversario").size() == press && !tab->isSaving(); }));
    }
    EXPECT_TRUE(notices().contains(ErrorTexts::unconfirmedSave)) << notices().join(u'|').toStdString();
    // Expected over the three presses: the first loses its answer, the second repeats the same
    // key, and the third, coming after a definite answer, has a new one.
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(saves("aniversario"))));
}
