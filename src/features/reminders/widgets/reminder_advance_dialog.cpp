/*
 * Lets the user choose how reminders due on weekends or holidays are moved to an earlier day. The
 * controls write into one choice object, and redraw brings that object back to the controls, the
 * visible rows and the holiday note. Applying turns the choice into options and closes the dialog
 * with them as four booleans, which the function that opened it unpacks by position. Without a
 * send time the controls can be seen but not changed.
 */
#include "features/reminders/widgets/reminder_advance_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/reminders/widgets/clinic_holidays_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The control arrives without a parent and gets the row as its parent from the layout. The title
// label must be made before the note, because the dialog's constructor finds the holiday note by
// its place among the row's labels.
QWidget* advanceRow(QAbstractButton* control, const QString& title, const QString& note)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QVBoxLayout;
    text->addWidget(makeWrappedLabel(title, row));
    text->addWidget(makeWrappedLabel(note, row, "muted"));
    layout->addLayout(text, 1);
    layout->addWidget(control, 0, Qt::AlignTop);
    return row;
}

// The state is set before anything is connected to the switch, so the starting value does not run
// a handler.
AppSwitch* advanceSwitch(const QString& key, bool on)
{
    auto* toggle = new AppSwitch;
    toggle->setObjectName(key);
    toggle->setChecked(on);
    return toggle;
}

QCheckBox* advanceBox(const QString& key, bool on)
{
    auto* box = new QCheckBox;
    box->setObjectName(key);
    box->setChecked(on);
    return box;
}

} // namespace

// m_choice has to be initialized before the switches and boxes, which take their starting state
// from it.
ReminderAdvanceDialog::ReminderAdvanceDialog(QWidget* context, const ReminderAdvanceOptions& options, bool hasSendTime)
    : AppFormDialog(context, QStringLiteral("Ajustes de antecedência"), Sizing { .requestedWidth = 720 })
    , m_choice(ReminderAdvanceChoice::from(options))
    , m_weekend(advanceSwitch(QStringLiteral("reminder-skip-weekend"), m_choice.weekend))
    , m_eve(advanceSwitch(QStringLiteral("reminder-weekend-also-eve"), m_choice.eve))
    , m_holidays(advanceSwitch(QStringLiteral("reminder-holidays"), m_choice.holidays))
    , m_national(advanceBox(QStringLiteral("reminder-national-holidays"), m_choice.national))
    , m_clinic(advanceBox(QStringLiteral("reminder-clinic-holidays"), m_choice.clinic))
{
    setObjectName(QStringLiteral("reminderAdvanceDialog"));
    if (!hasSendTime)
        fields()->addFullWidthField(
            makeWrappedLabel(QStringLiteral("Preencha o Horário na regra para usar a antecipação."), nullptr));
    fields()->addFullWidthField(advanceRow(m_weekend, QStringLiteral("Não enviar no sábado e no domingo"),
        hasSendTime ? QStringLiteral("O que sairia no fim de semana sai na sexta, no mesmo horário.")
                    : QStringLiteral("Preencha o Horário para usar: a antecipação move o dia do envio.")));
    m_eveRow = advanceRow(m_eve, QStringLiteral("Avisar de novo na véspera, mesmo no fim de semana"),
        QStringLiteral("Com 1 dia de antecedência, quem vem na segunda recebe na sexta e no domingo."));
    fields()->addFullWidthField(m_eveRow);
    fields()->addFullWidthField(new DividerLine);
    QWidget* holidaysRow = advanceRow(m_holidays, QStringLiteral("Repetir o comportamento para feriados"), QString());
    // Index 1 is the second label, the note, which starts empty and gets its text in redraw.
    // Another label placed before it in the row would receive that text instead.
    m_holidaysNote = holidaysRow->findChildren<QLabel*>().value(1);
    fields()->addFullWidthField(holidaysRow);
    // One holder for both boxes, so redraw can hide or show them in a single call.
    m_kinds = new QWidget;
    auto* kinds = new QVBoxLayout(m_kinds);
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->addWidget(advanceRow(m_national, QStringLiteral("Feriados nacionais"),
        QStringLiteral("Pontos facultativos não entram automaticamente.")));
    kinds->addWidget(advanceRow(m_clinic, QStringLiteral("Feriados cadastrados pela clínica"),
        QStringLiteral("Cadastre os municipais, estaduais e outros dias em que a clínica não envia.")));
    fields()->addFullWidthField(m_kinds);
    auto* holidaysHolder = new QWidget;
    auto* holidaysLine = new QHBoxLayout(holidaysHolder);
    holidaysLine->setContentsMargins(0, 0, 0, 0);
    QPushButton* holidays = makeTextButton(QStringLiteral("Feriados da clínica"), holidaysHolder);
    holidays->setObjectName(QStringLiteral("reminder-clinic-holidays-open"));
    holidays->setIcon(themedIcon(u"event_note", appColors().sage700));
    // The holiday list has its own save, so what is saved there stays even if this dialog is
    // cancelled afterwards.
    connect(holidays, &QPushButton::clicked, this, [this] { showClinicHolidaysDialog(this); });
    holidaysLine->addWidget(holidays);
    holidaysLine->addStretch(1);
    fields()->addFullWidthField(holidaysHolder);
    // Only the five settings are locked without a send time. The clinic's holiday list and both
    // dialog buttons stay usable.
    for (QAbstractButton* control :
        std::initializer_list<QAbstractButton*> { m_weekend, m_eve, m_holidays, m_national, m_clinic })
        control->setEnabled(hasSendTime);
    // The eve's warning depends on the weekend setting, so turning the weekend off clears it too.
    // Turning the weekend on again does not bring it back: on and on becomes off and off, then on
    // and off.
    connect(m_weekend, &AppSwitch::toggled, this, [this](bool on) {
        m_choice.weekend = on;
        m_choice.eve = m_choice.eve && on;
        redraw();
    });
    connect(m_eve, &AppSwitch::toggled, this, [this](bool on) {
        m_choice.eve = on;
        redraw();
    });
    connect(m_holidays, &AppSwitch::toggled, this, [this](bool on) {
        m_choice.holidays = on;
        // Turning holidays on with neither kind ticked would select nothing, so the national ones
        // are ticked. If the clinic's own are already ticked, both boxes stay as they are. This
        // has to happen before redraw, which shows the new tick.
        if (on && !m_choice.national && !m_choice.clinic)
            m_choice.national = true;
        redraw();
    });
    // No text or row depends on these two, so they need no redraw. The user can untick both again
    // after the default was set.
    connect(m_national, &QCheckBox::toggled, this, [this](bool on) { m_choice.national = on; });
    connect(m_clinic, &QCheckBox::toggled, this, [this](bool on) { m_choice.clinic = on; });
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* applyButton = makeFilledButton(QStringLiteral("Aplicar"));
    connect(applyButton, &QPushButton::clicked, this, &ReminderAdvanceDialog::apply);
    setActions({ cancel, applyButton });
    // Sets the rows' first visibility and the holiday note, which the code above leaves open.
    redraw();
}

void ReminderAdvanceDialog::redraw()
{
    // setChecked emits toggled only on a real change, which keeps redraw and the handlers from
    // calling each other without end. When the weekend goes off with the eve on, this line unticks
    // the eve, its handler stores false and redraws once more, and that second pass finds nothing
    // to change.
    m_eve->setChecked(m_choice.eve);
    m_eveRow->setVisible(m_choice.weekend);
    m_national->setChecked(m_choice.national);
    m_kinds->setVisible(m_choice.holidays);
    // With the eve's warning kept, a holiday moves the message to the last working day.
    m_holidaysNote->setText(m_choice.eve
            ? QStringLiteral("Antecipa para o último dia útil e mantém o aviso da véspera. Feriado na sexta: segunda "
                             "recebe na quinta e no domingo.")
            : QStringLiteral("O envio que cair em um feriado selecionado passa para o dia anterior disponível."));
}

void ReminderAdvanceDialog::apply()
{
    // An empty result means the choice cannot be applied as it stands. The dialog then stays open
    // with the settings untouched, so the user can complete them.
    const auto options = m_choice.applied();
    if (!options) {
        AppNotice::info(this, QStringLiteral("Selecione quais feriados considerar."));
        return;
    }
    // The order is a contract with showReminderAdvanceDialog, which reads the values by index:
    // weekend, eve, national, clinic. Change both places together.
    closeWith(QVariantList {
        options->skipWeekend, options->weekendAlsoEve, options->nationalHolidays, options->clinicHolidays });
}

QCoro::Task<std::optional<ReminderAdvanceOptions>> showReminderAdvanceDialog(
    QPointer<QWidget> context, ReminderAdvanceOptions options, bool hasSendTime)
{
    if (!context)
        co_return std::nullopt;
    const auto answer = co_await runAppDialog(
        new ReminderAdvanceDialog(context, options, hasSendTime), ReminderAdvanceDialog::dialogKey);
    // No answer means the dialog was left without applying. It is kept apart from four false
    // values, which are a valid choice to turn everything off.
    if (!answer)
        co_return std::nullopt;
    const QVariantList values = answer->toList();
    // The fixed indexes below need exactly four values; an answer of another shape is treated like
    // no answer.
    if (values.size() != 4)
        co_return std::nullopt;
    co_return ReminderAdvanceOptions { values.at(0).toBool(), values.at(1).toBool(), values.at(2).toBool(),
        values.at(3).toBool() };
}

} // namespace oravela

#include "moc_reminder_advance_dialog.cpp"
