// The patient picker against the development service, typed into as a user would: one request per pause
// in the typing, active patients only, the capped list with its hint, choosing with the keyboard, the
// search dialog, and a slow answer to an older text that must not replace what is shown.

#include "core/api/api_call_log.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_box.h"
#include "features/patients/models/patient_result_model.h"
#include "features/patients/patient_picker_field.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/patients/state/latest_patients.h"
#include "features/patients/widgets/patient_inline_search.h"
#include "features/patients/widgets/patient_result_list.h"
#include "features/patients/widgets/patient_search_dialog.h"

#include "keyboard_focus.h"
#include "patient_picker_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractItemView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Builds a minimal patient record. The document is the same for each id, so the tests tell
// patients apart by id and name alone.
QJsonObject pickerPatient(int id, const QString& name)
{
    return { { "id", id }, { "full_name", name }, { "document", "52998224725" } };
}

// Wraps the patients in the object shape the patient list request answers with. An empty list
// still gives a "patients" key holding an empty array, which stands for a good answer with no
// match rather than a failure.
QJsonObject pickerPatientsReply(const JsonList& patients)
{
    QJsonArray list;
    for (const QJsonObject& patient : patients)
        list.append(patient);
    return { { "patients", list } };
}

QStringList rowNames(PatientResultList* list) { return shownPatientNames(list); }

// The patient map of row `row` as the list holds it.
QJsonObject rowPatient(PatientResultList* list, int row)
{
    // No view is found when the list shows no results, and the caller then gets an empty object
    // instead of a crash.
    const QAbstractItemView* view = shownPatientResults(list);
    return view ? view->model()->index(row, 0).data(PatientResultModel::RecordRole).toJsonObject() : QJsonObject {};
}

// Starts each test with a fresh, focused field in the window and keeps what its patientChanged
// signal reports. The widget getters look their part up again on each call, because the field
// rebuilds its parts and a kept pointer would go stale.
class PatientPickerTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        field = show(new PatientPickerField(QStringLiteral("Paciente (opcional)")));
        // The field is also the context object, so the connection ends with the field and cannot
        // outlive it.
        QObject::connect(field, &PatientPickerField::patientChanged, field,
            [this](const std::optional<QJsonObject>& patient) { changes.push_back(patient); });
        // Focus alone opens the panel with its suggestions; the first test relies on list() being
        // there before anything is typed.
        box()->setFocus();
        QCoreApplication::processEvents();
    }

    QLineEdit* box() const { return pickerPart<QLineEdit>(field, "patientInlineSearchBox"); }
    // The open panel's list; null while the panel is closed.
    PatientResultList* list() const
    {
        // The search starts at the window because the panel is not placed inside the field. Hidden
        // lists are passed over, so a closed panel counts as no list even if its widget still
        // exists.
        for (auto* list : field->window()->findChildren<PatientResultList*>(QStringLiteral("patientResultList"))) {
            if (list->isVisible())
                return list;
        }
        return nullptr;
    }
    // Null while the field offers the inline search. Tests use this box and inlineSearch()
    // together to tell which of the two forms the field is in.
    AppFieldBox* readOnlyBox() const { return pickerPart<AppFieldBox>(field, "patientPickerBox"); }
    PatientInlineSearch* inlineSearch() const { return pickerPart<PatientInlineSearch>(field, "patientInlineSearch"); }
    AppIconButton* removeButton() const { return pickerPart<AppIconButton>(field, "patientPickerRemove"); }
    // The latest patients are loaded from the same path as a search, so requests are told apart by
    // the "q" parameter. Without that filter the suggestions' own load would be counted as a
    // search.
    std::vector<RecordedRequest> searches()
    {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : service().requestsTo("GET", "/v1/patients")) {
            if (request.query.hasQueryItem(QStringLiteral("q")))
                found.push_back(request);
        }
        return found;
    }

    // A user without the CPF permission on a compact window, where the empty field opens the dialog.
    PatientSearchDialog* openDialogOnCompactWindow()
    {
        // Replaces the permissions with this one entry, which is what makes the dialog mask the
        // CPF.
        changeUser({ { "permissions", QJsonArray { "patients.view" } } });
        // At 480 wide the field swaps its inline search for the read-only box. The swap is waited
        // for below, since clicking before it would find no box.
        resizeWindow(480, 800);
        if (!waitUntil([this] { return readOnlyBox() != nullptr; }))
            return nullptr;
        readOnlyBox()->click();
        PatientSearchDialog* dialog = nullptr;
        // The predicate stores the dialog as it tests for it, so a timeout leaves null. Callers
        // must assert on the result before using it.
        waitUntil([&] { return (dialog = visibleDialog<PatientSearchDialog>({ &window() })) != nullptr; });
        return dialog;
    }

    PatientPickerField* field = nullptr;
    // One entry per signal, in order. An entry holding nullopt is a removal, while an empty vector
    // means that nothing was reported.
    std::vector<std::optional<QJsonObject>> changes;
};

TEST_F(PatientPickerTest, FastTypingSendsOneSearchForActivePatientsAfterThePause)
{
    ASSERT_NE(list(), nullptr);
    // The suggestions' load may or may not have reached the service by now, so zero and one are
    // both accepted.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patients").size() <= 1u) << "only the latest patients load";
    // The two leading spaces are part of the case: seven typed characters must end as one request
    // whose "q" is the trimmed "antôn".
    type(box(), QStringLiteral("  antôn"));
    ASSERT_TRUE(waitUntil([this] { return searches().size() == 1 && list()->rowCount() == 1; }));
    const RecordedRequest search = searches().front();
    EXPECT_EQ(search.queryValue(QStringLiteral("q")), QStringLiteral("antôn"));
    EXPECT_EQ(search.queryValue(QStringLiteral("is_active")), QStringLiteral("1"));
    EXPECT_EQ(search.queryValue(QStringLiteral("fields")), QStringLiteral("list"));
    // The inactive "Antônio Ferreira Costa" is not offered.
    EXPECT_EQ(rowNames(list()), QStringList { QStringLiteral("Marcos Antônio Carvalho") });
    // Gives a second search that is already queued the chance to go out before the requests are
    // counted again.
    QCoreApplication::processEvents();
    EXPECT_EQ(searches().size(), 1u);
}

TEST_F(PatientPickerTest, ShortTextShowsSuggestionsWithoutAnyCall)
{
    // Gives the suggestions a known recent patient, so the exact row list below can be checked for
    // each text.
    readProvider(recentPatientsProvider).record(pickerPatient(3, QStringLiteral("Ana Beatriz Souza")));
    // Trimmed, these texts have one, zero and one characters. All fall below the two characters a
    // search needs, so the suggestions must stay.
    for (const QString& text : { QStringLiteral("a"), QStringLiteral("   "), QStringLiteral(" b ") }) {
        SCOPED_TRACE(text.toStdString());
        retype(box(), text);
        ASSERT_NE(list(), nullptr);
        EXPECT_EQ(rowNames(list()), QStringList { QStringLiteral("Ana Beatriz Souza") });
        EXPECT_TRUE(waitUntil([this] { return shows(list(), QStringLiteral("Usados recentemente")); }));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(searches().empty());
}

TEST_F(PatientPickerTest, ListsAtMostOneHundredAndSaysWhenThereAreMore)
{
    // With 150 answered, 100 rows are listed and the hint names both numbers. With exactly 100 the
    // cap is reached but nothing is left out, so a null hint means that no such line may appear.
    const struct
    {
        int answered;
        int listed;
        const char* hint;
    } cases[] = {
        { 150, 100, "Mostrando 100 de 150. Digite também o sobrenome." },
        { 100, 100, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answered);
        JsonList patients;
        for (int i = 1; i <= c.answered; ++i)
            patients.append(pickerPatient(i, QStringLiteral("Paciente %1").arg(i)));
        service().replace("GET", "/v1/patients", FakeAnswer::json(pickerPatientsReply(patients)));
        // The number in the text makes the second case a different search from the first; the same
        // text twice might not be asked again.
        retype(box(), QStringLiteral("paciente %1").arg(c.answered));
        // Both cases list 100 rows, so the row count alone would already hold on the first case's
        // rows. Waiting for the hint's state as well makes sure the second answer has arrived.
        ASSERT_TRUE(waitUntil([&] {
            return list() && list()->rowCount() == c.listed
                && shows(list(), QStringLiteral("Mostrando")) == (c.hint != nullptr);
        }));
        EXPECT_EQ(shows(list(), QStringLiteral("Mostrando")), c.hint != nullptr);
        if (c.hint) {
            EXPECT_TRUE(shows(list(), QString::fromUtf8(c.hint)));
        }
    }
}

TEST_F(PatientPickerTest, ArrowsAndEnterChooseEscapeCloses)
{
    type(box(), QStringLiteral("ma"));
    // More than two rows are needed, because the arrow keys below go as far as the third one.
    ASSERT_TRUE(waitUntil([this] { return !searches().empty() && list() && list()->rowCount() > 2; }));
    grabToPng(&window(), "patient_picker_matches");
    // Read before Escape, since the list cannot be reached once the panel is closed. The later
    // checks count on the reopened panel having the same order.
    const QJsonObject second = rowPatient(list(), 1);
    QTest::keyClick(box(), Qt::Key_Escape);
    EXPECT_EQ(list(), nullptr);
    QTest::keyClick(box(), Qt::Key_Down); // opens the panel again
    ASSERT_NE(list(), nullptr);
    // The key that reopened the panel leaves the first row highlighted. From there Down, Down, Up
    // goes 0, 1, 2, 1, which ends on the second patient.
    QTest::keyClick(box(), Qt::Key_Down);
    QTest::keyClick(box(), Qt::Key_Down);
    QTest::keyClick(box(), Qt::Key_Up);
    EXPECT_EQ(list()->highlighted(), 1);
    QTest::keyClick(box(), Qt::Key_Return);

    // Closing, reopening and moving the highlight must report nothing; Enter accounts for the
    // single change.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front(), second);
    EXPECT_EQ(field->patient(), second);
    ASSERT_TRUE(waitUntil([this] { return readOnlyBox() != nullptr; }));
    EXPECT_EQ(inlineSearch(), nullptr);
    ASSERT_NE(removeButton(), nullptr);
    EXPECT_EQ(removeButton()->toolTip(), QStringLiteral("Remover"));
    // A choice also goes to the front of the recent patients. With an empty list value(0) gives an
    // empty record, so the comparison fails instead of reading out of range.
    EXPECT_EQ(readProvider(recentPatientsProvider).patients().value(0).value(u"id"), second.value(u"id"));

    // Removing reports nullopt and brings the inline search back at once, with no wait in between.
    removeButton()->click();
    EXPECT_EQ(changes.back(), std::nullopt);
    EXPECT_NE(inlineSearch(), nullptr);
}

TEST_F(PatientPickerTest, ALateAnswerToAnOlderTextIsIgnored)
{
    const JsonList older { pickerPatient(1, QStringLiteral("Resposta antiga")) };
    const JsonList newer { pickerPatient(2, QStringLiteral("Resposta nova")) };
    // The lists are captured by copy, so the handler owns what it answers. Just the text "ana" is
    // held back for three seconds; other requests, the suggestions' load included, are answered
    // straight away.
    service().replace("GET", "/v1/patients", [older, newer](const RecordedRequest& request) {
        if (request.queryValue(QStringLiteral("q")) == u"ana")
            return FakeAnswer::json(pickerPatientsReply(older)).after(std::chrono::seconds(3));
        return FakeAnswer::json(pickerPatientsReply(newer));
    });
    // Counts the logged answers for the patients path that carry status 200. Each entry adds 1
    // only when both texts are in it.
    const auto answered = [] {
        qsizetype count = 0;
        for (const QString& entry : readProvider(apiCallLogProvider).entries())
            count += entry.contains(QStringLiteral("/v1/patients")) && entry.contains(QStringLiteral("200"));
        return count;
    };
    // The suggestions' own load is answered before counting.
    ASSERT_TRUE(waitUntil([] { return !readProvider(latestPatientsProvider).isLoading(); }));
    const qsizetype before = answered();
    type(box(), QStringLiteral("ana"));
    // The first search must be on its way before the next letter. Typed within the pause, the two
    // texts would merge into one search for "anab" and no older answer would exist.
    ASSERT_TRUE(waitUntil([this] { return searches().size() == 1; }));
    type(box(), QStringLiteral("b"));
    ASSERT_TRUE(
        waitUntil([this] { return list() && rowNames(list()) == QStringList { QStringLiteral("Resposta nova") }; }));
    // Two more answers mean that the late one has arrived too. Checking the rows earlier would
    // pass without the old answer ever having had its chance to replace them.
    ASSERT_TRUE(waitUntil([&] { return answered() == before + 2; }));
    // The log may record an answer before the list handles it, so a few turns of the event loop
    // let any wrong update show itself.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(rowNames(list()), QStringList { QStringLiteral("Resposta nova") });
}

TEST_F(PatientPickerTest, DialogOnCompactWindowsMasksTheCpfWithoutPermission)
{
    PatientSearchDialog* dialog = openDialogOnCompactWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(readOnlyBox()->shownText(), QStringLiteral("Selecionar paciente"));
    auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("patientSearchBox"));
    ASSERT_TRUE(search);
    type(search, QStringLiteral("maria"));
    ASSERT_TRUE(waitUntil([&] { return shownPatientNames(dialog).size() == 1; }));
    const QAbstractItemView* results = shownPatientResults(dialog);
    EXPECT_EQ(results->model()->index(0, 0).data(PatientResultModel::SubtitleRole).toString(),
        QStringLiteral("•••.•••.•••-••"));
    grabToPng(dialog, "patient_picker_dialog_masked");
    // No arrow key is pressed first: Enter in the search box takes the one result listed.
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return !changes.empty(); }));
    EXPECT_EQ(changes.front()->value(u"full_name").toString(), QStringLiteral("Maria Aparecida da Silva"));
}

TEST_F(PatientPickerTest, DisabledFieldShowsItsPatientButNeitherSearchesNorClears)
{
    // Setting a patient from code must not be reported as a change, which the empty list of
    // changes below also covers.
    field->setPatient(pickerPatient(3, QStringLiteral("Ana Beatriz Souza")));
    field->setEnabled(false);
    ASSERT_NE(removeButton(), nullptr);
    removeButton()->click();
    readOnlyBox()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(visibleDialog<PatientSearchDialog>({ &window() }), nullptr);
    // Even without a patient, a disabled field keeps its read-only box; the inline search would
    // invite typing.
    field->setPatient(std::nullopt);
    EXPECT_EQ(inlineSearch(), nullptr);
    EXPECT_NE(readOnlyBox(), nullptr);
}

// The open panel stays under its field when the form moves the field (a line shown above it, the body
// scrolled), and hides while the field is scrolled out of sight, instead of covering the form where the field
// was.
TEST_F(PatientPickerTest, TheOpenPanelFollowsItsFieldWhenTheFormMovesIt)
{
    auto* area = show(new QScrollArea);
    // Lets the body follow the viewport's width and grow when the hidden line appears, which is
    // what pushes the field down.
    area->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* notice = new QLabel(QStringLiteral("Sala disponível neste horário."), body);
    notice->setFixedHeight(40);
    notice->hide();
    column->addWidget(notice);
    auto* picker = new PatientPickerField(QStringLiteral("Paciente"), body);
    column->addWidget(picker);
    // A tall filler gives the scroll bar enough range to take the field, which sits near the top,
    // out of view.
    auto* rest = new QWidget(body);
    rest->setFixedHeight(2000);
    column->addWidget(rest);
    area->setWidget(body);
    settleLayouts();
    auto* edit = pickerPart<QLineEdit>(picker, "patientInlineSearchBox");
    edit->setFocus();
    QFrame* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = window().findChild<QFrame*>(QStringLiteral("patientInlinePanel"));
        return panel && panel->isVisible();
    }));
    // The field's bottom edge is mapped into the coordinates of the panel's parent, so both
    // heights use one origin. If field and panel both move down by 46, say, the difference stays
    // the same; a panel left behind would change it.
    const auto gap = [&] { return panel->y() - edit->mapTo(panel->parentWidget(), QPoint(0, edit->height())).y(); };
    const int placedGap = gap();
    notice->show();
    settleLayouts();
    EXPECT_EQ(gap(), placedGap) << "the line above pushed the field down";
    area->verticalScrollBar()->setValue(1000);
    settleLayouts();
    EXPECT_FALSE(panel->isVisible()) << "the field is out of sight";
    // Scrolling back must bring the panel up again at the same distance, with no new focus or
    // typing.
    area->verticalScrollBar()->setValue(0);
    settleLayouts();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(gap(), placedGap);
}

} // namespace

namespace {

// The one line the panel or the dialog shows when it has no patient to list.
TEST_F(PatientPickerTest, SaysWhyNothingIsListedInThePanelAndTheDialog)
{
    // An empty list is a successful answer and a 500 is a failure. The two must lead to different
    // lines, so a broken service is not read as "no such patient".
    const FakeAnswer none = FakeAnswer::json(pickerPatientsReply({}));
    const FakeAnswer failed = FakeAnswer::json(QJsonObject { { "error", "falhou" } }, 500);
    // The panel and the dialog word the failure differently ("Tente de novo", "Tente novamente"),
    // so each case carries one line for each place.
    const struct
    {
        const char* text;
        FakeAnswer answer;
        const char* inlineLine;
        const char* dialogLine;
    } cases[] = {
        { "zzz", none, "Nenhum paciente encontrado.", "Nenhum paciente encontrado." },
        { "ana", failed, "Não foi possível buscar pacientes. Tente de novo.",
            "Não foi possível buscar pacientes. Tente novamente." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The answer is replaced before the text is typed, so the search that follows already
        // meets it.
        service().replace("GET", "/v1/patients", c.answer);
        retype(box(), QString::fromUtf8(c.text));
        EXPECT_TRUE(waitUntil([&] { return list() && shows(list(), QString::fromUtf8(c.inlineLine)); }));
    }

    PatientSearchDialog* dialog = openDialogOnCompactWindow();
    ASSERT_NE(dialog, nullptr);
    auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("patientSearchBox"));
    ASSERT_TRUE(search);
    // One character is below the minimum, so the dialog asks for more text instead of searching.
    // The failing answer left over from the loop above therefore must not show.
    retype(search, QStringLiteral("m"));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, QStringLiteral("Digite ao menos 2 caracteres para buscar.")); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        service().replace("GET", "/v1/patients", c.answer);
        retype(search, QString::fromUtf8(c.text));
        EXPECT_TRUE(waitUntil([&] { return shows(dialog, QString::fromUtf8(c.dialogLine)); }));
    }
    QTest::keyClick(search, Qt::Key_Escape);
}

} // namespace

namespace {

// The field builds its parts again on every choice; the new parts keep its place in the form's Tab order
// instead of coming after "Salvar", and a choice or a removal made from the keyboard leaves the focus in
// the field.
TEST_F(PatientPickerTest, TheFieldKeepsItsPlaceInTheTabOrderAfterEveryChoice)
{
    auto* form = show(new QWidget);
    auto* column = new QVBoxLayout(form);
    auto* before = new QLineEdit(form);
    column->addWidget(before);
    auto* picker = new PatientPickerField(QStringLiteral("Paciente"), false, form);
    column->addWidget(picker);
    auto* after = new QLineEdit(form);
    column->addWidget(after);
    column->addWidget(new QPushButton(QStringLiteral("Salvar"), form));
    settleLayouts();
    const auto shownBox = [picker] { return pickerPart<AppFieldBox>(picker, "patientPickerBox"); };
    const auto shownRemove = [picker] { return pickerPart<AppIconButton>(picker, "patientPickerRemove"); };
    const auto shownSearch = [picker] { return pickerPart<QLineEdit>(picker, "patientInlineSearchBox"); };
    // Focus goes to the line before the picker first, so the stops listed begin with the picker's
    // own parts. Cutting the list to the expected length leaves the rest of the form out.
    const auto stopsFromBefore = [&](qsizetype count) {
        before->setFocus(Qt::TabFocusReason);
        return tabStops(form).mid(0, count);
    };

    picker->setPatient(pickerPatient(3, QStringLiteral("Ana Beatriz Souza")));
    ASSERT_TRUE(waitUntil([&] { return shownBox() && shownBox()->isVisible(); }));
    EXPECT_EQ(stopsFromBefore(3), (QList<QWidget*> { shownBox(), shownRemove(), after })) << "a patient given";

    pressFromKeyboard(shownRemove());
    ASSERT_TRUE(waitUntil([&] { return shownSearch() && shownSearch()->isVisible(); }));
    // Checked before the Tab stops are read, because reading them moves the focus. The pressed
    // button is gone by now, so the focus has to land on the search box that took its place.
    EXPECT_EQ(QApplication::focusWidget(), shownSearch()) << "removed from the keyboard";
    EXPECT_EQ(stopsFromBefore(2), (QList<QWidget*> { shownSearch(), after }));

    ASSERT_TRUE(choosePatientInPicker(picker, QStringLiteral("maria")));
    ASSERT_TRUE(waitUntil([&] { return shownBox() && shownBox()->isVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), shownBox()) << "chosen with Enter";
    EXPECT_EQ(stopsFromBefore(3), (QList<QWidget*> { shownBox(), shownRemove(), after }));
}

// "Tente de novo": a failed search is asked again by the next keystroke, even one that leaves the trimmed
// text as it was, in the panel and in the dialog.
TEST_F(PatientPickerTest, AFailedSearchIsAskedAgainByTheNextKeystroke)
{
    const QJsonObject found = pickerPatientsReply({ pickerPatient(4, QStringLiteral("Ana Lúcia Prado")) });
    // Runs the same failure and retry in either place: root is where the texts are looked for and
    // search is where they are typed. A failed ASSERT inside leaves just this lambda, not the
    // whole test.
    const auto failThenFind = [&](QWidget* root, QLineEdit* search, const char* failure) {
        service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "error", "falhou" } }, 500));
        retype(search, QStringLiteral("ana"));
        ASSERT_TRUE(waitUntil([&] { return shows(root, QString::fromUtf8(failure)); }));
        // Taken once the failure is on screen, so the difference below counts what the extra
        // keystroke caused.
        const size_t asked = searches().size();
        service().replace("GET", "/v1/patients", FakeAnswer::json(found));
        // The text becomes "ana ", which trims to the "ana" already asked. It is the earlier
        // failure that makes this keystroke send one more request.
        type(search, QStringLiteral(" "));
        EXPECT_TRUE(
            waitUntil([&] { return shownPatientNames(root) == QStringList { QStringLiteral("Ana Lúcia Prado") }; }));
        EXPECT_EQ(searches().size(), asked + 1);
        EXPECT_EQ(searches().back().queryValue(QStringLiteral("q")), QStringLiteral("ana"));
    };
    failThenFind(&window(), box(), "Não foi possível buscar pacientes. Tente de novo.");
    PatientSearchDialog* dialog = openDialogOnCompactWindow();
    ASSERT_NE(dialog, nullptr);
    auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("patientSearchBox"));
    ASSERT_TRUE(search);
    failThenFind(dialog, search, "Não foi possível buscar pacientes. Tente novamente.");
    QTest::keyClick(search, Qt::Key_Escape);
}

} // namespace
