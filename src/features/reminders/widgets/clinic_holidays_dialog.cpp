/*
 * Reads the clinic's holidays, keeps them as a local list that the user extends or shortens, and
 * sends the whole list back on save. Loading, adding and removing change the list or its flags and
 * then redraw, which rebuilds the rows and decides what is visible and enabled. Edits stay in
 * memory until the save, so cancelling drops them. Saving needs a completed read first, because
 * the list sent is the complete one.
 */
#include "features/reminders/widgets/clinic_holidays_dialog.h"

#include "core/api/agenda/agenda_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/reminders/models/reminder_advance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// Members are initialized in the order the class declares them: m_listColumn is built on m_list
// and m_saveAction on m_save, so each pair must keep its order there.
ClinicHolidaysDialog::ClinicHolidaysDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Feriados da clínica"), Sizing { .requestedWidth = 680 })
    , m_name(new QLineEdit)
    , m_date(makeOutlinedButton(QStringLiteral("Escolher data")))
    , m_dateError(makeWrappedLabel(QStringLiteral("Escolha a data."), nullptr, "danger"))
    , m_list(new QWidget)
    , m_listColumn(new QVBoxLayout(m_list))
    , m_save(makeFilledButton(QStringLiteral("Salvar feriados")))
    , m_saveAction(new SaveAction(this, m_save, QStringLiteral("Feriados")))
{
    setObjectName(QStringLiteral("clinicHolidaysDialog"));
    fields()->addFullWidthField(makeWrappedLabel(QStringLiteral("Estas datas valem para as regras que usam os "
                                                                "feriados cadastrados pela clínica. Informe cada "
                                                                "data com o ano."),
        nullptr));
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_list);
    m_name->setObjectName(QStringLiteral("holiday-name"));
    m_name->setMaxLength(120);
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome do feriado"), m_name);
    // The name is trimmed before the test, so one made only of spaces counts as empty. The date
    // button has no validator; add checks the date itself.
    nameFrame->setValidator([this]() -> std::optional<QString> {
        return m_name->text().trimmed().isEmpty() ? std::optional(QStringLiteral("Informe o nome do feriado."))
                                                  : std::nullopt;
    });
    fields()->addFullWidthField(nameFrame);
    m_date->setObjectName(QStringLiteral("holiday-date"));
    connect(m_date, &QPushButton::clicked, this, &ClinicHolidaysDialog::pickDate);
    fields()->addFullWidthField(m_date);
    m_dateError->hide();
    fields()->addFullWidthField(m_dateError);
    m_date->setIcon(appIcon(AppIconKind::calendar, appColors().sage600, 18));
    // Left-aligned under the form, not stretched over the row.
    auto* addHolder = new QWidget;
    auto* addLine = new QHBoxLayout(addHolder);
    addLine->setContentsMargins(0, 0, 0, 0);
    auto* addButton = makeTextButton(QStringLiteral("Adicionar feriado"), addHolder);
    addButton->setIcon(appIcon(AppIconKind::add, appColors().sage600, 18));
    connect(addButton, &QPushButton::clicked, this, &ClinicHolidaysDialog::add);
    addLine->addWidget(addButton);
    addLine->addStretch(1);
    fields()->addFullWidthField(addHolder);
    // redraw shows and hides these three together. m_dateError stays out of the list, since it
    // also depends on whether add was pressed without a date.
    m_addForm = { nameFrame, m_date, addHolder };
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_save, &QPushButton::clicked, this, &ClinicHolidaysDialog::save);
    // The list goes out as it stood at "Salvar": a holiday removed meanwhile would be closed away unsent.
    m_saveAction->lockWhileSaving({ cancel, m_date, addButton, m_name, m_list });
    m_save->setObjectName(QStringLiteral("holidaysSave"));
    m_saveAction->setSavingLabel(QStringLiteral("Salvando..."));
    m_saveAction->setFailureWording(
        [](std::exception_ptr) { return QStringLiteral("Não foi possível salvar os feriados. Tente novamente."); });
    setActions({ cancel, m_save });
    // Comes last because load calls redraw before any answer arrives, and redraw uses m_save,
    // m_saveAction and m_addForm. With m_loading starting as true, that first drawing is the
    // progress bar.
    load();
}

void ClinicHolidaysDialog::load()
{
    // Each call takes its own number and both callbacks compare it with the latest. With readings
    // 2 and 3 under way, m_reading is 3, so the answer or failure of 2 is dropped whichever
    // arrives first.
    const int reading = ++m_reading;
    whileAlive(
        this, readProvider(agendaApiProvider).getAgendaHolidays(),
        [this, reading](JsonList holidays) {
            if (reading != m_reading)
                return;
            m_holidays = std::move(holidays);
            m_loading = false;
            m_failed = false;
            redraw();
        },
        [this, reading](std::exception_ptr) {
            if (reading != m_reading)
                return;
            m_loading = false;
            m_failed = true;
            redraw();
        });
    redraw();
}

void ClinicHolidaysDialog::setChosenDate(const QDate& date)
{
    // An invalid date is accepted and means no choice: add passes one after a successful entry to
    // bring back the button's first text. The error is hidden in either case.
    m_chosen = date;
    m_date->setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("Escolher data"));
    m_dateError->hide();
}

void ClinicHolidaysDialog::pickDate()
{
    // The range is counted from the clinic's today: for a day in 2030 it runs from 01/01/2029 to
    // 01/01/2040. The picker starts on the date already chosen, or on today when there is none.
    const QDate today = readProvider(clinicClockProvider).today();
    QPointer<ClinicHolidaysDialog> self(this);
    // The lambda captures nothing on purpose: it is a temporary that is gone once the coroutine
    // first suspends, while its parameters are copied into the coroutine and last until it ends.
    [](QPointer<ClinicHolidaysDialog> dialog, QDate first, QDate initial, QDate last) -> QCoro::Task<> {
        const auto picked = co_await showAppDatePicker(dialog, first, initial, last);
        // The dialog can be destroyed while the picker is open, which empties the QPointer. A
        // picker closed without a date leaves the earlier choice as it was.
        if (dialog && picked)
            dialog->setChosenDate(*picked);
    }(self, QDate(today.year() - 1, 1, 1), m_chosen.isValid() ? m_chosen : today, QDate(today.year() + 10, 1, 1));
}

void ClinicHolidaysDialog::add()
{
    // The result is kept instead of returning at once, so one press shows both the missing name
    // and the missing date.
    const bool named = validateAndScrollToFirstError(this);
    m_dateError->setVisible(!m_chosen.isValid());
    if (!named || !m_chosen.isValid())
        return;
    // An empty result means the date was refused. The list, the typed name and the chosen date
    // then stay, so the user only has to pick another day.
    const auto updated = withClinicHoliday(m_holidays, m_chosen, m_name->text());
    if (!updated) {
        AppNotice::info(this, QStringLiteral("Esta data já está cadastrada."));
        return;
    }
    m_holidays = *updated;
    m_name->clear();
    setChosenDate({});
    redraw();
}

void ClinicHolidaysDialog::redraw()
{
    // takeAt hands over the layout item but leaves its widget alive, so both need deleting. The
    // widget goes through deleteLater because redraw also runs from the click of a button inside
    // one of these rows, and deleting that button during its own signal would crash.
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // While loading or after a failure m_holidays does not hold what the service has, and saving
    // it would send that in place of the real list. A list that was read and then emptied by the
    // user can be saved.
    m_save->setEnabled(!m_loading && !m_failed && !m_saveAction->isSaving());
    // Holidays are added only to a list that was read: one added to nothing could never be saved.
    for (QWidget* part : std::as_const(m_addForm))
        part->setVisible(!m_loading && !m_failed);
    if (m_loading || m_failed)
        m_dateError->hide();
    if (m_loading) {
        auto* progress = new QProgressBar(m_list);
        progress->setObjectName(QStringLiteral("holidaysLoading"));
        // Equal minimum and maximum turn the bar into a busy indicator, as there is no progress to
        // measure.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedHeight(4);
        m_listColumn->addWidget(progress);
        return;
    }
    if (m_failed) {
        m_listColumn->addWidget(makeWrappedLabel(QStringLiteral("Não foi possível carregar os feriados."), m_list));
        auto* retry = makeTextButton(QStringLiteral("Tentar novamente"), m_list);
        connect(retry, &QPushButton::clicked, this, &ClinicHolidaysDialog::load);
        m_listColumn->addWidget(retry);
        return;
    }
    if (m_holidays.isEmpty())
        m_listColumn->addWidget(makeWrappedLabel(QStringLiteral("Nenhum feriado cadastrado."), m_list, "muted"));
    for (qsizetype i = 0; i < m_holidays.size(); ++i) {
        const QJsonObject holiday = m_holidays.at(i);
        auto* row = new QWidget(m_list);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = new QVBoxLayout;
        text->addWidget(makeWrappedLabel(holiday.value(u"name").toString(), row));
        // The stored date is ISO text: "2030-12-25" is shown as 25/12/2030. Text that cannot be
        // read as a date gives an empty label, and the row can still be removed.
        text->addWidget(makeWrappedLabel(
            QDate::fromString(holiday.value(u"date").toString(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")),
            row, "muted"));
        layout->addLayout(text, 1);
        auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover feriado"), row);
        remove->setIconName(QStringLiteral("delete"));
        remove->setEnabled(!m_saveAction->isSaving());
        // The row's own holiday, the first equal one: two the service holds on one date go one at a time, and a
        // second press on a row already removed takes no other holiday with it.
        connect(remove, &QAbstractButton::clicked, this, [this, holiday] {
            const qsizetype at = m_holidays.indexOf(holiday);
            if (at < 0)
                return;
            m_holidays.removeAt(at);
            redraw();
        });
        layout->addWidget(remove);
        m_listColumn->addWidget(row);
    }
    // The rows are made after the form and the dialog's buttons: they keep their place above them for Tab.
    keepTabStopsInPlace(m_list);
}

void ClinicHolidaysDialog::save()
{
    // The job works on this copy and does not read m_holidays again.
    const JsonList holidays = m_holidays;
    m_saveAction->run(
        [holidays]() -> QCoro::Task<> { co_await readProvider(agendaApiProvider).saveAgendaHolidays(holidays); });
}

QCoro::Task<> showClinicHolidaysDialog(QPointer<QWidget> context)
{
    // The QPointer is empty when the calling widget was destroyed before this ran; no dialog is
    // made then.
    if (!context)
        co_return;
    co_await runAppDialog(new ClinicHolidaysDialog(context), ClinicHolidaysDialog::dialogKey);
}

} // namespace oravela

#include "moc_clinic_holidays_dialog.cpp"
