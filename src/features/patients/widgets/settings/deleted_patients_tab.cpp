/*
 * Lists deleted patients and restores them one at a time. load() fetches the entries and moves the
 * phase from loading to shown or failed, and redraw() rebuilds the view from the phase, m_entries
 * and m_restoring. A click runs restore(), which asks first if the record was merged, and then
 * sendRestore(). m_restoring holds the id being restored and acts as the lock: it is set before
 * the request and cleared after a definite failure or once the change has been passed on. Changes
 * to this state become visible only through redraw().
 */
#include "features/patients/widgets/settings/deleted_patients_tab.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A key that is present but null counts as an ordinary deletion; any other value, text or number,
// marks a merge. So "merged_into": 12 gives true and "merged_into": null gives false.
bool deletedByMerge(const QJsonObject& entry)
{
    return entry.contains(u"merged_into") && !entry.value(u"merged_into").isNull()
        && !entry.value(u"merged_into").isUndefined();
}

} // namespace

DeletedPatientsTab::DeletedPatientsTab(Changed onPatientsChanged, QWidget* parent)
    : PatientSettingsList(QStringLiteral("deletedPatientsTab"),
        QStringLiteral("Quem foi excluído fica aqui por 60 dias. Restaurar devolve o cadastro com todo o histórico."),
        std::move(onPatientsChanged), parent)
{
    // A virtual call inside a constructor stops at the class under construction, so this runs the
    // load() below and not an override from a further subclass.
    load();
}

QStringList DeletedPatientsTab::detailLines(const QJsonObject& entry, const ClinicClock& clock)
{
    // Time and author share the first line, and either is left out when missing: "Excluído em
    // 05/03/2024 14:30 por Ana", or just "por Ana".
    QStringList when;
    if (const auto at = serviceClinicTime(entry.value(u"deleted_at"), clock))
        when.append(QStringLiteral("Excluído em ") + at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    if (const QString by = readText(entry, u"deleted_by").trimmed(); !by.isEmpty())
        when.append(QStringLiteral("por ") + by);
    QStringList lines { when.join(u' ') };
    if (const QString reason = readText(entry, u"reason").trimmed(); !reason.isEmpty())
        lines.append(QStringLiteral("Motivo: ") + reason);
    const qint64 daysLeft = readInt(entry, u"days_left");
    // 2 gives "por mais 2 dias", while 1, 0 and negative values give the last-day text, so the
    // plural wording never meets a 1.
    lines.append(daysLeft > 1 ? QStringLiteral("Dá para restaurar por mais %1 dias").arg(daysLeft)
                              : QStringLiteral("Último dia para restaurar"));
    return lines;
}

void DeletedPatientsTab::load()
{
    // Drawn before the request starts, so a reload shows the loading state at once. m_restoring
    // isn't touched here: a reload during a restore leaves the lock in place.
    setPhase(Phase::loading);
    redraw();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(patientApiProvider).getDeletedPatients(),
        [this](JsonList entries) {
            m_entries = std::move(entries);
            setPhase(Phase::shown);
            redraw();
        },
        [this](std::exception_ptr) {
            setPhase(Phase::failed);
            redraw();
        });
}

void DeletedPatientsTab::redraw()
{
    showPhase(QStringLiteral("Erro ao carregar os pacientes excluídos"),
        QStringLiteral("Nenhum paciente excluído nos últimos 60 dias."), !m_entries.isEmpty());
    if (phase() != Phase::shown)
        return;
    for (qsizetype index = 0; index < m_entries.size(); ++index) {
        if (index > 0)
            rows()->addWidget(new DividerLine);
        rows()->addWidget(entryRow(m_entries[index]));
    }
}

QWidget* DeletedPatientsTab::entryRow(const QJsonObject& entry)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("deletedPatientRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(readText(entry, u"full_name"), row));
    for (const QString& detail : detailLines(entry, readProvider(clinicClockProvider)))
        texts->addWidget(makeWrappedLabel(detail, row, "muted"));
    line->addLayout(texts, 1);
    const QString id = jsonIdAsString(entry.value(u"id")).value_or(QString());
    QPushButton* restoreButton
        = makeTonalButton(deletedByMerge(entry) ? QStringLiteral("Desfazer junção") : QStringLiteral("Restaurar"), row);
    restoreButton->setObjectName(QStringLiteral("deletedPatientRestore"));
    restoreButton->setIcon(themedIcon(u"restore", currentAccent().primary));
    // The row being restored turns its icon into the progress arc; its label stays.
    if (m_restoring == id)
        (new BusyButtonIcon(restoreButton, currentAccent().primary))->setBusy(true);
    // While an id is held, the buttons of the other rows are disabled too.
    restoreButton->setEnabled(m_restoring.isEmpty());
    connect(restoreButton, &QPushButton::clicked, this, [this, entry] { restore(entry); });
    line->addWidget(restoreButton);
    return row;
}

void DeletedPatientsTab::restore(const QJsonObject& entry)
{
    // restore() is public, so the lock is checked here as well and not left to the disabled
    // buttons.
    if (isRestoring())
        return;
    if (!deletedByMerge(entry)) {
        sendRestore(entry);
        return;
    }
    const QString merged = entry.value(u"merged_into").isString()
        ? entry.value(u"merged_into").toString()
        : jsonIdAsString(entry.value(u"merged_into")).value_or(QString());
    // The two-argument arg() fills both places in one pass, so a "%2" inside the patient's name
    // would stay text.
    ConfirmOptions question { QStringLiteral("Desfazer junção de cadastros"),
        QStringLiteral("O histórico que veio de %1 voltará para esse cadastro. Registros novos continuarão em %2.")
            .arg(readText(entry, u"full_name"), merged),
        QStringLiteral("Desfazer junção"), QStringLiteral("Cancelar"), false };
    whileAlive(this, confirmAction(this, question), [this, entry](bool confirmed) {
        if (confirmed)
            sendRestore(entry);
    });
}

void DeletedPatientsTab::sendRestore(const QJsonObject& entry)
{
    const QString id = jsonIdAsString(entry.value(u"id")).value_or(QString());
    m_restoring = id;
    redraw();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(patientApiProvider).restoreDeletedPatient(id),
        [this, id, entry] {
            // Matched by id, so the handler needs no index into a list that may have changed while
            // the request ran.
            m_entries.removeIf([&id](const QJsonObject& shown) {
                return jsonIdAsString(shown.value(u"id")).value_or(QString()) == id;
            });
            // m_restoring is still set at this point: the restored row disappears, while the
            // others stay disabled until the callback below clears it.
            redraw();
            AppNotice::show(this, readText(entry, u"full_name") + QStringLiteral(" voltou para a lista de pacientes."),
                AppNoticeType::success);
            // The restore ends once the register behind the hub read itself again: one at a time, reloads too.
            tellPatientsChanged([this] {
                m_restoring.clear();
                redraw();
            });
        },
        [this](std::exception_ptr error) {
            AppNotice::show(
                this, errorNotice(QStringLiteral("Não foi possível restaurar"), error), AppNoticeType::error);
            // After a definite failure the list on screen still holds, so the lock is released at
            // once and the row can be tried again without a reload.
            if (!isOutcomeUnknown(error)) {
                m_restoring.clear();
                redraw();
                return;
            }
            // The patient may be back already: both this list and the register behind the hub read again.
            load();
            tellPatientsChanged([this] {
                m_restoring.clear();
                redraw();
            });
        });
}

} // namespace oravela

#include "moc_deleted_patients_tab.cpp"
