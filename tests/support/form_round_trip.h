#pragma once

// The round trip of every form that writes a record, one table for all of them. For each form the harness
//   (a) fills every field through its widget, as a user types and picks, saves against the development
//       service behind the fake one, and checks that the stored record holds exactly what was typed and
//       picked, field by field;
//   (b) opens the form again on the stored record and checks that each field shows the value as stored;
//   (c) saves it again untouched and checks that no value sent differs from the record's, and that the
//       record stays byte for byte as it was (the service's own "updated_at" stamp aside);
//   (d) puts unusual values into the record (a phone with its country code, a long accented name, empty
//       optional fields, values at the limits) and runs (b) and (c) on it.
//
// Adding a form is one RoundTripForm in the table (tests/features/round_trip) and object names on its
// widgets: `open` shows it on a record or empty, `formName` names the widget it shows as (the dialog, the
// page), and each RoundTripField names a widget and says what is typed into it and what the record then
// holds under its key. A field is found by its object name, or inside the widget of that name (a line edit
// inside a labelled field); a form whose creating and editing widgets are named apart gives the edit name.

#include "screen_fixture.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>

namespace oravela::tests {

// How the user fills a field, and how the harness reads what it shows.
enum class RoundTripInput {
    text, // a line edit: all of it selected and retyped
    textArea, // a plain or rich text edit, the same
    select, // an AppSelectField: `typed` is the option's label
    date, // an AppDateField: `typed` is dd/MM/yyyy, picked in the calendar
    check, // a check box or switch: `typed` is "sim" or "não"
    patient, // a PatientPickerField: `typed` is searched and the first match taken; it shows the patient's name
    press, // a button pressed: a wizard's next step (no key) or a choice (a chip: its key and value); never read back
    swatch, // colour swatches inside the named widget: `typed` is the swatch's tool tip (or accessible name)
    color, // an AppColorPickerField: `typed` is "#RRGGBB", confirmed in its colour dialog; it shows it upper case
    // A WeekdayHoursEditor: `typed` is "<day key> HH:mm-HH:mm" (the day switched on, its working window set);
    // it shows the day's chips joined by ", ".
    weekdayHours,
    // AppTabChips inside the named widget: `typed` lists the labels to have selected, ", " between them (the
    // others are put off); it shows the selected ones' labels the same way.
    chips,
    // An AppMultiChipSelect: `typed` lists the labels to have checked in its menu, ", " between them (the others
    // are unchecked); it shows the checked ones' labels the same way, in the menu's order.
    multiChips,
};

// Where a form opens: the test's window, and the development service's records (what a page would have
// read before offering the form).
struct RoundTripHost
{
    QWidget* window;
    dev::DemoStore& store;
    // Puts a page in the window (ownership taken), as a screen test shows one.
    std::function<void(QWidget* page)> show;
};

struct RoundTripField
{
    QString name; // the widget's object name (in the creating form, when the forms differ)
    RoundTripInput input = RoundTripInput::text;
    QString typed;
    // The record's key; "address.city" for a key of a nested object; "recurrence_id:financial_recurrences.frequency"
    // for a key of the record another collection keeps under the id the record holds (checked by (a) alone).
    QString key;
    QJsonValue stored; // what the record holds once the form saved `typed`
    QString shown = {}; // what the field shows opened on the record; `typed` when empty
    // (d): a value put into the record (an undefined one takes the key out), and what the field shows for
    // it; none leaves the field out of (d).
    std::optional<QJsonValue> unusual = std::nullopt;
    QString unusualShown = {};
    QString editName = {}; // the widget's object name in the editing form, when it differs
    bool creatingOnly = false; // the editing form does not show it (checked by (a) alone)
    // Shown once an earlier field is set (a switch, a unit or a question answered "Sim" uncovers it): not waited
    // for as the form opens, but before it is filled.
    bool revealed = false;
    // The object name of a dialog an earlier press opened over the form, where the field is (a plan's payment).
    QString within = {};
    // The tab it sits on, as "<AppTabBar's object name>:<index>", chosen before it is filled or read.
    QString onTab = {};
};

// A dialog a save opens before it sends (the reason of an edit): typed in, then confirmed.
struct RoundTripQuestion
{
    QString dialog; // its object name
    QString field; // the text field typed in
    QString typed;
    QString button; // the button that confirms
};

struct RoundTripForm
{
    const char* name;
    QString collection; // where the development service keeps the records
    // The record to edit; empty for a form that creates one (it is then found as the new record). A form that
    // only creates may open on a record of its own (the entry a payment is for).
    QString recordId;
    // Shows the form over the host's window: on the record `id`, or empty for a new one.
    std::function<void(const RoundTripHost& host, const QString& id)> open;
    QString formName; // the object name of what `open` shows (its creating form's, when they differ)
    QString editFormName = {}; // the editing form's, when it differs
    QString saveButton = {}; // the object name of the button that saves (the creating form's)
    QString editSaveButton = {};
    // Pressed Enter in each text field instead of a save button (a form that saves each field as it leaves it).
    bool savesEachField = false;
    // No save button: each pick writes at once (switches, swatches). An untouched "save" is then the form
    // opened and left, which must write nothing.
    bool savesAsPicked = false;
    // A form that creates records and edits none, or that no form opens again once stored (a payment, a
    // substitution, a key): (a) alone.
    bool createsOnly = false;
    // A dialog that stays open once saved (to show what it made, or as its other parts go on being edited):
    // the harness waits for the save to end, then closes it.
    bool staysOpen = false;
    // Asked by an edit's save that changes something; an untouched save must not ask it.
    std::optional<RoundTripQuestion> saveAsks = std::nullopt;
    // What the record holds from choices made before the form showed (the patient picked before a wizard),
    // by key as the fields' keys go; checked by (a).
    QJsonObject storedFromOpening = {};
    QList<RoundTripField> fields;
    // (d): keys put into the record, and keys taken out of it, beside the fields' unusual values (what goes
    // with them, as a rich text's delta with its plain text).
    QJsonObject unusualRecord = {};
    QStringList unusualRemovedKeys = {};
    // The key of the record's object that a save's body stands for (an emitter's "profile"), checked by (c).
    QString sentAs = {};
    // Changes the record it opens on (`recordId`), and no form opens that change again (a refund): (a) alone.
    bool editsOnly = false;
    // Its save writes other records beside this one (one setting written to every flow): only the writes to
    // this one are checked by (c).
    bool writesOthers = false;
    // True once what the form checks while the user types (a slot's availability) has answered; the harness
    // waits for it before saving, as a user reads the answer first.
    std::function<bool(QWidget* form)> settled = {};
    // Paths the form posts to only to ask (a slot's availability): not counted among what a save sent.
    QStringList askPaths = {};
    // (a) for what a creating form stores beside the record `id` (the other appointments of a series).
    std::function<void(const dev::DemoStore& store, const QString& id)> storedBeside = {};
    // A dialog that hands what was typed to the page under it, which writes it once the dialog is gone (a
    // procedure's automation): true once that write is over. The dialog is first waited for until it is gone;
    // every save of the form waits for it.
    std::function<bool()> writtenWhen = {};
    // True once what a save goes on writing after its form closed (a question asked, then the request sent)
    // has reached the service: waited for before (a) reads the record.
    std::function<bool(const dev::DemoStore& store)> written = {};
};

// GoogleTest names a form by its name.
inline void PrintTo(const RoundTripForm& form, std::ostream* out) { *out << form.name; }

class FormRoundTripTest : public ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs (a) to (d) on the form; every difference fails the test, naming the field.
    void checkRoundTrip(const RoundTripForm& form);

private:
    QWidget* openForm(const RoundTripForm& form, const QString& id);
    void fill(QWidget* root, const RoundTripForm& form, bool editing);
    // Saves and waits until the save is over; answers the bodies of the writes it sent. `record` is the id of
    // the record a form that saves each field writes the typed values to (none when saved untouched).
    QList<QJsonObject> save(
        QWidget* root, const RoundTripForm& form, bool editing, const QString& record = {}, bool touched = false);
    void answerQuestion(const RoundTripQuestion& question);
    QString createdRecord(const RoundTripForm& form, const QStringList& before);
    QJsonValue storedValue(const QJsonObject& record, const QString& key);
    void expectStored(const RoundTripForm& form, const QString& id);
    void expectShown(const RoundTripForm& form, const QString& id, bool unusual);
    void expectUntouchedSaveKeeps(const RoundTripForm& form, const QString& id);
    void putUnusualValues(const RoundTripForm& form, const QString& id);
    std::optional<QJsonObject> record(const RoundTripForm& form, const QString& id);
};

} // namespace oravela::tests
