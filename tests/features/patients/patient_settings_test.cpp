// The patients settings hub against the development service: the registration fields, the option lists
// and the partnerships, with the rules behind them as tables.

#include "core/api/error_texts.h"
#include "core/api/patient/patient_api.h"
#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/constants/patient_form_options.h"
#include "features/patients/models/patient_field_settings_draft.h"
#include "features/patients/models/patient_option_lists.h"
#include "features/patients/models/patient_settings_tabs.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/patients/state/latest_patients.h"
#include "features/patients/widgets/patient_merge_dialog.h"
#include "features/patients/widgets/patient_settings_dialog.h"
#include "features/patients/widgets/settings/deleted_patients_tab.h"
#include "features/patients/widgets/settings/duplicate_patients_panel.h"
#include "features/patients/widgets/settings/option_row_handle.h"
#include "features/patients/widgets/settings/partnership_form_dialog.h"
#include "features/patients/widgets/settings/patient_lists_tab.h"
#include "features/patients/widgets/settings/patient_option_edit_dialog.h"
#include "features/patients/widgets/settings/patient_partnerships_tab.h"

#include "hurried_deletion.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "painted_pixels.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Parses a JSON literal of a table or a stubbed answer. Text that does not parse, or whose root is
// not an object, gives an empty object without an error, so a typo in a literal shows up as
// missing fields in the checks that follow.
QJsonObject settingsJson(const char* json) { return QJsonDocument::fromJson(json).object(); }

// The action's pointer is a parameter, so the coroutine keeps its own copy of it and does not
// depend on the caller's variables. It ends at the first trigger after it began to wait; the
// action has to live until then.
QCoro::Task<> heldUntilTriggered(QAction* gate) { co_await qCoro(gate, &QAction::triggered); }

} // namespace

// Runs the draft without a dialog or a service. Index order matters: 0 is the locked name, 1 the
// phone, 2 the field without a visible flag and 3 the hidden e-mail, and the later steps build on
// the changes made by the earlier ones.
TEST(PatientFieldSettingsDraftTest, SwitchesFollowTheLockAndTheStaffVisibility)
{
    PatientFieldSettingsDraft draft;
    draft.reset(settingsJson(R"({"fields": [
        {"key": "first_name", "label": "Nome", "visible": true, "required": true, "locked": true},
        {"key": "phone", "label": "Telefone", "visible": true, "required": true, "public_mode": "required"},
        {"key": "rg", "label": "RG", "required": false},
        {"key": "email", "label": "E-mail", "visible": false, "public_mode": "required"}]})"));
    // Works the modes out again at each call, so the same helper reads the draft before and after
    // the changes.
    const auto modes = [&draft] {
        QStringList shown;
        for (const QJsonObject& field : draft.fields())
            shown.append(PatientFieldSettingsDraft::effectivePublicMode(field));
        return shown;
    };
    // The locked name stores no public mode and gives "required". The phone gives its stored
    // "required". The RG has no stored mode and is not required, so "optional". The e-mail is
    // stored as "required", but it is hidden from the staff and that wins: "hidden".
    EXPECT_EQ(modes(), (QStringList { "required", "required", "optional", "hidden" }));
    EXPECT_FALSE(draft.isDirty());

    // The setter itself refuses to hide a locked field. The rule therefore holds for callers other
    // than the dialog's disabled switch too.
    draft.setVisible(0, false);
    EXPECT_TRUE(PatientFieldSettingsDraft::isVisible(draft.fields()[0])) << "a locked field stays on";
    // Hiding the phone clears its required flag for good: setting the flag while the field is
    // hidden has no effect, and showing the field again does not bring it back. The public mode
    // behaves differently, as the list of modes below shows.
    draft.setVisible(1, false);
    EXPECT_FALSE(PatientFieldSettingsDraft::isRequired(draft.fields()[1])) << "hidden fields are not required";
    draft.setRequired(1, true);
    EXPECT_FALSE(PatientFieldSettingsDraft::isRequired(draft.fields()[1]));
    draft.setVisible(1, true);
    EXPECT_FALSE(PatientFieldSettingsDraft::isRequired(draft.fields()[1]));
    // The new mode is stored although the e-mail is hidden, so its effective mode still reads
    // "hidden". The phone reads "required" again: hiding it only covered its public mode, and that
    // mode does not follow the staff's required flag, which is now off.
    draft.setPublicMode(3, QStringLiteral("optional"));
    EXPECT_EQ(modes(), (QStringList { "required", "required", "optional", "hidden" }))
        << "the public mode comes back as stored once the field shows again";
    EXPECT_TRUE(draft.isDirty());

    // The payload keeps the order of the fields, so the indexes are the same as in the draft.
    const JsonList sent = draft.fieldsPayload();
    // Compares the whole object, so an additional key would fail too. The public mode that was
    // worked out is written into the payload, while the missing visible flag stays missing.
    EXPECT_EQ(sent[2], (QJsonObject { { "key", "rg" }, { "required", false }, { "public_mode", "optional" } }))
        << "a field the service sent without the flag is not switched off for the whole clinic";
    EXPECT_EQ(sent[3].value(u"visible"), QJsonValue(false));
    // The label and the lock came from the service and are not sent back to it.
    EXPECT_FALSE(sent[0].contains(u"label"));
    EXPECT_FALSE(sent[0].contains(u"locked"));
}

// Follows custom questions from typing to the reply of a save. Two saved questions and two new
// ones, of which one stays unnamed, show which entries are sent and which ones remain in the draft
// afterwards.
TEST(PatientFieldSettingsDraftTest, CustomFieldsAreSentTrimmedAndBlankNamesOfSavedOnesAreRefused)
{
    PatientFieldSettingsDraft draft;
    draft.reset(settingsJson(R"({"custom_fields": [
        {"key": "profissao", "label": "Profissão", "type": "text"},
        {"key": "contato", "label": "Contato", "type": "select", "options": ["A", "B"], "show_in_record": false}]})"));
    EXPECT_EQ(PatientFieldSettingsDraft::optionsText(draft.customFields()[1]), u"A, B");
    // The options are typed as one comma-separated text. Each piece is trimmed and blank pieces
    // fall away: "A, , B," splits into "A", " ", " B" and "", which leaves A and B, and a text of
    // just commas and spaces gives an empty list.
    const struct
    {
        const char* typed;
        QStringList options;
    } splits[] = { { "A, , B,", { "A", "B" } }, { " , ", {} }, { "Um,Dois ,  Três", { "Um", "Dois", "Três" } } };
    for (const auto& split : splits)
        EXPECT_EQ(PatientFieldSettingsDraft::splitOptions(QString::fromUtf8(split.typed)), split.options)
            << split.typed;

    // A new question has no key yet, so the returned identifier is what setCustomValue finds it
    // by. The draft keeps it under "_uid", and the checks below use it to recognise the blank
    // question.
    const QString fresh = draft.addCustomField();
    const QString blank = draft.addCustomField();
    draft.setCustomValue(fresh, QStringLiteral("label"), QStringLiteral("  Time do coração "));
    draft.setCustomValue(blank, QStringLiteral("label"), QStringLiteral("   "));
    EXPECT_TRUE(draft.saveBlocker().isEmpty()) << "a new question without a name is only left out";
    const JsonList sent = draft.customFieldsPayload();
    // Four questions are in the draft, but the one whose name is just spaces is left out: two
    // saved ones and the named new one remain.
    ASSERT_EQ(sent.size(), 3);
    // The stored false is kept, and the flag the service did not send is filled in as true. Unlike
    // a standard field's missing visible flag, a custom question's missing flags are written out.
    EXPECT_EQ(sent[1].value(u"show_in_record"), QJsonValue(false));
    EXPECT_EQ(sent[1].value(u"show_in_form"), QJsonValue(true));
    // Whole-object comparison for a new question: the name is trimmed, the type defaults to text,
    // and neither a key nor the draft's own "_uid" is sent. The missing key is what marks it as
    // new.
    EXPECT_EQ(sent[2],
        (QJsonObject { { "label", "Time do coração" }, { "type", "text" }, { "options", QJsonArray() },
            { "required", false }, { "show_in_form", true }, { "show_in_record", true } }));
    EXPECT_EQ(draft.customFields().size(), 4) << "the blank one stays in the dialog";
    // Once saved the service's lists come back with the new keys, and the blank question is still there.
    PatientFieldSettingsDraft after = draft;
    // The copy takes this reply, so `draft` itself is still unsaved for the second reply built
    // further down. Here the service answers with its own three questions, the last one under the
    // new key "time".
    after.takeSaved(settingsJson(R"({"custom_fields": [
        {"key": "profissao", "label": "Profissão", "type": "text"},
        {"key": "contato", "label": "Contato", "type": "select", "options": ["A", "B"], "show_in_record": false},
        {"key": "time", "label": "Time do coração", "type": "text"}]})"));
    ASSERT_EQ(after.customFields().size(), 4);
    // The service's entry takes the place of the new question instead of being added beside it:
    // three entries from the reply plus the blank one make four, not five. The blank one comes
    // last and keeps its identifier.
    EXPECT_EQ(after.customFields()[2].value(u"key").toString(), u"time");
    EXPECT_EQ(after.customFields()[3].value(u"_uid").toString(), blank);
    EXPECT_TRUE(after.isDirty()) << "the blank question was never saved";

    // Builds a reply that echoes what was sent, giving a key to the one question that had none.
    // Unlike the literal above, these entries carry the flags and options exactly as the payload
    // wrote them.
    QJsonArray reply;
    for (QJsonObject field : sent) {
        if (!field.contains(u"key"))
            field.insert(QStringLiteral("key"), QStringLiteral("time_do_coracao"));
        reply.append(field);
    }
    draft.takeSaved(QJsonObject { { "custom_fields", reply } });
    ASSERT_EQ(draft.customFields().size(), 4) << "the save's reply does not drop the unnamed question";
    EXPECT_EQ(draft.customFields()[2].value(u"key"), QJsonValue("time_do_coracao"));
    EXPECT_EQ(draft.customFields()[3].value(u"_uid"), QJsonValue(blank));
    // The unnamed question is still left out of the next payload, so saving again sends the same
    // three questions, now with their keys.
    EXPECT_EQ(draft.customFieldsPayload().size(), 3);

    // The same blank name has two outcomes: a new question is skipped in silence, while a question
    // that is already saved stops the save. Skipping the saved one would tell the service that it
    // was removed.
    const QString saved = draft.customFields()[0].value(u"_uid").toString();
    draft.setCustomValue(saved, QStringLiteral("label"), QStringLiteral(" "));
    EXPECT_FALSE(draft.saveBlocker().isEmpty()) << "sending it without the question would delete its answers";
}

// Covers the rules of the three option lists on one object. Every step changes that object, so the
// expected lists depend on the order of the steps.
TEST(PatientOptionListsTest, OthersStaysLastAndRepeatsAreRefused)
{
    using Kind = PatientOptionLists::Kind;
    PatientOptionLists lists;
    lists.read(settingsJson(R"({"patients": {"insurance_options": ["Amil", "Outros"], "tag_options": []}})"));
    // An empty stored tag list and a list that was not stored at all both read as the defaults.
    // The insurers below are read as they are stored.
    EXPECT_EQ(lists.list(Kind::tag), PatientFormOptions::defaultTagOptions())
        << "a stored empty tag list gives the defaults";
    EXPECT_EQ(lists.list(Kind::howFound).size(), 5) << "origins never stored: the defaults";

    const struct
    {
        const char* name;
        Kind kind;
        // No index adds an entry; an index edits the entry at that place.
        std::optional<qsizetype> index;
        const char* text;
        // Empty means that put had nothing to tell the user, not that the list changed: editing
        // "Outros" and adding a blank text also return it, with the list left as it was. The
        // expected list in `after` is what tells these cases apart.
        std::optional<QString> refusal;
        QStringList after;
    } cases[] = {
        { "others in other case", Kind::insurance, std::nullopt, "outros", "Essa opção já está na lista.",
            { "Amil", "Outros" } },
        { "repeat with spaces", Kind::insurance, std::nullopt, "  AMIL ", "Essa opção já está na lista.",
            { "Amil", "Outros" } },
        { "new insurer before others", Kind::insurance, std::nullopt, " Unimed ", std::nullopt,
            { "Amil", "Unimed", "Outros" } },
        { "own text in another case", Kind::insurance, 0, "AMIL", std::nullopt, { "AMIL", "Unimed", "Outros" } },
        { "others cannot be edited", Kind::insurance, 2, "Outro plano", std::nullopt, { "AMIL", "Unimed", "Outros" } },
        { "blank changes nothing", Kind::tag, std::nullopt, "  ", std::nullopt,
            PatientFormOptions::defaultTagOptions() },
        { "a tag", Kind::tag, std::nullopt, "Novo", std::nullopt,
            PatientFormOptions::defaultTagOptions() + QStringList { "Novo" } },
    };
    // The rows share `lists`, so each expected list starts from the previous row's. Index 2 is
    // "Outros" just because "Unimed" was inserted before it earlier, and "AMIL" is accepted at
    // index 0 because an entry is not compared with itself.
    for (const auto& c : cases) {
        EXPECT_EQ(lists.put(c.kind, c.index, QString::fromUtf8(c.text)), c.refusal) << c.name;
        EXPECT_EQ(lists.list(c.kind), c.after) << c.name;
    }

    // The refusal names the entry and the list stays as it was, which the moves below rely on:
    // "Outros" is still at index 2.
    EXPECT_EQ(lists.remove(Kind::insurance, 2), QStringLiteral("A opção \"Outros\" não pode ser removida."));
    // Moving "Outros" from 2 to 0 is undone by the rule that puts it last, so the order does not
    // change. The next move, from 1 to 0, swaps the two insurers and leaves "Outros" in its place.
    lists.move(Kind::insurance, 2, 0);
    EXPECT_EQ(lists.list(Kind::insurance), (QStringList { "AMIL", "Unimed", "Outros" })) << "dragged back to the end";
    lists.move(Kind::insurance, 1, 0);
    EXPECT_EQ(lists.list(Kind::insurance), (QStringList { "Unimed", "AMIL", "Outros" }));

    // Ends only if each removal at index 0 succeeds. An origin that refused removal, placed first,
    // would keep this loop running forever.
    while (!lists.list(Kind::howFound).isEmpty())
        lists.remove(Kind::howFound, 0);
    EXPECT_EQ(lists.saveBlocker(), QStringLiteral("Deixe ao menos uma origem cadastrada."));

    // Starts from settings that hold another section and another key of the same section; both
    // have to survive the merge. The merge itself does not ask saveBlocker, so it still gives a
    // result while the origins are empty; the caller has to check first.
    const QJsonObject merged = lists.mergedInto(settingsJson(R"({"theme": "x", "patients": {"keep": 1}})"));
    EXPECT_EQ(merged.value(u"theme"), QJsonValue("x"));
    const QJsonObject patients = merged.value(u"patients").toObject();
    EXPECT_EQ(patients.value(u"keep"), QJsonValue(1));
    EXPECT_EQ(patients.value(u"tag_options"),
        QJsonValue(QJsonArray::fromStringList(PatientFormOptions::defaultTagOptions() + QStringList { "Novo" })));
}

// Checks which tabs a user gets, and in which order, from the role, the permissions, the feature
// flags and the list actions the opener passed in. The expected lists are compared with their
// order, so moving a tab in the strip fails here.
TEST(PatientSettingsTabsTest, TabsFollowRoleRightsActionsAndTheRollout)
{
    using Tab = PatientSettingsTab;
    const PatientSettingsActionsGiven all { true, true, true, true };
    // The full strip for an owner or an administrator without the duplicates flag. With the flag,
    // the duplicates tab comes between the deleted patients and "envio", as the second case spells
    // out.
    const QList<Tab> adminTabs { Tab::cadastro, Tab::bulkStatus, Tab::exportPatients, Tab::importPatients, Tab::deleted,
        Tab::envio, Tab::autocadastro, Tab::parcerias, Tab::listas, Tab::aniversario };
    const struct
    {
        const char* name;
        QJsonObject user;
        // The actions that the opener handed over. The two member cases differ in this alone: with
        // them the member gets two tabs, and with an empty value the same permission gives none.
        PatientSettingsActionsGiven given;
        QList<Tab> tabs;
    } cases[] = {
        { "owner from the list", QJsonObject { { "role", "owner" } }, all, adminTabs },
        { "rolled-out duplicates",
            QJsonObject { { "role", "admin" }, { "feature_flags", QJsonObject { { "patients.duplicates", true } } } },
            all,
            { Tab::cadastro, Tab::bulkStatus, Tab::exportPatients, Tab::importPatients, Tab::deleted, Tab::duplicates,
                Tab::envio, Tab::autocadastro, Tab::parcerias, Tab::listas, Tab::aniversario } },
        { "member with update from the list",
            QJsonObject { { "role", "member" }, { "permissions", QJsonArray { "patients.write" } } }, all,
            { Tab::bulkStatus, Tab::importPatients } },
        { "member from the form",
            QJsonObject { { "role", "member" }, { "permissions", QJsonArray { "patients.write" } } }, {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(availablePatientSettingsTabs(c.user, c.given), c.tabs) << c.name;
    // A requested tab the user does not have falls back to an available one; with no tab available
    // there is nothing to show, and the result is empty.
    EXPECT_EQ(shownPatientSettingsTab(Tab::listas, { Tab::bulkStatus }), Tab::bulkStatus);
    EXPECT_EQ(shownPatientSettingsTab(Tab::listas, {}), std::nullopt);
}

namespace {

// Opens the hub over the development service, finds its widgets by object name and reads back the
// requests that were made. Tests drive the hub with real clicks and keys, then compare the screen,
// the notices and the recorded requests. Each test gets a fresh fixture, so the counters start at
// zero.
class PatientSettingsHubTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base one, so it has to be called here. The fixed size
        // gives the pictures and the layout checks, such as the side-by-side merge columns, the
        // same starting point.
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
    }

    // Gives a hub that has finished loading and shows its content. A timeout is recorded as a
    // failure but does not stop the test, since a fatal assertion cannot be used in a function
    // that returns a value. Answers that the first load should meet have to be replaced before
    // this call.
    PatientSettingsDialog* openHub(PatientSettingsTab tab = PatientSettingsTab::cadastro)
    {
        // A test may have started the session itself and changed the user before coming here. The
        // user set then has to survive this second call.
        session();
        PatientSettingsInputs inputs;
        inputs.tab = tab;
        // Counts before it waits, so a test can see that the hub reported a change while that
        // report is still held open.
        inputs.onPatientsChanged = [this]() -> QCoro::Task<> {
            ++patientsChanged;
            // The register behind the hub reading itself again, for as long as a test holds it.
            while (holdPatientsChanged)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        };
        // The window is the parent, and the hub also deletes itself when it closes. A test that
        // looks at it after closing needs a QPointer, not this raw pointer.
        auto* hub = new PatientSettingsDialog(&window(), std::move(inputs));
        hub->setAttribute(Qt::WA_DeleteOnClose);
        hub->show();
        // A tab shows once the event loop ran after it was put in place.
        EXPECT_TRUE(waitUntil([hub] {
            // The content is looked up at each turn, because it may not exist yet or may have been
            // replaced since the turn before.
            return !hub->isLoadingFields() && hub->findChild<QWidget*>(QStringLiteral("patientSettingsContent"))
                && hub->findChild<QWidget*>(QStringLiteral("patientSettingsContent"))->isVisible();
        }));
        return hub;
    }

    // Finds a switch in two steps: the row by the field's key, then the switch by its name inside
    // the row, because the switches of different rows share their names. Gives null when the row
    // or the switch is missing.
    static AppSwitch* switchOf(PatientSettingsDialog* hub, const QString& key, const QString& which)
    {
        QWidget* row = findNamed<QWidget>(hub, QStringLiteral("patientFieldRow_") + key);
        return row ? row->findChild<AppSwitch*>(which) : nullptr;
    }

    // The same two steps for the "Envio ao paciente" tab, whose rows have their own prefix. Tests
    // wait for the result after changing tabs, since the row may not be there at once.
    static AppSelectField* publicModeOf(PatientSettingsDialog* hub, const QString& key)
    {
        QWidget* row = findNamed<QWidget>(hub, QStringLiteral("patientPublicFieldRow_") + key);
        return row ? row->findChild<AppSelectField*>(QStringLiteral("patientPublicMode")) : nullptr;
    }

    // Whether a notice shown so far says that an answer was lost.
    bool toldOfLostAnswer() const
    {
        // One copy of the list is kept, so that both iterators below belong to the same list.
        const QStringList shown = notices();
        return std::any_of(
            shown.cbegin(), shown.cend(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    }

    // Presses "Adicionar campo" and gives the new question's name input (null when none shows).
    static QLineEdit* addCustomField(PatientSettingsDialog* hub)
    {
        // Searched again at each turn of the wait, and used after it, so it holds the button found
        // on the last turn.
        QPushButton* add = nullptr;
        if (!waitUntil([&] {
                add = findNamed<QPushButton>(hub, "patientFieldsAddCustom");
                return add && add->isVisible();
            }))
            return nullptr;
        QTest::mouseClick(add, Qt::LeftButton);
        QLineEdit* name = nullptr;
        // The new input is recognised by being visible and empty. Another unnamed question on
        // screen would match as well, and the last match wins, so a test should name one question
        // before adding the next. The outcome of the wait is not needed: `name` stays null when it
        // times out.
        waitUntil([&] {
            for (QLineEdit* edit : hub->findChildren<QLineEdit*>(QStringLiteral("patientCustomFieldName"))) {
                if (edit->isVisible() && edit->text().isEmpty())
                    name = edit;
            }
            return name != nullptr;
        });
        return name;
    }

    // The patients of the first group of look-alike records the service finds.
    JsonList firstDuplicateGroup()
    {
        // Asks the service directly, without going through the hub. The service has to hold at
        // least one group, since front() may not be called on an empty list.
        const QJsonObject duplicates = waitForTask(api().patients().getPatientDuplicates());
        return readList(readList(duplicates, u"groups").front(), u"patients");
    }

    // A reviewed preview's checkbox may still wait for its deletion, and the new one show on a later turn: ticks
    // every one shown until the merge is offered.
    static bool confirmUntilMergeOffered(PatientMergeDialog* dialog)
    {
        // Does its work inside the condition: each turn ticks what is shown and unticked, then
        // looks the merge button up again. It succeeds only when that button is enabled, so the
        // caller can press it right away.
        return waitUntil([dialog] {
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>(QStringLiteral("patientMergeConfirmed"))) {
                if (box->isVisible() && !box->isChecked())
                    box->setChecked(true);
            }
            const QAbstractButton* join = button(dialog, QStringLiteral("Juntar cadastros"));
            return join && join->isEnabled();
        });
    }

    // Waits until the shown tab was laid out, for a picture of it.
    static bool laidOut(PatientSettingsDialog* hub)
    {
        // A widget can be visible before its layout has given it the room it needs. Waiting until
        // the height reaches the size hint keeps a half-built tab out of the pictures.
        return waitUntil([hub] {
            auto* content = hub->findChild<QWidget*>(QStringLiteral("patientSettingsContent"));
            return content && content->isVisible() && content->height() >= content->sizeHint().height();
        });
    }

    // How often the hub reported a change to the patients. It goes up when the report starts, not
    // when it ends.
    int patientsChanged = 0;
    // While this is true the hub's report stays open, as if the register were still loading. It
    // has to be set before the action that causes the report and cleared again to let that action
    // finish.
    bool holdPatientsChanged = false;

    // Holds the saves that reached the service, whatever it answered: refused, lost and unanswered
    // ones count too. The newest is at the back.
    std::vector<RecordedRequest> fieldSaves() { return service().requestsTo("PUT", "/v1/patient-field-settings"); }

    // Matches the key or the label, because a new question is sent without a key and its label is
    // all there is to find it by. When nothing matches the result is an empty object, whose values
    // are undefined.
    static QJsonObject sentField(const RecordedRequest& request, const QString& list, const QString& key)
    {
        for (const QJsonValue& field : request.json().toObject().value(list).toArray()) {
            if (field.toObject().value(u"key").toString() == key || field.toObject().value(u"label").toString() == key)
                return field.toObject();
        }
        return {};
    }
};

} // namespace

// Edits made in two tabs go into one draft and one request. The test then saves twice more: once
// to show that the new question is sent with its key, and once without an answer to see what waits
// during a save.
TEST_F(PatientSettingsHubTest, FieldSettingsAreEditedInBothTabsAndSavedOnce)
{
    PatientSettingsDialog* hub = openHub();
    AppSwitch* phoneShown = switchOf(hub, "phone", "patientFieldVisible");
    AppSwitch* phoneRequired = switchOf(hub, "phone", "patientFieldRequired");
    ASSERT_TRUE(phoneShown && phoneRequired);
    // A simulated click goes to the middle of the widget, so the switch needs a size first and not
    // just to exist.
    ASSERT_TRUE(waitUntil([phoneRequired] { return phoneRequired->isVisible() && !phoneRequired->rect().isEmpty(); }));
    EXPECT_FALSE(switchOf(hub, "first_name", "patientFieldVisible")->isEnabled()) << "a system field stays on";
    EXPECT_TRUE(switchOf(hub, "rg", "patientFieldVisible")->isChecked()) << "no flag: shown, as the form shows it";
    // The phone starts as not required, so this click turns the flag on. Hiding the phone then has
    // something to clear: the required switch goes off and can no longer be used.
    QTest::mouseClick(phoneRequired, Qt::LeftButton);
    ASSERT_TRUE(phoneRequired->isChecked());
    QTest::mouseClick(phoneShown, Qt::LeftButton);
    EXPECT_FALSE(phoneRequired->isChecked());
    EXPECT_FALSE(phoneRequired->isEnabled());

    ASSERT_TRUE(click(hub, QStringLiteral("Envio ao paciente")));
    AppSelectField* phoneMode = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (phoneMode = publicModeOf(hub, "phone")) && phoneMode->isVisible(); }));
    // Nothing has been saved yet. The other tab shows "hidden" because both tabs work on the same
    // unsaved draft.
    EXPECT_EQ(phoneMode->value().toString(), u"hidden");
    EXPECT_FALSE(phoneMode->isEnabled());
    ASSERT_TRUE(chooseOption(publicModeOf(hub, "email"), QStringLiteral("Obrigatório")));
    EXPECT_TRUE(laidOut(hub));
    grabToPng(hub, "patient_settings_public_fields");

    // Going back to the first tab keeps the choice made for the e-mail; the request checked below
    // holds the changes of both tabs.
    ASSERT_TRUE(click(hub, QStringLiteral("Cadastro")));
    QLineEdit* name = addCustomField(hub);
    ASSERT_NE(name, nullptr);
    type(name, QStringLiteral("Time do coração"));
    EXPECT_TRUE(laidOut(hub));
    grabToPng(hub, "patient_settings_fields");
    // Climbs from the input to the card around it. The loop ends at null when no ancestor has that
    // name, and the check after it catches that.
    QWidget* card = name;
    while (card && card->objectName() != u"patientCustomFieldCard")
        card = card->parentWidget();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(shows(card, QStringLiteral("Nome do campo"))) << "the label stays over a typed name";
    grabToPng(card, "patient_custom_field_card");
    ASSERT_TRUE(click(hub, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Configuração de campos salva.")); }));

    // A single request carries the standard fields and the custom ones together.
    ASSERT_EQ(fieldSaves().size(), 1u);
    const RecordedRequest first = fieldSaves().front();
    EXPECT_EQ(sentField(first, "fields", "phone").value(u"visible"), QJsonValue(false));
    EXPECT_EQ(sentField(first, "fields", "phone").value(u"required"), QJsonValue(false));
    EXPECT_FALSE(sentField(first, "fields", "rg").contains(u"visible"));
    EXPECT_EQ(sentField(first, "fields", "email").value(u"public_mode"), QJsonValue("required"));
    EXPECT_FALSE(sentField(first, "custom_fields", "Time do coração").contains(u"key"));

    ASSERT_TRUE(waitUntil([&] { return button(hub, QStringLiteral("Salvar")) != nullptr; }));
    // The first save already left the same success text among the notices, so looking for the text
    // again would succeed at once. The number of the newest notice, taken before the click, tells
    // the second answer from the first.
    const int told = newestNotice();
    ASSERT_TRUE(click(hub, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return fieldSaves().size() == 2u && newestNotice() > told; }));
    const QJsonObject again = sentField(fieldSaves().back(), "custom_fields", "Time do coração");
    EXPECT_FALSE(again.value(u"key").toString().isEmpty()) << "the second save names the question the first made";
    // Asks the service what it stored instead of trusting the requests. Each matching label adds
    // one, so a second copy made by the repeated save would count as 2.
    const QJsonObject stored = waitForTask(api().patients().getPatientFieldSettings());
    int named = 0;
    for (const QJsonValue& field : stored.value(u"custom_fields").toArray())
        named += field.toObject().value(u"label").toString() == u"Time do coração";
    EXPECT_EQ(named, 1);

    // While a save is on its way "Salvar" (its icon turning) and the hub's close wait.
    service().replace("PUT", "/v1/patient-field-settings", FakeAnswer::hanging());
    QPushButton* save = findNamed<QPushButton>(hub, "patientFieldsSave");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->icon().isNull());
    QTest::mouseClick(save, Qt::LeftButton);
    // The request has arrived and will not be answered, so the state of a running save stays put
    // and can be read without racing the reply.
    ASSERT_TRUE(waitUntil([&] { return fieldSaves().size() == 3u; }));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(hub->findChild<AppDialogTitle*>()->closeButton()->isEnabled());
}

// A save whose answer was lost is sent again under its key: the new question is stored once.
TEST_F(PatientSettingsHubTest, AFieldSaveSentAgainAfterALostAnswerKeepsItsKey)
{
    // The order is what matters here: the first save does its work and loses its answer, the user
    // presses the same button again, and the service has to see both as one save.
    PatientSettingsDialog* hub = openHub();
    QLineEdit* name = addCustomField(hub);
    ASSERT_NE(name, nullptr);
    type(name, QStringLiteral("Escola dos filhos"));
    // The service stores the question and then drops the answer. The hub cannot tell this from a
    // save that did not arrive, which is why the second attempt has to carry the same key.
    service().injectFault("PUT", "/v1/patient-field-settings", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(hub, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return toldOfLostAnswer(); })) << notices().join(u" | ").toStdString();
    // The button is off while the first save runs. A click sent too early would do nothing, and
    // the wait for the success notice would then time out.
    ASSERT_TRUE(waitUntil([&] {
        const QPushButton* save = findNamed<QPushButton>(hub, "patientFieldsSave");
        return save && save->isEnabled();
    }));
    ASSERT_TRUE(click(hub, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Configuração de campos salva.")); }));
    // One key per request. An empty key on both would also be equal, so the first one is checked
    // for content before the two are compared.
    const QList<QByteArray> keys = idempotencyKeys(fieldSaves());
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.front(), keys.back()) << "the retry is the same save";
    const QJsonObject stored = waitForTask(api().patients().getPatientFieldSettings());
    int named = 0;
    for (const QJsonValue& field : stored.value(u"custom_fields").toArray())
        named += field.toObject().value(u"label").toString() == u"Escola dos filhos";
    EXPECT_EQ(named, 1);
}

// The save's answer refills the draft, so nothing can be changed while it runs, in either field tab; a refused
// save gives the editors back with what was typed.
TEST_F(PatientSettingsHubTest, TheFieldsWaitWhileASaveRunsSoItsAnswerDropsNothing)
{
    // Two saves follow one another: the first is refused, so the editors come back with their
    // text, and the second stays unanswered, so they can be seen switched off.
    PatientSettingsDialog* hub = openHub();
    QLineEdit* name = addCustomField(hub);
    ASSERT_NE(name, nullptr);
    type(name, QStringLiteral("Clube"));
    service().replace(
        "PUT", "/v1/patient-field-settings", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    ASSERT_TRUE(click(hub, QStringLiteral("Salvar")));
    // Waits for the request and for the notice: the request alone would just show that the save
    // had left, not that its refusal had been handled.
    ASSERT_TRUE(waitUntil([this] { return fieldSaves().size() == 1u && !notices().isEmpty(); }));
    ASSERT_TRUE(waitUntil([name] { return name->isEnabled(); }));
    EXPECT_EQ(name->text(), u"Clube");

    service().replace("PUT", "/v1/patient-field-settings", FakeAnswer::hanging());
    ASSERT_TRUE(click(hub, QStringLiteral("Salvar")));
    // Read straight after the click, without a wait: the editors have to be off by the time the
    // click returns, or a quick key press could still change a draft that the answer is about to
    // refill.
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(switchOf(hub, "phone", "patientFieldVisible")->isEnabled());
    EXPECT_FALSE(findNamed<QPushButton>(hub, "patientFieldsAddCustom")->isEnabled());
    grabToPng(hub, "patient_settings_fields_saving");
    // Changing tabs stays possible during a save. The public modes belong to the same draft, so
    // they have to wait even though their tab was not the one on screen when the save began.
    ASSERT_TRUE(click(hub, QStringLiteral("Envio ao paciente")));
    AppSelectField* emailMode = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (emailMode = publicModeOf(hub, "email")) && emailMode->isVisible(); }));
    EXPECT_FALSE(emailMode->isEnabled()) << "the tab shown during the save waits too";
}

// A list action runs once at a time: its button waits ("Aguarde...") and the hub cannot be closed until the
// action ends, and the hub stays open afterwards.
TEST_F(PatientSettingsHubTest, AListActionHoldsTheHubUntilItEnds)
{
    // Opens the hub by hand, because openHub passes no export action and this test needs one that
    // it can hold open.
    session();
    // Stands for the end of the export: the action given to the hub finishes when the test
    // triggers this.
    QAction gate;
    int exports = 0;
    PatientSettingsInputs inputs;
    inputs.tab = PatientSettingsTab::exportPatients;
    // The hub calls a copy of the action: the coroutine keeps only what it is given.
    inputs.onExport = [&] {
        ++exports;
        return heldUntilTriggered(&gate);
    };
    auto* hub = new PatientSettingsDialog(&window(), std::move(inputs));
    hub->setAttribute(Qt::WA_DeleteOnClose);
    hub->show();
    QPushButton* run = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (run = findNamed<QPushButton>(hub, "patientSettingsListAction")) != nullptr; }));
    EXPECT_EQ(run->text(), "Baixar planilha");
    EXPECT_FALSE(run->icon().isNull());
    EXPECT_TRUE(laidOut(hub));
    grabToPng(hub, "patient_settings_export");
    AppIconButton* close = hub->findChild<AppDialogTitle*>()->closeButton();
    QTest::mouseClick(run, Qt::LeftButton);
    // The button is found by its changed label, which shows that the action is running. Until the
    // gate is triggered this state cannot pass, so the checks below do not depend on timing.
    ASSERT_TRUE(waitUntil([&] { return button(hub, "Aguarde...") != nullptr; }));
    EXPECT_FALSE(button(hub, "Aguarde...")->isEnabled());
    EXPECT_FALSE(close->isEnabled());
    EXPECT_EQ(exports, 1);
    // Resumes the waiting action, which then returns to the hub. The button gets its label back
    // and the close button works again, with the hub still open.
    gate.trigger();
    ASSERT_TRUE(waitUntil([&] { return button(hub, "Baixar planilha") != nullptr; }));
    EXPECT_TRUE(button(hub, "Baixar planilha")->isEnabled());
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(hub->isVisible());
}

// Shows two ways in which the hub holds the user back: a saved question without a name stops the
// save before anything is sent, and closing with unsaved changes asks first.
TEST_F(PatientSettingsHubTest, ABlankedSavedQuestionIsRefusedAndLeavingWithChangesAsks)
{
    PatientSettingsDialog* hub = openHub();
    QLineEdit* profession = nullptr;
    // The inputs share one object name, so the question is picked by its stored text.
    for (QLineEdit* edit : hub->findChildren<QLineEdit*>(QStringLiteral("patientCustomFieldName"))) {
        if (edit->text() == u"Profissão")
            profession = edit;
    }
    ASSERT_TRUE(profession);
    retype(profession, QStringLiteral(" "));
    ASSERT_TRUE(click(hub, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    // The comparison covers the whole list, so a second notice would fail it too.
    EXPECT_EQ(notices(), QStringList { "Dê um nome a cada campo personalizado já salvo ou remova-o." });
    EXPECT_TRUE(fieldSaves().empty());

    // The answer is queued before reject, because closing is what asks the question. A "no" leaves
    // the hub open with its changes.
    answers().answerNext(confirmDialogKey, false);
    hub->reject();
    ASSERT_TRUE(hub->isVisible()) << "kept editing";
    // The hub deletes itself once closed, perhaps on a later turn of the event loop. The pointer
    // turns null then, so the wait below accepts a hub that is hidden as well as one that is gone.
    const QPointer<PatientSettingsDialog> guarded(hub);
    answers().answerNext(confirmDialogKey, true);
    hub->reject();
    EXPECT_TRUE(waitUntil([guarded] { return !guarded || !guarded->isVisible(); }));
}

// A failed load has no settings to edit, so the save button is not offered; saving then could
// replace the clinic's settings with an empty draft. The button comes back once a retry succeeds.
TEST_F(PatientSettingsHubTest, AFailedLoadOffersARetryAndSavesNothing)
{
    int calls = 0;
    // Replaced before the hub opens, since opening it starts the first load. The counter makes the
    // first answer a 500 and the later ones a working reply with one field.
    service().replace("GET", "/v1/patient-field-settings", [&calls](const RecordedRequest&) {
        if (calls++ == 0)
            return FakeAnswer::json(QJsonObject(), 500);
        return FakeAnswer::json(settingsJson(R"({"fields": [{"key": "phone", "label": "Telefone"}]})"));
    });
    PatientSettingsDialog* hub = openHub();
    EXPECT_TRUE(shows(hub, QStringLiteral("Erro ao carregar a configuração.")));
    EXPECT_FALSE(button(hub, QStringLiteral("Salvar")));
    ASSERT_TRUE(click(hub, QStringLiteral("Tentar novamente")));
    EXPECT_TRUE(waitUntil([hub] { return button(hub, QStringLiteral("Salvar")) != nullptr; }));
}

// The member has the permission to change patients, but the hub is opened without list actions, so
// no tab is left for them. The requested tab is not shown either.
TEST_F(PatientSettingsHubTest, AMemberWithoutActionsIsToldTheyMayNotSeeIt)
{
    session();
    // Has to come after the session exists and before the hub opens, because the hub is opened
    // with the rights the user has by then.
    changeUser(QJsonObject { { "role", "member" }, { "permissions", QJsonArray { "patients.write" } } });
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::listas);
    EXPECT_TRUE(hub->availableTabs().isEmpty());
    EXPECT_TRUE(shows(hub, QStringLiteral("Você não tem permissão para acessar estas configurações.")));
    // The settings are not even requested for a user who may not see them.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patient-field-settings").empty());
}

// Goes through the lists tab as a user would: add, edit, drag and remove, then save once. The
// request is compared as a whole section, because it must hold the lists and leave the
// organization's other sections out.
TEST_F(PatientSettingsHubTest, OptionListsAreEditedAndSavedIntoTheirSectionOnly)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::listas);
    PatientListsTab* tab = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tab = hub->findChild<PatientListsTab*>()) && !tab->isLoading(); }));
    EXPECT_EQ(tab->lists().list(PatientOptionLists::Kind::insurance),
        (QStringList { "Particular", "Unimed", "Bradesco Saúde", "Outros" }));
    EXPECT_TRUE(waitUntil([tab] { return shows(tab, QStringLiteral("Opção fixa para convênios digitados na mão")); }));

    // Queues what the edit dialog would return, so the dialog need not be filled in by hand. The
    // text differs from "Outros" in case alone and is refused as a repeat.
    answers().answerNext(PatientOptionEditDialog::dialogKey, QStringLiteral("outros"));
    ASSERT_TRUE(click(tab, QStringLiteral("Adicionar convênio")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList { "Essa opção já está na lista." });
    answers().answerNext(PatientOptionEditDialog::dialogKey, QStringLiteral("Hapvida"));
    ASSERT_TRUE(click(tab, QStringLiteral("Adicionar convênio")));
    // The fifth entry goes in before "Outros": Particular, Unimed, Bradesco Saúde, Hapvida,
    // Outros. The indexes used below count on this order.
    ASSERT_TRUE(waitUntil([tab] { return tab->lists().list(PatientOptionLists::Kind::insurance).size() == 5; }));
    QWidget* unimed = nullptr;
    // Rows share an object name and carry their text in the "entry" property. The row is clicked
    // next, so it also has to be visible and have a size.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* row : tab->findChildren<QWidget*>(QStringLiteral("patientListsRow"))) {
            if (row->property("entry").toString() == u"Unimed" && row->isVisible() && !row->rect().isEmpty())
                unimed = row;
        }
        return unimed != nullptr;
    }));
    answers().answerNext(PatientOptionEditDialog::dialogKey, QStringLiteral("Unimed Seguros"));
    QTest::mouseClick(unimed, Qt::LeftButton, {}, unimed->rect().center());
    ASSERT_TRUE(waitUntil([tab] {
        return tab->lists().list(PatientOptionLists::Kind::insurance).at(1) == u"Unimed Seguros";
    })) << "a tap on the row edits it";
    // Index 4 is "Outros". Dropped at the front it goes back to the end, so the saved order is the
    // same as before the move.
    tab->moveEntry(4, 0);
    ASSERT_TRUE(click(tab, QStringLiteral("Tags")));
    EXPECT_TRUE(laidOut(hub));
    grabToPng(hub, "patient_settings_lists");
    // The service starts with two tags, so the first round leaves 1 - 0 = 1 and the second 1 - 1 =
    // 0. The button is searched again in each round, because the rows may have been rebuilt after
    // a removal.
    for (int removed = 0; removed < 2; ++removed) {
        QAbstractButton* remover = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QAbstractButton* candidate : tab->findChildren<QAbstractButton*>()) {
                if (candidate->toolTip() == u"Remover" && candidate->isVisible() && !candidate->rect().isEmpty())
                    remover = candidate;
            }
            return remover != nullptr;
        }));
        QTest::mouseClick(remover, Qt::LeftButton);
        ASSERT_TRUE(waitUntil(
            [tab, removed] { return tab->lists().list(PatientOptionLists::Kind::tag).size() == 1 - removed; }));
    }
    EXPECT_TRUE(waitUntil([tab] { return shows(tab, QStringLiteral("Nenhum tag cadastrado.")); }));

    ASSERT_TRUE(click(tab, QStringLiteral("Salvar listas")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Listas salvas.")); }));
    const auto writes = service().requestsTo("PUT", "/v1/settings/organization");
    ASSERT_EQ(writes.size(), 1u);
    const QJsonObject settings = writes.front().json().toObject().value(u"settings").toObject();
    // The section alone is sent, so a change made elsewhere in the organization's settings is not
    // overwritten by an older copy from this hub.
    EXPECT_EQ(settings.keys(), QStringList { "patients" }) << "no other section is written";
    const QJsonObject patients = settings.value(u"patients").toObject();
    EXPECT_EQ(patients.value(u"insurance_options"),
        QJsonValue(QJsonArray { "Particular", "Unimed Seguros", "Bradesco Saúde", "Hapvida", "Outros" }))
        << "dragging Outros first puts it back last";
    // Tags removed to the last one are sent as an empty list, not left out. Left out, the service
    // could not tell the removal from an untouched list.
    EXPECT_EQ(patients.value(u"tag_options"), QJsonValue(QJsonArray()));
    // Reads the organization back, to see that the empty list was stored and not just sent.
    const QJsonObject organization = waitForTask(api().units().getOrganization());
    EXPECT_EQ(organization.value(u"organization")
                  .toObject()
                  .value(u"settings")
                  .toObject()
                  .value(u"patients")
                  .toObject()
                  .value(u"tag_options"),
        QJsonValue(QJsonArray()));

    // While the lists are on their way "Salvar listas" waits, its save icon turning.
    service().replace("PUT", "/v1/settings/organization", FakeAnswer::hanging());
    // The next answer does not come, so the waiting state can be read for as long as needed. The
    // label stays as it is here, unlike that of a list action's button.
    QPushButton* save = findNamed<QPushButton>(tab, "patientListsSave");
    EXPECT_FALSE(save->icon().isNull());
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/settings/organization").size() == 2u; }));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->text(), "Salvar listas");
}

// The rows move by keys too: the handle takes the focus in the row's place of the Tab order, Up and Down (or
// with Alt) move its entry one place per press, "Outros" stays last, and the save sends the order shown.
TEST_F(PatientSettingsHubTest, OptionListsAreReorderedFromTheHandleByKeyboard)
{
    // Works with keys alone from the moment "Adicionar" has the focus, so a change to the Tab
    // order or to the number of controls in a row also shows up here.
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::listas);
    PatientListsTab* tab = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tab = hub->findChild<PatientListsTab*>()) && !tab->isLoading(); }));
    const auto insurers = [tab] { return tab->lists().list(PatientOptionLists::Kind::insurance); };
    ASSERT_EQ(insurers(), (QStringList { "Particular", "Unimed", "Bradesco Saúde", "Outros" }));
    // Gives the text of the row whose handle has the focus. It is empty when the focus is on
    // another kind of widget or nowhere, so a focus that landed on a row's edit or remove control
    // does not pass for the row.
    const auto focusedEntry = [] {
        QWidget* focused = QApplication::focusWidget();
        const bool handle = focused && qobject_cast<OptionRowHandle*>(focused);
        return handle ? focused->parentWidget()->property("entry").toString() : QString();
    };
    QWidget* add = findNamed<QWidget>(tab, "patientListsAdd");
    ASSERT_TRUE(waitUntil([add] { return add->isVisible(); }));
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return focusedEntry() == u"Particular"; }))
        << "Tab goes from Adicionar to the first row";
    // The three controls of a row, then the next row's handle.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedEntry(), "Unimed");

    // Each order continues from the one before. Up on the first row changes nothing, Control with
    // an arrow is not a move, and the last Down changes nothing because "Unimed" already stands
    // right above "Outros".
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList order;
    } moves[] = {
        { Qt::Key_Down, {}, { "Particular", "Bradesco Saúde", "Unimed", "Outros" } },
        { Qt::Key_Up, Qt::AltModifier, { "Particular", "Unimed", "Bradesco Saúde", "Outros" } },
        { Qt::Key_Up, Qt::AltModifier, { "Unimed", "Particular", "Bradesco Saúde", "Outros" } },
        { Qt::Key_Up, {}, { "Unimed", "Particular", "Bradesco Saúde", "Outros" } },
        { Qt::Key_Down, Qt::ControlModifier, { "Unimed", "Particular", "Bradesco Saúde", "Outros" } },
        { Qt::Key_Down, {}, { "Particular", "Unimed", "Bradesco Saúde", "Outros" } },
        { Qt::Key_Down, {}, { "Particular", "Bradesco Saúde", "Unimed", "Outros" } },
        { Qt::Key_Down, {}, { "Particular", "Bradesco Saúde", "Unimed", "Outros" } },
    };
    for (const auto& move : moves) {
        // The key goes to whatever has the focus, not to a stored widget. The moves therefore work
        // only while the focus follows "Unimed", which is why each round waits for it before the
        // next key is sent.
        QTest::keyClick(QApplication::focusWidget(), move.key, move.modifiers);
        ASSERT_EQ(insurers(), move.order) << "after " << QTest::toString(move.key);
        ASSERT_TRUE(waitUntil([&] { return focusedEntry() == u"Unimed"; })) << "the keyboard stays on the moved row";
    }
    // "Unimed" ended in the third place, so passing its three controls leads to the handle of
    // "Outros".
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedEntry(), "Outros");
    grabToPng(hub, "patient_settings_lists_keyboard");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(insurers().last(), "Outros") << "Outros goes back to the end, as after a drag";

    ASSERT_TRUE(click(tab, QStringLiteral("Salvar listas")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Listas salvas.")); }));
    // Moving entries sends nothing by itself: the single request is the one made by the save
    // button.
    const auto writes = service().requestsTo("PUT", "/v1/settings/organization");
    ASSERT_EQ(writes.size(), 1u);
    const QJsonObject settings = writes.front().json().toObject().value(u"settings").toObject();
    EXPECT_EQ(settings.value(u"patients").toObject().value(u"insurance_options"),
        QJsonValue(QJsonArray { "Particular", "Bradesco Saúde", "Unimed", "Outros" }));
}

// Unlike the field tabs, this tab keeps its save button after a failed load but turns it off, so
// that lists which were not read cannot replace the stored ones.
TEST_F(PatientSettingsHubTest, AFailedListLoadSavesNothing)
{
    service().replace("GET", "/v1/settings/organization", FakeAnswer::json(QJsonObject(), 500));
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::listas);
    PatientListsTab* tab = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tab = hub->findChild<PatientListsTab*>()) && !tab->isLoading(); }));
    EXPECT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Não foi possível carregar as listas.")); }));
    EXPECT_FALSE(button(tab, QStringLiteral("Salvar listas"))->isEnabled());
}

// Follows one partnership tab through listing, a refused and an accepted creation, the wording of
// the removal question, and a removal that is first declined and then confirmed.
TEST_F(PatientSettingsHubTest, PartnershipsAreListedCreatedAndRemoved)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::parcerias);
    PatientPartnershipsTab* tab = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tab = hub->findChild<PatientPartnershipsTab*>()) && !tab->isLoading(); }));
    // The three rows show how a line is put together: a missing contact or phone is left out with
    // its separator, and the count reads "1 paciente" but "4 pacientes" and "0 pacientes".
    EXPECT_TRUE(waitUntil(
        [tab] { return shows(tab, QStringLiteral("Renata Lima · (11) 98765-4321 · 4 pacientes indicados")); }));
    EXPECT_TRUE(shows(tab, QStringLiteral("(11) 93333-4444 · 1 paciente indicado")));
    EXPECT_TRUE(shows(tab, QStringLiteral("Paulo Mendes · 0 pacientes indicados")));
    EXPECT_TRUE(laidOut(hub));
    grabToPng(hub, "patient_settings_partnerships");

    ASSERT_TRUE(click(tab, QStringLiteral("Nova parceria")));
    PartnershipFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<PartnershipFormDialog>()) != nullptr; }));
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("partnershipName"));
    // A name of just spaces counts as missing. The form says so and stays open, and the single
    // request counted below shows that this first press sent nothing.
    type(name, QStringLiteral("   "));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    EXPECT_TRUE(shows(form, QStringLiteral("Informe o nome da parceria.")));
    retype(name, QStringLiteral("  Estúdio Pilates Leve "));
    type(form->findChild<QLineEdit*>(QStringLiteral("partnershipPhone")), QStringLiteral("11912345678"));
    grabToPng(form, "partnership_form");
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    // Checked right after the click, without a wait, so the form has to switch its inputs off
    // before the click returns.
    EXPECT_FALSE(name->isEnabled()) << "nothing is typed while the save runs: the form closes on its answer";
    EXPECT_FALSE(form->findChild<QPlainTextEdit*>(QStringLiteral("partnershipNotes"))->isEnabled());
    ASSERT_TRUE(waitUntil([tab] { return tab->partnerships().size() == 4; }));
    const auto created = service().requestsTo("POST", "/v1/patient-partnerships");
    ASSERT_EQ(created.size(), 1u);
    // The name is trimmed, the phone goes out as its digits, and the fields left blank are sent as
    // empty strings instead of being dropped.
    EXPECT_EQ(created.front().json().toObject(),
        (QJsonObject { { "name", "Estúdio Pilates Leve" }, { "contact_name", "" }, { "phone", "11912345678" },
            { "email", "" }, { "notes", "" } }));

    // Kept by value, so the same partnership can be passed to both removals below whatever happens
    // to the tab's list.
    const QJsonObject academy = tab->partnerships().front();
    EXPECT_EQ(PatientPartnershipsTab::removalQuestion(academy),
        u"Remover \"Academia Corpo Ativo\"? Os 4 pacientes já indicados continuam com o registro da indicação; a "
        u"parceria só sai da lista de escolha.");
    // The wording depends on the number of patients referred: one has its own singular sentence,
    // while zero and a missing count both get the short question. A partnership without a name is
    // called "esta parceria".
    const struct
    {
        QJsonObject partnership;
        const char* question;
    } questions[] = {
        { QJsonObject { { "name", "Yoga Sol" }, { "referred_patients_count", 1 } },
            "Remover \"Yoga Sol\"? O paciente já indicado continua com o registro da indicação; a parceria só sai "
            "da lista de escolha." },
        { QJsonObject { { "name", "Yoga Sol" } }, "Remover \"Yoga Sol\" da lista de parcerias?" },
        { QJsonObject { { "referred_patients_count", 0 } }, "Remover \"esta parceria\" da lista de parcerias?" },
    };
    for (const auto& q : questions)
        EXPECT_EQ(PatientPartnershipsTab::removalQuestion(q.partnership), QString::fromUtf8(q.question));
    // The first removal is declined and the second confirmed. The single DELETE counted afterwards
    // shows that declining sent nothing.
    answers().answerNext(confirmDialogKey, false);
    tab->remove(academy);
    answers().answerNext(confirmDialogKey, true);
    tab->remove(academy);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Parceria removida.")); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/patient-partnerships/1").size(), 1u);
    EXPECT_TRUE(waitUntil([tab] { return tab->partnerships().size() == 3; }));
}

// Remover pressed again while the removal travels asks and sends nothing more.
TEST_F(PatientSettingsHubTest, ASecondRemoveOfAPartnershipWhileTheFirstTravelsSendsNothing)
{
    // The press is handed to the shared helper as a function, since the helper repeats it while
    // the first removal is still travelling.
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::parcerias);
    PatientPartnershipsTab* tab = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tab = hub->findChild<PatientPartnershipsTab*>()) && !tab->isLoading(); }));
    // Looks the row up again at each press, because the list may have been rebuilt in between. It
    // gives false when the row or its button is not there, so the helper can tell a press that did
    // not happen.
    const auto press = [tab] {
        for (auto* row : tab->findChildren<QWidget*>(QStringLiteral("partnershipRow"))) {
            if (!shows(row, QStringLiteral("Farmácia Vida")))
                continue;
            for (auto* remove : row->findChildren<QAbstractButton*>()) {
                if (remove->toolTip() == u"Remover") {
                    remove->click();
                    return true;
                }
            }
        }
        return false;
    };
    pressDeleteInAHurry(
        { service(), answers(), [this] { return notices(); }, press, QStringLiteral("/v1/patient-partnerships/2") });
}

// A removal whose answer was lost may have been done: it is told as unknown and the list is read again.
TEST_F(PatientSettingsHubTest, APartnershipRemovalWhoseAnswerWasLostIsToldAsUnknownAndTheListReadAgain)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::parcerias);
    PatientPartnershipsTab* tab = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tab = hub->findChild<PatientPartnershipsTab*>()) && !tab->isLoading(); }));
    ASSERT_TRUE(waitUntil([tab] { return !tab->partnerships().isEmpty(); }));
    // Asks the tab for its list at each call, so the same check works before and after the list
    // was read again.
    const auto named = [tab](const QString& name) {
        const JsonList shown = tab->partnerships();
        return std::any_of(shown.cbegin(), shown.cend(),
            [&name](const QJsonObject& partnership) { return readText(partnership, u"name") == name; });
    };
    // Picks the partnership by name instead of by place and keeps a copy. An empty object stands
    // for "not found" and is caught by the check that follows.
    const QJsonObject pharmacy = [tab] {
        for (const QJsonObject& partnership : tab->partnerships()) {
            if (readText(partnership, u"name") == u"Farmácia Vida")
                return partnership;
        }
        return QJsonObject();
    }();
    ASSERT_FALSE(pharmacy.isEmpty());
    // The service carries out the removal and then loses the answer. "{id}" makes the fault apply
    // to whichever partnership is removed.
    service().injectFault("DELETE", "/v1/patient-partnerships/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    tab->remove(pharmacy);
    ASSERT_TRUE(waitUntil([this] { return toldOfLostAnswer(); })) << notices().join(u" | ").toStdString();
    // The plain failure text would tell the user that the partnership is still there, which is not
    // known at this point.
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível remover a parceria.")));
    EXPECT_TRUE(waitUntil([&named] { return !named(QStringLiteral("Farmácia Vida")); }))
        << "the removal was done: the list read again no longer shows it";
}

// A new partnership whose answer was lost is sent again under its key, and the form left then reads the list
// again: the partnership stored once shows without a word of success.
TEST_F(PatientSettingsHubTest, APartnershipFormLeftAfterALostAnswerReadsTheListAgain)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::parcerias);
    PatientPartnershipsTab* tab = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tab = hub->findChild<PatientPartnershipsTab*>()) && !tab->isLoading(); }));
    ASSERT_TRUE(waitUntil([tab] { return tab->partnerships().size() == 3; }));
    ASSERT_TRUE(click(tab, QStringLiteral("Nova parceria")));
    PartnershipFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<PartnershipFormDialog>()) != nullptr; }));
    type(form->findChild<QLineEdit*>(QStringLiteral("partnershipName")), QStringLiteral("Clube Vida Ativa"));
    const QString path = QStringLiteral("/v1/patient-partnerships");
    // Both the first save and its repeat lose their answers, so the form does not hear of a
    // success and has to be left by hand.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), form, QStringLiteral("Salvar"), "POST", path));
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    // Three partnerships plus one make four. Five would mean that the repeated save had been
    // stored a second time.
    EXPECT_TRUE(waitUntil([tab] { return tab->partnerships().size() == 4; })) << "stored once, and shown";
    EXPECT_FALSE(notices().contains(QStringLiteral("Parceria removida.")));
}

// The form shows a stored phone in the phone mask and sends its digits; a number stored with the country's 55
// keeps it, so a save that did not touch the phone sends it as stored.
TEST_F(PatientSettingsHubTest, APartnershipPhoneOpensInTheMaskAndIsSentAsItsDigits)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::parcerias);
    // The first number keeps its 55 on screen and in the body, the second has none and gets none,
    // and a blank phone stays blank.
    const struct
    {
        const char* stored;
        const char* shown;
        const char* sent;
    } cases[] = {
        { "5511987654321", "+55 (11) 98765-4321", "5511987654321" },
        { "11987654321", "(11) 98765-4321", "11987654321" },
        { "", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // What the call returns is kept until the end of the round, by which time the form it
        // opened has been closed.
        auto opening = showPartnershipForm(
            hub, QJsonObject { { "id", "9" }, { "name", "Yoga Sol" }, { "phone", QString::fromUtf8(c.stored) } });
        PartnershipFormDialog* form = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<PartnershipFormDialog>()) != nullptr; }));
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("partnershipPhone"))->text(), QString::fromUtf8(c.shown));
        // Reads what a save would send without saving, so the service need not hold a partnership
        // with this id.
        EXPECT_EQ(form->body().value(u"phone").toString(), QString::fromUtf8(c.sent));
        ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
        // The next round looks for a visible form of the same type. Without this wait it could
        // find the one that is still closing.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<PartnershipFormDialog>() == nullptr; }));
    }
}

// Checks the texts of the duplicates panel and of the merge dialog without opening either of them.
TEST(DuplicatePatientsPanelTest, CountsDetailsAndReasonsReadAsWords)
{
    // When fewer groups are listed than were found, the line says how many are shown: 12 found and
    // 10 listed gives "Mostrando os 10 primeiros". A total of zero gives no line, even with groups
    // listed.
    const struct
    {
        qint64 total;
        qsizetype listed;
        const char* line;
    } counts[] = { { 1, 1, "1 grupo encontrado." }, { 3, 3, "3 grupos encontrados." },
        { 12, 10, "12 grupos encontrados. Mostrando os 10 primeiros." }, { 0, 2, "" } };
    for (const auto& c : counts)
        EXPECT_EQ(DuplicatePatientsPanel::countLine(c.total, c.listed), QString::fromUtf8(c.line)) << c.total;
    // Missing personal details are left out together with their separator, while missing counts
    // read as zero.
    EXPECT_EQ(DuplicatePatientsPanel::details(QJsonObject()), u"0 prontuários · 0 agendamentos");
    // The stored date 1990-02-03 is written as 03/02/1990, and a count of one takes the singular
    // word.
    EXPECT_EQ(DuplicatePatientsPanel::details(settingsJson(R"({"document": "123.456.789-09", "birth_date": "1990-02-03",
        "phone": "(11) 90000-0000", "medical_records": 1, "appointments": 1})")),
        u"CPF 123.456.789-09 · Nasc. 03/02/1990 · (11) 90000-0000 · 1 prontuário · 1 agendamento");
    EXPECT_EQ(DuplicatePatientsPanel::details(settingsJson(R"({"phone": "11900000000", "birth_date": "03/02/1990",
        "medical_records": 2})")),
        u"11900000000 · 2 prontuários · 0 agendamentos")
        << "the phone as stored; a birth date that reads as no date is left out";
    // A reason without wording of its own falls back to the general "Parecidos" instead of showing
    // the service's word.
    EXPECT_EQ(DuplicatePatientsPanel::reasonLabel("phone"), u"Mesmo telefone e primeiro nome");
    EXPECT_EQ(DuplicatePatientsPanel::reasonLabel("email"), u"Parecidos");
    // A document that is there but blank leaves its line empty, while a detail that is missing
    // altogether reads "Não informado".
    EXPECT_EQ(PatientMergeDialog::identityLines(settingsJson(R"({"document": ""})")),
        (QStringList { "CPF: ", "Nascimento: Não informado", "Telefone: Não informado", "E-mail: Não informado" }));
}

// The clock is fixed at three hours behind UTC, so the result does not depend on the computer's
// time zone: 15:30 UTC reads as 12:30.
TEST(DeletedPatientsTabTest, EntryLinesSayWhenWhoWhyAndHowLongIsLeft)
{
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // The first line is there even when nothing is known about the deletion, and is then empty. A
    // blank reason has no line. Two days or more are counted out, while 1, 0 and a missing number
    // all read as the last day.
    const struct
    {
        const char* entry;
        QStringList lines;
    } cases[] = {
        { R"({"deleted_at": "2026-03-10T15:30:00Z", "deleted_by": " Ana ", "reason": " Duplicado ", "days_left": 12})",
            { "Excluído em 10/03/2026 12:30 por Ana", "Motivo: Duplicado", "Dá para restaurar por mais 12 dias" } },
        { R"({"days_left": 2})", { "", "Dá para restaurar por mais 2 dias" } },
        { R"({"days_left": 1, "reason": "  "})", { "", "Último dia para restaurar" } },
        { R"({"days_left": 0, "deleted_by": "Ana"})", { "por Ana", "Último dia para restaurar" } },
        { R"({})", { "", "Último dia para restaurar" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeletedPatientsTab::detailLines(settingsJson(c.entry), clock), c.lines) << c.entry;
}

// Takes two look-alike records through the whole round: a merge dialog closed without merging, a
// reviewed merge, and the restore that undoes it. The counter of register reloads and the recorded
// requests show at each stage whether something really happened.
TEST_F(PatientSettingsHubTest, ADuplicateIsMergedAfterItsPreviewAndTheMergeIsUndoneFromTheDeleted)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::duplicates);
    DuplicatePatientsPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = hub->findChild<DuplicatePatientsPanel*>()) && !panel->isLoading(); }));
    ASSERT_EQ(panel->groups().size(), 3);
    EXPECT_TRUE(waitUntil([panel] { return shows(panel, QStringLiteral("3 grupos encontrados.")); }));
    // The group is copied before anything is merged. Its first record is the one that stays and
    // the second is the one that moves to the deleted patients.
    const JsonList group = readList(panel->groups().front(), u"patients");
    const QJsonObject staying = group.at(0);
    const QJsonObject source = group.at(1);
    // Ids are turned into text here because they become part of the paths and are compared with
    // ids read from other answers.
    const QString stayingId = jsonIdAsString(staying.value(u"id")).value_or(QString());
    const QString sourceId = jsonIdAsString(source.value(u"id")).value_or(QString());
    EXPECT_TRUE(laidOut(hub));
    grabToPng(hub, "patient_settings_duplicates");
    QLabel* stays = nullptr;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->text() == u"Fica este")
            stays = label;
    }
    ASSERT_NE(stays, nullptr);
    EXPECT_GT(pixelsNear(stays->grab(), currentAccent().primary), 10)
        << "the record that stays reads in the primary colour";

    // The first dialog is closed without merging. Nothing may change: no notice, no report to the
    // register, and the duplicates still requested just the once, when the tab opened.
    panel->merge(staying, source);
    PatientMergeDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientMergeDialog>()) != nullptr; }));
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PatientMergeDialog>() == nullptr; }));
    EXPECT_TRUE(notices().isEmpty()) << "closed without merging";
    EXPECT_EQ(patientsChanged, 0);
    EXPECT_EQ(service().requestsTo("GET", "/v1/patient-duplicates").size(), 1u);

    panel->merge(staying, source);
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientMergeDialog>()) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Conferir junção")));
    ASSERT_TRUE(
        waitUntil([dialog] { return dialog->hasPreview() && button(dialog, QStringLiteral("Juntar cadastros")); }));
    EXPECT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Cadastro que vai para Excluídos")); }));
    QAbstractButton* join = button(dialog, QStringLiteral("Juntar cadastros"));
    // The preview alone is not enough; the button waits for the checkbox that says both records
    // are the same person.
    EXPECT_FALSE(join->isEnabled()) << "nothing moves before the user confirmed the preview";
    auto* confirmed = dialog->findChild<QCheckBox*>(QStringLiteral("patientMergeConfirmed"));
    ASSERT_TRUE(confirmed);
    confirmed->setChecked(true);
    EXPECT_TRUE(waitUntil(
        [confirmed] { return confirmed->isVisible() && confirmed->height() >= confirmed->sizeHint().height(); }));
    grabToPng(dialog, "patient_merge_preview");
    // Asks for the same preview once more to learn which token the merge has to carry. This works
    // because the service gives the same token for an unchanged pair, and it has to come before
    // the merge, which changes the pair.
    const QString token
        = waitForTask(api().patients().previewPatientMerge(stayingId, sourceId)).value(u"preview_token").toString();
    QTest::mouseClick(join, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this, &staying] {
        return notices().contains(
            QStringLiteral("Cadastros juntados em %1.").arg(staying.value(u"full_name").toString()));
    }));
    const auto merges = service().requestsTo("POST", "/v1/patients/" + stayingId + "/merge");
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_EQ(merges.front().json().toObject().value(u"preview_token").toString(), token);
    EXPECT_EQ(merges.front().json().toObject().value(u"confirmed_same_person"), QJsonValue(true));
    // The merged pair is gone from the list, so two of the three groups remain, and the register
    // behind the hub was told once.
    EXPECT_TRUE(waitUntil(
        [this, panel] { return patientsChanged == 1 && !panel->isLoading() && panel->groups().size() == 2; }));

    ASSERT_TRUE(click(hub, QStringLiteral("Excluídos")));
    DeletedPatientsTab* deleted = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (deleted = hub->findChild<DeletedPatientsTab*>()) && !deleted->isLoading(); }));
    // Found by its id, because the deleted list also holds patients who were there before the
    // merge.
    const auto merged = std::find_if(deleted->entries().begin(), deleted->entries().end(),
        [&sourceId](const QJsonObject& entry) { return jsonIdAsString(entry.value(u"id")) == sourceId; });
    ASSERT_NE(merged, deleted->entries().end());
    EXPECT_TRUE(waitUntil([deleted] { return shows(deleted, QStringLiteral("Último dia para restaurar")); }));
    EXPECT_TRUE(laidOut(hub));
    grabToPng(hub, "patient_settings_deleted");
    // Restoring a merged record asks first, unlike a patient who was simply deleted. The first
    // answer is "no", and no request may follow.
    answers().answerNext(confirmDialogKey, false);
    deleted->restore(*merged);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/deleted-patients/" + sourceId + "/restore").empty());
    answers().answerNext(confirmDialogKey, true);
    deleted->restore(*merged);
    // One report came from the merge and one from the restore.
    ASSERT_TRUE(waitUntil([this] { return patientsChanged == 2; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/deleted-patients/" + sourceId + "/restore").size(), 1u);
    // The record can be read under its own id again, so the restore brought back the same patient.
    EXPECT_TRUE(waitForTask(api().patients().getPatient(sourceId)).contains(u"full_name"));
}

// A merge whose answer was lost may have joined the records: the dialog left then, the panel reads its groups
// again and the patients' lists hear of it, with no notice saying they were joined.
TEST_F(PatientSettingsHubTest, AMergeLeftAfterALostAnswerReadsTheDuplicatesAgain)
{
    // Here the merge goes through in the service and just its answer is lost. The hub cannot know
    // this, so the test looks at what is read again and not at a success message.
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::duplicates);
    DuplicatePatientsPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = hub->findChild<DuplicatePatientsPanel*>()) && !panel->isLoading(); }));
    ASSERT_EQ(panel->groups().size(), 3);
    const JsonList group = readList(panel->groups().front(), u"patients");
    service().injectFault("POST", "/v1/patients/{id}/merge", { FakeFault::Kind::dropAfterWork });
    panel->merge(group.at(0), group.at(1));
    PatientMergeDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientMergeDialog>()) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Conferir junção")));
    ASSERT_TRUE(confirmUntilMergeOffered(dialog));
    ASSERT_TRUE(click(dialog, QStringLiteral("Juntar cadastros")));
    // Waits for the message and for the end of the running merge, because the dialog is closed
    // right after and has to be ready for that.
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, ErrorTexts::unconfirmedSave) && !dialog->isBusy(); }));
    dialog->reject();
    // Two groups instead of three: the records were joined after all, and reading the list again
    // is what brings this to the screen.
    EXPECT_TRUE(waitUntil(
        [this, panel] { return patientsChanged == 1 && !panel->isLoading() && panel->groups().size() == 2; }));
    for (const QString& notice : notices())
        EXPECT_FALSE(notice.startsWith(u"Cadastros juntados")) << notice.toStdString();
}

// The merge dialog checks its choice before asking for a preview, and a preview it cannot merge (no token)
// sends nothing and asks for a new one; a merge takes the merged record out of the recent and latest ones.
TEST_F(PatientSettingsHubTest, TheMergeDialogChecksItsChoiceAndMergesOnlyAReviewedPreview)
{
    // No hub is opened here. The dialog stands on the window alone, so what it does to the recent
    // and latest patients does not come from the hub.
    session();
    const JsonList group = firstDuplicateGroup();
    const QJsonObject staying = group.at(0);
    const QJsonObject source = group.at(1);
    const QString stayingId = jsonIdAsString(staying.value(u"id")).value_or(QString());
    const QString sourceId = jsonIdAsString(source.value(u"id")).value_or(QString());
    // Opens a new dialog for the staying record, with or without a chosen duplicate, and asks for
    // the review at once. The dialog deletes itself when closed, so each use makes its own.
    const auto reviewWith = [this, &staying](const std::optional<QJsonObject>& chosen) {
        auto* dialog = new PatientMergeDialog(&window(), staying, chosen);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        EXPECT_TRUE(click(dialog, QStringLiteral("Conferir junção")));
        return dialog;
    };
    const struct
    {
        const char* name;
        std::optional<QJsonObject> chosen;
        const char* error;
    } refusals[] = { { "none chosen", std::nullopt, "Escolha o cadastro duplicado." },
        { "the staying record itself", staying, "Escolha outro cadastro." } };
    for (const auto& refusal : refusals) {
        PatientMergeDialog* dialog = reviewWith(refusal.chosen);
        EXPECT_TRUE(waitUntil([&] { return shows(dialog, QString::fromUtf8(refusal.error)); })) << refusal.name;
        dialog->reject();
    }
    // Both choices were refused in the dialog itself, before a request was made.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/" + stayingId + "/merge-preview").empty());

    // The stubbed preview reads this variable by reference at each request, so setting it later
    // changes what the next review receives.
    bool withToken = false;
    service().replace("POST", "/v1/patients/{id}/merge-preview", [&](const RecordedRequest&) {
        QJsonObject preview { { "target", staying }, { "source", source }, { "transfers", QJsonArray() } };
        if (withToken)
            preview.insert(QStringLiteral("preview_token"), QStringLiteral("tok-2"));
        return FakeAnswer::json(preview);
    });
    service().replace("POST", "/v1/patients/{id}/merge", FakeAnswer::json(QJsonObject()));
    // Puts the duplicate among the recent patients beforehand. Without this, the check that the
    // merge took it out would pass with nothing to remove.
    scope().read(recentPatientsProvider).record(source);
    ASSERT_TRUE(waitUntil([this] { return !scope().read(latestPatientsProvider).isLoading(); }));
    // Counted after the first load has ended, so a later request can be put down to the merge.
    const size_t latestLoads = service().requestsTo("GET", "/v1/patients").size();

    PatientMergeDialog* dialog = reviewWith(source);
    // A merge that wrongly went through would close and delete the dialog. The guarded pointer
    // lets the waits below notice that instead of touching a deleted widget.
    const QPointer<PatientMergeDialog> guarded(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->hasPreview(); }));
    // The preview's lines show on the turn after they were put in place.
    EXPECT_TRUE(waitUntil(
        [dialog] { return shows(dialog, QStringLiteral("Este cadastro não tem histórico para transferir.")); }));
    // Looks the pair up again at each call, because a change of width may rebuild it. An empty
    // list means that it is not there at the moment.
    const auto columns = [dialog] {
        QList<QWidget*> found;
        if (auto* pair = dialog->findChild<QWidget*>(QStringLiteral("patientMergeIdentities")))
            found = pair->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return found;
    };
    ASSERT_TRUE(waitUntil([&] { return columns().size() == 2 && columns().at(1)->x() > columns().at(0)->x(); }))
        << "side by side on a wide window";
    // Sends the dialog's own signal instead of resizing the window, so just the layout's reaction
    // is tested. The columns are then compared by height instead of from left to right.
    Q_EMIT dialog->wideWindowChanged(false);
    EXPECT_TRUE(waitUntil([&] { return columns().size() == 2 && columns().at(1)->y() > columns().at(0)->y(); }))
        << "one under the other once the window is narrow";
    Q_EMIT dialog->wideWindowChanged(true);
    auto* confirmed = dialog->findChild<QCheckBox*>(QStringLiteral("patientMergeConfirmed"));
    ASSERT_TRUE(confirmed);
    QAbstractButton* join = button(dialog, QStringLiteral("Juntar cadastros"));
    // Ticked, unticked and ticked again: the merge button has to follow the box in both directions
    // and not just open once.
    confirmed->setChecked(true);
    EXPECT_TRUE(join->isEnabled());
    confirmed->setChecked(false);
    EXPECT_FALSE(join->isEnabled()) << "unticked, nothing merges";
    confirmed->setChecked(true);
    QTest::mouseClick(join, Qt::LeftButton);
    // The wait also ends when the dialog is gone, so a wrong merge fails at the next check with
    // its reason instead of timing out.
    ASSERT_TRUE(waitUntil([guarded] {
        return !guarded
            || (shows(guarded, QStringLiteral("Não foi possível concluir. Tente novamente."))
                && !guarded->hasPreview());
    }));
    ASSERT_TRUE(guarded) << "a preview without its token cannot be merged";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/" + stayingId + "/merge").empty());

    // From here on the preview carries a token. The failed attempt dropped the earlier preview, so
    // the dialog has to be reviewed and confirmed anew.
    withToken = true;
    ASSERT_TRUE(click(dialog, QStringLiteral("Conferir junção")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->hasPreview(); }));
    ASSERT_TRUE(confirmUntilMergeOffered(dialog));
    ASSERT_TRUE(click(dialog, QStringLiteral("Juntar cadastros")));
    ASSERT_TRUE(waitUntil([guarded] { return !guarded || !guarded->isVisible(); }));
    // One merge in total, with the token of the second review: the attempt without a token was
    // stopped before it reached the service.
    const auto merges = service().requestsTo("POST", "/v1/patients/" + stayingId + "/merge");
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_EQ(merges.front().json().toObject().value(u"preview_token"), QJsonValue("tok-2"));
    for (const QJsonObject& recent : scope().read(recentPatientsProvider).patients())
        EXPECT_NE(jsonIdAsString(recent.value(u"id")), sourceId);
    // Compared with the earlier count, since the first load used the same path.
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients").size() > latestLoads; }))
        << "the latest patients are read again";
}

// A field save can be repeated under its key, but a merge goes back to the review: after a lost
// answer the records may have changed already, so the old preview no longer describes them.
TEST_F(PatientSettingsHubTest, AMergeWhoseAnswerWasLostIsToldAsUnknownAndAsksForANewReview)
{
    session();
    const JsonList group = firstDuplicateGroup();
    const QJsonObject staying = group.at(0);
    const QJsonObject source = group.at(1);
    service().replace("POST", "/v1/patients/{id}/merge-preview", [&](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "target", staying }, { "source", source },
            { "transfers", QJsonArray() }, { "preview_token", "tok-lost" } });
    });
    // This merge gives no answer and, as the route's own work is replaced, joins nothing either.
    // The dialog still has to tell it as unknown, because from its side both cases look alike.
    service().replace("POST", "/v1/patients/{id}/merge", FakeAnswer::dropped());
    auto* dialog = new PatientMergeDialog(&window(), staying, source);
    const QPointer<PatientMergeDialog> guarded(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    ASSERT_TRUE(click(dialog, QStringLiteral("Conferir junção")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->hasPreview(); }));
    ASSERT_TRUE(confirmUntilMergeOffered(dialog));
    ASSERT_TRUE(click(dialog, QStringLiteral("Juntar cadastros")));
    ASSERT_TRUE(waitUntil([guarded] { return !guarded || shows(guarded, ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(guarded) << "a lost answer keeps the dialog open";
    // The general failure text invites the user to try again as if nothing had happened, which is
    // not known here.
    EXPECT_FALSE(shows(dialog, QStringLiteral("Não foi possível concluir. Tente novamente.")));
    EXPECT_FALSE(dialog->hasPreview()) << "another try starts from a new review";
    EXPECT_TRUE(button(dialog, QStringLiteral("Conferir junção")));
    dialog->reject();
}

// A restore whose answer was lost may have been done: it is told as unknown, and the list and the register
// behind the hub are read again.
TEST_F(PatientSettingsHubTest, ARestoreWhoseAnswerWasLostIsToldAsUnknownAndTheListReadAgain)
{
    // Two deleted patients are stored. The first is a plain deletion, so its restore asks no
    // question and no answer has to be queued.
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::deleted);
    DeletedPatientsTab* tab = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tab = hub->findChild<DeletedPatientsTab*>()) && !tab->isLoading(); }));
    ASSERT_EQ(tab->entries().size(), 2);
    const QJsonObject plain = tab->entries().front();
    // The restore is carried out and its answer is then lost, so reading the list again leaves one
    // of the two entries.
    service().injectFault("POST", "/v1/deleted-patients/{id}/restore", { FakeFault::Kind::dropAfterWork });
    tab->restore(plain);
    ASSERT_TRUE(waitUntil([this] { return toldOfLostAnswer(); })) << notices().join(u" | ").toStdString();
    EXPECT_TRUE(waitUntil([tab] { return !tab->isLoading() && tab->entries().size() == 1; }))
        << "the restore was done: the list read again no longer holds the patient";
    EXPECT_TRUE(waitUntil([this] { return patientsChanged == 1; })) << "the register behind the hub reads again";
    // A lost answer also has to end the restore, or the buttons of the remaining rows would stay
    // off.
    EXPECT_TRUE(waitUntil([tab] { return !tab->isRestoring(); }));
}

// Runs one restore that the service refuses and one that succeeds, on the same patient. Between
// them it checks that the rows wait during a restore and come back after it.
TEST_F(PatientSettingsHubTest, APlainDeletedPatientIsRestoredWithoutAQuestionAndAFailureSaysWhy)
{
    PatientSettingsDialog* hub = openHub(PatientSettingsTab::deleted);
    DeletedPatientsTab* tab = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tab = hub->findChild<DeletedPatientsTab*>()) && !tab->isLoading(); }));
    ASSERT_EQ(tab->entries().size(), 2);
    const QJsonObject plain = tab->entries().front();
    EXPECT_TRUE(waitUntil([tab] { return shows(tab, QStringLiteral("Motivo: Cadastro feito por engano.")); }));
    // The delay leaves time to look at the waiting rows before the refusal arrives.
    service().replace("POST", "/v1/deleted-patients/{id}/restore",
        FakeAnswer::json(QJsonObject { { "message", "Prazo encerrado." } }, 422).after(std::chrono::milliseconds(400)));
    tab->restore(plain);
    // Gathers the buttons again at each call, because reading the list again may replace the rows.
    // Visibility is asked relative to the tab, so it does not depend on the windows around it.
    const auto restoreButtons = [tab] {
        QList<QPushButton*> shown;
        for (QPushButton* restoring : tab->findChildren<QPushButton*>(QStringLiteral("deletedPatientRestore"))) {
            if (restoring->isVisibleTo(tab))
                shown.append(restoring);
        }
        return shown;
    };
    // Both rows are switched off, not just the one being restored, so a second restore cannot
    // start beside the first.
    ASSERT_TRUE(waitUntil([&] {
        const auto buttons = restoreButtons();
        return buttons.size() == 2 && std::ranges::none_of(buttons, &QWidget::isEnabled);
    })) << "one restore at a time";
    for (const QPushButton* restoring : restoreButtons())
        EXPECT_EQ(restoring->property("variant").toString(), u"tonal");
    // Counts the rows whose icon is turning while the label still reads "Restaurar". Exactly one
    // tells the row at work from the one that merely waits.
    const auto arcs = [&] {
        return std::ranges::count_if(restoreButtons(), [](QPushButton* restoring) {
            const auto* arc = restoring->findChild<BusyButtonIcon*>();
            return arc && arc->isBusy() && restoring->text() == u"Restaurar";
        });
    };
    EXPECT_EQ(arcs(), 1) << "the row being restored turns its icon, its label stays";
    grabToPng(hub, "patient_settings_restoring");
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return arcs() == 0 && std::ranges::all_of(restoreButtons(), &QWidget::isEnabled); }));
    // The service's own message is put after the hub's wording, so the user reads why it was
    // refused.
    EXPECT_EQ(notices(), QStringList { "Não foi possível restaurar: Prazo encerrado." });
    EXPECT_EQ(tab->entries().size(), 2);
    // A refused restore changed nothing, so the register behind the hub is not asked to read
    // itself again.
    EXPECT_EQ(patientsChanged, 0);

    // A restore ends once the register behind the hub read itself again: until then no other one starts.
    service().replace("POST", "/v1/deleted-patients/{id}/restore", FakeAnswer::json(QJsonObject { { "ok", true } }));
    // Set before the restore, since the report to the register reads it as soon as it runs.
    holdPatientsChanged = true;
    tab->restore(plain);
    // The restored patient has already left the list while the register is still held, so the
    // remaining button can be seen waiting for the register and not for the service.
    ASSERT_TRUE(waitUntil([&] { return patientsChanged == 1 && tab->entries().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return restoreButtons().size() == 1; }));
    EXPECT_FALSE(restoreButtons().front()->isEnabled());
    EXPECT_TRUE(tab->isRestoring());
    // The held report looks at this flag every few milliseconds and then ends, which ends the
    // restore and turns the remaining button on again.
    holdPatientsChanged = false;
    EXPECT_TRUE(waitUntil([&] { return !restoreButtons().isEmpty() && restoreButtons().front()->isEnabled(); }));
}
