// The copilot page against the development service, as a user meets it: suggestions and typed messages with
// the history they carry, the Enter key, a report downloaded, an authorisation that only the latest box
// gives, attachments chosen and refused, a refused send retried with its files, and the pages shown when
// the copilot is switched off or not allowed; the operations dialog by area.

#include "core/audio/audio_capture.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/copilot/screens/copilot_screen.h"
#include "features/copilot/widgets/copilot_operations_dialog.h"
#include "features/copilot/widgets/copilot_report_card.h"
#include "features/copilot/widgets/copilot_turn_view.h"

#include "chosen_file_picker.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_audio_capture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

const QString chatPath = QStringLiteral("/v1/concierge/copilot/chat");

class CopilotScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // Cases change picked after the page is open, and one changes it between two presses of
        // the attach button, so each choice has to offer the list as it stands at that press.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(picked));
        });
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        scope().overrideWith(audioCaptureFactoryProvider,
            [this](ProviderScope&) { return std::make_unique<StandInAudioCaptureFactory>(microphone); });
        // The cast hands the recorder over under its interface type, so template deduction works
        // with SystemFileOpener and not with the recorder's own class.
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
        session();
    }

    // Any status other than loading ends the wait, which is what lets the denied page open through
    // the same helper. EXPECT is used because ASSERT returns nothing and cannot stand in a
    // function that returns a value.
    CopilotScreen* openPage()
    {
        auto* screen = show(new CopilotScreen);
        EXPECT_TRUE(waitUntil([screen] { return screen->scaffold()->status() != PageStatus::loading; }));
        settleLayouts();
        return screen;
    }

    // Changes the service's stored row, so it can be called with the page already open: the rate
    // limit case turns the limit on after attaching a file, and the next send meets it.
    void setSwitches(const QJsonObject& changes)
    {
        devService().store().update(QStringLiteral("copilot_switches"), QStringLiteral("1"), changes);
    }

    // Sends `text` as typed, with Enter, and waits for the answer.
    static void ask(CopilotScreen* screen, const QString& text)
    {
        // The text is added to what the field already holds: after "Oi" and a line break, asking
        // "tudo bem?" sends both lines as one message.
        type(screen->input(), text);
        QTest::keyClick(screen->input(), Qt::Key_Return);
        // Idle is read as "answered", which holds because the send has already begun when the key
        // press returns.
        EXPECT_TRUE(waitUntil([screen] { return !screen->isSending(); }));
        settleLayouts();
    }

    // At least one chat request must have been recorded, since back() on an empty list is
    // undefined. It reads a JSON body; a message with files goes as a form and is read through the
    // request's parts instead.
    QJsonObject lastChat() { return service().requestsTo("POST", chatPath).back().json().toObject(); }

    // Reads the text through each reply's document, so formatting is dropped and a case compares
    // plain words.
    static QStringList replies(CopilotScreen* screen)
    {
        QStringList texts;
        for (const RichContentPreview* reply :
            screen->findChildren<RichContentPreview*>(QStringLiteral("copilotReply")))
            texts.append(reply->document()->toPlainText());
        return texts;
    }

    // Looks through the whole page, so the buttons of boxes already answered or replaced come back
    // too. Callers take index 0 as the oldest box and rely on the exact label.
    static QList<QPushButton*> boxButtons(CopilotScreen* screen, const QString& label)
    {
        QList<QPushButton*> buttons;
        for (QPushButton* found : screen->findChildren<QPushButton*>()) {
            if (found->text() == label)
                buttons.append(found);
        }
        return buttons;
    }

    // Fills the file with exactly size bytes, which is what the limit of 5 MB is measured against;
    // the content is no real image or PDF. The file is closed, and so fully written, when the
    // local QFile goes out of scope on return.
    QString writeFile(const QString& name, qsizetype size)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'p'));
        return path;
    }

    QStringList picked;
    // Kept apart from the download folder, so a file found there after a download cannot be one
    // that a case wrote to be attached.
    QTemporaryDir files;
    QTemporaryDir folder;
    // Built from folder's path, so folder has to stay declared above it: members are initialised
    // in the order of their declaration.
    DownloadsFolder downloads { folder.path() };
    RecordingFileOpener opener;
    StandInMicrophone microphone;
};

} // namespace

// The history holds what came before the message being sent: no key at all with the first one, two
// entries with the second, and none again once the conversation is started over.
TEST_F(CopilotScreenTest, SuggestionsAndTypedMessagesTravelWithTheConversation)
{
    CopilotScreen* screen = openPage();
    EXPECT_TRUE(shows(screen, QStringLiteral("Comece por aqui")));
    grabToPng(&window(), "copilot_welcome_1366");
    ASSERT_TRUE(click(screen, QStringLiteral("Quantos pacientes eu tenho?")));
    // One exchange makes two turns, the question and its reply, so waiting for both also covers
    // the reply having arrived.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isSending() && screen->turns().size() == 2; }));
    EXPECT_FALSE(lastChat().contains("history"));
    EXPECT_EQ(lastChat().value("message").toString(), "Quantos pacientes eu tenho?");
    EXPECT_TRUE(replies(screen).first().startsWith(QString::fromUtf8("Você tem ")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Pacientes: consulta")));

    // Spaces send nothing and stay; Shift+Enter breaks the line; Enter sends the trimmed text.
    type(screen->input(), QStringLiteral("   "));
    QTest::keyClick(screen->input(), Qt::Key_Return);
    EXPECT_EQ(screen->input()->toPlainText(), "   ");
    screen->input()->clear();
    type(screen->input(), QStringLiteral("Oi"));
    QTest::keyClick(screen->input(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(screen->input()->toPlainText(), "Oi\n");
    // Still the one request of the suggestion: neither Enter on blanks nor Shift+Enter reached the
    // service.
    EXPECT_EQ(service().requestsTo("POST", chatPath).size(), 1u);
    ask(screen, QStringLiteral("tudo bem?"));
    EXPECT_EQ(screen->input()->toPlainText(), QString());
    const QJsonArray history = lastChat().value("history").toArray();
    // The question and the reply of the first exchange; the message being sent travels in its own
    // field and is not repeated here.
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(
        history.at(0).toObject(), (QJsonObject { { "role", "user" }, { "content", "Quantos pacientes eu tenho?" } }));
    EXPECT_EQ(history.at(1).toObject().value("role").toString(), "assistant");
    EXPECT_EQ(lastChat().value("message").toString(), "Oi\ntudo bem?");
    grabToPng(&window(), "copilot_chat_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "copilot_chat_1024");

    // A new conversation starts with an empty history.
    auto* startOver = screen->findChild<QAbstractButton*>(QStringLiteral("copilotStartOver"));
    ASSERT_TRUE(startOver && startOver->isVisible());
    startOver->click();
    EXPECT_TRUE(screen->turns().isEmpty());
    EXPECT_FALSE(startOver->isVisible());
    ask(screen, QStringLiteral("de novo"));
    EXPECT_FALSE(lastChat().contains("history"));

    // The filled send button sends what is typed.
    auto* send = findNamed<QPushButton>(screen, QStringLiteral("copilotSend"));
    ASSERT_TRUE(send);
    EXPECT_EQ(send->property("variant").toString(), u"filled");
    EXPECT_EQ(send->toolTip(), u"Enviar");
    EXPECT_EQ(send->width(), send->height()) << "a square, not a pill";
    type(screen->input(), QStringLiteral("e amanhã?"));
    // Counted before the click, so the wait recognises the new request among those already
    // recorded. It waits for the request alone because only its message is checked.
    const std::size_t sent = service().requestsTo("POST", chatPath).size();
    send->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", chatPath).size() == sent + 1; }));
    EXPECT_EQ(lastChat().value("message").toString(), QString::fromUtf8("e amanhã?"));
}

TEST_F(CopilotScreenTest, AReportPreviewsTwentyRowsAndDownloadsItsCsv)
{
    CopilotScreen* screen = openPage();
    ask(screen, QString::fromUtf8("Relatório dos orçamentos em aberto"));
    auto* card = screen->findChild<CopilotReportCard*>();
    ASSERT_TRUE(card);
    // The report has 35 rows and the card stops at 20, so the table is a preview and the total has
    // to be told in words.
    EXPECT_EQ(card->table()->rowCount(), 20);
    EXPECT_EQ(card->table()->item(0, 0)->text(), "Ana Beatriz Souza");
    EXPECT_TRUE(shows(card, QStringLiteral("35 linhas")));
    EXPECT_TRUE(shows(card, QStringLiteral("Mostrando 20 de 35. O arquivo traz todas.")));
    grabToPng(&window(), "copilot_report_1366");
    card->csvButton()->click();
    // Read straight after the click with no wait in between, so the busy label and the disabled
    // PDF button must be set by the click itself.
    EXPECT_FALSE(card->pdfButton()->isEnabled());
    EXPECT_EQ(card->csvButton()->text(), QString::fromUtf8("Baixando…"));
    ASSERT_TRUE(waitUntil([card] { return card->csvButton()->isEnabled(); }));
    const auto asked = service().requestsTo("GET", "/v1/concierge/copilot/reports/orcamentos-abertos");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().queryValue("format"), "csv");
    const QString saved = QDir(folder.path()).filePath(QString::fromUtf8("Orçamentos em aberto_16_12_26.csv"));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(notices().contains(QStringLiteral("Salvo em ") + saved));
    ASSERT_EQ(opener.opened.size(), 1);
    // The button reading "Baixar Excel" is the one that asked for the csv format; its label and
    // look return once the download ends.
    EXPECT_EQ(card->csvButton()->text(), QStringLiteral("Baixar Excel"));
    EXPECT_EQ(card->csvButton()->property("variant").toString(), u"tonal");
}

TEST_F(CopilotScreenTest, OnlyTheLatestPendingBoxAuthorises)
{
    CopilotScreen* screen = openPage();
    ask(screen, QStringLiteral("apague o paciente de teste"));
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Precisa da sua autorização")));
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Alteração a executar: Pacientes: exclusão.")));
    grabToPng(&window(), "copilot_pending_1366");
    ask(screen, QStringLiteral("apague o outro também"));
    QList<QPushButton*> authorise = boxButtons(screen, QStringLiteral("Autorizar"));
    // Both boxes stay on the page. The second request for a change replaces the first as the one
    // that can be answered, so authorising and cancelling are both off in the older box.
    ASSERT_EQ(authorise.size(), 2);
    EXPECT_FALSE(authorise.at(0)->isEnabled());
    EXPECT_FALSE(boxButtons(screen, QStringLiteral("Cancelar")).at(0)->isEnabled());
    ASSERT_TRUE(authorise.at(1)->isEnabled());
    type(screen->input(), QStringLiteral("depois veja a agenda"));
    authorise.at(1)->click();
    // Two questions made four turns and the authorisation adds two, hence six. Index 4 is the
    // user's "sim, pode", and the history sent with it holds the four turns before it.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isSending() && screen->turns().size() == 6; }));
    EXPECT_EQ(screen->turns().at(4).text, "sim, pode");
    EXPECT_EQ(screen->input()->toPlainText(), "depois veja a agenda") << "the answer leaves the typed text";
    EXPECT_EQ(lastChat().value("message").toString(), "sim, pode");
    EXPECT_EQ(lastChat().value("history").toArray().size(), 4);
    settleLayouts();
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Pacientes: exclusão")));
    for (QPushButton* old : boxButtons(screen, QStringLiteral("Autorizar")))
        EXPECT_FALSE(old->isEnabled());
}

TEST_F(CopilotScreenTest, AttachmentsChosenRefusedAndSentAsAForm)
{
    CopilotScreen* screen = openPage();
    // Six files are offered and five are kept, so five is the most a message takes.
    for (int i = 1; i <= 6; ++i)
        picked.append(writeFile(QStringLiteral("receita%1.jpg").arg(i), 100));
    screen->findChild<QAbstractButton*>(QStringLiteral("copilot-attach"))->click();
    ASSERT_TRUE(waitUntil([screen] { return screen->attachments().size() == 5; }));
    // The limit includes its own value: 5 * 1024 * 1024 = 5242880 bytes are accepted and 5242881
    // are refused.
    picked = { writeFile(QStringLiteral("limite.pdf"), 5 * 1024 * 1024),
        writeFile(QStringLiteral("grande.pdf"), 5 * 1024 * 1024 + 1) };
    // One removed by its chip makes room for the file of exactly 5 MB; the larger one is named.
    auto* chip = screen->findChild<QWidget*>(QStringLiteral("copilotAttachmentChip"));
    ASSERT_TRUE(chip);
    chip->findChild<QAbstractButton*>()->click();
    ASSERT_EQ(screen->attachments().size(), 4);
    screen->findChild<QAbstractButton*>(QStringLiteral("copilot-attach"))->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList({ QStringLiteral("grande.pdf passa de 5 MB. Mande uma foto menor.") }));
    ASSERT_EQ(screen->attachments().size(), 5);
    EXPECT_EQ(screen->attachments().last().first, "limite.pdf");
    QStringList chips;
    for (QWidget* chipShown : screen->findChildren<QWidget*>(QStringLiteral("copilotAttachmentChip"))) {
        // Hidden chips are skipped, so one that was removed but still waits for its deletion does
        // not count as shown.
        if (chipShown->isVisible())
            chips.append(chipShown->findChild<QLabel*>(QStringLiteral("copilotAttachmentName"))->text());
    }
    EXPECT_EQ(chips, QStringList({ "receita2.jpg", "receita3.jpg", "receita4.jpg", "receita5.jpg", "limite.pdf" }));
    settleLayouts();
    grabToPng(&window(), "copilot_attachments_1366");
    ask(screen, QStringLiteral("leia as receitas"));
    const RecordedRequest sent = service().requestsTo("POST", chatPath).back();
    QStringList files;
    // Parts without a file name are the form's plain fields; the files must keep the order of the
    // chips.
    for (const RecordedPart& part : sent.parts) {
        if (!part.fileName.isEmpty())
            files.append(part.fileName);
    }
    EXPECT_EQ(files, QStringList({ "receita2.jpg", "receita3.jpg", "receita4.jpg", "receita5.jpg", "limite.pdf" }));
    EXPECT_TRUE(screen->attachments().isEmpty());
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("copilotAttachmentChip")));
    EXPECT_TRUE(
        shows(screen, QStringLiteral("Anexo: receita2.jpg, receita3.jpg, receita4.jpg, receita5.jpg, limite.pdf")));
}

TEST_F(CopilotScreenTest, ARateLimitedSendIsRetriedWithItsAttachments)
{
    CopilotScreen* screen = openPage();
    picked = { writeFile(QStringLiteral("exame.png"), 50) };
    screen->findChild<QAbstractButton*>(QStringLiteral("copilot-attach"))->click();
    ASSERT_TRUE(waitUntil([screen] { return screen->attachments().size() == 1; }));
    // Turned on only once the file is attached, so the refusal meets the chat message and nothing
    // before it.
    setSwitches({ { "rate_limited", true } });
    ask(screen, QStringLiteral("o que diz o exame?"));
    EXPECT_TRUE(shows(screen, QStringLiteral("Muitas perguntas seguidas. Espere um instante e tente de novo.")));
    ASSERT_EQ(screen->turns().size(), 2);
    setSwitches({ { "rate_limited", false } });
    grabToPng(&window(), "copilot_failure_1366");
    type(screen->input(), QStringLiteral("e o outro exame"));
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    // The retry takes the place of the refused exchange: the count stays at two turns, where a new
    // question would have made four.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isSending() && screen->turns().size() == 2; }));
    EXPECT_EQ(screen->input()->toPlainText(), "e o outro exame") << "the retry keeps what is being typed";
    ASSERT_EQ(service().requestsTo("POST", chatPath).size(), 2u);
    const RecordedRequest retried = service().requestsTo("POST", chatPath).back();
    // One plain field and the file make two parts, so the refused question is not sent along as
    // history of itself.
    ASSERT_EQ(retried.parts.size(), 2);
    EXPECT_EQ(retried.parts.at(1).fileName, "exame.png");
    EXPECT_EQ(screen->turns().at(0).text, "o que diz o exame?");
    EXPECT_EQ(screen->turns().at(1).role, CopilotTurn::Role::assistant);
    EXPECT_FALSE(shows(screen, QStringLiteral("Muitas perguntas seguidas. Espere um instante e tente de novo.")));
}

// A question whose answer was lost (the operations it asked for may be done) is told as unknown, not as the
// copilot's failure, and "Tentar novamente" asks it under its first key: nothing is done twice.
TEST_F(CopilotScreenTest, AQuestionRetriedAfterALostAnswerGoesUnderItsFirstKey)
{
    CopilotScreen* screen = openPage();
    // The service does the work and then drops the answer. Only the first request meets the fault,
    // so the retry gets its reply.
    service().injectFault("POST", chatPath, { FakeFault::Kind::dropAfterWork });
    ask(screen, QStringLiteral("quantos pacientes temos?"));
    EXPECT_TRUE(shows(screen, ErrorTexts::unconfirmedSave));
    EXPECT_FALSE(shows(screen, QStringLiteral("Não consegui responder agora. Tente de novo.")));
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([screen] { return !screen->isSending() && screen->turns().size() == 2; }));
    const auto asked = service().requestsTo("POST", chatPath);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.at(0).header("Idempotency-Key"), asked.at(1).header("Idempotency-Key"));
    EXPECT_EQ(screen->turns().at(1).role, CopilotTurn::Role::assistant);
}

TEST_F(CopilotScreenTest, TheUnavailablePages)
{
    struct Case
    {
        const char* what;
        QJsonObject switches;
        // Tells when the page can know: a copilot that is not configured is learnt from the answer
        // to a first message, while a missing permission shows as soon as the page opens.
        bool sendFirst;
        const char* title;
    };
    const Case cases[] = {
        { "not configured", { { "not_configured", true } }, true, "Copiloto ainda não ativado" },
        { "not allowed", { { "denied_user_ids", QJsonArray { 1 } } }, false, "Sem permissão para o Copiloto" },
    };
    for (const Case& c : cases) {
        setSwitches(c.switches);
        CopilotScreen* screen = openPage();
        if (c.sendFirst)
            ask(screen, QStringLiteral("oi"));
        ASSERT_TRUE(waitUntil([screen] { return screen->isUnavailable(); })) << c.what;
        auto* state = screen->findChild<EmptyState*>(QStringLiteral("copilotUnavailable"));
        ASSERT_TRUE(state && state->isVisible()) << c.what;
        EXPECT_EQ(state->title(), QString::fromUtf8(c.title));
        EXPECT_FALSE(screen->input()->isVisible());
        // Compared with a count taken here, not with zero, because requests from the first pass of
        // the loop are still recorded in the second.
        const size_t sent = service().requestsTo("POST", chatPath).size();
        // Called on the screen directly, since the field is hidden and nothing could be typed into
        // it.
        screen->send(QStringLiteral("mais uma"));
        EXPECT_EQ(service().requestsTo("POST", chatPath).size(), sent) << c.what;
        grabToPng(&window(), c.sendFirst ? "copilot_not_configured" : "copilot_denied");
        // Both switches are put back whichever was set, so the next pass starts from a working
        // copilot.
        setSwitches({ { "not_configured", false }, { "denied_user_ids", QJsonArray() } });
    }
}

TEST_F(CopilotScreenTest, TheHelpListsOperationsByArea)
{
    CopilotScreen* screen = openPage();
    screen->findChild<QAbstractButton*>(QStringLiteral("copilotHelp"))->click();
    CopilotOperationsDialog* dialog = nullptr;
    // The dialog can be up before its operations are listed, so the wait also asks for a first
    // area label.
    ASSERT_TRUE(waitUntil([&dialog] {
        dialog = visibleDialog<CopilotOperationsDialog>();
        return dialog && dialog->findChild<QLabel*>(QStringLiteral("copilotOperationArea"));
    }));
    EXPECT_EQ(dialog->summary()->text(),
        QString::fromUtf8("Ele opera 11 rotinas do sistema, sempre dentro do que o seu acesso permite. Alteração e "
                          "exclusão só depois de você autorizar."));
    QStringList areas;
    for (QLabel* area : dialog->findChildren<QLabel*>(QStringLiteral("copilotOperationArea")))
        areas.append(area->text());
    // Areas come in alphabetical order, with "Outros" in its place among them and not at the end.
    EXPECT_EQ(areas,
        QStringList({ "Agenda", "Estoque", "Financeiro", QString::fromUtf8("Fotos clínicas"), "Outros", "Pacientes",
            "Ponto" }));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("atualização, cadastro, consulta, exclusão")));
    grabToPng(dialog, "copilot_operations");
    dialog->reject();
}
