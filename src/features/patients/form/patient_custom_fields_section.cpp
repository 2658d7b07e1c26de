/*
 * Builds form inputs from the clinic's own field definitions and collects their answers.
 * setDefinitions and setValues each store their part and rebuild every input, while edits are
 * written back into m_values under the definition's key. Newly picked files are held apart in
 * m_files and handed out by files(). Because the answers live outside the widgets, a rebuild can
 * discard the widgets without losing what was entered. The settings read by the builders, such as
 * the manage callback, take effect at the next rebuild.
 */
#include "features/patients/form/patient_custom_fields_section.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/form/patient_field_pair.h"
#include "features/patients/form/patient_file_field.h"
#include "features/patients/form/patient_select_choices.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/models/patient_form_payload.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace oravela {

namespace {

// A stored file is described by a JSON object; null, absent or plain text values count as no file.
std::optional<QJsonObject> customStoredFile(const QJsonValue& value)
{
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

} // namespace

PatientCustomFieldsSection::PatientCustomFieldsSection(bool canAttach, QWidget* parent, const QString& title)
    : PatientFormSection(title, parent)
    , m_canAttach(canAttach)
{
    setObjectName(QStringLiteral("patientCustomFieldsSection"));
    // Stays hidden until a rebuild yields at least one input.
    setHidden(true);
}

void PatientCustomFieldsSection::setDefinitions(const JsonList& definitions)
{
    m_definitions = definitions;
    rebuild();
}

void PatientCustomFieldsSection::setValues(const QJsonObject& values)
{
    m_values = values;
    rebuild();
}

QList<QPair<QString, PickedFile>> PatientCustomFieldsSection::files() const
{
    QList<QPair<QString, PickedFile>> files;
    // Going through the definitions gives the files in form order and leaves out a picked file
    // whose field is no longer defined.
    for (const QJsonObject& definition : m_definitions) {
        const QString key = definition.value(u"key").toString();
        if (m_files.contains(key))
            files.append({ key, m_files.value(key) });
    }
    return files;
}

void PatientCustomFieldsSection::setManage(std::function<void()> onManage, bool enabled)
{
    // Stored without a rebuild: select fields read both values when they are built, so call this
    // before setDefinitions or setValues for it to show.
    m_onManage = std::move(onManage);
    m_manageEnabled = enabled;
}

void PatientCustomFieldsSection::setSaving(bool saving)
{
    // Remembered as well as applied, so that a file field built during a save starts disabled too.
    m_saving = saving;
    for (PatientFileField* field : findChildren<PatientFileField*>())
        field->setEnabledForSaving(!saving);
}

QList<QObject*> PatientCustomFieldsSection::textFields() const
{
    QList<QObject*> fields;
    for (const QJsonObject& definition : m_definitions) {
        const QString key = definition.value(u"key").toString();
        // Only single-line and multi-line inputs are listed. For other types both lookups give
        // null and the definition is skipped.
        if (QLineEdit* edit = m_inputs.value(key))
            fields.append(edit);
        else if (QPlainTextEdit* area = m_areas.value(key))
            fields.append(area);
    }
    return fields;
}

void PatientCustomFieldsSection::rebuild()
{
    // The maps point to widgets in the rows being cleared, so they are emptied along with them.
    // m_values and m_files stay, and the new inputs are filled from them.
    clearRows();
    m_inputs.clear();
    m_areas.clear();
    m_widgets.clear();
    QList<QWidget*> inputs;
    for (const QJsonObject& definition : std::as_const(m_definitions)) {
        // Answers are stored by key, so a definition without one cannot be filled in and gets no
        // input.
        if (!definition.value(u"key").toString().isEmpty())
            inputs.append(buildInput(definition));
    }
    // Pairs the inputs two to a row; with five, the rows hold 0 and 1, 2 and 3, and then 4 alone,
    // where value() supplies null for the missing partner.
    for (qsizetype i = 0; i < inputs.size(); i += 2) {
        addPair(inputs.at(i), inputs.value(i + 1, nullptr));
    }
    setHidden(inputs.isEmpty());
    // Built after the form's buttons: the fields keep their place above them in the Tab order.
    keepTabStopsInPlace(this);
}

QWidget* PatientCustomFieldsSection::buildInput(const QJsonObject& definition)
{
    const QString key = definition.value(u"key").toString();
    const QString type = readText(definition, u"type", QStringLiteral("text"));
    const QString label = readText(definition, u"label", key);
    // Only a JSON true makes the field required; the text "true" or the number 1 does not.
    const bool required = definition.value(u"required") == QJsonValue(true);
    QWidget* input = nullptr;
    // Any type not named here, including "number" and "date", goes to buildText, so an unknown
    // type still gets a usable text field.
    if (type == u"file")
        input = buildFile(key, label, required);
    else if (type == u"boolean")
        input = buildSwitch(key, required ? label + QStringLiteral(" *") : label);
    else if (type == u"select")
        input = buildSelect(key, definition, label, required);
    else if (type == u"textarea")
        input = buildTextArea(key, label, required);
    else
        input = buildText(key, type, label, required);
    m_widgets.insert(key, input);
    // The line, area, select or switch that takes the answer is named after its key.
    QWidget* answer = m_inputs.value(key);
    if (!answer)
        answer = m_areas.value(key);
    // buildSwitch returns a whole row, so the button inside it is looked up; a select is its own
    // answer widget.
    if (!answer)
        answer = type == u"boolean" ? input->findChild<QAbstractButton*>() : input;
    // File fields are left out because buildFile has already given them a name with another
    // prefix.
    if (answer && type != u"file")
        answer->setObjectName(QStringLiteral("patient-custom-") + key);
    return input;
}

QWidget* PatientCustomFieldsSection::buildText(
    const QString& key, const QString& type, const QString& label, bool required)
{
    auto* field = new PatientTextField(required ? label + QStringLiteral(" *") : label, QString(), this);
    QLineEdit* edit = field->edit();
    m_inputs.insert(key, edit);
    const QJsonValue value = m_values.value(key);
    const bool date = type == u"date";
    if (date) {
        // The mask first, so a stored text it cannot show (an old free-text date) is shown and kept as it is.
        makeDateInput(key, edit);
        setMaskedText(edit, customDateText(value));
    } else {
        // toVariant lets a stored number appear as text, so 12 shows as "12", while null or absent
        // leaves the field empty.
        edit->setText(value.isUndefined() || value.isNull() ? QString() : value.toVariant().toString());
    }
    // The order of the checks matters. Empty text is judged first, then a stored date the user has
    // not edited passes whatever its form. Only edited dates are examined: "12/03/20" has six
    // digits and is incomplete, while "31/02/2024" has eight but is no real day, so it is invalid.
    field->setValidator([edit, required, date]() -> std::optional<QString> {
        const QString text = edit->text().trimmed();
        if (text.isEmpty())
            return required ? std::optional(QStringLiteral("Campo obrigatório")) : std::nullopt;
        if (date && !formattedFieldEdited(edit))
            return std::nullopt;
        if (date && AppMasks::strip(text).size() != 8)
            return QStringLiteral("Data incompleta (dd/mm/aaaa)");
        if (date && !QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).isValid())
            return QStringLiteral("Data inválida");
        return std::nullopt;
    });
    // Dates leave here because makeDateInput has connected its own handler. The one below would
    // run after it and replace the ISO day with the text as typed.
    if (date)
        return field;
    if (type == u"number")
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The answer is kept as typed text even for "number", so an edited 12 is stored as the string
    // "12".
    connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) { m_values.insert(key, text); });
    return field;
}

QWidget* PatientCustomFieldsSection::buildTextArea(const QString& key, const QString& label, bool required)
{
    auto* area = new QPlainTextEdit(this);
    // Tab moves on to the next field instead of inserting a tab character.
    area->setTabChangesFocus(true);
    keepTextAreaLines(area, 4, 4);
    m_areas.insert(key, area);
    const QJsonValue value = m_values.value(key);
    area->setPlainText(value.isUndefined() || value.isNull() ? QString() : value.toVariant().toString());
    auto* field = new AppFieldFrame(required ? label + QStringLiteral(" *") : label, area, this);
    field->setValidator([area, required]() -> std::optional<QString> {
        if (required && area->toPlainText().trimmed().isEmpty())
            return QStringLiteral("Campo obrigatório");
        return std::nullopt;
    });
    // Connected after setPlainText, since textChanged also fires for text set by code and would
    // turn an absent or null answer into an empty string.
    connect(area, &QPlainTextEdit::textChanged, this, [this, key, area] { m_values.insert(key, area->toPlainText()); });
    return field;
}

QWidget* PatientCustomFieldsSection::buildSelect(
    const QString& key, const QJsonObject& definition, const QString& label, bool required)
{
    auto* select = new AppSelectField(required ? label + QStringLiteral(" *") : label, this);
    // "—" stands for no choice, so it never answers a required question.
    if (required && m_checksRequiredChoices)
        select->setValidator([](const QVariant& value) -> std::optional<QString> {
            if (value.toString().trimmed().isEmpty())
                return QStringLiteral("Campo obrigatório");
            return std::nullopt;
        });
    QStringList texts;
    for (const QJsonValue& option : definition.value(u"options").toArray())
        texts.append(option.toString());
    select->setOptions(patientTextChoices(QStringLiteral("—"), texts));
    const QJsonValue value = m_values.value(key);
    // A stored choice that is no longer among the options shows as no choice. The handler is
    // connected further down, so this leaves the old answer in m_values until the user picks
    // another.
    select->setValue(value.isString() && texts.contains(value.toString()) ? QVariant(value.toString()) : QVariant());
    if (m_onManage)
        select->setManage(
            AppSelectManage { m_onManage, m_manageEnabled, QStringLiteral("Gerenciar campos do cadastro") });
    connect(select, &AppSelectField::valueChanged, this, [this, key](const QVariant& chosen) {
        const QString text = chosen.toString();
        // Choosing "—" stores null rather than an empty string.
        m_values.insert(key, text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text));
    });
    return select;
}

QWidget* PatientCustomFieldsSection::buildSwitch(const QString& key, const QString& label)
{
    if (m_yesNoAsCheckBox)
        return buildCheckBox(key, label);
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(new QLabel(label, row), 1);
    auto* toggle = new AppSwitch(row);
    toggle->setAccessibleName(label);
    // Anything but a JSON true shows as off. The connection comes later, so an unanswered question
    // remains absent from m_values instead of becoming false.
    toggle->setChecked(m_values.value(key) == QJsonValue(true));
    layout->addWidget(toggle);
    connect(toggle, &AppSwitch::toggled, this, [this, key](bool on) { m_values.insert(key, on); });
    return row;
}

QWidget* PatientCustomFieldsSection::buildCheckBox(const QString& key, const QString& label)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* box = new QCheckBox(plainButtonText(label), row);
    box->setChecked(m_values.value(key) == QJsonValue(true));
    layout->addWidget(box, 1);
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { m_values.insert(key, on); });
    return row;
}

QWidget* PatientCustomFieldsSection::buildFile(const QString& key, const QString& label, bool required)
{
    auto* field = new PatientFileField(label, required, m_canAttach, this);
    field->setObjectName(QStringLiteral("patient-file-") + key);
    field->setStoredFile(customStoredFile(m_values.value(key)));
    // A file picked before a rebuild is put back here, before fileChanged is connected, so
    // restoring it does not run the handler that clears the stored value.
    if (m_files.contains(key))
        field->setFile(m_files.value(key));
    field->setEnabledForSaving(!m_saving);
    connect(field, &PatientFileField::fileChanged, this, [this, key](const std::optional<PickedFile>& file) {
        // Picking or removing a file both drop the stored one from m_values. A new file is not
        // written there; it travels through files().
        m_values.insert(key, QJsonValue::Null);
        if (file)
            m_files.insert(key, *file);
        else
            m_files.remove(key);
    });
    return field;
}

void PatientCustomFieldsSection::makeDateInput(const QString& key, QLineEdit* edit)
{
    // Typed or picked: a whole date is kept as the service's day, a cleared field as none.
    edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    // Must be installed before buildText sets the stored text, which goes through setMaskedText.
    installInputFormatter(edit, AppMasks::newDate());
    QAction* calendar
        = edit->addAction(appIcon(AppIconKind::calendar, appColors().inkMuted, 20), QLineEdit::TrailingPosition);
    calendar->setText(QStringLiteral("Escolher data"));
    calendar->setToolTip(QStringLiteral("Escolher data"));
    connect(calendar, &QAction::triggered, this, [this, key] { pickDate(key); });
    connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) {
        const QDate typed = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // An empty field stores null and a whole date such as "12/03/2024" is stored as
        // "2024-03-12". A half-typed date leaves the earlier answer in m_values, and the validator
        // in buildText reports it as incomplete.
        if (text.trimmed().isEmpty())
            m_values.insert(key, QJsonValue::Null);
        else if (typed.isValid())
            m_values.insert(key, typed.toString(Qt::ISODate));
    });
}

void PatientCustomFieldsSection::pickDate(const QString& key)
{
    // The calendar opens on the stored day, or on the clinic's today when there is no readable
    // one.
    const QDate initial = parseServiceDate(m_values.value(key)).value_or(readProvider(clinicClockProvider).today());
    QCoro::Task<std::optional<QDate>> task = showAppDatePicker(this, QDate(1900, 1, 1), initial, QDate(2100, 1, 1));
    // The dialog finishes later, so the continuation is tied to this section being alive. A null
    // date means nothing was chosen and the answer is kept.
    whileAlive(this, std::move(task), [this, key](std::optional<QDate> date) {
        if (!date)
            return;
        m_values.insert(key, date->toString(Qt::ISODate));
        // The input is looked up again by key because a rebuild may have replaced it while the
        // calendar was open. setText does not emit textEdited, which is why the value is stored
        // separately above.
        if (QLineEdit* edit = m_inputs.value(key))
            edit->setText(date->toString(QStringLiteral("dd/MM/yyyy")));
    });
}

} // namespace oravela

#include "moc_patient_custom_fields_section.cpp"
