// A patient's exams against the development service (Maria, patient 1: a partial request, one answered,
// one open; results under the system's blood and bioimpedance tags and the clinic's "Radiografia").

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/clinical_media/models/patient_exams.h"
#include "features/clinical_media/patient_exams_panel.h"

#include "hurried_deletion.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Builds a tag with a numeric id. examTabs and firstExamTabWithResults are given and return ids as
// text, so the expectations below write the same tag as "4" or "5".
QJsonObject tag(int id, const char* name, bool system)
{
    return QJsonObject { { "id", id }, { "name", name }, { "is_system", system } };
}

// The tag is nested and carries just its id, so an exam tab's name has to come from the list of
// tags. The date is a QJsonValue so that a case can pass null for a result without one.
QJsonObject result(int id, int tagId, const QJsonValue& createdAt)
{
    return QJsonObject { { "id", id }, { "tag", QJsonObject { { "id", tagId } } }, { "created_at", createdAt } };
}

// Runs the panel's pure rules on hand-made JSON, without a window or the service, so a failure
// here points at the rules and not at loading or drawing.
TEST(PatientExamsRules, TabsOrderAndTheFirstOneWithResults)
{
    // The order given is not the order expected: "Outros" comes first here and last in the tabs.
    // "SANGUE" in capitals checks that the blood tab is recognised whatever the case, and "Vazia"
    // has no result at all.
    const JsonList tags { tag(1, "Outros", true), tag(2, "Cardio", false), tag(3, "Exame de SANGUE", true),
        tag(4, "Bioimpedância", true), tag(5, "Vazia", false) };
    // By tag this gives two results for 4, one each for 1 and 2, and none for 3 and 5. Result 12
    // has a null date, to see where sorting puts it.
    const JsonList results { result(10, 1, "2024-03-01T10:00:00Z"), result(11, 4, "2024-03-02T10:00:00Z"),
        result(12, 2, QJsonValue()), result(13, 4, "2024-03-03T09:00:00Z") };
    QStringList labels;
    // With no tab selected nothing holds the empty "Vazia", so five tags give four tabs.
    const QList<ExamTab> tabs = examTabs(tags, results, std::nullopt);
    for (const ExamTab& tab : tabs)
        labels.append(QStringLiteral("%1:%2").arg(tab.name).arg(tab.count));
    // The blood tab is kept at zero results because it is pinned, and bioimpedance follows it.
    // "Outros" closes the list although it has as many results as "Cardio", one.
    EXPECT_EQ(labels, (QStringList { "Exame de SANGUE:0", "Bioimpedância:2", "Cardio:1", "Outros:1" }));
    EXPECT_EQ(firstExamTabWithResults(tabs), QStringLiteral("4")) << "a pinned tab without results is passed over";
    // The same input with "5" selected: the four tabs above plus the empty "Vazia" make five, so a
    // tab the user is on does not vanish when its last result goes.
    EXPECT_EQ(examTabs(tags, results, QStringLiteral("5")).size(), 5) << "the selected tab stays";

    QStringList order;
    for (const QJsonObject& r : sortedExamResults(results))
        order.append(QString::number(r.value(u"id").toInt()));
    // Traced: 13 is from 3 March, 11 from the 2nd, 10 from the 1st, and 12 has no date. The input
    // order was 10, 11, 12, 13.
    EXPECT_EQ(order, (QStringList { "13", "11", "10", "12" })) << "newest first by instant, undated last";
    EXPECT_EQ(examPendingNotice(1), u"1 solicitação de exame em aberto, aguardando o resultado.");
    EXPECT_EQ(examPendingNotice(3), u"3 solicitações de exame em aberto, aguardando o resultado.");
    // Tag 9 is not a system tag and its name goes on after "Bioimpedância", yet it can be
    // compared, while a system tag named "Raio X" cannot: the name decides, not is_system.
    EXPECT_TRUE(isComparableExamTag(tag(9, "Bioimpedância corporal", false)));
    EXPECT_FALSE(isComparableExamTag(tag(9, "Raio X", true)));
}

// Shared start of the panel tests: a window of fixed size, a session and patient 1's panel. A test
// then presses what a user would and checks what is shown, which notices appeared and which
// requests the service recorded.
class PatientExamsPanelTest : public ScreenTest
{
protected:
    // The base fixture is set up first, since the window and the session used here come from it.
    // The fixed size keeps layouts and pictures comparable between runs.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Returns once the "Resultados" heading is shown, so a test starts on a loaded panel. It fits
    // patients with results alone: for one without exams or with a failing load the heading does
    // not come, and those tests call show themselves.
    PatientExamsPanel* open()
    {
        auto* panel = show(new PatientExamsPanel(QStringLiteral("1"), { true, true }));
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and do
        // not compile in a function that returns one. A failed wait is recorded and the panel
        // still goes back to the test.
        EXPECT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Resultados")); }));
        return panel;
    }
};

TEST_F(PatientExamsPanelTest, ListsRequestsAndTheResultsOfATab)
{
    PatientExamsPanel* panel = open();
    EXPECT_TRUE(shows(panel, QStringLiteral("1 solicitação de exame em aberto, aguardando o resultado.")));
    // The first three are titles of requests and the last two are files of the blood tab, which is
    // the tab open at first.
    for (const char* text : { "Hemograma e glicemia", "Raio X de coluna lombar", "Perfil lipídico",
             "hemograma-retorno.pdf", "hemograma.pdf" })
        EXPECT_TRUE(shows(panel, QString::fromUtf8(text))) << text;
    EXPECT_FALSE(shows(panel, QStringLiteral("bioimpedancia.pdf"))) << "another tab";
    // The number in a tab's label is its count of results, so finding the button by its full text
    // checks the count too.
    EXPECT_NE(button(panel, QStringLiteral("Exame de sangue (2)")), nullptr);
    EXPECT_NE(button(panel, QStringLiteral("Radiografia (1)")), nullptr);
    EXPECT_EQ(button(panel, QStringLiteral("Outros")), nullptr) << "no results, not pinned";
    // A result's text: a small preview of three lines at most.
    const auto previews = panel->findChildren<RichContentPreview*>(QStringLiteral("examResultText"));
    // Without this the loop below would pass on an empty list and check nothing.
    ASSERT_FALSE(previews.isEmpty());
    for (const RichContentPreview* preview : previews) {
        // QFontInfo tells the font really in use, in pixels, also where the requested font was
        // given in points.
        EXPECT_EQ(QFontInfo(preview->font()).pixelSize(), 12);
        // Three line spacings of the preview's own font, with 8 pixels to spare for margins.
        EXPECT_LE(preview->height(), 3 * QFontMetrics(preview->font()).lineSpacing() + 8);
    }
    // The open requests are told in small semi-bold type; the files to classify in the body's type.
    QMap<QString, QFont> notices;
    for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("examNoticeText"))) {
        // A style sheet's font reaches a widget when it is polished. Read before that, font()
        // could still give the default and the comparisons below would be about the wrong type.
        label->ensurePolished();
        notices.insert(label->text(), label->font());
    }
    const QFont pending = notices.value(QStringLiteral("1 solicitação de exame em aberto, aguardando o resultado."));
    const QFont classify
        = notices.value(QStringLiteral("1 arquivo anexado ao prontuário ainda não está marcado como exame."));
    EXPECT_EQ(pending.weight(), QFont::DemiBold);
    EXPECT_LT(QFontInfo(pending).pixelSize(), QFontInfo(classify).pixelSize());
    EXPECT_LT(classify.weight(), QFont::DemiBold);
    // The picture is taken after pending layout work, so it shows the widgets in their final
    // places.
    settleLayouts();
    grabToPng(&window(), QStringLiteral("clinical_exams_1366"));

    ASSERT_TRUE(click(panel, QStringLiteral("Bioimpedância (2)")));
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("bioimpedancia.pdf")); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Avaliação inicial")));
    QStringList descriptionRoles;
    // Collecting the role of each visible match and comparing the whole list checks two things at
    // once: the description is shown exactly once, and its role is "small".
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == u"Avaliação inicial")
            descriptionRoles.append(label->property("textRole").toString());
    }
    EXPECT_EQ(descriptionRoles, QStringList { QStringLiteral("small") }) << "a description: small, in the text colour";

    // The filter leaves requests without a result. The answered one goes, and so does the whole
    // "Resultados" section, while "Perfil lipídico" stays. No wait follows, so the filter has to
    // work on what is already loaded.
    ASSERT_TRUE(chooseOption(
        panel->findChild<AppChipSelect*>(QStringLiteral("examRequestFilter")), QStringLiteral("Sem resultado")));
    EXPECT_TRUE(shows(panel, QStringLiteral("Perfil lipídico")));
    EXPECT_FALSE(shows(panel, QStringLiteral("Hemograma e glicemia")));
    EXPECT_FALSE(shows(panel, QStringLiteral("Resultados")));

    // The panel above gives way to one for a reader. Without the right to tag, the tag is only shown: nothing to press.
    auto* reader = show(new PatientExamsPanel(QStringLiteral("1"), { false, false }));
    ASSERT_TRUE(waitUntil([reader] { return shows(reader, QStringLiteral("Resultados")); }));
    QWidget* readOnlyTag = findNamed<QWidget>(reader, QStringLiteral("examResultTag"));
    ASSERT_NE(readOnlyTag, nullptr);
    // A tag that could be changed would be a button, as the next test uses it. The failed cast
    // proves this one is a plain widget.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(readOnlyTag), nullptr);
}

// Follows one result to another tab and deletes the other one, which empties the blood tab. The
// two steps depend on each other: the move leaves a single delete button to find.
TEST_F(PatientExamsPanelTest, AResultMovesToAnotherTagAndIsDeleted)
{
    PatientExamsPanel* panel = open();
    ASSERT_TRUE(chooseMenuEntry(
        findNamed<QAbstractButton>(panel, QStringLiteral("examResultTag")), QStringLiteral("Radiografia")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Etiqueta trocada.")); }));
    const auto tagged = service().requestsTo("PUT", QStringLiteral("/v1/patients/1/attachments/5803/exam"));
    ASSERT_EQ(tagged.size(), 1U);
    // Going through a variant accepts the id as a number or as text. 702 is the tag "Radiografia"
    // has in the service's data.
    EXPECT_EQ(tagged.front().json().toObject().value(u"exam_tag_id").toVariant().toString(), u"702");
    // The count rises from 1 to 2, so the tabs were worked out again after the move. 5801 below is
    // the blood tag, the tab the result has left.
    ASSERT_TRUE(waitUntil([panel] { return button(panel, QStringLiteral("Radiografia (2)")) != nullptr; }));
    EXPECT_EQ(panel->selectedTab(), QStringLiteral("5801")) << "the tab stays chosen";

    // The only result left in the blood tab.
    QAbstractButton* remove = nullptr;
    // Hidden buttons are skipped, as a widget the panel no longer shows can still be among its
    // children.
    for (QAbstractButton* candidate : panel->findChildren<QAbstractButton*>()) {
        if (candidate->isVisible() && candidate->toolTip() == u"Excluir exame")
            remove = candidate;
    }
    ASSERT_NE(remove, nullptr);
    // The answer is queued before the click, because the confirmation is asked for while the click
    // is handled and takes the next answer waiting.
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Exame excluído.")); }));
    EXPECT_EQ(service().requestsTo("DELETE", QStringLiteral("/v1/patients/1/attachments/1")).size(), 1U);
    // The blood tab is both selected and pinned, so at zero results it stays in place with a
    // sentence of its own.
    ASSERT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Nenhum exame nesta aba.")); }))
        << "an emptied tab stays";
}

// A result deleted whose answer was lost may be gone: told as unconfirmed, never as a failure, and the
// exams read again to show where they stand.
TEST_F(PatientExamsPanelTest, ADeletionWhoseAnswerIsLostIsToldAsUnconfirmedAndTheExamsAreReadAgain)
{
    PatientExamsPanel* panel = open();
    QAbstractButton* remove = nullptr;
    for (QAbstractButton* candidate : panel->findChildren<QAbstractButton*>()) {
        if (candidate->isVisible() && candidate->toolTip() == u"Excluir exame")
            remove = candidate;
    }
    ASSERT_NE(remove, nullptr);
    // Counted after the panel loaded and before the deletion, so that a higher number later can
    // come just from a new read.
    const std::size_t reads = service().requestsTo("GET", QStringLiteral("/v1/patients/1/exams")).size();
    // The service carries the deletion out and then drops its answer. The route is given as a
    // pattern with placeholders, unlike the recorded requests, which are looked up by their real
    // path.
    service().injectFault(
        "DELETE", QStringLiteral("/v1/patients/{id}/attachments/{attachment}"), { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The filter finds the text anywhere in a notice, so a failure told with a reason added to it
    // would be caught as well.
    EXPECT_TRUE(notices().filter(QStringLiteral("Não foi possível excluir o exame")).isEmpty());
    EXPECT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", QStringLiteral("/v1/patients/1/exams")).size() > reads; }));
}

// "Excluir exame" or a request's "Excluir" pressed again while the deletion travels asks and sends nothing.
class ExamDeletedInAHurryTest : public PatientExamsPanelTest
{
protected:
    // `find` gives the record's delete button, found anew each time (the panel redraws its cards).
    void pressInAHurry(const QString& path, const std::function<QAbstractButton*(PatientExamsPanel*)>& find)
    {
        // Opens the panel and hands the pressing over to pressDeleteInAHurry, together with the
        // path whose DELETE requests count.
        PatientExamsPanel* panel = open();
        // One press as a step that can be repeated. It returns false when the button does not turn
        // up in time, which tells the caller that nothing was pressed.
        const auto press = [panel, find] {
            QAbstractButton* remove = nullptr;
            // The assignment sits inside the condition, so the button that ended the wait is the
            // one clicked, not one looked up earlier and perhaps replaced since.
            if (!waitUntil([&] { return (remove = find(panel)) != nullptr; }))
                return false;
            QTest::mouseClick(remove, Qt::LeftButton);
            return true;
        };
        // The notices go in as a function, so they are read when they are needed and not frozen at
        // this moment.
        pressDeleteInAHurry({ service(), answers(), [this] { return notices(); }, press, path });
    }
};

TEST_F(ExamDeletedInAHurryTest, AResultBeingDeletedIsNotDeletedAgain)
{
    // Takes the first visible delete button, which belongs to attachment 5803, the first result of
    // the blood tab.
    pressInAHurry(QStringLiteral("/v1/patients/1/attachments/5803"), [](PatientExamsPanel* panel) -> QAbstractButton* {
        for (QAbstractButton* candidate : panel->findChildren<QAbstractButton*>()) {
            if (candidate->isVisible() && candidate->toolTip() == u"Excluir exame")
                return candidate;
        }
        return nullptr;
    });
}

TEST_F(ExamDeletedInAHurryTest, ARequestBeingDeletedIsNotDeletedAgain)
{
    pressInAHurry(
        QStringLiteral("/v1/patients/1/medical-records/5811"), [](PatientExamsPanel* panel) -> QAbstractButton* {
            // Patient 1 has three requests and the second is 5811. With any other number of
            // buttons the cards are not all drawn, so null is returned and the caller's wait goes
            // on instead of pressing the wrong request.
            QList<QAbstractButton*> deletes;
            for (QAbstractButton* candidate : panel->findChildren<QAbstractButton*>()) {
                if (candidate->isVisible() && candidate->text() == u"Excluir")
                    deletes.append(candidate);
            }
            return deletes.size() == 3 ? deletes.at(1) : nullptr;
        });
}

TEST_F(PatientExamsPanelTest, APatientWithoutExamsSaysSo)
{
    // Shown without open(), whose wait for "Resultados" would run out for a patient who has no
    // exams.
    auto* panel = show(new PatientExamsPanel(QStringLiteral("3"), { true, true }));
    EXPECT_TRUE(waitUntil([panel] {
        return shows(panel, QStringLiteral("Nenhum exame registrado para este paciente."));
    })) <<
        [panel] {
            // Built when the expectation fails: the text of each label, with "(h)" after the
            // hidden ones, tells whether the sentence was missing or just not visible.
            QStringList texts;
            for (const QLabel* label : panel->findChildren<QLabel*>())
                texts.append(label->text() + (label->isVisible() ? "" : "(h)"));
            return texts.join(QLatin1Char('|')).toStdString();
        }();
    // With no requests there is nothing to filter, so the filter is not created at all rather than
    // hidden.
    EXPECT_EQ(panel->findChild<AppChipSelect*>(QStringLiteral("examRequestFilter")), nullptr);
}

TEST_F(PatientExamsPanelTest, AFailedFirstLoadSaysSoAndLoadsAgainOnRetry)
{
    // The handler holds a reference to this flag, so the test switches the service from failing to
    // answering without replacing it again.
    bool failing = true;
    service().replace("GET", QStringLiteral("/v1/patients/1/exams"), [&failing](const RecordedRequest&) {
        if (failing)
            return FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 503);
        // The answer leaves out results and tags, so this also checks that the panel draws a
        // request when those keys are absent.
        const QJsonObject request { { "id", 9 }, { "title", "Ferritina" }, { "pending", true } };
        return FakeAnswer::json(QJsonObject { { "requests", QJsonArray { request } }, { "pending_count", 1 } });
    });
    auto* panel = show(new PatientExamsPanel(QStringLiteral("1"), { true, true }));
    ASSERT_TRUE(waitUntil(
        [panel] { return shows(panel, QStringLiteral("Não foi possível carregar os exames. Tente de novo.")); }));
    // A failed load must not read as a patient without exams: the two states have different
    // sentences.
    EXPECT_FALSE(shows(panel, QStringLiteral("Nenhum exame registrado para este paciente.")));
    EXPECT_EQ(button(panel, QStringLiteral("Anexar resultado")), nullptr) << "nothing to act on what did not load";

    // Changed before the click, because the retry sends its request at once and the handler looks
    // at the flag when that arrives.
    failing = false;
    ASSERT_TRUE(click(panel, QStringLiteral("Tentar novamente")));
    EXPECT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("Ferritina")); }));
}

} // namespace
