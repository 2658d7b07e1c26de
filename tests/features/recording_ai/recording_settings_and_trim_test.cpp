/*
 * Drives the analyses settings, the text editor, the settings card and the trim dialog through
 * their real widgets, with a fake service answering the requests. Each dialog is a coroutine:
 * answerOf starts it and returns at once, the test then waits for the window and clicks in it, and
 * finish waits for what the dialog returned. A faulty answer has to be put in the service before
 * the click that sends the request. Results are checked in three places: the value returned, the
 * notices shown and the exact body of the request.
 */
#include "core/api/error_texts.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/select/app_select_field.h"
#include "features/recording_ai/recording_analyses_settings.h"
#include "features/recording_ai/widgets/analysis_text_dialog.h"
#include "features/recording_ai/widgets/recording_trim_dialog.h"

#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// What a dialog answered, kept while the test goes on clicking in it.
template <typename T> struct SettingsTrimAnswer
{
    // Stays empty until the dialog answers. T may itself be an optional, so an answer of "nothing"
    // is a filled value around an empty one.
    std::optional<T> value;
    bool done = false;
};
// Task and target are taken by value so that both live in the coroutine's frame; references would
// dangle once answerOf returns while the dialog is still open.
template <typename T> QCoro::Task<> keepAnswer(QCoro::Task<T> task, std::shared_ptr<SettingsTrimAnswer<T>> into)
{
    T value = co_await std::move(task);
    // The value goes in before done is set, because finish reads it as soon as done is true.
    into->value = std::move(value);
    into->done = true;
}
template <typename T> std::shared_ptr<SettingsTrimAnswer<T>> answerOf(QCoro::Task<T> task)
{
    auto into = std::make_shared<SettingsTrimAnswer<T>>();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, and the shared answer is the way back to the test.
    keepAnswer(std::move(task), into);
    return into;
}

class RecordingSettingsAndTrimTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base sets up first, since the session, the window size and the page all build on it.
        ScreenTest::SetUp();
        session();
        resizeWindow(1024, 700);
        page = show(new QWidget);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT, or that leaves a save hanging, still has its
        // dialog open here. The forced way out is used because an ordinary one is refused while
        // saving.
        if (auto* dialog = visibleDialog<AppDialog>())
            dialog->forceReject();
        // Gives the closed dialog a few turns of the event loop before the base is taken down.
        for (int i = 0; i < 3; ++i)
            detail::processEventsOrSleep();
        ScreenTest::TearDown();
    }
    // The analyses settings once their analyses arrived; none when they did not open.
    static AppDialog* settingsDialog()
    {
        AppDialog* dialog = nullptr;
        // The result of the wait decides, not the pointer: the pointer may be set to a dialog
        // whose analyses never arrived.
        const bool open
            = waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) && shows(dialog, "Comercial"); });
        return open ? dialog : nullptr;
    }
    // Opens the analyses settings, their save answered with `answer`, and presses "Salvar".
    AppDialog* savedAnswered(FakeAnswer answer, std::shared_ptr<SettingsTrimAnswer<bool>>& shown)
    {
        service().replace("PUT", "/v1/profile/recording-analyses", std::move(answer));
        // Handed out through the reference before any waiting, so the caller holds the answer even
        // when null is returned for a dialog that did not open or a button that could not be
        // pressed.
        shown = answerOf(showRecordingAnalysesSettings(page));
        AppDialog* dialog = settingsDialog();
        return dialog && click(dialog, "Salvar") ? dialog : nullptr;
    }
    template <typename T> static const T& finish(const std::shared_ptr<SettingsTrimAnswer<T>>& answer)
    {
        // An EXPECT, because gtest's ASSERT cannot be used in a function that returns a value. The
        // reference returned points into the shared answer, so the caller has to keep that alive.
        EXPECT_TRUE(waitUntil([&] { return answer->done; }));
        return *answer->value;
    }

    QWidget* page = nullptr;
};

} // namespace

TEST_F(RecordingSettingsAndTrimTest, TheAnalysesSettingsSaveOnlyWhatTheDialogShows)
{
    auto shown = answerOf(showRecordingAnalysesSettings(page));
    AppDialog* dialog = settingsDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, "Com o texto padrão"));
    findNamed<AppSwitch>(dialog, "analysesAuto")->click();
    // The last check box belongs to the third analysis, the one read at index 2 of the request
    // below.
    dialog->findChildren<QCheckBox*>().last()->click();
    // Editing a text to the default one is not a text of the user's.
    answers().answerNext(analysisTextDialogKey, QStringLiteral("Texto meu"));
    // Opens the text of the first analysis. The reply queued above stands in for the text dialog,
    // so it must be queued before this click.
    ASSERT_TRUE(click(dialog, "Editar o texto"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Com o seu texto"); }));
    grabToPng(dialog, "recording_analyses_settings");
    EXPECT_EQ(dialog->width(), 640) << "a settings dialog of its own width, not grown with the window";
    ASSERT_TRUE(click(dialog, "Salvar"));
    EXPECT_TRUE(finish(shown));
    const auto saved = service().requestsTo("PUT", "/v1/profile/recording-analyses");
    // One click sends one request; a repeated save would show here.
    ASSERT_EQ(saved.size(), 1u);
    const QJsonObject body = saved.front().json().toObject();
    EXPECT_EQ(body.value("auto"), QJsonValue(true));
    const QJsonArray analyses = body.value("analyses").toArray();
    ASSERT_EQ(analyses.size(), 3);
    // Compares the whole object, so an extra or missing field fails too.
    EXPECT_EQ(analyses[0].toObject(),
        (QJsonObject { { "kind", "analysis_commercial" }, { "enabled", true }, { "prompt", "Texto meu" } }));
    EXPECT_EQ(analyses[2].toObject().value("enabled"), QJsonValue(true));
    EXPECT_TRUE(notices().contains("Autoanálise salva."));
}

// Left after a save whose answer was lost, the settings may be stored: the caller is told to read them again.
TEST_F(RecordingSettingsAndTrimTest, TheAnalysesSettingsLeftAfterALostAnswerAreReadAgain)
{
    std::shared_ptr<SettingsTrimAnswer<bool>> shown;
    AppDialog* dialog = savedAnswered(FakeAnswer::dropped(), shown);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // While saving the button reads "Salvando…", so looking it up by "Salvar" gives null until the
    // dialog is unlocked. Only then can "Cancelar" be pressed.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Salvar") && button(dialog, "Salvar")->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    EXPECT_TRUE(finish(shown));
}

// A second "Salvar" after a lost answer is the same save: the service stores it once.
TEST_F(RecordingSettingsAndTrimTest, TheAnalysesSettingsSavedAgainAfterALostAnswerGoUnderTheFirstKey)
{
    // This fault lets the service store the settings and then loses the answer, the case where a
    // repeated save could be taken for a new one.
    service().injectFault("PUT", "/v1/profile/recording-analyses", { FakeFault::Kind::dropAfterWork }, 2);
    auto shown = answerOf(showRecordingAnalysesSettings(page));
    AppDialog* dialog = settingsDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(savedTwiceUnderOneKey(
        service(), dialog, QStringLiteral("Salvar"), "PUT", QStringLiteral("/v1/profile/recording-analyses")));
}

// While the save is on its way the settings cannot be changed nor left: the dialog closes with what was sent.
TEST_F(RecordingSettingsAndTrimTest, TheAnalysesSettingsAreLockedWhileTheySave)
{
    std::shared_ptr<SettingsTrimAnswer<bool>> shown;
    // An answer that never comes keeps the dialog in its saving state for the whole test.
    AppDialog* dialog = savedAnswered(FakeAnswer::hanging(), shown);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/profile/recording-analyses").size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Salvando…") != nullptr; }));
    // The casts give the list one element type, as the controls are of different classes.
    for (QWidget* control : { static_cast<QWidget*>(findNamed<AppSwitch>(dialog, "analysesAuto")),
             static_cast<QWidget*>(dialog->findChildren<QCheckBox*>().first()),
             static_cast<QWidget*>(button(dialog, "Editar o texto")),
             static_cast<QWidget*>(button(dialog, "Cancelar")) }) {
        // Stops at a control that was not found, before it is used.
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isEnabled());
    }
    // Escape is a second way out besides the disabled "Cancelar", so it is tried separately.
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Nothing is expected to happen, so there is no condition to wait for; a few turns of the loop
    // give a wrong close the chance to show.
    for (int i = 0; i < 3; ++i)
        detail::processEventsOrSleep();
    EXPECT_TRUE(dialog->isVisible()) << "not left before its save is answered";
    EXPECT_FALSE(shown->done);
}

// The instructions' editor starts at ten lines and grows to eighteen; "Voltar ao texto padrão" only fills the
// field, and the text chosen comes back trimmed.
TEST_F(RecordingSettingsAndTrimTest, TheTextEditorGrowsAndGoesBackToTheDefaultText)
{
    auto shown = answerOf(askAnalysisText(
        page, QStringLiteral("Comercial"), QStringLiteral("Meu texto"), QStringLiteral("Texto padrão")));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) && shows(dialog, "Texto da Comercial"); }));
    auto* field = findNamed<QPlainTextEdit>(dialog, "analysisText");
    ASSERT_TRUE(field);
    // Heights are only meaningful once the layout has settled, here and again after the text is
    // replaced.
    settleLayouts();
    const double line = QFontMetricsF(field->font()).lineSpacing();
    const int tenLines = field->height();
    // The text area has to hold ten full lines but not eleven.
    EXPECT_LT(field->viewport()->height(), int(11 * line)) << "ten lines to start";
    EXPECT_GE(field->viewport()->height(), int(10 * line));
    QStringList lines;
    // Twenty-five lines are well over the limit of eighteen, so the field has to stop growing and
    // scroll.
    for (int i = 1; i <= 25; ++i)
        lines << QString::number(i);
    field->setPlainText(lines.join(u'\n'));
    settleLayouts();
    // Eighteen less ten is eight lines of growth. The frame is part of both heights and cancels
    // out; the tolerance takes up pixel rounding.
    EXPECT_NEAR(double(field->height() - tenLines), 8 * line, 1.5) << "eighteen at most";
    ASSERT_TRUE(click(dialog, "Voltar ao texto padrão"));
    EXPECT_EQ(field->toPlainText(), "Texto padrão");
    // Going back to the default text does not answer the dialog; the user can go on editing.
    EXPECT_TRUE(dialog->isVisible());
    field->setPlainText(QStringLiteral("  Outro texto \n"));
    ASSERT_TRUE(click(dialog, "Usar este texto"));
    EXPECT_EQ(finish(shown), std::optional<QString>(QStringLiteral("Outro texto")));
}

TEST_F(RecordingSettingsAndTrimTest, TheCardSwitchesThePostVisitAlone)
{
    // The page is the parent and so deletes the card.
    auto* card = new RecordingAnalysesCard(page);
    card->show();
    // Waits for the loaded state to be shown before the switch is touched.
    ASSERT_TRUE(waitUntil([&] { return card->isVisible() && shows(card, "Desligada."); }));
    card->postVisitSwitch()->click();
    ASSERT_TRUE(
        waitUntil([&] { return notices().contains("Pós-consulta ligado: vale a partir da próxima gravação."); }));
    // The body holds the one switch and nothing else, so the analyses and the automatic setting
    // are not sent along with it.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/profile/recording-analyses").front().json().toObject(),
        (QJsonObject { { "post_visit", true } }));
    EXPECT_TRUE(card->postVisitSwitch()->isChecked());
}

// A switch whose answer was lost may be stored: told as unknown, and the card shows what the service holds.
TEST_F(RecordingSettingsAndTrimTest, APostVisitSwitchWhoseAnswerIsLostShowsWhatTheServiceHolds)
{
    auto* card = new RecordingAnalysesCard(page);
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->isVisible() && !card->postVisitSwitch()->isChecked(); }));
    // Put in place after the card has loaded and before the click, so the change is what loses its
    // answer.
    service().injectFault("PUT", "/v1/profile/recording-analyses", { FakeFault::Kind::dropAfterWork });
    card->postVisitSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return card->postVisitSwitch()->isChecked() && card->postVisitSwitch()->isEnabled(); }))
        << "read again, the stored switch is on";
    // One read when the card opens and one after the lost answer. The click alone may turn the
    // switch on, so this count shows that the state came from the service.
    EXPECT_EQ(service().requestsTo("GET", "/v1/profile/recording-analyses").size(), 2u);
}

TEST_F(RecordingSettingsAndTrimTest, TheTrimDialogRefusesWhatCutsNothing)
{
    auto single = answerOf(showRecordingTrimDialog(page, {}));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    // Without parts there is nothing to choose, so the dialog has only its time fields.
    EXPECT_EQ(dialog->findChildren<AppSelectField*>().size(), 0);
    ASSERT_TRUE(click(dialog, "Cortar áudio"));
    // With both fields empty nothing would be cut; the dialog says so and stays open.
    EXPECT_TRUE(notices().contains("Informe onde a consulta começa ou onde termina para cortar."));
    auto* start = findNamed<QLineEdit>(dialog, "trim-start");
    retype(start, "1:75");
    ASSERT_TRUE(click(dialog, "Cortar áudio"));
    // Seventy-five seconds is not a valid clock time. The error stands at the field, unlike the
    // notice for an empty form.
    EXPECT_EQ(fieldFrameOf(start)->errorText(), "Use minutos:segundos, ex.: 12:30");
    retype(start, "1:30");
    ASSERT_TRUE(click(dialog, "Cortar áudio"));
    const std::optional<RecordingTrimRange> alone = finish(single);
    ASSERT_TRUE(alone.has_value());
    // "1:30" is 60 + 30 = 90 seconds. The end left empty comes back without a value instead of as
    // zero.
    EXPECT_EQ(alone->startSeconds, 90);
    EXPECT_FALSE(alone->endSeconds);
    EXPECT_FALSE(alone->startPartId);

    // With parts, an end part before the start part is refused whatever the times.
    auto parts = answerOf(showRecordingTrimDialog(page, { "p1", "p2", "p3" }));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    const QList<AppSelectField*> selects = dialog->findChildren<AppSelectField*>();
    // The first select is the part where the cut starts, the second the part where it ends.
    ASSERT_EQ(selects.size(), 2);
    settleLayouts();
    QCoreApplication::processEvents();
    grabToPng(dialog, "recording_trim_parts");
    ASSERT_TRUE(chooseOption(selects[0], "Trecho 2"));
    ASSERT_TRUE(chooseOption(selects[1], "Trecho 1"));
    ASSERT_TRUE(click(dialog, "Cortar áudio"));
    // No time has been typed yet, so the refusal comes from the order of the parts alone: 2 to 1.
    EXPECT_TRUE(notices().contains("O fim tem que vir depois do começo."));
    ASSERT_TRUE(chooseOption(selects[1], "Trecho 3"));
    // Zero is a real start here: it means the beginning of part 2, which leaves part 1 out.
    retype(findNamed<QLineEdit>(dialog, "trim-start"), "0:00");
    ASSERT_TRUE(click(dialog, "Cortar áudio"));
    const std::optional<RecordingTrimRange> range = finish(parts);
    ASSERT_TRUE(range.has_value());
    // The options are numbered by position, and the range returns the matching ids from the list
    // passed in: "Trecho 2" gives "p2".
    EXPECT_EQ(range->startPartId, "p2");
    EXPECT_EQ(range->endPartId, "p3");
}

} // namespace oravela::tests
