// The concierge automation editor as a manager works it from a procedure's "Zurodivir" tab: building a
// confirmation with messages, an audio file, charges and a task; refusing typed numbers that are not whole;
// uploads in flight; charges that come back; read-only viewing; a failed load of the numbers.

#include "core/async/while_alive.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/menu_chip.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/concierge/concierge_automation_dialog.h"
#include "features/concierge/widgets/concierge_branch_editor.h"
#include "features/concierge/widgets/concierge_identity_row.h"
#include "features/procedures/procedure_concierge_editor.h"
#include "features/procedures/widgets/procedure_concierge_section.h"
#include "features/procedures/widgets/procedure_form_dialog.h"

#include "answered.h"
#include "chosen_file_picker.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Returns the first visible descendant of `root` with that object name, or null. findChildren
// searches all levels and also returns hidden widgets, which is why visibility is tested. The null
// result doubles as the absence check, so tests write EXPECT_FALSE(shownIn(...)) for a control
// that must not appear.
template <typename T> T* shownIn(QWidget* root, const QString& name)
{
    for (T* widget : root->findChildren<T*>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Keeps the order findChildren gives, and the tests use that order as a position. In the list of
// message fields the messages come first and the charges after them, so with two messages index 2
// is the first charge.
template <typename T> QList<T*> allShownIn(QWidget* root, const QString& name)
{
    QList<T*> shown;
    for (T* widget : root->findChildren<T*>(name)) {
        if (widget->isVisible())
            shown.append(widget);
    }
    return shown;
}

// The automation named `name` anywhere in a saved configuration.
std::optional<QJsonObject> automationNamed(const QJsonValue& value, const QString& name)
{
    // Searches depth first and returns the first match. An object counts as an automation only
    // when it also has a follow_up key, so another object that merely shares the name is passed
    // over and its children are searched instead.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.value(u"name").toString() == name && object.contains(u"follow_up"))
            return object;
        for (const QJsonValue& child : object) {
            if (auto found = automationNamed(child, name))
                return found;
        }
    }
    // Arrays are walked the same way, so a test need not know at which depth of the saved
    // configuration the automation sits.
    if (value.isArray()) {
        for (const QJsonValue& child : value.toArray()) {
            if (auto found = automationNamed(child, name))
                return found;
        }
    }
    // Reached for plain values such as strings and numbers, and for objects or arrays in which
    // nothing matched.
    return std::nullopt;
}

// Offers two ways into the editor. openConcierge followed by openEditor goes through the procedure
// form, so a save ends as a PUT that saves() can read. openDirect skips the form and puts the
// editor's answer in m_result, which lets a test look at the returned automation itself.
class ConciergeAutomationDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The procedure section opens its editor through this hook, so it has to be set before a
        // test presses an add or edit button there.
        scope().read(procedureConciergeHooksProvider).editAutomation = showConciergeAutomationDialog;
        // SafeFilePicker stays in use, but the picker it wraps answers from m_picked, so no native
        // file dialog opens and waits for a person.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(m_picked));
        });
    }

    // Several tests end with the editor still open, one of them with an upload that never
    // finishes. The dialogs are closed before the base class takes down what they were built on.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The procedure "109" opened on its "Zurodivir" tab, on the confirmation moment.
    ProcedureConciergeSection* openConcierge(bool viewOnly = false)
    {
        session();
        resizeWindow(1366, 768);
        auto* host = show(new QWidget);
        ProcedureFormInputs inputs;
        inputs.existing = QJsonObject { { "id", "109" }, { "name", "Toxina botulínica" } };
        inputs.viewOnly = viewOnly;
        showProcedureFormDialog(host, inputs);
        ProcedureFormDialog* form = nullptr;
        // The predicate assigns `form` and tests it in the same expression, so isLoading() is not
        // called until a dialog has been found. The wait ends when the form is both visible and
        // loaded.
        EXPECT_TRUE(waitUntil([&] { return (form = visibleDialog<ProcedureFormDialog>()) && !form->isLoading(); }));
        // Tabs are picked by position, counted from zero, so this is the fourth one. Adding or
        // moving a tab before it means changing this number.
        form->findChild<AppTabBar*>(QStringLiteral("procedureFormTabs"))->setCurrentIndex(3);
        auto* section = form->findChild<ProcedureConciergeSection*>(QStringLiteral("procedureConcierge"));
        // Waits for loading and saving both to end, so a test that notes saves().size() afterwards
        // starts from a section that is at rest.
        EXPECT_TRUE(waitUntil([section] { return !section->isLoading() && !section->isSaving(); }));
        settleLayouts();
        return section;
    }

    // `button` is the object name of the control to press, not its text. The checks are EXPECT
    // with an explicit null return because ASSERT_* returns without a value and cannot be used in
    // a function that returns a pointer. Callers therefore assert on the result themselves.
    ConciergeAutomationDialog* openEditor(ProcedureConciergeSection* section, const char* button)
    {
        auto* opener = shownIn<QAbstractButton>(section, QString::fromLatin1(button));
        EXPECT_TRUE(opener);
        if (!opener)
            return nullptr;
        opener->click();
        ConciergeAutomationDialog* dialog = nullptr;
        // Opening is asynchronous, so the dialog is polled for. If it never comes, the expectation
        // fails and null goes back to the caller.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ConciergeAutomationDialog>()) != nullptr; }));
        settleLayouts();
        return dialog;
    }

    // The next file the picker answers.
    void nextFile(const QString& name)
    {
        // Writes a real file of 64 bytes into the temporary folder. QFile closes it at the end of
        // this function, so the content is on disk before a test opens the picker.
        QFile file(m_folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, 'x'));
        m_picked = QStringList { file.fileName() };
    }

    // The file is prepared first, because choosing the kind in the menu is what asks the picker
    // for it. `message` counts the visible attach chips from zero. An ASSERT failing in here
    // leaves only this helper, and the calling test goes on.
    static void attachTo(ConciergeAutomationDialog* dialog, int message, const QString& name, const QString& kind,
        ConciergeAutomationDialogTest* test)
    {
        test->nextFile(name);
        const QList<MenuChip*> chips = allShownIn<MenuChip>(dialog, QStringLiteral("conciergeAttach"));
        // Strictly greater, since `message` is a zero-based index: two chips allow 0 and 1.
        ASSERT_GT(chips.size(), message);
        ASSERT_TRUE(chooseMenuEntry(chips.at(message), kind));
    }

    // `index` counts every visible text field of this name, charges included. With two messages
    // and three charges, 0 and 1 are messages and 2 to 4 are charges.
    static void typeMessage(ConciergeAutomationDialog* dialog, int index, const QString& text)
    {
        const QList<QPlainTextEdit*> fields
            = allShownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText"));
        ASSERT_GT(fields.size(), index);
        type(fields.at(index), text);
    }

    // Presses the key on the attempts box `times` times, one step each. From 1, two presses of
    // Key_Up give 3.
    static void stepAttempts(ConciergeAutomationDialog* dialog, Qt::Key key, int times)
    {
        for (int step = 0; step < times; ++step) {
            // Looked up again on each round, because a change of the attempts changes the fields
            // shown and the box from the round before may have been replaced.
            auto* spin = shownIn<QSpinBox>(dialog, QStringLiteral("conciergeAttempts"));
            ASSERT_TRUE(spin);
            spin->setFocus();
            QTest::keyClick(spin, key);
            settleLayouts();
        }
    }

    // The editor opened straight over the window for `automation` of `momentKey`; its answer lands in `result`.
    ConciergeAutomationDialog* openDirect(const QString& momentKey, ConciergeAutomation automation)
    {
        session();
        resizeWindow(1366, 768);
        auto* host = show(new QWidget);
        // Both are cleared because one test can open the editor twice. A leftover true would end
        // the second wait at once, with the first answer still in m_result.
        m_answered = false;
        m_result.reset();
        // value() throws for an unknown moment key, so a mistyped key ends the test here instead
        // of opening an editor for the wrong moment.
        ConciergeEditorRequest request { std::move(automation), conciergeMomentByKey(momentKey).value() };
        // The answer comes later, when the editor closes. The callback is tied to `host`, and the
        // flag is set apart from the value because an answer may also be empty.
        whileAlive(
            host, showConciergeAutomationDialog(host, request), [this](std::optional<ConciergeAutomation> answer) {
                m_answered = true;
                m_result = std::move(answer);
            });
        ConciergeAutomationDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ConciergeAutomationDialog>()) != nullptr; }));
        settleLayouts();
        return dialog;
    }

    // The settings page opened over the editor, or null.
    static QDialog* manageDialog()
    {
        // The page is a window of its own, so it is searched among the application's top-level
        // widgets rather than under the editor. A visible widget with the right name that is not a
        // QDialog gives null through the cast.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == u"appManageDialog")
                return qobject_cast<QDialog*>(widget);
        }
        return nullptr;
    }

    // Opens `select`'s searchable menu and clicks its manage entry.
    static bool clickManageEntry(AppSelectField* select, const QString& label)
    {
        // Gives false when the menu does not open, has no manage entry, or has one with another
        // text. The label check makes sure that the entry belongs to the list the test means,
        // forms or numbers.
        select->open();
        AppSelectSearchMenu* menu = nullptr;
        if (!waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }))
            return false;
        auto* entry = menu->findChild<AppManageEntry*>();
        if (!entry || entry->text() != label)
            return false;
        entry->click();
        return true;
    }

    // True once the editor has answered at all, even with an empty answer. Tests wait on this and
    // then look at m_result.
    bool m_answered = false;
    // What the editor handed back. Empty before the answer, and also when the editor closed
    // without handing back an automation.
    std::optional<ConciergeAutomation> m_result;

    // Lists the recorded saves of procedure 109. Tests either take the last one or compare the
    // count before and after an action to prove that nothing was sent.
    std::vector<RecordedRequest> saves()
    {
        return service().requestsTo("PUT", "/v1/settings/procedures/109/concierge");
    }

    // Holds the files written by nextFile. Each test gets its own fixture object, and the folder
    // is removed together with it.
    QTemporaryDir m_folder;
    // The paths that the picker answers with. nextFile replaces the whole list, so one file is
    // offered at a time.
    QStringList m_picked;
};

} // namespace

// Follows one automation from an empty editor to the PUT body and back to the summary line in the
// section. What is typed at the top is what the JSON checks at the end look for, so the two halves
// have to be changed together.
TEST_F(ConciergeAutomationDialogTest, AManagerBuildsAConfirmationWithMessagesAnAudioFileChargesAndATask)
{
    // Set before the form opens, so that the editor finds no general rule. With the fixture's
    // usual answers the general notice takes the place of these switches, as the read-only test
    // shows.
    service().replace("GET", "/v1/agenda/reminder-rules", FakeAnswer::json(QJsonObject { { "rules", QJsonArray() } }));
    ProcedureConciergeSection* section = openConcierge();
    ConciergeAutomationDialog* dialog = openEditor(section, "conciergeAdd");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogTitle()->text(), u"Automação de confirmação");
    // The switch depends on the rules having been read, so it is waited for rather than expected
    // at once.
    ASSERT_TRUE(waitUntil([dialog] { return shownIn<AppSwitch>(dialog, QStringLiteral("conciergePerDay")); }))
        << "without a general rule the procedure sets its own answer handling";
    retype(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeName")), QStringLiteral("Confirmação com áudio"));
    typeMessage(dialog, 0, QStringLiteral("Olá {primeiro_nome}, confirma?"));
    // Adds the second pair of text field and attach chip. Layouts have to settle before index 1 is
    // used for either of them.
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar outra mensagem")));
    settleLayouts();
    typeMessage(dialog, 1, QStringLiteral("Ouça as orientações"));
    attachTo(dialog, 1, QStringLiteral("orientacoes.MP3"), QStringLiteral("Áudio"), this);
    ASSERT_TRUE(waitUntil([dialog] { return shownIn<AppSegmentedBar>(dialog, QStringLiteral("conciergeAudioMode")); }));
    EXPECT_TRUE(shows(dialog,
        QStringLiteral("A mensagem de voz não aceita legenda: o texto sai primeiro e o áudio "
                       "logo em seguida.")))
        << "an upper-case MP3 is audio and goes as a voice message at first";
    // The second segment sends the audio as a plain file. It changes the hint checked below and is
    // stored as audio_mode "file".
    QTest::mouseClick(
        shownIn<AppSegmentedBar>(dialog, QStringLiteral("conciergeAudioMode"))->segments().at(1), Qt::LeftButton);
    settleLayouts();
    EXPECT_TRUE(shows(dialog, QStringLiteral("O anexo vai junto com esta mensagem.")));

    shownIn<AppSwitch>(dialog, QStringLiteral("conciergeFollowUp"))->click();
    settleLayouts();
    // The follow-up starts with one attempt, so two steps make three, and each attempt brings its
    // own charge field.
    stepAttempts(dialog, Qt::Key_Up, 2);
    const QList<QPlainTextEdit*> before = allShownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText"));
    ASSERT_EQ(before.size(), 5) << "two messages and three charges";
    grabToPng(shownIn<QWidget>(dialog, QStringLiteral("conciergeFollowUpCard")), "concierge_follow_up_card");
    // Indexes 2 and 4 are the first and third charge. Index 3, the second charge, is left blank on
    // purpose to see what saving does with it.
    type(before.at(2), QStringLiteral("Conseguiu ver?"));
    type(before.at(4), QStringLiteral("Última chamada"));
    // One editor per kind of answer, in a fixed order that the icons confirm: satisfied,
    // dissatisfied, unclear. The code below relies on index 1 being the declined answer.
    const QList<ConciergeBranchEditor*> branches = allShownIn<ConciergeBranchEditor>(dialog, "conciergeBranchEditor");
    ASSERT_EQ(branches.size(), 3);
    QStringList faces;
    for (const ConciergeBranchEditor* branch : branches)
        faces.append(branch->findChild<QLabel*>("conciergeBranchIcon")->property("iconName").toString());
    EXPECT_EQ(faces, (QStringList { "sentiment_satisfied", "sentiment_dissatisfied", "help_outline" }));
    // The task field appears once notifying is switched on, so it is looked up after the click and
    // after the layouts have settled.
    shownIn<AppSwitch>(branches.at(1), QStringLiteral("conciergeBranchNotify"))->click();
    settleLayouts();
    type(shownIn<QPlainTextEdit>(branches.at(1), QStringLiteral("conciergeBranchTask")),
        QStringLiteral("Ligar para remarcar"));
    grabToPng(dialog, "concierge_automation_confirmation_1366");

    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Automação salva.")); }));
    // The last PUT is the one this click caused. The automation is found by the name typed above,
    // so the check does not depend on where the section places it in the configuration.
    const std::optional<QJsonObject> sent
        = automationNamed(saves().back().json(), QStringLiteral("Confirmação com áudio"));
    ASSERT_TRUE(sent);
    const QJsonArray messages = sent->value(u"messages").toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(0).toObject().value(u"message").toString(), u"Olá {primeiro_nome}, confirma?");
    EXPECT_EQ(messages.at(1).toObject().value(u"attachment_name").toString(), u"orientacoes.MP3");
    EXPECT_EQ(messages.at(1).toObject().value(u"audio_mode").toString(), u"file");
    const QJsonObject followUp = sent->value(u"follow_up").toObject();
    // Attempts and texts are counted apart. Three attempts are stored although two charges have
    // text, and the third charge typed moves up to index 1 of the stored list.
    EXPECT_EQ(followUp.value(u"max_attempts").toInt(), 3);
    const QJsonArray charges = followUp.value(u"messages").toArray();
    ASSERT_EQ(charges.size(), 2) << "the blank second charge is left out";
    EXPECT_EQ(charges.at(1).toObject().value(u"message").toString(), u"Última chamada");
    const QJsonObject declined = sent->value(u"response_handling").toObject().value(u"declined").toObject();
    EXPECT_TRUE(declined.value(u"notify").toBool());
    EXPECT_EQ(declined.value(u"task_message").toString(), u"Ligar para remarcar");
    // The summary belongs to the section behind the editor, so its own saving has to end before
    // the labels are read.
    ASSERT_TRUE(waitUntil([section] { return !section->isSaving(); }));
    settleLayouts();
    QStringList summaries;
    // All summaries are gathered, and the new one only has to be among them, because the procedure
    // may list other automations too.
    for (ElidedLabel* label : allShownIn<ElidedLabel>(section, QStringLiteral("conciergeAutomationSummary")))
        summaries.append(label->text());
    // The offset and unit were never touched, so "1 horas antes" shows the starting values of a
    // new confirmation. "3x" is the number of attempts, not the two charges that were written.
    EXPECT_TRUE(summaries.contains(QStringLiteral("2 mensagens · 1 horas antes · follow-up 3x")))
        << summaries.join(u'|').toStdString();
}

TEST_F(ConciergeAutomationDialogTest, TypedNumbersThatAreNotWholeAreRefusedAndNothingIsHandedBack)
{
    ProcedureConciergeSection* section = openConcierge();
    ConciergeAutomationDialog* dialog = openEditor(section, "conciergeAdd");
    ASSERT_TRUE(dialog);
    // Taken before the first press of Salvar, so the comparison at the end covers both refused
    // attempts.
    const std::size_t savedBefore = saves().size();
    // The text starts with a number and must still be refused. Reading just the leading digits
    // would accept it as 2.
    retype(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeOffset")), QStringLiteral("2 dias"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    settleLayouts();
    EXPECT_TRUE(visibleDialog<ConciergeAutomationDialog>()) << "the dialog stays open";
    EXPECT_EQ(fieldFrameOf(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeOffset")))->errorText(),
        u"Use um número inteiro, como 2.");
    EXPECT_EQ(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeOffset"))->text(), u"2 dias") << "the text stays";

    // A valid offset takes the first error out of the way, so the next press of Salvar is refused
    // because of the wait alone.
    retype(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeOffset")), QStringLiteral("3"));
    shownIn<AppSwitch>(dialog, QStringLiteral("conciergeFollowUp"))->click();
    settleLayouts();
    // Zero is a whole number, but not a valid wait. It gets its own message, different from the
    // one for text that is not a number.
    retype(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeWait")), QStringLiteral("0"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    settleLayouts();
    EXPECT_EQ(fieldFrameOf(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeWait")))->errorText(),
        u"Use um número inteiro maior que zero.");
    EXPECT_EQ(saves().size(), savedBefore);
}

TEST_F(ConciergeAutomationDialogTest, TwoUploadsInFlightKeepSalvarOffUntilBothEnd)
{
    int completions = 0;
    // The counter is compared before it is raised: the first completion sees 0 and hangs for good,
    // the second sees 1 and succeeds. That keeps one upload running for the rest of the test
    // without depending on timing.
    service().replace("POST", "/v1/files/{id}/complete", [&completions](const RecordedRequest&) {
        return completions++ == 0 ? FakeAnswer::hanging() : FakeAnswer::json(QJsonObject { { "ok", true } });
    });
    ProcedureConciergeSection* section = openConcierge();
    ConciergeAutomationDialog* dialog = openEditor(section, "conciergeAdd");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar outra mensagem")));
    settleLayouts();
    attachTo(dialog, 0, QStringLiteral("lento.pdf"), QStringLiteral("Documento"), this);
    // Makes sure that the first upload has begun before the button and the chip are checked.
    // Before that, both could still be on.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->uploadsRunning() == 1; }));
    EXPECT_FALSE(shownIn<QPushButton>(dialog, QStringLiteral("conciergeSave"))->isEnabled());
    EXPECT_FALSE(allShownIn<MenuChip>(dialog, QStringLiteral("conciergeAttach")).first()->isEnabled())
        << "one file at a time per message";
    attachTo(dialog, 1, QStringLiteral("rapido.pdf"), QStringLiteral("Documento"), this);
    // An attachment name can come only from the upload that completes, since the other one hangs.
    // The count has then gone from two back to one, and Salvar must not be freed by this first
    // ending.
    ASSERT_TRUE(waitUntil([dialog] { return shownIn<QWidget>(dialog, QStringLiteral("conciergeAttachmentName")); }));
    EXPECT_EQ(dialog->uploadsRunning(), 1);
    EXPECT_FALSE(shownIn<QPushButton>(dialog, QStringLiteral("conciergeSave"))->isEnabled())
        << "the first upload still runs";
}

// The end of an upload rebuilds part of the editor while someone is typing in another message. The
// test checks that both the focus and the cursor position inside the text survive.
TEST_F(ConciergeAutomationDialogTest, AnUploadEndingWhileAnotherMessageIsTypedLeavesTheCursorWhereItWas)
{
    ProcedureConciergeSection* section = openConcierge();
    ConciergeAutomationDialog* dialog = openEditor(section, "conciergeAdd");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar outra mensagem")));
    settleLayouts();
    typeMessage(dialog, 1, QStringLiteral("Traga os exames"));
    QPlainTextEdit* second = allShownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText")).at(1);
    second->setFocus();
    QTextCursor cursor = second->textCursor();
    cursor.setPosition(6);
    second->setTextCursor(cursor);

    // The file picked for the first message uploads while the keyboard stays in the second one.
    nextFile(QStringLiteral("mapa.pdf"));
    // The menu's action is triggered directly instead of opening the menu, because a popup would
    // take the focus away and spoil what is being tested.
    MenuChip* attach = allShownIn<MenuChip>(dialog, QStringLiteral("conciergeAttach")).at(0);
    const QList<QAction*> kinds = attach->menu()->actions();
    const auto document
        = std::find_if(kinds.cbegin(), kinds.cend(), [](const QAction* kind) { return kind->text() == u"Documento"; });
    // Checked before the iterator is dereferenced, in case the entry's text has changed.
    ASSERT_NE(document, kinds.cend());
    (*document)->trigger();
    ASSERT_TRUE(waitUntil([dialog] { return shownIn<QWidget>(dialog, QStringLiteral("conciergeAttachmentName")); }));
    settleLayouts();

    // The fields are fetched again, as the rebuild may have replaced the widget that `second`
    // points to.
    const QList<QPlainTextEdit*> fields = allShownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText"));
    ASSERT_GT(fields.size(), 1);
    // focusWidget() gives the child that holds the focus within the window, and it does so even
    // when the window is not the active one.
    ASSERT_EQ(dialog->focusWidget(), fields.at(1)) << "the rebuilt editor took the keyboard away";
    QTest::keyClicks(fields.at(1), QStringLiteral("todos "));
    EXPECT_EQ(fields.at(1)->toPlainText(), u"Traga todos os exames");
}

// Charges that drop out of view when the attempts are lowered must not lose their text. The test
// goes from 3 attempts to 1 and back to 3.
TEST_F(ConciergeAutomationDialogTest, LoweringAndRaisingTheAttemptsBringsTheChargeTextsBack)
{
    ProcedureConciergeSection* section = openConcierge();
    ConciergeAutomationDialog* dialog = openEditor(section, "conciergeAdd");
    ASSERT_TRUE(dialog);
    shownIn<AppSwitch>(dialog, QStringLiteral("conciergeFollowUp"))->click();
    settleLayouts();
    stepAttempts(dialog, Qt::Key_Up, 2);
    QList<QPlainTextEdit*> fields = allShownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText"));
    // One message and three charges. Index 1 is the first charge, so 2 and 3 are the second and
    // third, the ones that disappear below.
    ASSERT_EQ(fields.size(), 4);
    type(fields.at(2), QStringLiteral("Segunda"));
    type(fields.at(3), QStringLiteral("Terceira"));
    stepAttempts(dialog, Qt::Key_Down, 2);
    // One message and the one charge left.
    EXPECT_EQ(allShownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText")).size(), 2);
    EXPECT_TRUE(shows(dialog, QStringLiteral("vez")));
    EXPECT_FALSE(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeInterval"))) << "one attempt has no interval";
    stepAttempts(dialog, Qt::Key_Up, 2);
    // The charge fields were taken away and made anew in between, so the earlier pointers must not
    // be used and the list is read again.
    fields = allShownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText"));
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields.at(2)->toPlainText(), u"Segunda");
    EXPECT_EQ(fields.at(3)->toPlainText(), u"Terceira");
}

// Opens an automation that the procedure already has. Its content stays visible but disabled,
// while the controls that would change something are not shown at all.
TEST_F(ConciergeAutomationDialogTest, ReadOnlyShowsOnlyFecharAndTheGeneralRuleReplacesTheSwitches)
{
    ProcedureConciergeSection* section = openConcierge(true);
    ConciergeAutomationDialog* dialog = openEditor(section, "conciergeAutomationEdit");
    ASSERT_TRUE(dialog);
    // Waiting for the notice shows that the general rule has been read. Without this wait the
    // missing switches below would prove nothing, as they might just not have been built yet.
    ASSERT_TRUE(waitUntil([dialog] { return shownIn<QWidget>(dialog, QStringLiteral("conciergeGeneralNotice")); }));
    EXPECT_FALSE(shownIn<AppSwitch>(dialog, QStringLiteral("conciergePerDay")));
    EXPECT_FALSE(shownIn<AppSwitch>(dialog, QStringLiteral("conciergeStatusUpdate")));
    EXPECT_TRUE(button(dialog, QStringLiteral("Abrir configuração geral")));
    EXPECT_FALSE(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeName"))->isEnabled());
    EXPECT_FALSE(shownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText"))->isEnabled());
    EXPECT_FALSE(shownIn<MenuChip>(dialog, QStringLiteral("conciergeAttach")));
    EXPECT_FALSE(shownIn<MenuChip>(dialog, QStringLiteral("conciergeVariables")));
    EXPECT_FALSE(button(dialog, QStringLiteral("Adicionar outra mensagem")));
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar")));
    EXPECT_FALSE(button(dialog, QStringLiteral("Cancelar")));
    // Closing a read-only editor must not write anything, so the number of saves is compared
    // across the press of Fechar.
    const std::size_t savedBefore = saves().size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<ConciergeAutomationDialog>(); }));
    EXPECT_EQ(saves().size(), savedBefore);
}

TEST_F(ConciergeAutomationDialogTest, AFailedLoadOfTheNumbersSaysSoWithARetryAndKeepsTheStoredNumber)
{
    // Has to be in place before the editor opens, because the numbers are read on opening.
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(QJsonObject { { "error", "x" } }, 500));
    ProcedureConciergeSection* section = openConcierge();
    ConciergeAutomationDialog* dialog = openEditor(section, "conciergeAdd");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(
        waitUntil([dialog] { return shownIn<QPushButton>(dialog, QStringLiteral("conciergeInstancesRetry")); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Não foi possível carregar os números do WhatsApp.")));
    // A failed read must not look like an empty list. The advice to connect a number would be
    // wrong when it is not known whether there are any.
    EXPECT_FALSE(shows(dialog, QStringLiteral("Nenhum número conectado. Conecte em Configurações → WhatsApp.")));
    // The answer is swapped before the retry is pressed. The second read succeeds with an empty
    // list, and only then may the text about no connected number appear.
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(QJsonObject { { "instances", QJsonArray() } }));
    shownIn<QPushButton>(dialog, QStringLiteral("conciergeInstancesRetry"))->click();
    ASSERT_TRUE(waitUntil([dialog] {
        return shows(dialog, QStringLiteral("Nenhum número conectado. Conecte em Configurações → WhatsApp."));
    }));
}

// The same stored automation is saved twice, once after a failed read of the numbers and once
// after a read that found none. An unknown list keeps the stored id, a known list without it
// clears it.
TEST_F(ConciergeAutomationDialogTest, TheStoredNumberStaysWhenTheNumbersCannotBeReadAndGoesWhenTheyShowItIsGone)
{
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(QJsonObject { { "error", "x" } }, 500));
    ConciergeAutomation stored = ConciergeAutomation::blank(conciergeMomentByKey(QStringLiteral("pre")).value(), 1);
    stored.whatsappInstanceId = QStringLiteral("inst-apagada");
    ConciergeAutomationDialog* dialog = openDirect(QStringLiteral("pre"), stored);
    ASSERT_TRUE(dialog);
    // The retry button shows that the read has ended in failure, so Salvar is pressed in exactly
    // that state.
    ASSERT_TRUE(
        waitUntil([dialog] { return shownIn<QPushButton>(dialog, QStringLiteral("conciergeInstancesRetry")); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return m_answered; }));
    ASSERT_TRUE(m_result);
    EXPECT_EQ(m_result->whatsappInstanceId, std::optional<QString>(QStringLiteral("inst-apagada")));

    // `stored` is passed by value and still holds the id, so the second round starts from the same
    // automation with only the server's answer changed.
    service().replace("GET", "/v1/whatsapp/instances", FakeAnswer::json(QJsonObject { { "instances", QJsonArray() } }));
    dialog = openDirect(QStringLiteral("pre"), stored);
    // Saving before this text appears would repeat the case of the unread list instead of testing
    // the loaded one.
    ASSERT_TRUE(waitUntil([dialog] {
        return shows(dialog, QStringLiteral("Nenhum número conectado. Conecte em Configurações → WhatsApp."));
    }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return m_answered; }));
    ASSERT_TRUE(m_result);
    EXPECT_FALSE(m_result->whatsappInstanceId) << "a list that did load shows the number is gone";
}

TEST_F(ConciergeAutomationDialogTest, TheModeAndTheBookingChipDecideWhatTimingAndMessagesShow)
{
    const ConciergeMomentDef pre = conciergeMomentByKey(QStringLiteral("pre")).value();
    ConciergeAutomationDialog* dialog = openDirect(QStringLiteral("pre"), ConciergeAutomation::blank(pre, 1));
    ASSERT_TRUE(dialog);
    typeMessage(dialog, 0, QStringLiteral("Jejum de 8 horas"));
    // The first segment is the automatic mode, which takes one instruction in place of the
    // messages and their timing. The second segment is the manual mode.
    QTest::mouseClick(
        shownIn<AppSegmentedBar>(dialog, QStringLiteral("conciergeMode"))->segments().at(0), Qt::LeftButton);
    settleLayouts();
    EXPECT_FALSE(shownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText")));
    EXPECT_FALSE(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeOffset")));
    ASSERT_TRUE(shownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeInstruction")));
    QTest::mouseClick(
        shownIn<AppSegmentedBar>(dialog, QStringLiteral("conciergeMode"))->segments().at(1), Qt::LeftButton);
    settleLayouts();
    // Read from a field looked up anew, so it checks that the text was kept by the editor and not
    // merely by a hidden widget the test still points to.
    EXPECT_EQ(
        shownIn<QPlainTextEdit>(dialog, QStringLiteral("conciergeMessageText"))->toPlainText(), u"Jejum de 8 horas")
        << "back to manual, the message is still there";
    // openDirect takes whichever editor is visible, so the first one has to be gone before the
    // second is opened.
    closeDialogsAndWait(&window());

    const ConciergeMomentDef form = formConciergeMoment();
    ConciergeAutomation booked = ConciergeAutomation::blank(form, 1);
    booked.onBooking = true;
    dialog = openDirect(form.key, booked);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeOffset"))) << "only the chip";
    // The chip starts on, and this click turns it off. The offset field can show only after that.
    shownIn<QPushButton>(dialog, QStringLiteral("conciergeOnBooking"))->click();
    settleLayouts();
    ASSERT_TRUE(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeOffset")));
    // One choice carries both unit and direction: "dias depois" is stored as offsetUnit "days" and
    // direction "after", as checked after saving.
    auto* unit = shownIn<AppSelectField>(dialog, QStringLiteral("conciergeUnit"));
    ASSERT_TRUE(chooseOption(unit, QStringLiteral("dias depois")));
    settleLayouts();
    EXPECT_TRUE(shownIn<QWidget>(dialog, QStringLiteral("conciergeAtTime"))) << "days fire at a time of day";
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(dialog, "concierge_automation_form_1024");
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return m_answered; }));
    ASSERT_TRUE(m_result);
    EXPECT_FALSE(m_result->onBooking);
    EXPECT_EQ(m_result->offsetUnit, u"days");
    EXPECT_EQ(m_result->direction, u"after");
    EXPECT_FALSE(m_result->atTime) << "the shown 08:00 is not stored until a time is typed";
}

// Needs no window or fixture, since arrangementFor decides from the row's width and the widths of
// its items alone. The cases sit in pairs on either side of a limit.
TEST(ConciergeIdentityRowRules, TheItemsShareTheFieldsLineOnlyWithRoomAndStackOnANarrowRow)
{
    using Arrangement = ConciergeIdentityRow::Arrangement;
    // Item widths in pixels. The limits fit 460 for the fields plus each item's width and 12 more:
    // 460 + 152 + 188 = 800 for two items, and another 142 for the third gives 942. Changing a
    // width or gap in the row moves these numbers.
    const QList<int> hours { 140, 176 };
    const QList<int> days { 140, 176, 130 };
    const struct
    {
        int width;
        // An empty list stands for a row without timing items. It stays on one line down to a
        // smaller width, 519 still fitting and 459 not, while a row with items already stacks at
        // 519.
        QList<int> items;
        Arrangement arrangement;
    } cases[] = {
        { 800, hours, Arrangement::oneLine },
        { 799, hours, Arrangement::itemsBelow },
        { 941, days, Arrangement::itemsBelow },
        { 942, days, Arrangement::oneLine },
        { 520, days, Arrangement::itemsBelow },
        { 519, hours, Arrangement::stacked },
        { 519, {}, Arrangement::oneLine },
        { 459, {}, Arrangement::stacked },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConciergeIdentityRow::arrangementFor(c.width, c.items), c.arrangement) << c.width;
}

// Checks in a real dialog what the rules above decide from numbers, including where the widgets
// actually end up.
TEST_F(ConciergeAutomationDialogTest, TheTimingSharesTheTitlesLineWhenWideAndStacksWhenNarrow)
{
    const ConciergeMomentDef confirmation = conciergeMomentByKey(QStringLiteral("confirmacao")).value();
    ConciergeAutomationDialog* dialog = openDirect(confirmation.key, ConciergeAutomation::blank(confirmation, 1));
    ASSERT_TRUE(dialog);
    auto* row = dialog->findChild<ConciergeIdentityRow*>(QStringLiteral("conciergeIdentityRow"));
    ASSERT_TRUE(row);
    // Captures `row` by reference because the loop below assigns it again, so the position is
    // measured in the current row. A widget that is not shown gives -1, which cannot be mistaken
    // for a place inside the row.
    const auto top = [&row](const QString& name) {
        QWidget* widget = shownIn<QWidget>(row, name);
        return widget ? widget->mapTo(row, QPoint()).y() : -1;
    };
    const auto left = [&row](const QString& name) {
        QWidget* widget = shownIn<QWidget>(row, name);
        return widget ? widget->mapTo(row, QPoint()).x() : -1;
    };
    using Arrangement = ConciergeIdentityRow::Arrangement;
    // The steps build on each other in one dialog. The second keeps the window and switches to
    // days, which adds an item and pushes the timing down; the third keeps days and makes the
    // window narrow.
    const struct
    {
        int windowWidth;
        const char* unit;
        const char* label;
        Arrangement arrangement;
    } steps[] = {
        { 1366, "hours", "horas antes", Arrangement::oneLine },
        { 1366, "days", "dias antes", Arrangement::itemsBelow },
        { 560, "days", "dias antes", Arrangement::stacked },
    };
    for (const auto& step : steps) {
        resizeWindow(step.windowWidth, 700);
        settleLayouts();
        auto* unit = shownIn<AppSelectField>(dialog, QStringLiteral("conciergeUnit"));
        ASSERT_TRUE(unit);
        // The unit is chosen only when it differs, so the third step tests the resize alone. The
        // stored value is compared, as the label also carries the direction.
        if (unit->value().toString() != QLatin1String(step.unit)) {
            ASSERT_TRUE(chooseOption(unit, QString::fromUtf8(step.label)));
            settleLayouts();
        }
        // Choosing a unit can rebuild the row, so it is fetched again before its arrangement is
        // read.
        row = shownIn<ConciergeIdentityRow>(dialog, QStringLiteral("conciergeIdentityRow"));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->arrangement(), step.arrangement) << row->width() << " " << step.unit;
        // Equal tops mean that the offset shares the name's line. In both other arrangements it
        // must lie lower.
        if (step.arrangement == Arrangement::oneLine)
            EXPECT_EQ(top(QStringLiteral("conciergeOffset")), top(QStringLiteral("conciergeName")));
        else
            EXPECT_GT(top(QStringLiteral("conciergeOffset")), top(QStringLiteral("conciergeName")));
        // When stacked, the number select also drops below the name, and the unit starts at x 0
        // with the full width of the row.
        if (step.arrangement == Arrangement::stacked) {
            EXPECT_GT(top(QStringLiteral("conciergeInstance")), top(QStringLiteral("conciergeName")));
            EXPECT_EQ(left(QStringLiteral("conciergeUnit")), 0) << "each item at the row's full width";
            EXPECT_EQ(shownIn<QWidget>(row, QStringLiteral("conciergeUnit"))->width(), row->width());
        }
        grabToPng(dialog, QStringLiteral("concierge_automation_identity_%1_%2").arg(step.windowWidth).arg(step.unit));
    }
}

// For this moment the three answer editors appear only after sentiment reading is switched on. The
// first one is taken through both reply modes, and the result is checked in the form in which it
// is stored.
TEST_F(ConciergeAutomationDialogTest, AfterCareAnswersAreReadBySentimentWithoutAReplyToTheUnclearOnes)
{
    const ConciergeMomentDef after = conciergeMomentByKey(QStringLiteral("pos")).value();
    ConciergeAutomationDialog* dialog = openDirect(after.key, ConciergeAutomation::blank(after, 1));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(allShownIn<ConciergeBranchEditor>(dialog, QStringLiteral("conciergeBranchEditor")).isEmpty());
    shownIn<AppSwitch>(dialog, QStringLiteral("conciergeSentiment"))->click();
    settleLayouts();
    const QList<ConciergeBranchEditor*> branches
        = allShownIn<ConciergeBranchEditor>(dialog, QStringLiteral("conciergeBranchEditor"));
    ASSERT_EQ(branches.size(), 3);
    // The third editor is the unclear answer, which offers no reply select. The last check of this
    // test looks for the same thing in the stored form.
    EXPECT_FALSE(shownIn<AppSelectField>(branches.at(2), QStringLiteral("conciergeBranchReply")));
    ASSERT_TRUE(chooseOption(shownIn<AppSelectField>(branches.at(0), QStringLiteral("conciergeBranchReply")),
        QStringLiteral("Manual (texto fixo)")));
    settleLayouts();
    type(shownIn<QPlainTextEdit>(branches.at(0), QStringLiteral("conciergeBranchReplyText")),
        QStringLiteral("Que bom, {primeiro_nome}!"));
    EXPECT_TRUE(shownIn<MenuChip>(branches.at(0), QStringLiteral("conciergeVariables")));
    // The same text field serves both modes. In manual mode it holds the reply itself, in
    // automatic mode the guidance for it, so the text has to stay while the label changes.
    ASSERT_TRUE(chooseOption(shownIn<AppSelectField>(branches.at(0), QStringLiteral("conciergeBranchReply")),
        QStringLiteral("Automático (IA redige)")));
    settleLayouts();
    EXPECT_EQ(shownIn<QPlainTextEdit>(branches.at(0), QStringLiteral("conciergeBranchReplyText"))->toPlainText(),
        u"Que bom, {primeiro_nome}!")
        << "the text stays when the mode changes";
    EXPECT_EQ(
        fieldFrameOf(shownIn<QPlainTextEdit>(branches.at(0), QStringLiteral("conciergeBranchReplyText")))->label(),
        u"Orientação para a IA");
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return m_answered; }));
    ASSERT_TRUE(m_result);
    const QJsonObject handling = m_result->toConfig(after).value(u"response_handling").toObject();
    EXPECT_TRUE(handling.value(u"sentiment_enabled").toBool());
    EXPECT_EQ(handling.value(u"positive").toObject().value(u"reply_mode").toString(), u"auto");
    // The key must be absent for unclear answers. Testing with contains() tells that apart from a
    // key with an empty value.
    EXPECT_FALSE(handling.value(u"indeterminate").toObject().contains(u"reply_mode"));
}

// Switching on the notification changes the branch's content in the middle of a key press. Someone
// working without a mouse must stay on the switch just used and not land in the next branch.
TEST_F(ConciergeAutomationDialogTest, AnAnswerBranchChangedByKeyboardKeepsTheKeyboardOnTheControlUsed)
{
    const ConciergeMomentDef confirmation = conciergeMomentByKey(QStringLiteral("confirmacao")).value();
    ConciergeAutomationDialog* dialog = openDirect(confirmation.key, ConciergeAutomation::blank(confirmation, 1));
    ASSERT_TRUE(dialog);
    const QList<ConciergeBranchEditor*> branches
        = allShownIn<ConciergeBranchEditor>(dialog, QStringLiteral("conciergeBranchEditor"));
    ASSERT_EQ(branches.size(), 3);
    auto* notify = shownIn<AppSwitch>(branches.at(0), QStringLiteral("conciergeBranchNotify"));
    ASSERT_TRUE(notify);
    // hasFocus() is true only in the active window, so the window is activated and waited for
    // before the focus is set.
    notify->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(notify->window()));
    notify->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(notify->hasFocus());
    QTest::keyClick(notify, Qt::Key_Space);
    // The task field is the sign that the branch has taken in the change. The focus is judged only
    // after that.
    ASSERT_TRUE(
        waitUntil([&] { return shownIn<QPlainTextEdit>(branches.at(0), QStringLiteral("conciergeBranchTask")); }));
    // The focused widget is read from the window and recognised by its object name, because the
    // switch held in `notify` may have been replaced when the branch changed.
    QWidget* focused = dialog->window()->focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), u"conciergeBranchNotify");
    EXPECT_TRUE(branches.at(0)->isAncestorOf(focused)) << "not sent on to the next answer's editor";
    EXPECT_TRUE(static_cast<AppSwitch*>(focused)->isChecked());
}

TEST_F(ConciergeAutomationDialogTest, TheFormsAndNumbersAreManagedOverTheEditorAndReadAgainAfter)
{
    const ConciergeMomentDef form = conciergeMomentByKey(QStringLiteral("formulario")).value();
    ConciergeAutomationDialog* dialog = openDirect(form.key, ConciergeAutomation::blank(form, 1));
    ASSERT_TRUE(dialog);
    retype(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeName")), QStringLiteral("Anamnese antes da consulta"));
    auto* forms = shownIn<AppSelectField>(dialog, QStringLiteral("conciergeForm"));
    ASSERT_TRUE(forms);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nenhum formulário publicado. Crie em Configurações → Formulários.")));
    // Noted before the page opens, so a higher count later proves a new read and not just the one
    // made on opening.
    const std::size_t formReads = service().requestsTo("GET", "/v1/marketing/forms").size();
    ASSERT_TRUE(clickManageEntry(forms, QStringLiteral("Gerenciar formulários")));
    ASSERT_TRUE(waitUntil([] { return manageDialog() != nullptr; }));
    EXPECT_TRUE(dialog->isVisible()) << "the editor stays under the page";
    grabToPng(manageDialog(), "concierge_manage_forms");
    // Closing the page is what makes the editor read the list again, even when it is closed by
    // reject().
    manageDialog()->reject();
    // The select is looked up on each poll, since new options may come with a new widget. A
    // missing select counts as not ready yet.
    ASSERT_TRUE(waitUntil([&] {
        auto* shown = shownIn<AppSelectField>(dialog, QStringLiteral("conciergeForm"));
        return shown && indexOfOptionValue(shown->options(), QStringLiteral("mf1")) >= 0;
    }));
    EXPECT_GT(service().requestsTo("GET", "/v1/marketing/forms").size(), formReads);
    forms = shownIn<AppSelectField>(dialog, QStringLiteral("conciergeForm"));
    EXPECT_LT(indexOfOptionValue(forms->options(), QStringLiteral("mf2")), 0) << "a draft form is not offered";
    // The refresh must leave alone what was typed before the page was opened.
    EXPECT_EQ(shownIn<QLineEdit>(dialog, QStringLiteral("conciergeName"))->text(), "Anamnese antes da consulta");

    const std::size_t numberReads = service().requestsTo("GET", "/v1/whatsapp/instances").size();
    auto* numbers = shownIn<AppSelectField>(dialog, QStringLiteral("conciergeInstance"));
    ASSERT_TRUE(clickManageEntry(numbers, QStringLiteral("Gerenciar WhatsApp")));
    ASSERT_TRUE(waitUntil([] { return manageDialog() != nullptr; }));
    manageDialog()->reject();
    // Here the count of reads is the thing waited for, as this test expects no change in the
    // numbers offered.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/whatsapp/instances").size() > numberReads; }));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ConciergeAutomationDialogTest, AnOlderReadOfTheNumbersAnsweringLateDoesNotReplaceTheNewerList)
{
    // The opening's read answers late with the list from before the numbers were managed.
    int reads = 0;
    // The first read answers after 2.5 seconds with the old number, later ones answer without that
    // delay and with the new number. So the reads finish in the opposite order to the one in which
    // they started.
    service().replace("GET", "/v1/whatsapp/instances", [&reads](const RecordedRequest&) {
        const bool first = reads++ == 0;
        const QJsonObject number { { "id", first ? "inst-antigo" : "inst-novo" },
            { "name", first ? "Número antigo" : "Número novo" } };
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "instances", QJsonArray { number } } });
        return first ? answer.after(std::chrono::milliseconds(2500)) : answer;
    });
    const ConciergeMomentDef pre = conciergeMomentByKey(QStringLiteral("pre")).value();
    ConciergeAutomationDialog* dialog = openDirect(pre.key, ConciergeAutomation::blank(pre, 1));
    ASSERT_TRUE(dialog);
    auto* numbers = shownIn<AppSelectField>(dialog, QStringLiteral("conciergeInstance"));
    // Done while the first read is still pending. The manage entry has to be reachable without
    // waiting for the list.
    ASSERT_TRUE(clickManageEntry(numbers, QStringLiteral("Gerenciar WhatsApp")));
    ASSERT_TRUE(waitUntil([] { return manageDialog() != nullptr; }));
    manageDialog()->reject();
    // Finds the select anew at each call, and gives false both when it is missing and when the id
    // is not among its options.
    const auto offered = [dialog](const char* id) {
        auto* shown = shownIn<AppSelectField>(dialog, QStringLiteral("conciergeInstance"));
        return shown && indexOfOptionValue(shown->options(), QString::fromLatin1(id)) >= 0;
    };
    ASSERT_TRUE(waitUntil([&] { return offered("inst-novo"); }));
    // Waits until the delayed answer has arrived as well. Without this the checks below would run
    // before the old list had its chance to overwrite the new one, and would pass for the wrong
    // reason.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", "/v1/whatsapp/instances"));
    settleLayouts();
    EXPECT_TRUE(offered("inst-novo"));
    EXPECT_FALSE(offered("inst-antigo")) << "the late answer of the older read is dropped";
}

TEST_F(ConciergeAutomationDialogTest, AFailedReadOfTheFormsAfterManagingThemIsSaidAndKeepsTheOffer)
{
    const ConciergeMomentDef form = conciergeMomentByKey(QStringLiteral("formulario")).value();
    ConciergeAutomationDialog* dialog = openDirect(form.key, ConciergeAutomation::blank(form, 1));
    ASSERT_TRUE(dialog);
    // The offer as it stood after opening. It is compared by size at the end, so a failed read
    // must neither empty nor shorten it.
    const int offered = int(shownIn<AppSelectField>(dialog, QStringLiteral("conciergeForm"))->options().size());
    // Replaced after the editor is open, so that the read after managing is the one made to fail.
    service().replace("GET", "/v1/marketing/forms", FakeAnswer::json(QJsonObject { { "message", "fora" } }, 500));
    ASSERT_TRUE(clickManageEntry(
        shownIn<AppSelectField>(dialog, QStringLiteral("conciergeForm")), QStringLiteral("Gerenciar formulários")));
    ASSERT_TRUE(waitUntil([] { return manageDialog() != nullptr; }));
    manageDialog()->reject();
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QStringLiteral("Não foi possível ler os formulários de novo.")); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shownIn<AppSelectField>(dialog, QStringLiteral("conciergeForm"))->options().size(), offered);
}

TEST_F(ConciergeAutomationDialogTest, WithoutTheRightsTheManageEntriesAreOff)
{
    // The user is changed before the editor opens. This one may write concierge automations but
    // has no right to the pages behind the manage entries.
    changeUser({ { "permissions", QJsonArray { "concierge.write" } }, { "role", "staff" } });
    const ConciergeMomentDef form = conciergeMomentByKey(QStringLiteral("formulario")).value();
    ConciergeAutomationDialog* dialog = openDirect(form.key, ConciergeAutomation::blank(form, 1));
    ASSERT_TRUE(dialog);
    shownIn<AppSelectField>(dialog, QStringLiteral("conciergeForm"))->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    // The entry has to exist and be disabled. Checking its presence first keeps a missing entry
    // from being taken for one that is off.
    ASSERT_TRUE(menu->findChild<AppManageEntry*>());
    EXPECT_FALSE(menu->findChild<AppManageEntry*>()->isEnabled());
    menu->reject();
}

TEST_F(ConciergeAutomationDialogTest, TheGeneralSettingsOpenOverTheEditor)
{
    ProcedureConciergeSection* section = openConcierge();
    ConciergeAutomationDialog* dialog = openEditor(section, "conciergeAutomationEdit");
    ASSERT_TRUE(dialog);
    // The button comes with the general rule's notice, so it appears only after the rules have
    // been read.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, QStringLiteral("Abrir configuração geral")) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Abrir configuração geral")));
    ASSERT_TRUE(waitUntil([] { return manageDialog() != nullptr; }));
    // The page loads its content after opening, so its text is waited for before the screenshot is
    // taken.
    ASSERT_TRUE(waitUntil([] { return shows(manageDialog(), QStringLiteral("Confirmação")); }));
    grabToPng(manageDialog(), "concierge_general_settings");
    EXPECT_TRUE(dialog->isVisible());
    manageDialog()->reject();
    // Waits for the page to go before checking the editor again, as closing the one on top must
    // not close the one below.
    ASSERT_TRUE(waitUntil([] { return manageDialog() == nullptr; }));
    EXPECT_TRUE(dialog->isVisible());
}
