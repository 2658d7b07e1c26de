/*
 * Swaps a single child widget between an inline search and a read-only box, and brings both ways
 * of choosing a patient to the same end. rebuild() picks the variant from the patient, the enabled
 * state and the window width, and runs again when one of them changes it. The inline search's
 * signal and the dialog's answer both arrive in choose(), which updates the field, announces the
 * patient and records it. The dialog is a coroutine of its own, so it can also be awaited without
 * a field.
 */
#include "features/patients/patient_picker_field.h"

#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/select/app_select_option_row.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/patients/widgets/patient_inline_search.h"
#include "features/patients/widgets/patient_search_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A patient without a readable id gets an empty value, and one without a name is labelled
// "Paciente", so the row still has text.
AppSelectOption pickedPatientOption(const QJsonObject& patient)
{
    AppSelectOption option;
    option.value = jsonIdAsString(patient.value(u"id")).value_or(QString());
    option.label = readOptionalText(patient, u"full_name").value_or(QStringLiteral("Paciente"));
    option.avatarUrl = readText(patient, u"photo_url");
    option.showAvatar = true;
    return option;
}

} // namespace

PatientPickerField::PatientPickerField(const QString& label, bool autofocus, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_autofocus(autofocus)
{
    setObjectName(QStringLiteral("patientPickerField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Only a resize that flips the variant rebuilds, so ordinary resizing does not throw away a
    // search being typed. A field with a patient chosen stays read-only at any width and is left
    // alone here.
    new WindowResizeWatcher(this, [this] {
        if (showsInlineSearch() != m_inlineShown)
            rebuild();
    });
    rebuild();
}

// Emits nothing, so a form can put in a stored patient without hearing it back as the user's
// choice.
void PatientPickerField::setPatient(const std::optional<QJsonObject>& patient)
{
    m_patient = patient;
    rebuild();
}

bool PatientPickerField::showsInlineSearch() const
{
    return !m_patient && isEnabled() && !AppBreakpoints::isCompact(this);
}

void PatientPickerField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The enabled state is one of the conditions for the inline search: disabling an empty field
    // on a wide window turns it into the read-only box.
    if (event->type() == QEvent::EnabledChange)
        rebuild();
}

void PatientPickerField::rebuild()
{
    // The old content and its focus are noted before m_content is overwritten below; afterwards
    // neither could be found.
    QPointer<QWidget> old = m_content;
    const bool hadFocus = old && old->isAncestorOf(QApplication::focusWidget());
    m_inlineShown = showsInlineSearch();
    m_content = m_inlineShown ? buildInline() : buildReadOnly();
    layout()->addWidget(m_content);
    // Qt adds newly created widgets at the end of the window's focus chain, away from this field's
    // place in the form.
    keepTabStopsInPlace(this);
    if (hadFocus) {
        // A choice or a removal made from the keyboard stays in the field rather than jumping to the next one.
        m_content->show();
        QWidget* focus = m_inline ? m_inline->focusProxy() : static_cast<QWidget*>(m_box);
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }
    if (old) {
        // Later: the rebuild may come from a press that is still being delivered inside the old content.
        old->hide();
        old->deleteLater();
    }
}

QWidget* PatientPickerField::buildInline()
{
    // The other variant's pointers are cleared by hand: its widgets live on until deleteLater()
    // runs, and rebuild() tells by m_inline which variant should take the focus.
    m_box = nullptr;
    m_remove = nullptr;
    m_inline = new PatientInlineSearch(m_label, m_autofocus, this);
    connect(m_inline, &PatientInlineSearch::chosen, this, &PatientPickerField::choose);
    return m_inline;
}

QWidget* PatientPickerField::buildReadOnly()
{
    m_inline = nullptr;
    m_remove = nullptr;
    m_box = new AppFieldBox;
    m_box->setObjectName(QStringLiteral("patientPickerBox"));
    m_box->setPlaceholder(QStringLiteral("Selecionar paciente"));
    if (m_patient) {
        m_box->setContentWidget(new AppSelectOptionRow(pickedPatientOption(*m_patient), { .dense = true }));
        m_remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), nullptr, 18, 32);
        m_remove->setObjectName(QStringLiteral("patientPickerRemove"));
        connect(m_remove, &AppIconButton::clicked, this, [this] {
            if (!isEnabled())
                return;
            // The field is emptied before the signal, so a slot that calls patient() sees the same
            // state as the signal tells.
            setPatient(std::nullopt);
            Q_EMIT patientChanged(std::nullopt);
        });
        m_box->setTrailing(m_remove);
    } else {
        auto* icon = new QLabel;
        icon->setPixmap(appIconPixmap(AppIconKind::search, appColors().inkMuted, 18));
        // A click on the icon passes through to the box under it, which opens the dialog.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_box->setTrailing(icon);
    }
    connect(m_box, &AppFieldBox::clicked, this, &PatientPickerField::openDialog);
    return new AppFieldFrame(m_label, m_box, this);
}

void PatientPickerField::openDialog()
{
    if (!isEnabled())
        return;
    // Cancelling answers nullopt, which leaves the present patient in place and emits nothing.
    whileAlive(this, showPatientSearchPicker(this, m_autofocus), [this](std::optional<QJsonObject> patient) {
        if (patient)
            choose(*patient);
    });
}

// The field changes before the signal, so listeners find the new patient in patient(). Recording
// comes last and touches the recent list, not the field.
void PatientPickerField::choose(const QJsonObject& patient)
{
    setPatient(patient);
    Q_EMIT patientChanged(patient);
    readProvider(recentPatientsProvider).record(patient);
}

QCoro::Task<std::optional<QJsonObject>> showPatientSearchPicker(QWidget* context, bool autofocus)
{
    QCoro::Task<std::optional<QVariant>> dialog
        = runAppDialog(new PatientSearchDialog(context, autofocus), PatientSearchDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    // Three answers count as no choice: none at all, one that is not a JSON object, and an empty
    // object.
    if (!answer || !answer->canConvert<QJsonObject>() || answer->toJsonObject().isEmpty())
        co_return std::nullopt;
    co_return answer->toJsonObject();
}

} // namespace oravela

#include "moc_patient_picker_field.cpp"
