/*
 * Hosts the patient form in a dialog and decides when it may close and with what answer. The
 * form's signals drive it: a finished save closes with the id, a sent link closes without one, and
 * a navigation request goes through leaveFor(), whose path is followed only after the dialog has
 * finished. showPatientFormDialog() runs the dialog and reduces its answer to an id or none.
 */
#include "features/patients/patient_form_dialog.h"

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "features/patients/screens/patient_form_screen.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

PatientFormDialog::PatientFormDialog(QWidget* context, PatientFormInputs inputs)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("patientFormDialog"));
    inputs.dialogMode = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = new PatientFormScreen(std::move(inputs), this);
    layout->addWidget(m_form);
    // The host window is watched so that the dialog can follow its size.
    if (QWidget* host = parentWidget() ? parentWidget()->window() : nullptr)
        host->installEventFilter(this);
    connect(m_form, &PatientFormScreen::navigationRequested, this, [this](const QString& path) { leaveFor(path); });
    connect(this, &QDialog::finished, this, [this] {
        if (!m_pendingPath.isEmpty())
            readProvider(appRouterProvider).go(m_pendingPath);
    });
    connect(m_form, &PatientFormScreen::linkSent, this, &AppDialog::forceReject);
    connect(m_form, &PatientFormScreen::patientLoaded, this, &PatientFormDialog::guardChanges);
    connect(m_form, &PatientFormScreen::finished, this, [this](const std::optional<QString>& id) {
        if (id) {
            closeWith(*id);
            return;
        }
        reject();
    });
}

void PatientFormDialog::showEvent(QShowEvent* event)
{
    AppDialog::showEvent(event);
    updateSize();
    // If the form is still loading, patientLoaded sets the guard later.
    if (!m_form->isLoading())
        guardChanges();
}

bool PatientFormDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && isVisible())
        updateSize();
    return AppDialog::eventFilter(watched, event);
}

void PatientFormDialog::guardChanges()
{
    // The loaded patient is the starting point, so only the user's own edits ask before leaving.
    if (!m_guard && isVisible())
        m_guard = new UnsavedChangesPopScope(this, m_form->textFields());
}

void PatientFormDialog::reject()
{
    if (!m_form->isSaving())
        AppDialog::reject();
}

// The question is asked here, not by reject(): a refused leave must not keep the address for a later close.
QCoro::Task<> PatientFormDialog::leaveFor(QString path)
{
    if (m_form->isSaving())
        co_return;
    const QPointer<PatientFormDialog> self(this);
    if (m_guard && m_guard->isDirty()) {
        QCoro::Task<bool> question = confirmDiscardChanges(this);
        const bool discard = co_await std::move(question);
        // The dialog may be destroyed while the question is open, so `self` must be tested before
        // any member is touched. A save may also have started meanwhile, hence the second
        // isSaving() check.
        if (!self || !discard || m_form->isSaving())
            co_return;
    }
    // Must be set before forceReject(), because the handler of finished reads it.
    m_pendingPath = path;
    forceReject();
}

void PatientFormDialog::updateSize()
{
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    const QSize available = host ? host->size() : QSize(1280, 800);
    // A 1280 by 800 window gives 900 by 720; a window 700 wide gives a width of 668.
    resize(std::min(900, available.width() - 32), int(available.height() * 0.9));
}

QCoro::Task<std::optional<QString>> showPatientFormDialog(QWidget* context, PatientFormInputs inputs)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new PatientFormDialog(context, std::move(inputs)), PatientFormDialog::dialogKey);
    // A missing answer and an empty one both mean that nothing was saved.
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_patient_form_dialog.cpp"
