/*
 * Lays out the common frame of a settings list and switches its parts by phase. A derived list
 * moves through setPhase() and showPhase(), then adds its rows to rows(); the retry button calls
 * its load() again. After a change to the patients it calls tellPatientsChanged(), which waits for
 * the owner's callback before going on.
 */
#include "features/patients/widgets/settings/patient_settings_list.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The callback's task, or one that does nothing when the caller gave none.
QCoro::Task<> patientSettingsListChanged(PatientSettingsList::Changed changed)
{
    if (!changed)
        co_return;
    // The callback is a by-value parameter, so it lives in this coroutine's frame until its task
    // ends. A coroutine lambda reads its captures from the closure, which must therefore outlive
    // the task.
    auto task = changed();
    co_await std::move(task);
}

} // namespace

PatientSettingsList::PatientSettingsList(
    const QString& objectName, const QString& intro, Changed onPatientsChanged, QWidget* parent)
    : QWidget(parent)
    , m_onPatientsChanged(std::move(onPatientsChanged))
{
    // load() is not called here: it is still pure virtual while the base is being built, so the
    // derived class has to start the first load.
    setObjectName(objectName);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_column->addWidget(makeWrappedLabel(intro, this, "muted"));
    m_status = makeWrappedLabel(QString(), this);
    m_status->setAlignment(Qt::AlignCenter);
    m_column->addWidget(m_status);
    m_spinner = new BusySpinner(28, currentAccent().primary, this);
    m_column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), this);
    connect(m_retry, &QPushButton::clicked, this, [this] { load(); });
    m_column->addWidget(m_retry, 0, Qt::AlignHCenter);
    // The rows get a widget and layout of their own, so showPhase() can empty them without
    // touching the intro, status, spinner or button.
    auto* rows = new QWidget(this);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(rows);
    m_column->addStretch(1);
}

QLabel* PatientSettingsList::addLine()
{
    QLabel* line = makeWrappedLabel(QString(), this);
    // Index 1 is right below the intro at 0. A second call puts its line above the earlier one.
    m_column->insertWidget(1, line);
    return line;
}

void PatientSettingsList::showPhase(const QString& failed, const QString& empty, bool hasRows)
{
    // takeAt() hands over the layout item, which is deleted here, while its widget waits for the
    // event loop. Rows must be added as widgets: those inside a nested layout would not be
    // removed.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* gone = item->widget()) {
            gone->hide();
            gone->deleteLater();
        }
        delete item;
    }
    m_status->setText(m_phase == Phase::failed ? failed : empty);
    // With rows to show, status, spinner and button are all hidden; shown without rows, only the
    // status remains.
    m_status->setVisible(m_phase == Phase::failed || (m_phase == Phase::shown && !hasRows));
    m_spinner->setVisible(m_phase == Phase::loading);
    m_retry->setVisible(m_phase == Phase::failed);
}

void PatientSettingsList::tellPatientsChanged(std::function<void()> then)
{
    // The owner reports its own failures; what follows here runs either way.
    whileAlive(
        this, patientSettingsListChanged(m_onPatientsChanged),
        [then] {
            if (then)
                then();
        },
        [then](std::exception_ptr error) {
            reportUnexpectedError(error);
            if (then)
                then();
        });
}

} // namespace oravela

#include "moc_patient_settings_list.cpp"
