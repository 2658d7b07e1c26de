/*
 * Fills forms through their real widgets and checks that a value survives the whole way: typed,
 * stored, shown again and saved once more. checkRoundTrip sets the order: an untouched save of an
 * existing record, a filled save, a reopening, and a last pass with unusual values where the form
 * has them. The form's field table drives this: fill picks a helper by the field's input kind,
 * save gathers the JSON bodies written, and the expect methods compare bodies, widgets and stored
 * records. In the failure messages (a) means stored after filling, (b) shown on reopening, (c)
 * changed by an untouched save and (d) shown for an unusual value. The phases share one store and
 * one request log, so each starts from the record the one before left.
 */
#include "form_round_trip.h"

#include "core/api/auth/auth_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/color/color_swatch_button.h"
#include "core/widgets/color/hsv_color_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/time_range_dialog.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/interval_chip.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/multi_chip_select_panel.h"
#include "features/patients/patient_picker_field.h"

#include "dev_context.h"
#include "patient_picker_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// A segment of a segmented choice is on while selected; any other button while checked.
bool roundTripIsOn(const QAbstractButton* button)
{
    if (const auto* segment = qobject_cast<const SegmentButton*>(button))
        return segment->isSelected();
    return button->isChecked();
}

QString roundTripTrace(const RoundTripField& field) { return field.name + QStringLiteral(" (") + field.key + u')'; }

// The widget `name` shown under `root`, or the first one of type T inside it.
template <typename T> T* roundTripPart(QWidget* root, const QString& name)
{
    // The root's own name is tested first, so a form can itself be the named widget, not just hold
    // it.
    QWidget* named = root->objectName() == name ? root : findNamed<QWidget>(root, name);
    if (!named)
        return nullptr;
    // The name may sit on the control or on a wrapper around it: the control itself wins,
    // otherwise the first descendant of type T is taken, and null means neither exists.
    if (auto* own = qobject_cast<T*>(named))
        return own;
    return named->findChild<T*>();
}

// QPlainTextEdit and QTextEdit do not derive from one another, so one cast cannot find both and
// two lookups are needed. Callers that read the text cast the result back to the concrete type.
QWidget* roundTripTextArea(QWidget* root, const QString& name)
{
    if (auto* plain = roundTripPart<QPlainTextEdit>(root, name))
        return plain;
    return roundTripPart<QTextEdit>(root, name);
}

QWidget* roundTripShownNamed(QWidget* host, const QString& name)
{
    // Dialogs are windows of their own, so the top-level windows are searched before the host's
    // descendants. A widget that exists but is hidden gives null, which lets callers poll this
    // until the form is really on screen.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == name)
            return top;
    }
    QWidget* found = findNamed<QWidget>(host, name);
    return found && found->isVisible() ? found : nullptr;
}

// A colon marks a key whose value lives in another record; storedValue follows it. The form does
// not show that value under this key, so expectShown leaves such fields out.
bool roundTripIsReference(const RoundTripField& field) { return field.key.contains(u':'); }

QJsonValue roundTripValueAt(const QJsonObject& record, const QString& key)
{
    // Walks one key at a time. For "items.0.quantity" the steps are the "items" array, its first
    // element, then that element's "quantity".
    QJsonValue value = record;
    // A missing step does not fail: a list place out of range and a key looked up on a non-object
    // both give undefined, and this carries through to the result. A number is taken as a list
    // place only on an array; on an object it stays an ordinary key.
    for (const QString& part : key.split(u'.')) {
        bool index = false;
        const int at = part.toInt(&index);
        // "items.0.quantity": a list's place.
        value = index && value.isArray() ? value.toArray().at(at) : value.toObject().value(part);
    }
    return value;
}

// `object` with `value` put at the path of keys inside it (an undefined value takes the last key out).
QJsonObject roundTripWithValueAt(QJsonObject object, const QStringList& path, const QJsonValue& value)
{
    // The path must hold at least one key; the recursion ends at the last one.
    if (path.size() == 1) {
        if (value.isUndefined())
            object.remove(path.first());
        else
            object.insert(path.first(), value);
        return object;
    }
    // JSON objects are values, so the changed inner object has to be put back at each level. A
    // missing or non-object step becomes an empty object, so {} with the path "a", "b" and the
    // value 1 gives {"a":{"b":1}}, and sibling keys are kept.
    const QJsonObject inner = object.value(path.first()).toObject();
    object.insert(path.first(), roundTripWithValueAt(inner, path.mid(1), value));
    return object;
}

// A JSON number is the same number however it was written (219 and 219.0).
bool roundTripSameJson(const QJsonValue& a, const QJsonValue& b)
{
    if (a.isDouble() && b.isDouble())
        return a.toDouble() == b.toDouble();
    return a == b;
}

QString roundTripJsonText(const QJsonValue& value)
{
    // Undefined is told apart first, because inside a JSON array it would turn into null and read
    // like a stored null.
    if (value.isUndefined())
        return QStringLiteral("(absent)");
    // QJsonDocument holds an array or an object, not a bare value, so the value is wrapped in a
    // list and the brackets are cut off again: 12 becomes "[12]", then "12".
    return QString::fromUtf8(QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString roundTripSelectShown(const AppSelectField* select)
{
    // The value is turned into the label the user reads. The result is empty while no option has
    // the value, as when the list has not been loaded yet, so expectShown polls for it.
    for (const AppSelectOption& option : select->options()) {
        if (option.value == select->value())
            return option.label;
    }
    return {};
}

QList<ColorSwatchButton*> roundTripSwatches(QWidget* root, const QString& name)
{
    // An empty list stands both for a missing widget and for one without swatches; roundTripShown
    // treats the two alike, as no such field.
    QWidget* named = root->objectName() == name ? root : findNamed<QWidget>(root, name);
    return named ? named->findChildren<ColorSwatchButton*>() : QList<ColorSwatchButton*>();
}

QString roundTripSwatchName(const ColorSwatchButton* swatch)
{
    // This text is what a table's typed value must equal exactly for the swatch to be found; the
    // accessible name counts only when there is no tooltip.
    return swatch->toolTip().isEmpty() ? swatch->accessibleName() : swatch->toolTip();
}

QString roundTripSwatchShown(QWidget* root, const QString& name)
{
    for (const ColorSwatchButton* swatch : roundTripSwatches(root, name)) {
        if (swatch->isChosen())
            return roundTripSwatchName(swatch);
    }
    return {};
}

QString roundTripDayShown(const WeekdayHoursEditor* editor, const QString& day)
{
    QStringList chips;
    for (const IntervalChip* chip : editor->controlsOf(day).chips)
        chips.append(chip->label());
    return chips.join(QStringLiteral(", "));
}

// "monday 08:00-12:00": the day's key and its working window.
struct RoundTripDayHours
{
    QString day;
    QString start;
    QString end;
};

RoundTripDayHours roundTripDayHours(const QString& typed)
{
    // A missing part gives an empty string, not an error. "monday 08:00-12:00" splits into
    // "monday" and "08:00-12:00", then into start "08:00" and end "12:00"; "monday" alone gives
    // empty hours.
    const QStringList parts = typed.split(u' ');
    const QStringList window = parts.value(1).split(u'-');
    return { parts.value(0), window.value(0), window.value(1) };
}

QString roundTripChipsShown(QWidget* root, const QString& name)
{
    QWidget* named = root->objectName() == name ? root : findNamed<QWidget>(root, name);
    QStringList selected;
    // Labels come in the order of the child widgets, not in the order of clicking, so a table's
    // typed text has to list them in that order. A missing widget gives an empty text, the same as
    // no selected chip.
    for (const AppTabChip* chip : named ? named->findChildren<AppTabChip*>() : QList<AppTabChip*>()) {
        if (chip->isSelected())
            selected.append(chip->text());
    }
    return selected.join(QStringLiteral(", "));
}

// Puts the field's tab in front, as the user clicks it before reaching the field.
void roundTripShowTab(QWidget* root, const RoundTripField& field)
{
    if (field.onTab.isEmpty())
        return;
    // onTab reads "barName:index": "tabs:2" brings index 2 of the bar named "tabs" to the front.
    // Without a number the index is 0.
    const QStringList parts = field.onTab.split(u':');
    auto* tabs = findNamed<AppTabBar>(root, parts.value(0));
    // A failed assertion leaves this helper only, and the caller goes on; checkRoundTrip looks for
    // fatal failures once fill is done.
    ASSERT_NE(tabs, nullptr) << "no tab bar " << parts.value(0).toStdString();
    tabs->setCurrentIndex(parts.value(1).toInt());
    settleLayouts();
}

QString roundTripMultiChipsShown(const AppMultiChipSelect* select)
{
    QStringList labels;
    // Walks the options, not the selected values, so the labels come in the menu's order. The
    // typed text is compared with this string and has to keep the same order.
    for (const AppSelectOption& option : select->options()) {
        if (select->selectedValues().contains(option.value))
            labels.append(option.label);
    }
    return labels.join(QStringLiteral(", "));
}

// The menu is opened on the chip, each option whose check differs from the wanted one clicked, and closed.
void roundTripPickMultiChips(QWidget* root, const RoundTripField& field, const QString& name)
{
    auto* select = roundTripPart<AppMultiChipSelect>(root, name);
    ASSERT_NE(select, nullptr) << name.toStdString();
    // Splitting an empty string would give a list with one empty label, and the wait below would
    // look for an option without a name. A label may not itself hold a comma and a space, as it
    // would be split in two.
    const QStringList wanted = field.typed.isEmpty() ? QStringList() : field.typed.split(QStringLiteral(", "));
    // Options may be loaded after the form shows. If the menu opened before the wanted ones were
    // there, the loop over its rows would pass them by.
    EXPECT_TRUE(waitUntil([select, &wanted] {
        return std::all_of(wanted.begin(), wanted.end(), [select](const QString& label) {
            return std::any_of(select->options().begin(), select->options().end(),
                [&label](const AppSelectOption& option) { return option.label == label; });
        });
    })) << name.toStdString()
        << " never offered " << field.typed.toStdString();
    QTest::mouseClick(select, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([select] { return select->openPanel() && select->openPanel()->isVisible(); }))
        << name.toStdString() << " opened no menu";
    QListView* list = select->openPanel()->list();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const QString label = index.data(Qt::DisplayRole).toString();
        // The state is read from the select's values, matched through the option's label, because
        // the row's display text alone does not tell whether it is chosen.
        const bool checked = std::any_of(
            select->options().begin(), select->options().end(), [select, &label](const AppSelectOption& option) {
                return option.label == label && select->selectedValues().contains(option.value);
            });
        // One pass both adds and removes: with A and B wanted and B and C chosen, A and C are
        // clicked and B is left alone. Clicking a row that is already right would undo it.
        if (checked == wanted.contains(label))
            continue;
        // A row outside the viewport has a rectangle that a click on the viewport cannot reach, so
        // the row is scrolled into view before its rectangle is asked for.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
    }
    select->toggleMenu();
    EXPECT_EQ(roundTripMultiChipsShown(select).toStdString(), field.typed.toStdString()) << name.toStdString();
}

// What the field shows; none when the form has no such field.
std::optional<QString> roundTripShown(QWidget* root, const RoundTripField& field, const QString& name)
{
    // The tab comes first, so the field is read as the user would see it. No value means the
    // control was not found, while a field that is there but blank gives an empty string;
    // expectShown reports the first as a missing field and compares the second.
    roundTripShowTab(root, field);
    switch (field.input) {
    case RoundTripInput::swatch:
        if (!roundTripSwatches(root, name).isEmpty())
            return roundTripSwatchShown(root, name);
        break;
    case RoundTripInput::color:
        if (auto* picker = roundTripPart<AppColorPickerField>(root, name))
            return picker->box()->valueText();
        break;
    case RoundTripInput::weekdayHours:
        // The day is taken from the typed text, since one editor holds the whole week and the
        // field speaks for one day of it.
        if (auto* editor = roundTripPart<WeekdayHoursEditor>(root, name))
            return roundTripDayShown(editor, roundTripDayHours(field.typed).day);
        break;
    case RoundTripInput::chips:
        // Presence is tested apart, because roundTripChipsShown gives the same empty text for a
        // missing widget and for one with nothing selected.
        if (findNamed<QWidget>(root, name) || root->objectName() == name)
            return roundTripChipsShown(root, name);
        break;
    case RoundTripInput::text:
        if (auto* line = roundTripPart<QLineEdit>(root, name))
            return line->text();
        break;
    case RoundTripInput::textArea:
        if (auto* plain = qobject_cast<QPlainTextEdit*>(roundTripTextArea(root, name)))
            return plain->toPlainText();
        if (auto* rich = qobject_cast<QTextEdit*>(roundTripTextArea(root, name)))
            return rich->toPlainText();
        break;
    case RoundTripInput::select:
        if (auto* select = roundTripPart<AppSelectField>(root, name))
            return roundTripSelectShown(select);
        break;
    case RoundTripInput::date:
        if (auto* date = roundTripPart<AppDateField>(root, name))
            return date->box()->valueText();
        break;
    case RoundTripInput::check:
        // These two words are the table's spelling of on and off; roundTripPickCheck compares the
        // typed value with the first.
        if (auto* check = roundTripPart<QAbstractButton>(root, name))
            return roundTripIsOn(check) ? QStringLiteral("sim") : QStringLiteral("não");
        break;
    case RoundTripInput::patient:
        if (auto* picker = roundTripPart<PatientPickerField>(root, name))
            return picker->patient() ? picker->patient()->value(u"full_name").toString() : QString();
        break;
    case RoundTripInput::press:
        break;
    case RoundTripInput::multiChips:
        if (auto* select = roundTripPart<AppMultiChipSelect>(root, name))
            return roundTripMultiChipsShown(select);
        break;
    }
    return std::nullopt;
}

void roundTripType(QWidget* root, const RoundTripField& field, const QString& name)
{
    roundTripShowTab(root, field);
    if (field.input == RoundTripInput::text) {
        QLineEdit* line = roundTripPart<QLineEdit>(root, name);
        ASSERT_NE(line, nullptr) << name.toStdString();
        retype(line, field.typed);
        return;
    }
    QWidget* area = roundTripTextArea(root, name);
    ASSERT_NE(area, nullptr) << name.toStdString();
    area->setFocus();
    // Select all and delete clear the stored text first; otherwise, on an existing record, the
    // typed text would be added to it.
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_Delete);
    type(area, field.typed);
}

void roundTripPickSwatch(QWidget* root, const RoundTripField& field, const QString& name)
{
    for (ColorSwatchButton* swatch : roundTripSwatches(root, name)) {
        if (roundTripSwatchName(swatch) == field.typed) {
            QTest::mouseClick(swatch, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no swatch " << field.typed.toStdString() << " in " << name.toStdString();
}

void roundTripPickColor(QWidget* root, const RoundTripField& field, const QString& name)
{
    auto* picker = roundTripPart<AppColorPickerField>(root, name);
    ASSERT_NE(picker, nullptr) << name.toStdString();
    // The answer is queued before the click, since the click is what makes the field ask for a
    // colour. Queued afterwards, it would come too late for the question.
    readProvider(modalAnswersProvider).answerNext(HsvColorDialog::dialogKey, QVariant(field.typed));
    QTest::mouseClick(picker->box(), Qt::LeftButton);
    // Letter case is ignored, so "#AABBCC" and "#aabbcc" count as the same colour.
    EXPECT_TRUE(waitUntil([picker, &field] { return picker->color().compare(field.typed, Qt::CaseInsensitive) == 0; }))
        << name.toStdString();
}

void roundTripPickDayHours(QWidget* root, const RoundTripField& field, const QString& name)
{
    auto* editor = roundTripPart<WeekdayHoursEditor>(root, name);
    ASSERT_NE(editor, nullptr) << name.toStdString();
    const RoundTripDayHours hours = roundTripDayHours(field.typed);
    // The toggle is clicked only when the day is off; a click on a day already on would switch it
    // off and leave no hours to edit.
    if (!editor->controlsOf(hours.day).toggle->isChecked())
        QTest::mouseClick(editor->controlsOf(hours.day).toggle, Qt::LeftButton);
    // The edit button may appear only after the toggle has taken effect. The controls are asked
    // for anew each time, not kept, so that the pointers are those the editor holds now.
    ASSERT_TRUE(waitUntil([&] { return editor->controlsOf(hours.day).editWork != nullptr; })) << name.toStdString();
    readProvider(modalAnswersProvider)
        .answerNext(TimeRangeDialog::dialogKey, QVariant(QVariantList { hours.start, hours.end }));
    editor->controlsOf(hours.day).editWork->click();
    // The chip joins the times with an en dash while the table uses a plain hyphen: typed
    // "08:00-12:00" is looked for as "08:00" and "12:00" with U+2013 between them.
    const QString window = hours.start + QChar(0x2013) + hours.end;
    // The window has to be among the day's chips, not be the only one, so other intervals of that
    // day do not fail the check.
    EXPECT_TRUE(waitUntil([&] { return roundTripDayShown(editor, hours.day).contains(window); }))
        << name.toStdString() << " shows " << roundTripDayShown(editor, hours.day).toStdString();
}

void roundTripPickChips(QWidget* root, const RoundTripField& field, const QString& name)
{
    QWidget* named = root->objectName() == name ? root : findNamed<QWidget>(root, name);
    ASSERT_NE(named, nullptr) << name.toStdString();
    const QStringList wanted = field.typed.isEmpty() ? QStringList() : field.typed.split(QStringLiteral(", "));
    for (AppTabChip* chip : named->findChildren<AppTabChip*>()) {
        // Clicks just the chips whose state differs from the wanted one, so that chips selected by
        // the stored record but not wanted are switched off in the same pass.
        if (chip->isSelected() != wanted.contains(chip->text()))
            QTest::mouseClick(chip, Qt::LeftButton);
    }
    EXPECT_EQ(roundTripChipsShown(root, name).toStdString(), field.typed.toStdString()) << name.toStdString();
}

// A check box or radio button answers a click on its mark and text only, not anywhere along the row it is
// stretched over.
QPoint roundTripClickPoint(QAbstractButton* button)
{
    QStyle::SubElement mark = QStyle::SE_CheckBoxIndicator;
    if (qobject_cast<QRadioButton*>(button))
        mark = QStyle::SE_RadioButtonIndicator;
    else if (!qobject_cast<QCheckBox*>(button))
        return button->rect().center();
    QStyleOptionButton option;
    option.initFrom(button);
    // The style says where the mark is drawn, so the point holds whatever style is in use and
    // however wide the button is stretched.
    return button->style()->subElementRect(mark, &option, button).center();
}

void roundTripPickPatient(QWidget* root, const RoundTripField& field, const QString& name)
{
    auto* picker = roundTripPart<PatientPickerField>(root, name);
    ASSERT_NE(picker, nullptr) << name.toStdString();
    // A chosen patient is removed first, as the user does to choose another.
    if (picker->patient()) {
        // Removal is followed by a wait for the search box, because the steps below type into it
        // and it comes back only some time after the patient is gone.
        EXPECT_TRUE(removePickedPatient(picker)) << name.toStdString();
        EXPECT_TRUE(waitUntil([picker] { return pickerPart<QLineEdit>(picker, "patientInlineSearchBox"); }));
    }
    // Into the search box first, as a click puts the user there.
    if (auto* box = pickerPart<QLineEdit>(picker, "patientInlineSearchBox")) {
        // The window is activated before the focus is set, since a widget takes keyboard focus
        // only in the active window.
        box->window()->activateWindow();
        box->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(box, Qt::LeftButton);
    }
    EXPECT_TRUE(choosePatientInPicker(picker, field.typed)) << name.toStdString();
}

void roundTripPickCheck(QWidget* root, const RoundTripField& field, const QString& name)
{
    auto* check = roundTripPart<QAbstractButton>(root, name);
    ASSERT_NE(check, nullptr) << name.toStdString();
    // A click flips the state, so a button already in the wanted state is left alone. Any typed
    // value other than "sim" asks for off.
    if (roundTripIsOn(check) == (field.typed == u"sim"))
        return;
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, roundTripClickPoint(check));
    // A plain button standing for a choice (a colour swatch) is pressed, not checked.
    if (check->isCheckable()) {
        EXPECT_EQ(roundTripIsOn(check), field.typed == u"sim") << name.toStdString() << " did not take the click";
    }
}

void roundTripPick(QWidget* root, const RoundTripField& field, const QString& name)
{
    // fill handles presses, lines and text areas itself, so what arrives here is a choice. An
    // input kind not named below falls through to roundTripPickCheck at the end.
    roundTripShowTab(root, field);
    if (field.input == RoundTripInput::chips)
        return roundTripPickChips(root, field, name);
    if (field.input == RoundTripInput::multiChips)
        return roundTripPickMultiChips(root, field, name);
    if (field.input == RoundTripInput::swatch)
        return roundTripPickSwatch(root, field, name);
    if (field.input == RoundTripInput::color)
        return roundTripPickColor(root, field, name);
    if (field.input == RoundTripInput::weekdayHours)
        return roundTripPickDayHours(root, field, name);
    if (field.input == RoundTripInput::select) {
        auto* select = roundTripPart<AppSelectField>(root, name);
        ASSERT_NE(select, nullptr) << name.toStdString();
        // A list read after the form shows (the accounts) is waited for, as a user waits to see it.
        waitUntil([select, &field] {
            const QList<AppSelectOption> options = select->options();
            return std::any_of(options.begin(), options.end(),
                [&field](const AppSelectOption& option) { return option.label == field.typed; });
        });
        // The wait above does not report a time-out; a label that was never offered shows up as a
        // failure here.
        EXPECT_TRUE(chooseOption(select, field.typed)) << name.toStdString();
        return;
    }
    if (field.input == RoundTripInput::date) {
        auto* date = roundTripPart<AppDateField>(root, name);
        ASSERT_NE(date, nullptr) << name.toStdString();
        // The typed text is read day first, so "05/03/" and a year is the fifth of March. The
        // dialog's answer and the final comparison both use the parsed date, so they do not depend
        // on how the field writes it.
        const QDate picked = QDate::fromString(field.typed, QStringLiteral("dd/MM/yyyy"));
        readProvider(modalAnswersProvider).answerNext(datePickerKey, QVariant(picked));
        QTest::mouseClick(date->box(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([date, picked] { return date->value() == picked; })) << name.toStdString();
        return;
    }
    if (field.input == RoundTripInput::patient)
        return roundTripPickPatient(root, field, name);
    roundTripPickCheck(root, field, name);
}

void roundTripPress(QWidget* root, const QString& name)
{
    // A button, or a row pressed as a whole.
    QWidget* target = roundTripPart<QAbstractButton>(root, name);
    // With no button on or inside the named widget, the widget itself is the target, and the click
    // lands in its centre.
    if (!target)
        target = roundTripPart<QWidget>(root, name);
    EXPECT_TRUE(target && waitUntil([target] { return target->isEnabled(); })) << name.toStdString();
    if (target)
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    settleLayouts();
}

// What a form that did not save tells: its notices, the errors under its fields and a question left open.
QString roundTripRefusal(QWidget* root)
{
    QStringList told = noticesOn(*root);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The form's own window is left out even when modal, as its errors are read from its field
        // frames below. Another modal window still open is taken as a question that holds up the
        // save.
        if (top == root || !top->isVisible() || !top->isModal())
            continue;
        QStringList texts;
        for (const QLabel* label : top->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                texts.append(label->text());
        }
        told.append(QStringLiteral("a dialog ") + top->objectName() + QStringLiteral(" asks: ") + texts.join(u' '));
    }
    for (const AppFieldFrame* frame : root->findChildren<AppFieldFrame*>()) {
        if (frame->isVisible() && !frame->errorText().isEmpty())
            told.append(frame->label() + QStringLiteral(": ") + frame->errorText());
    }
    return told.join(QStringLiteral(" | "));
}

// Each value an untouched save sent is the record's own; a sent map is compared key by key (a section of
// settings sent beside the others the service keeps), so the record's byte check finds what a part dropped.
void roundTripExpectSentAsHeld(const QJsonObject& sent, const QJsonObject& held, const QString& path)
{
    // Only keys that were sent are compared, so a body with part of the record passes here. A key
    // the record holds and the save lost is found by expectUntouchedSaveKeeps, which compares the
    // whole record.
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        const QString key = path.isEmpty() ? it.key() : path + u'.' + it.key();
        const QJsonValue stored = held.value(it.key());
        if (it.value().isObject() && stored.isObject()) {
            roundTripExpectSentAsHeld(it.value().toObject(), stored.toObject(), key);
            continue;
        }
        // A form may send null or an empty text for a field the record does not have, and that
        // counts as unchanged: "phone": "" passes when no phone is stored. It fails when any phone
        // is stored, and also when a null is.
        const bool bothEmpty = stored.isUndefined() && (it.value().isNull() || it.value() == QJsonValue(QString()));
        EXPECT_TRUE(bothEmpty || roundTripSameJson(stored, it.value()))
            << "(c) an untouched save sent " << key.toStdString() << " = "
            << roundTripJsonText(it.value()).toStdString() << " for the stored "
            << roundTripJsonText(stored).toStdString();
    }
}

bool roundTripIsWrite(const RecordedRequest& request, const RoundTripForm& form)
{
    // askPaths names requests that ask something although their method is not a read; their bodies
    // are no part of the saved record.
    return request.method != "GET" && request.method != "HEAD" && !form.askPaths.contains(request.path);
}

bool roundTripWritesRecord(const RoundTripForm& form, const RecordedRequest& request)
{
    // When a form also writes other records, only requests whose path ends in this record's id
    // count. The slash keeps ids apart: for id 42 a path ending in "/42" counts and one ending in
    // "/142" does not. Without writesOthers or an id, all writes count.
    return !form.writesOthers || form.recordId.isEmpty() || request.path.endsWith(u'/' + form.recordId);
}

} // namespace

void FormRoundTripTest::SetUp()
{
    ScreenTest::SetUp();
    resizeWindow(1366, 768);
    session();
}

void FormRoundTripTest::TearDown()
{
    // Dialogs go before the base class tears down, so one left open by a failed check does not
    // outlive its test.
    closeDialogsAndWait(&window());
    ScreenTest::TearDown();
}

std::optional<QJsonObject> FormRoundTripTest::record(const RoundTripForm& form, const QString& id)
{
    return devService().store().find(form.collection, id);
}

QWidget* FormRoundTripTest::openForm(const RoundTripForm& form, const QString& id)
{
    // An empty id stands for creating. The edit names of the form and its fields apply only when
    // editing and fall back to the plain names when empty.
    const bool editing = !id.isEmpty();
    const QString name = editing && !form.editFormName.isEmpty() ? form.editFormName : form.formName;
    form.open(RoundTripHost { &window(), devService().store(), [this](QWidget* page) { show(page); } }, id);
    QWidget* root = nullptr;
    // The lambda stores what it finds, so root stays null after a time-out. The loop below then
    // stops at once and the caller gets null, which it has to check.
    EXPECT_TRUE(waitUntil([&] { return (root = roundTripShownNamed(&window(), name)) != nullptr; }))
        << "the form " << name.toStdString() << " did not show";
    // A page shows its fields once its record is read (some of them only then).
    for (const RoundTripField& field : form.fields) {
        if (!root)
            break;
        // Fields for creating are absent on an edit form, and revealed ones appear only once
        // others are filled, so fill waits for those. A field that is not there from the start
        // must be marked revealed, or this loop reports it.
        if ((editing && field.creatingOnly) || field.revealed)
            continue;
        const QString fieldName = editing && !field.editName.isEmpty() ? field.editName : field.name;
        // A field on another tab is there, not shown.
        EXPECT_TRUE(waitUntil([&] {
            QWidget* shown = root->objectName() == fieldName ? root : findNamed<QWidget>(root, fieldName);
            return shown && (shown->isVisible() || !field.onTab.isEmpty());
        })) << "the form shows no "
            << fieldName.toStdString();
    }
    settleLayouts();
    return root;
}

void FormRoundTripTest::fill(QWidget* root, const RoundTripForm& form, bool editing)
{
    // The table's order is the order of the user's acts: a field revealed by another, or a dialog
    // opened by a press, has to come after what brings it up.
    for (const RoundTripField& field : form.fields) {
        if (editing && field.creatingOnly)
            continue;
        SCOPED_TRACE(roundTripTrace(field).toStdString());
        const QString name = editing && !field.editName.isEmpty() ? field.editName : field.name;
        QWidget* scope = root;
        if (!field.within.isEmpty()) {
            // A missing dialog ends the whole fill, since the fields after it may depend on it.
            // The scope is looked up again for each field because a dialog may have closed and
            // been replaced meanwhile.
            ASSERT_TRUE(waitUntil([&] { return (scope = roundTripShownNamed(&window(), field.within)) != nullptr; }))
                << "no dialog " << field.within.toStdString();
        }
        if (field.revealed) {
            roundTripShowTab(scope, field);
            EXPECT_TRUE(waitUntil([&] {
                QWidget* shown = findNamed<QWidget>(scope, name);
                return shown && shown->isVisible();
            })) << "setting the fields before did not show "
                << name.toStdString();
        }
        if (field.input == RoundTripInput::press) {
            // Null for a press on the form itself, so the wait below concerns only presses inside
            // a dialog. The guarded pointer turns null when the dialog is deleted, which a plain
            // pointer would not show.
            const QPointer<QWidget> dialog(field.within.isEmpty() ? nullptr : scope);
            roundTripPress(scope, name);
            // A dialog a press closed hands its answer to the form once it is gone, as a user sees it go.
            if (dialog && !dialog->isVisible())
                waitUntil([&dialog] { return !dialog; });
        } else if (field.input == RoundTripInput::text || field.input == RoundTripInput::textArea)
            roundTripType(scope, field, name);
        else
            roundTripPick(scope, field, name);
        // One write at a time: each pick is waited for where it is stored before the next.
        if (form.savesAsPicked) {
            EXPECT_TRUE(waitUntil([&] {
                // The value is looked up under the form's own record id, so a form that saves as
                // picked has to name an existing record.
                const std::optional<QJsonObject> held = record(form, form.recordId);
                return held && roundTripSameJson(roundTripValueAt(*held, field.key), field.stored);
            })) << "the pick was not stored";
        }
    }
}

void FormRoundTripTest::answerQuestion(const RoundTripQuestion& question)
{
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = roundTripShownNamed(&window(), question.dialog)) != nullptr; }))
        << "the save did not ask " << question.dialog.toStdString();
    QWidget* field = roundTripTextArea(dialog, question.field);
    if (!field)
        field = roundTripPart<QLineEdit>(dialog, question.field);
    ASSERT_NE(field, nullptr) << question.field.toStdString();
    field->setFocus();
    type(field, question.typed);
    // The button may be given by object name or by the text it shows; the text is tried when no
    // widget has the name.
    auto* confirm = findNamed<QAbstractButton>(dialog, question.button);
    if (!confirm) {
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text() == question.button)
                confirm = button;
        }
    }
    ASSERT_NE(confirm, nullptr) << question.button.toStdString();
    ASSERT_TRUE(waitUntil([confirm] { return confirm->isEnabled(); }));
    const QPointer<QWidget> guard(dialog);
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The dialog may be hidden or already deleted by now, so the guard is asked first. The message
    // reads the dialog only when the expectation fails, and then it still exists.
    EXPECT_TRUE(waitUntil([&guard] { return !guard || !guard->isVisible(); }))
        << "the question stayed open, saying " << roundTripRefusal(dialog).toStdString();
}

QList<QJsonObject> FormRoundTripTest::save(
    QWidget* root, const RoundTripForm& form, bool editing, const QString& record, bool touched)
{
    // The log's length marks where this save begins; just the requests after it are gathered at
    // the end. The log must therefore not be cleared while the save runs.
    const size_t before = service().requests().size();
    if (form.savesEachField) {
        for (const RoundTripField& field : form.fields) {
            const QString name = editing && !field.editName.isEmpty() ? field.editName : field.name;
            QLineEdit* line = roundTripPart<QLineEdit>(root, name);
            if (!line)
                continue;
            line->setFocus();
            QTest::keyClick(line, Qt::Key_Return);
            // Such a form sends one field after the other: each typed value is waited for where it is stored.
            if (!record.isEmpty())
                waitUntil([&] {
                    // The parameter hides the method of the same name, so the method has to be
                    // called through this.
                    const std::optional<QJsonObject> held = this->record(form, record);
                    return held && roundTripSameJson(roundTripValueAt(*held, field.key), field.stored);
                });
        }
        // A read sent after the saves is answered once they have reached the service.
        QCoro::Task<QJsonObject> fence = readProvider(authApiProvider).me();
        waitForTask(std::move(fence));
    } else if (form.savesAsPicked) {
        // There is no button to press: the picks were sent and waited for while fill ran, before
        // the log was marked. The read lets anything still on its way arrive.
        QCoro::Task<QJsonObject> fence = readProvider(authApiProvider).me();
        waitForTask(std::move(fence));
    } else {
        const QString buttonName = editing && !form.editSaveButton.isEmpty() ? form.editSaveButton : form.saveButton;
        auto* button = roundTripPart<QAbstractButton>(root, buttonName);
        EXPECT_NE(button, nullptr) << "no save button " << buttonName.toStdString();
        if (!button)
            return {};
        // Checks the form makes by itself have to be answered before the click, as the form may
        // refuse to save until then.
        if (form.settled) {
            EXPECT_TRUE(waitUntil([&form, root] { return form.settled(root); })) << "the form's checks never answered";
        }
        // Saving may delete the form, and its button with it, so after the click both are touched
        // only once the guard shows that the form is still there.
        const QPointer<QWidget> guard(root);
        const bool closes = root->isWindow() && !form.staysOpen;
        QTest::mouseClick(button, Qt::LeftButton);
        // The question is expected only after a change to an existing record. It is answered
        // before the waits below, because the save does not end while it is open.
        if (form.saveAsks && touched && editing)
            answerQuestion(*form.saveAsks);
        if (closes) {
            EXPECT_TRUE(waitUntil([&guard] { return !guard || !guard->isVisible(); }))
                << "the form stayed open, saying " << roundTripRefusal(root).toStdString();
        } else {
            QCoro::Task<QJsonObject> fence = readProvider(authApiProvider).me();
            waitForTask(std::move(fence));
            // A page may leave once saved (the router takes it away): its button is then gone with it.
            EXPECT_TRUE(waitUntil([&guard, button] {
                // For a form that stays, a button that is disabled or has no text counts as still
                // saving. The guard is tested first, since the button may be gone together with
                // the form.
                return !guard || !guard->isVisible() || (button->isEnabled() && !button->text().isEmpty());
            })) << "the save did not end, saying "
                << roundTripRefusal(root).toStdString();
        }
        if (form.writtenWhen) {
            // The page may write only after it has received the form's answer, which can come once
            // the form is deleted. This wait is not checked, since the condition that follows
            // decides.
            waitUntil([&guard] { return !guard; });
            EXPECT_TRUE(waitUntil(form.writtenWhen)) << "the page never wrote what the form handed it";
        }
        if (form.saveAsks && !touched) {
            QWidget* asked = roundTripShownNamed(&window(), form.saveAsks->dialog);
            // An untouched save has nothing to explain, so a question here is a failure. It is
            // then closed, so that it does not stand in the way of the steps after it.
            EXPECT_EQ(asked, nullptr) << "an untouched save asked " << form.saveAsks->dialog.toStdString();
            if (asked)
                asked->close();
        }
        if (form.staysOpen)
            closeDialogsAndWait(&window());
    }
    QList<QJsonObject> bodies;
    const std::vector<RecordedRequest>& requests = service().requests();
    for (size_t i = before; i < requests.size(); ++i) {
        // The bodies are read after all the waits, so late writes are included. A write without a
        // JSON body adds an empty object, which passes the comparison with the record.
        if (roundTripIsWrite(requests[i], form) && roundTripWritesRecord(form, requests[i]))
            bodies.append(requests[i].json().toObject());
    }
    return bodies;
}

QString FormRoundTripTest::createdRecord(const RoundTripForm& form, const QStringList& before)
{
    const QJsonArray records = devService().store().all(form.collection);
    for (const QJsonValue& value : records) {
        // Ids are compared as text made by the same function that checkRoundTrip used for the
        // list, so both sides have one form. The first record not seen before is taken; an empty
        // result means that nothing was created.
        const QString id = dev::DemoStore::idText(value.toObject().value(u"id"));
        if (!before.contains(id))
            return id;
    }
    return {};
}

QJsonValue FormRoundTripTest::storedValue(const QJsonObject& record, const QString& key)
{
    if (!key.contains(u':'))
        return roundTripValueAt(record, key);
    // The part before the colon is where this record holds the other one's id, then come the
    // collection and the key inside it. "account_id:accounts.name" reads the id at "account_id",
    // finds that record in "accounts" and returns its "name". A reference that leads to no record
    // gives undefined.
    const QString reference = key.section(u':', 0, 0);
    const QString collection = key.section(u':', 1).section(u'.', 0, 0);
    const QString inner = key.section(u':', 1).section(u'.', 1);
    const QString id = dev::DemoStore::idText(roundTripValueAt(record, reference));
    const std::optional<QJsonObject> other = devService().store().find(collection, id);
    return other ? roundTripValueAt(*other, inner) : QJsonValue(QJsonValue::Undefined);
}

void FormRoundTripTest::expectStored(const RoundTripForm& form, const QString& id)
{
    const std::optional<QJsonObject> stored = record(form, id);
    ASSERT_TRUE(stored.has_value()) << "no record " << id.toStdString();
    // These values come from opening the form, not from a field, so the loop over the fields below
    // would miss them.
    for (auto it = form.storedFromOpening.begin(); it != form.storedFromOpening.end(); ++it) {
        const QJsonValue held = storedValue(*stored, it.key());
        EXPECT_TRUE(roundTripSameJson(held, it.value()))
            << "(a) " << it.key().toStdString() << ", chosen as the form opened, holds "
            << roundTripJsonText(held).toStdString() << ", expected " << roundTripJsonText(it.value()).toStdString();
    }
    for (const RoundTripField& field : form.fields) {
        // A field for creating was not filled when an existing record was edited, so there is
        // nothing to compare. An empty key marks a field that stores nothing by itself, such as a
        // press.
        if ((field.creatingOnly && !form.recordId.isEmpty() && !form.createsOnly) || field.key.isEmpty())
            continue;
        const QJsonValue held = storedValue(*stored, field.key);
        EXPECT_TRUE(roundTripSameJson(held, field.stored))
            << "(a) " << roundTripTrace(field).toStdString() << " holds " << roundTripJsonText(held).toStdString()
            << ", typed " << field.typed.toStdString() << ", expected "
            << roundTripJsonText(field.stored).toStdString();
    }
}

void FormRoundTripTest::expectShown(const RoundTripForm& form, const QString& id, bool unusual)
{
    // The form is left open on purpose: expectUntouchedSaveKeeps, called next, looks for it on
    // screen and saves it.
    QWidget* root = openForm(form, id);
    ASSERT_NE(root, nullptr);
    for (const RoundTripField& field : form.fields) {
        // A field of a dialog the form opens is not there once it closed: (a) and (c) keep it.
        if ((unusual && !field.unusual) || field.creatingOnly || field.input == RoundTripInput::press
            || roundTripIsReference(field) || !field.within.isEmpty())
            continue;
        const QString name = !field.editName.isEmpty() ? field.editName : field.name;
        const QString expected = unusual ? field.unusualShown : (field.shown.isEmpty() ? field.typed : field.shown);
        // A choice read after the form shows (an account list) fills in a moment later.
        waitUntil([&] { return roundTripShown(root, field, name) == expected; });
        // The wait's outcome is not checked; the field is read once more, so a mismatch reports
        // what it shows in the end and not merely that time ran out.
        const std::optional<QString> shown = roundTripShown(root, field, name);
        if (!shown) {
            ADD_FAILURE() << "no field named " << name.toStdString();
            continue;
        }
        EXPECT_EQ(shown->toStdString(), expected.toStdString())
            << (unusual ? "(d) " : "(b) ") << roundTripTrace(field).toStdString() << " opened on the stored record";
    }
}

void FormRoundTripTest::expectUntouchedSaveKeeps(const RoundTripForm& form, const QString& id)
{
    // The copy has to be taken before the save, as it is the yardstick for both the sent bodies
    // and the record afterwards.
    const std::optional<QJsonObject> before = record(form, id);
    ASSERT_TRUE(before.has_value());
    // The form is not opened here: it must already be showing this record, left there by openForm
    // or expectShown.
    QWidget* root = roundTripShownNamed(&window(), form.editFormName.isEmpty() ? form.formName : form.editFormName);
    ASSERT_NE(root, nullptr) << "the form opened on the record is gone";
    const QList<QJsonObject> bodies = save(root, form, true);
    // Some forms send only the object held under one key of the record; sentAs names that key, and
    // the body is then compared with that part.
    const QJsonObject sentFor = form.sentAs.isEmpty() ? *before : before->value(form.sentAs).toObject();
    for (const QJsonObject& body : bodies)
        roundTripExpectSentAsHeld(body, sentFor, {});
    std::optional<QJsonObject> after = record(form, id);
    ASSERT_TRUE(after.has_value());
    QJsonObject kept = *before;
    // The time stamp may change with any write, so it is dropped from both sides before the
    // comparison.
    kept.remove(QStringLiteral("updated_at"));
    after->remove(QStringLiteral("updated_at"));
    // The whole record is compared as text, which also finds a key that the save dropped.
    // QJsonObject keeps its keys sorted, so their order cannot cause a difference.
    EXPECT_EQ(QJsonDocument(*after).toJson(QJsonDocument::Compact).toStdString(),
        QJsonDocument(kept).toJson(QJsonDocument::Compact).toStdString())
        << "(c) the record changed after an untouched save";
}

void FormRoundTripTest::putUnusualValues(const RoundTripForm& form, const QString& id)
{
    std::optional<QJsonObject> held = record(form, id);
    ASSERT_TRUE(held.has_value());
    // The table's whole-record values come first and the fields' values are put on top, so a field
    // wins where both set the same key.
    QJsonObject changes = form.unusualRecord;
    QStringList removed = form.unusualRemovedKeys;
    for (const RoundTripField& field : form.fields) {
        if (!field.unusual)
            continue;
        const QStringList path = field.key.split(u'.');
        if (path.size() == 1) {
            // An undefined value means that the record lacks the key. It is collected for removal,
            // since an update sets values and the key has to be gone, not null.
            if (field.unusual->isUndefined())
                removed.append(field.key);
            else
                changes.insert(field.key, *field.unusual);
            continue;
        }
        // The nested object starts from the changes already gathered, so "address.city" and
        // "address.zip" both survive, and from the stored object otherwise, so its other keys are
        // kept. A list cannot be changed this way, because it would be read as an empty object; it
        // goes in whole through unusualRecord.
        const QJsonObject nested = changes.contains(path.first()) ? changes.value(path.first()).toObject()
                                                                  : held->value(path.first()).toObject();
        changes.insert(path.first(), roundTripWithValueAt(nested, path.mid(1), *field.unusual));
    }
    devService().store().update(form.collection, id, changes);
    if (!removed.isEmpty())
        devService().store().removeKeys(form.collection, id, removed);
}

void FormRoundTripTest::checkRoundTrip(const RoundTripForm& form)
{
    // A form that only creates may open on another record (the entry a payment is for).
    const bool creating = (form.recordId.isEmpty() || form.createsOnly) && !form.editsOnly;
    // The ids are noted before anything is opened; createdRecord later finds the new record by its
    // absence from this list.
    QStringList before;
    for (const QJsonValue& value : devService().store().all(form.collection))
        before.append(dev::DemoStore::idText(value.toObject().value(u"id")));

    // The existing record is saved untouched before it is ever filled, so values the form did not
    // write itself are tested too.
    if (!creating && !form.editsOnly) {
        SCOPED_TRACE("(c) the stored record saved untouched");
        ASSERT_NE(openForm(form, form.recordId), nullptr);
        expectUntouchedSaveKeeps(form, form.recordId);
    }
    {
        SCOPED_TRACE("(a) filled and saved");
        // The record id is passed even when creating: it is then empty, or names the record that
        // the new one belongs to.
        QWidget* root = openForm(form, form.recordId);
        ASSERT_NE(root, nullptr);
        fill(root, form, !creating);
        // A failed assertion inside fill ends only fill, so it is looked for here; saving a
        // half-filled form would report failures that follow from the first.
        if (::testing::Test::HasFatalFailure())
            return;
        // When creating, there is no id to look up yet, so an empty one is passed and save skips
        // the waits that look a record up in the store.
        save(root, form, !creating, creating ? QString() : form.recordId, true);
        if (form.written) {
            EXPECT_TRUE(waitUntil([&] { return form.written(devService().store()); }))
                << "the save's writes never reached the service";
        }
    }
    const QString id = creating ? createdRecord(form, before) : form.recordId;
    ASSERT_FALSE(id.isEmpty()) << "the form stored no record in " << form.collection.toStdString();
    expectStored(form, id);
    if (creating && form.storedBeside)
        form.storedBeside(devService().store(), id);
    // A form that only creates cannot be reopened on its record, and one that only edits is
    // checked no further than what it stored.
    if (form.createsOnly || form.editsOnly)
        return;

    expectShown(form, id, false);
    expectUntouchedSaveKeeps(form, id);

    // Odd values the form's table puts in the record whole (a list of lines) count as well.
    if (std::none_of(form.fields.begin(), form.fields.end(), [](const RoundTripField& f) { return f.unusual; })
        && form.unusualRecord.isEmpty())
        return;
    // The odd values go straight into the store, as a record the form did not write. It is then
    // opened anew, so the fields are filled from these values and not from those typed before.
    putUnusualValues(form, id);
    expectShown(form, id, true);
    expectUntouchedSaveKeeps(form, id);
}

} // namespace oravela::tests
