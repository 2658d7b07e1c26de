#include "form_round_trip.h"

#include "core/api/auth/auth_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/select/app_select_field.h"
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
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

QString roundTripTrace(const RoundTripField& field) { return field.name + QStringLiteral(" (") + field.key + u')'; }

// The widget `name` shown under `root`, or the first one of type T inside it.
template <typename T> T* roundTripPart(QWidget* root, const QString& name)
{
    QWidget* named = root->objectName() == name ? root : findNamed<QWidget>(root, name);
    if (!named)
        return nullptr;
    if (auto* own = qobject_cast<T*>(named))
        return own;
    return named->findChild<T*>();
}

QWidget* roundTripTextArea(QWidget* root, const QString& name)
{
    if (auto* plain = roundTripPart<QPlainTextEdit>(root, name))
        return plain;
    return roundTripPart<QTextEdit>(root, name);
}

QWidget* roundTripShownNamed(QWidget* host, const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == name)
            return top;
    }
    QWidget* found = findNamed<QWidget>(host, name);
    return found && found->isVisible() ? found : nullptr;
}

QJsonValue roundTripValueAt(const QJsonObject& record, const QString& key)
{
    QJsonValue value = record;
    for (const QString& part : key.split(u'.'))
        value = value.toObject().value(part);
    return value;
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
    if (value.isUndefined())
        return QStringLiteral("(absent)");
    return QString::fromUtf8(QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString roundTripSelectShown(const AppSelectField* select)
{
    for (const AppSelectOption& option : select->options()) {
        if (option.value == select->value())
            return option.label;
    }
    return {};
}

QString roundTripShown(QWidget* root, const RoundTripField& field, const QString& name)
{
    switch (field.input) {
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
        if (auto* check = roundTripPart<QAbstractButton>(root, name))
            return check->isChecked() ? QStringLiteral("sim") : QStringLiteral("não");
        break;
    case RoundTripInput::patient:
        if (auto* picker = roundTripPart<PatientPickerField>(root, name))
            return picker->patient() ? picker->patient()->value(u"full_name").toString() : QString();
        break;
    }
    ADD_FAILURE() << "no field named " << name.toStdString();
    return {};
}

void roundTripType(QWidget* root, const RoundTripField& field, const QString& name)
{
    if (field.input == RoundTripInput::text) {
        QLineEdit* line = roundTripPart<QLineEdit>(root, name);
        ASSERT_NE(line, nullptr) << name.toStdString();
        retype(line, field.typed);
        return;
    }
    QWidget* area = roundTripTextArea(root, name);
    ASSERT_NE(area, nullptr) << name.toStdString();
    area->setFocus();
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_Delete);
    type(area, field.typed);
}

void roundTripPick(QWidget* root, const RoundTripField& field, const QString& name)
{
    if (field.input == RoundTripInput::select) {
        auto* select = roundTripPart<AppSelectField>(root, name);
        ASSERT_NE(select, nullptr) << name.toStdString();
        EXPECT_TRUE(chooseOption(select, field.typed)) << name.toStdString();
        return;
    }
    if (field.input == RoundTripInput::date) {
        auto* date = roundTripPart<AppDateField>(root, name);
        ASSERT_NE(date, nullptr) << name.toStdString();
        const QDate picked = QDate::fromString(field.typed, QStringLiteral("dd/MM/yyyy"));
        readProvider(modalAnswersProvider).answerNext(datePickerKey, QVariant(picked));
        QTest::mouseClick(date->box(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([date, picked] { return date->value() == picked; })) << name.toStdString();
        return;
    }
    if (field.input == RoundTripInput::patient) {
        auto* picker = roundTripPart<PatientPickerField>(root, name);
        ASSERT_NE(picker, nullptr) << name.toStdString();
        // A chosen patient is removed first, as the user does to choose another.
        if (picker->patient()) {
            EXPECT_TRUE(removePickedPatient(picker)) << name.toStdString();
            EXPECT_TRUE(waitUntil([picker] { return pickerPart<QLineEdit>(picker, "patientInlineSearchBox"); }));
        }
        // Into the search box first, as a click puts the user there.
        if (auto* box = pickerPart<QLineEdit>(picker, "patientInlineSearchBox")) {
            box->window()->activateWindow();
            box->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(box, Qt::LeftButton);
        }
        EXPECT_TRUE(choosePatientInPicker(picker, field.typed)) << name.toStdString();
        return;
    }
    auto* check = roundTripPart<QAbstractButton>(root, name);
    ASSERT_NE(check, nullptr) << name.toStdString();
    if (check->isChecked() == (field.typed == u"sim"))
        return;
    // A check box is pressed on its box: a wide one's middle may lie past its text.
    const bool box = qobject_cast<QCheckBox*>(check) != nullptr;
    QTest::mouseClick(check, Qt::LeftButton, {}, box ? QPoint(8, check->height() / 2) : QPoint());
    EXPECT_EQ(check->isChecked(), field.typed == u"sim") << name.toStdString() << " did not take the click";
}

// What a form that did not save tells: its notices, the errors under its fields and a question left open.
QString roundTripRefusal(QWidget* root)
{
    QStringList told = noticesOn(*root);
    for (QWidget* top : QApplication::topLevelWidgets()) {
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

bool roundTripIsWrite(const RecordedRequest& request, const RoundTripForm& form)
{
    return request.method != "GET" && request.method != "HEAD" && !form.askPaths.contains(request.path);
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
    closeDialogsAndWait(&window());
    ScreenTest::TearDown();
}

std::optional<QJsonObject> FormRoundTripTest::record(const RoundTripForm& form, const QString& id)
{
    return devService().store().find(form.collection, id);
}

QWidget* FormRoundTripTest::openForm(const RoundTripForm& form, const QString& id)
{
    const bool editing = !id.isEmpty();
    const QString name = editing && !form.editFormName.isEmpty() ? form.editFormName : form.formName;
    form.open(RoundTripHost { &window(), devService().store(), [this](QWidget* page) { show(page); } }, id);
    QWidget* root = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (root = roundTripShownNamed(&window(), name)) != nullptr; }))
        << "the form " << name.toStdString() << " did not show";
    // A page shows its fields once its record is read (some of them only then).
    for (const RoundTripField& field : form.fields) {
        if (!root)
            break;
        if ((editing && field.creatingOnly) || field.appearsLater)
            continue;
        const QString fieldName = editing && !field.editName.isEmpty() ? field.editName : field.name;
        EXPECT_TRUE(waitUntil([&] {
            QWidget* shown = root->objectName() == fieldName ? root : findNamed<QWidget>(root, fieldName);
            return shown && shown->isVisible();
        })) << "the form shows no "
            << fieldName.toStdString();
    }
    settleLayouts();
    return root;
}

void FormRoundTripTest::fill(QWidget* root, const RoundTripForm& form, bool editing)
{
    for (const RoundTripField& field : form.fields) {
        if (editing && field.creatingOnly)
            continue;
        SCOPED_TRACE(roundTripTrace(field).toStdString());
        const QString name = editing && !field.editName.isEmpty() ? field.editName : field.name;
        if (field.input == RoundTripInput::text || field.input == RoundTripInput::textArea)
            roundTripType(root, field, name);
        else
            roundTripPick(root, field, name);
    }
}

QList<QJsonObject> FormRoundTripTest::save(
    QWidget* root, const RoundTripForm& form, bool editing, const QString& record)
{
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
                    const std::optional<QJsonObject> held = this->record(form, record);
                    return held && roundTripSameJson(roundTripValueAt(*held, field.key), field.stored);
                });
        }
        // A read sent after the saves is answered once they have reached the service.
        QCoro::Task<QJsonObject> fence = readProvider(authApiProvider).me();
        waitForTask(std::move(fence));
    } else {
        const QString buttonName = editing && !form.editSaveButton.isEmpty() ? form.editSaveButton : form.saveButton;
        auto* button = roundTripPart<QAbstractButton>(root, buttonName);
        EXPECT_NE(button, nullptr) << "no save button " << buttonName.toStdString();
        if (!button)
            return {};
        if (form.settled) {
            EXPECT_TRUE(waitUntil([&form, root] { return form.settled(root); })) << "the form's checks never answered";
        }
        const QPointer<QWidget> guard(root);
        QTest::mouseClick(button, Qt::LeftButton);
        if (root->isWindow()) {
            EXPECT_TRUE(waitUntil([&guard] { return !guard || !guard->isVisible(); }))
                << "the form stayed open, saying " << roundTripRefusal(root).toStdString();
        } else {
            QCoro::Task<QJsonObject> fence = readProvider(authApiProvider).me();
            waitForTask(std::move(fence));
            EXPECT_TRUE(waitUntil([button] { return button->isEnabled() && !button->text().isEmpty(); }));
        }
    }
    QList<QJsonObject> bodies;
    const std::vector<RecordedRequest>& requests = service().requests();
    for (size_t i = before; i < requests.size(); ++i) {
        if (roundTripIsWrite(requests[i], form))
            bodies.append(requests[i].json().toObject());
    }
    return bodies;
}

QString FormRoundTripTest::createdRecord(const RoundTripForm& form, const QStringList& before)
{
    const QJsonArray records = devService().store().all(form.collection);
    for (const QJsonValue& value : records) {
        const QString id = dev::DemoStore::idText(value.toObject().value(u"id"));
        if (!before.contains(id))
            return id;
    }
    return {};
}

void FormRoundTripTest::expectStored(const RoundTripForm& form, const QString& id)
{
    const std::optional<QJsonObject> stored = record(form, id);
    ASSERT_TRUE(stored.has_value()) << "no record " << id.toStdString();
    for (const RoundTripField& field : form.fields) {
        if (field.creatingOnly && !form.recordId.isEmpty())
            continue;
        const QJsonValue held = roundTripValueAt(*stored, field.key);
        EXPECT_TRUE(roundTripSameJson(held, field.stored))
            << "(a) " << roundTripTrace(field).toStdString() << " holds " << roundTripJsonText(held).toStdString()
            << ", typed " << field.typed.toStdString() << ", expected "
            << roundTripJsonText(field.stored).toStdString();
    }
}

void FormRoundTripTest::expectShown(const RoundTripForm& form, const QString& id, bool unusual)
{
    QWidget* root = openForm(form, id);
    ASSERT_NE(root, nullptr);
    for (const RoundTripField& field : form.fields) {
        if ((unusual && !field.unusual) || field.creatingOnly)
            continue;
        const QString name = !field.editName.isEmpty() ? field.editName : field.name;
        const QString expected = unusual ? field.unusualShown : (field.shown.isEmpty() ? field.typed : field.shown);
        EXPECT_EQ(roundTripShown(root, field, name), expected)
            << (unusual ? "(d) " : "(b) ") << roundTripTrace(field).toStdString() << " opened on the stored record";
    }
}

void FormRoundTripTest::expectUntouchedSaveKeeps(const RoundTripForm& form, const QString& id)
{
    const std::optional<QJsonObject> before = record(form, id);
    ASSERT_TRUE(before.has_value());
    QWidget* root = roundTripShownNamed(&window(), form.editFormName.isEmpty() ? form.formName : form.editFormName);
    ASSERT_NE(root, nullptr) << "the form opened on the record is gone";
    const QList<QJsonObject> bodies = save(root, form, true);
    for (const QJsonObject& body : bodies) {
        for (auto it = body.begin(); it != body.end(); ++it) {
            const QJsonValue held = before->value(it.key());
            const bool bothEmpty = held.isUndefined() && (it.value().isNull() || it.value() == QJsonValue(QString()));
            EXPECT_TRUE(bothEmpty || roundTripSameJson(held, it.value()))
                << "(c) an untouched save sent " << it.key().toStdString() << " = "
                << roundTripJsonText(it.value()).toStdString() << " for the stored "
                << roundTripJsonText(held).toStdString();
        }
    }
    std::optional<QJsonObject> after = record(form, id);
    ASSERT_TRUE(after.has_value());
    QJsonObject kept = *before;
    kept.remove(QStringLiteral("updated_at"));
    after->remove(QStringLiteral("updated_at"));
    EXPECT_EQ(QJsonDocument(*after).toJson(QJsonDocument::Compact).toStdString(),
        QJsonDocument(kept).toJson(QJsonDocument::Compact).toStdString())
        << "(c) the record changed after an untouched save";
}

void FormRoundTripTest::putUnusualValues(const RoundTripForm& form, const QString& id)
{
    std::optional<QJsonObject> held = record(form, id);
    ASSERT_TRUE(held.has_value());
    QJsonObject changes = form.unusualRecord;
    QStringList removed = form.unusualRemovedKeys;
    for (const RoundTripField& field : form.fields) {
        if (!field.unusual)
            continue;
        const QStringList path = field.key.split(u'.');
        if (path.size() == 1) {
            if (field.unusual->isUndefined())
                removed.append(field.key);
            else
                changes.insert(field.key, *field.unusual);
            continue;
        }
        QJsonObject nested = changes.contains(path.first()) ? changes.value(path.first()).toObject()
                                                            : held->value(path.first()).toObject();
        nested.insert(path.at(1), *field.unusual);
        changes.insert(path.first(), nested);
    }
    devService().store().update(form.collection, id, changes);
    if (!removed.isEmpty())
        devService().store().removeKeys(form.collection, id, removed);
}

void FormRoundTripTest::checkRoundTrip(const RoundTripForm& form)
{
    const bool creating = form.recordId.isEmpty();
    QStringList before;
    for (const QJsonValue& value : devService().store().all(form.collection))
        before.append(dev::DemoStore::idText(value.toObject().value(u"id")));

    if (!creating) {
        SCOPED_TRACE("(c) the stored record saved untouched");
        ASSERT_NE(openForm(form, form.recordId), nullptr);
        expectUntouchedSaveKeeps(form, form.recordId);
    }
    {
        SCOPED_TRACE("(a) filled and saved");
        QWidget* root = openForm(form, form.recordId);
        ASSERT_NE(root, nullptr);
        fill(root, form, !creating);
        if (::testing::Test::HasFatalFailure())
            return;
        save(root, form, !creating, form.recordId);
    }
    const QString id = creating ? createdRecord(form, before) : form.recordId;
    ASSERT_FALSE(id.isEmpty()) << "the form stored no record in " << form.collection.toStdString();
    expectStored(form, id);
    if (creating && form.storedBeside)
        form.storedBeside(devService().store(), id);

    expectShown(form, id, false);
    expectUntouchedSaveKeeps(form, id);

    if (std::none_of(form.fields.begin(), form.fields.end(), [](const RoundTripField& f) { return f.unusual; }))
        return;
    putUnusualValues(form, id);
    expectShown(form, id, true);
    expectUntouchedSaveKeeps(form, id);
}

} // namespace oravela::tests
