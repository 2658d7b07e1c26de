/*
 * Edits one member's time clock settings in a form dialog and sends them as a single update.
 * Switches and the policy write into m_form as they change, and redraw() derives from it what is
 * checked, locked or visible; the text fields are read when saving. Two side actions, the weekly
 * schedule and the face reset, store their results at once, independently of the save button.
 * Therefore m_changed and m_mayHaveSaved record what has been or may have been stored, and closing
 * reports it even when the user cancels.
 */
#include "features/time_clock/widgets/member_config_dialog.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/time_clock/flows/time_clock_member_read.h"
#include "features/time_clock/models/jornada_editor_form.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_members.h"
#include "features/time_clock/widgets/jornada_schedule_editor.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace oravela {

namespace {

const QString saveFallback = QStringLiteral("Não foi possível salvar a configuração.");
const QString anyPlaceSubtitle
    = QStringLiteral("Desligado, o sistema tenta capturar, mas permite bater sem localização.");
const QString placeRuleSubtitle = QStringLiteral("Obrigatória para conferir se a batida está em um local permitido.");

// Works only for an edit already wrapped by addNumberField, whose frame becomes its parent. Any
// other parent gives null, which the callers here do not check.
AppFieldFrame* frameOf(QLineEdit* edit) { return qobject_cast<AppFieldFrame*>(edit->parentWidget()); }

} // namespace

// The title reads the name in the base initialiser, before member is moved from. The user id and
// the form are then built from m_member, so m_member has to stay declared ahead of both.
MemberConfigDialog::MemberConfigDialog(QWidget* context, QJsonObject member)
    : AppFormDialog(context, new AppDialogTitle(QStringLiteral("Ponto — ") + readText(member, u"name")),
        Sizing { .baseWidth = 760, .cap = 1100 })
    , m_member(std::move(member))
    , m_userId(timeClockMemberId(m_member).value_or(0))
    , m_form(memberConfigFormOf(m_member))
{
    setObjectName(QStringLiteral("timeClockMemberConfigDialog"));
    addFields();
    addValidators();
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"));
    // Cancelling discards only the unsaved fields; a schedule or face reset already stored still
    // has to reach the caller as a change.
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(m_changed); });
    connect(m_saveButton, &QPushButton::clicked, this, &MemberConfigDialog::save);
    setActions({ m_cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar a configuração"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording(
        [](std::exception_ptr failure) { return timeClockSettingErrorText(failure, saveFallback); });
    connect(m_saveAction, &SaveAction::savingChanged, this, &MemberConfigDialog::setBusy);
    // Comes last because it touches the fields, the buttons and the title, all of which must exist
    // by now.
    redraw();
}

// Rows are kept in the order they are added, and the first must be the participation switch, since
// other methods reach it as m_switches.front(). With fullRow false the caller has to place the row
// in the form itself.
AppSwitchRow* MemberConfigDialog::addSwitch(const QString& title, const QString& subtitle, bool on, bool fullRow)
{
    auto* row = new AppSwitchRow(title, subtitle, nullptr);
    row->toggle()->setChecked(on);
    m_switches.append(row);
    if (fullRow)
        fields()->addFullWidthField(row);
    return row;
}

QLineEdit* MemberConfigDialog::addNumberField(const QString& key, const QString& label, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(key);
    // Stops other characters while typing; the empty text is accepted, so a minimum length is left
    // to the validators set in addValidators.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxLength)), edit));
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    new AppFieldFrame(label, edit);
    return edit;
}

void MemberConfigDialog::addFields()
{
    AppSwitch* enabled = addSwitch(QStringLiteral("Participa do controle de ponto"),
        QStringLiteral("Desligado, o colaborador não registra ponto nem aparece no kiosk."), m_form.enabled, true)
                             ->toggle();
    connect(enabled, &QAbstractButton::toggled, this, [this](bool on) {
        m_form.enabled = on;
        // Tells editJornada not to overwrite this choice. The initial state was set before this
        // connection, so it does not count as touched.
        m_participationTouched = true;
    });
    AppSwitchRow* selfie = addSwitch(QStringLiteral("Exigir selfie na batida"),
        QStringLiteral("Foto guardada como evidência de quem bateu."), m_form.requireSelfie, false);
    connect(selfie->toggle(), &QAbstractButton::toggled, this, [this](bool on) { m_form.requireSelfie = on; });
    // Created unchecked whatever the form says; the redraw() at the end of the constructor sets
    // its real state.
    m_location = addSwitch(QStringLiteral("Exigir localização na batida"), anyPlaceSubtitle, false, false);
    // Listens to clicked, which setChecked does not emit, so a state forced by the policy is never
    // stored as the user's own choice.
    connect(m_location->toggle(), &QAbstractButton::clicked, this, [this](bool on) {
        // While the policy forces location the stored choice is left alone, and it shows again
        // when the policy no longer does.
        if (!m_form.locationForced())
            m_form.requireLocation = on;
    });
    fields()->addFieldRow({ selfie, m_location });
    m_policy = new AppSelectField(QStringLiteral("Quando bater fora dos locais cadastrados"));
    m_policy->setObjectName(QStringLiteral("time-clock-location-policy"));
    m_policy->setOptions({ { QStringLiteral("any"), QStringLiteral("Permitir em qualquer local") },
        { QStringLiteral("warn"), QStringLiteral("Permitir e avisar a clínica") },
        { QStringLiteral("block"), QStringLiteral("Impedir a batida") } });
    m_policy->setValue(m_form.locationPolicy);
    connect(m_policy, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (m_busy) {
            // redraw() does not disable this field while a request runs, so a change made then is
            // undone here instead.
            m_policy->setValue(m_form.locationPolicy);
            return;
        }
        m_form.locationPolicy = value.toString();
        // The new policy may force location, which changes that switch's state and subtitle.
        redraw();
    });
    fields()->addFullWidthField(m_policy);
    fields()->addFullWidthField(
        makeWrappedLabel(QStringLiteral("Cadastre os locais da clínica antes de usar aviso ou "
                                        "bloqueio. A regra vale no computador, celular e kiosk."),
            nullptr, "muted"));
    AppSwitch* face = addSwitch(QStringLiteral("Conferir o rosto na batida"),
        QStringLiteral("Compara a selfie com a foto cadastrada pelo próprio colaborador. Na primeira vez ele cadastra "
                       "a foto na sua conta. Compara o rosto; não faz prova de vida."),
        m_form.requireFace, true)
                          ->toggle();
    connect(face, &QAbstractButton::toggled, this, [this](bool on) {
        m_form.requireFace = on;
        if (on)
            m_form.requireSelfie = true;
        redraw();
    });
    m_faceReset = makeOutlinedButton(QStringLiteral("Recadastrar foto do rosto"));
    m_faceReset->setIcon(themedIcon(QStringLiteral("face"), currentAccent().primary));
    connect(m_faceReset, &QPushButton::clicked, this, [this] { resetFace(); });
    fields()->addFullWidthField(m_faceReset);
    AppSwitch* reminder = addSwitch(QStringLiteral("Lembrar de bater ponto ao entrar no sistema"),
        QStringLiteral("Abre um lembrete próximo ao início ou fim da jornada cadastrada."), m_form.showPunchReminder,
        true)
                              ->toggle();
    connect(reminder, &QAbstractButton::toggled, this, [this](bool on) { m_form.showPunchReminder = on; });
    m_tolerance
        = addNumberField(QStringLiteral("time-clock-tolerance"), QStringLiteral("Tolerância de atraso (minutos)"), 4);
    m_tolerance->setText(m_form.tolerance);
    frameOf(m_tolerance)->setHelperText(QStringLiteral("Minutos após o início da jornada sem contar atraso."));
    // textEdited fires for typing but not for setText, so filling the field from stored data does
    // not mark it as touched.
    connect(m_tolerance, &QLineEdit::textEdited, this, [this] { m_toleranceTouched = true; });
    m_pin = addNumberField(QStringLiteral("time-clock-pin"),
        m_member.value(u"has_pin").toBool(false) ? QStringLiteral("Novo PIN do kiosk (deixe vazio para manter)")
                                                 : QStringLiteral("PIN do kiosk (4-6 dígitos)"),
        6);
    m_pin->setEchoMode(QLineEdit::Password);
    frameOf(m_pin)->setHelperText(QStringLiteral("Usado pelo colaborador para bater ponto no tablet."));
    fields()->addFieldRow({ frameOf(m_tolerance), frameOf(m_pin) });
    m_pis = addNumberField(QStringLiteral("time-clock-pis"), QStringLiteral("PIS no relógio de ponto (opcional)"), 11);
    m_pis->setText(m_form.repPis);
    frameOf(m_pis)->setHelperText(QStringLiteral("Só para relógio antigo, que identifica pelo PIS e não pelo CPF."));
    fields()->addFullWidthField(frameOf(m_pis));
    m_schedule = makeOutlinedButton(QStringLiteral("Jornada semanal e banco de horas"));
    m_schedule->setIcon(themedIcon(QStringLiteral("punch_clock"), currentAccent().primary));
    connect(m_schedule, &QPushButton::clicked, this, [this] { editJornada(); });
    fields()->addFullWidthField(m_schedule);
}

void MemberConfigDialog::addValidators()
{
    // Each check reads the field's text at the moment it runs, which save() triggers for the whole
    // form before anything is sent.
    frameOf(m_tolerance)->setValidator([this] { return jornadaToleranceError(m_tolerance->text()); });
    frameOf(m_pin)->setValidator([this] { return memberPinError(m_pin->text()); });
    frameOf(m_pis)->setValidator([this] { return memberPisError(m_pis->text()); });
}

// Gives null when no title matches. redraw() uses the result unchecked, so the title it passes
// must stay identical to the one given in addFields.
AppSwitch* MemberConfigDialog::switchTitled(const QString& title) const
{
    for (AppSwitchRow* row : m_switches) {
        if (row->title() == title)
            return row->toggle();
    }
    return nullptr;
}

// Brings the controls in line with m_form and m_busy. It is safe to repeat, and has to run after a
// change to either that affects a switch, a button or the close button.
void MemberConfigDialog::redraw()
{
    const QSignalBlocker quiet(m_location->toggle());
    m_location->toggle()->setChecked(m_form.locationForced() || m_form.requireLocation);
    m_location->setSubtitle(m_form.locationForced() ? placeRuleSubtitle : anyPlaceSubtitle);
    AppSwitch* selfie = switchTitled(QStringLiteral("Exigir selfie na batida"));
    // Without the blocker, showing the selfie as on because of the face check would emit toggled
    // and write that derived value into m_form.requireSelfie.
    const QSignalBlocker quietSelfie(selfie);
    // With the face check on and the selfie off in the form, the switch shows on and is locked, as
    // the face check cannot do without it.
    selfie->setChecked(m_form.requireSelfie || m_form.requireFace);
    selfie->setEnabled(!m_busy && !m_form.requireFace);
    m_location->toggle()->setEnabled(!m_busy && !m_form.locationForced());
    for (AppSwitchRow* row : m_switches) {
        // The selfie and location switches are skipped because their enabled state depends on more
        // than m_busy and was set above.
        if (row != m_location && row->toggle() != selfie && row != m_switches.front())
            row->toggle()->setEnabled(!m_busy);
    }
    // Shown only while a face is enrolled, so the button disappears after a successful reset.
    m_faceReset->setVisible(m_form.faceEnrolled);
    m_faceReset->setEnabled(!m_busy);
    m_schedule->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    m_saveButton->setEnabled(!m_busy);
    dialogTitle()->setShowCloseButton(!m_busy);
}

// Called from two sides: by the save action when saving starts or ends, and by resetFace around
// its request.
void MemberConfigDialog::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

// Ignored during a request, so the dialog stays open to receive its outcome; otherwise it closes
// like Cancel.
void MemberConfigDialog::reject()
{
    if (m_busy)
        return;
    closeWith(m_changed);
}

void MemberConfigDialog::save()
{
    if (m_busy || !validateAndScrollToFirstError(fields()))
        return;
    // Only the text fields need copying; the switches and the policy are already in m_form. The
    // PIN goes to the body separately and is not kept in the form.
    m_form.tolerance = m_tolerance->text();
    m_form.repPis = m_pis->text();
    const QJsonObject body = memberConfigBody(m_form, m_pin->text().trimmed());
    // The request works on copies of the id and the body, so it does not reach into the dialog
    // while it runs.
    const qint64 userId = m_userId;
    m_saveAction->run([userId, body]() -> QCoro::Task<> {
        QCoro::Task<QJsonObject> saving = readProvider(timeClockApiProvider).updateTimeClockSetting(userId, body);
        co_await std::move(saving);
    });
}

// Opens the schedule dialog and then reads the member again, because that dialog can change
// settings shown here. The QPointer is checked after each wait, since this dialog may have been
// destroyed meanwhile.
QCoro::Task<> MemberConfigDialog::editJornada()
{
    QPointer<MemberConfigDialog> self(this);
    QCoro::Task<FormDialogEnd> editing = showJornadaScheduleDialog(this, m_userId, readText(m_member, u"name"));
    const FormDialogEnd outcome = co_await std::move(editing);
    // Read again also after a save whose answer was lost: it may be stored.
    if (!self || outcome == FormDialogEnd::left)
        co_return;
    if (outcome == FormDialogEnd::saved)
        m_changed = true;
    else
        m_mayHaveSaved = true;
    try {
        QCoro::Task<TimeClockMemberRead> reading = readTimeClockMember(m_userId);
        const TimeClockMemberRead read = co_await std::move(reading);
        const std::optional<QJsonObject>& setting = read.setting;
        // An answer without a setting leaves the fields as they are.
        if (!self || !setting)
            co_return;
        // What the user changed here and has not saved yet stays as typed.
        if (!m_participationTouched) {
            m_form.enabled = setting->value(u"enabled").toBool(false);
            // Keeps this update from running the toggled handler, which would mark the switch as
            // touched by the user.
            const QSignalBlocker quiet(m_switches.front()->toggle());
            m_switches.front()->toggle()->setChecked(m_form.enabled);
        }
        if (!m_toleranceTouched) {
            const std::optional<qint64> tolerance = jsonWholePart(setting->value(u"tolerance_minutes"));
            // Falls back to 10 when the stored value is missing or not a whole number.
            // m_form.tolerance needs no update, as save() takes it from the field.
            m_tolerance->setText(tolerance ? QString::number(*tolerance) : QStringLiteral("10"));
        }
    } catch (...) {
        // The schedule is stored; a failed look at it again leaves the fields as they were.
    }
}

// Deletes the enrolled face right after the user confirms, without waiting for the save button.
// The dialog is busy only during the request, not while the question is open.
QCoro::Task<> MemberConfigDialog::resetFace()
{
    QPointer<MemberConfigDialog> self(this);
    const ConfirmOptions question { .title = QStringLiteral("Recadastrar foto do rosto?"),
        .message = QStringLiteral("O colaborador precisará cadastrar uma nova foto na própria conta antes da próxima "
                                  "batida com conferência de rosto. As fotos das batidas anteriores serão mantidas."),
        .confirmLabel = QStringLiteral("Recadastrar") };
    QCoro::Task<bool> asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    setBusy(true);
    try {
        QCoro::Task<void> resetting = readProvider(timeClockApiProvider).deleteTimeClockFace(m_userId);
        co_await std::move(resetting);
        if (!self)
            co_return;
        // The button is hidden by the redraw() inside setBusy(false) at the end.
        m_form.faceEnrolled = false;
        m_changed = true;
        AppNotice::info(this, QStringLiteral("Cadastro do rosto liberado para uma nova foto."));
    } catch (...) {
        if (!self)
            co_return;
        // When the answer was lost the deletion may still have happened, so the caller is told the
        // outcome is unconfirmed rather than that nothing changed.
        if (isOutcomeUnknown(std::current_exception()))
            m_mayHaveSaved = true;
        AppNotice::info(this,
            refusedOrUnconfirmed(std::current_exception(),
                QStringLiteral("Não foi possível liberar o novo cadastro. Tente novamente.")));
    }
    // Reached after success and after a reported failure; without it the dialog would stay locked
    // and could not be closed.
    setBusy(false);
}

// Lost answers of the schedule and face requests are noted in the flag, that of the save itself in
// the save action.
bool MemberConfigDialog::mayHaveSaved() const { return m_mayHaveSaved || *m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showMemberConfigDialog(QWidget* context, QJsonObject member)
{
    auto* dialog = new MemberConfigDialog(context, std::move(member));
    const QPointer<MemberConfigDialog> guard(dialog);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, MemberConfigDialog::dialogKey);
    // A confirmed change wins over a lost answer: with the schedule saved and a later save
    // unanswered, cancelling still gives saved.
    if (answer && answer->toBool())
        co_return FormDialogEnd::saved;
    // The dialog may be gone after the wait, so it is asked only through the guard; without it the
    // end counts as left.
    co_return guard && guard->mayHaveSaved() ? FormDialogEnd::unconfirmed : FormDialogEnd::left;
}

} // namespace oravela

#include "moc_member_config_dialog.cpp"
