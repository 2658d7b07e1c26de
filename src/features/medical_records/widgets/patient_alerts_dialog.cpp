/*
 * Starts loading the patient's alerts as soon as the dialog is built and shows them as tinted
 * blocks. load() clears the body, puts up a spinner and starts the request; the answer reaches
 * showAlerts(), which swaps the spinner for what fillAlerts() builds. The retry button of the
 * failure box runs load() again, so that cycle can repeat in the same dialog. A block's button
 * closes the dialog with the name of a target, which showPatientAlertsDialog() returns to its
 * caller.
 */
#include "features/medical_records/widgets/patient_alerts_dialog.h"

#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "features/medical_records/services/patient_alerts_loader.h"
#include "features/medical_records/widgets/record_scroll_area.h"
#include "features/medical_records/widgets/record_tinted_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

PatientAlertsDialog::PatientAlertsDialog(QWidget* context, QString patientId)
    : AppDialog(dialogParentFor(context))
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("patientAlertsDialog"));
    setWindowTitle(QStringLiteral("Avisos do paciente"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 480)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    auto* title = new AppDialogTitle(QStringLiteral("Avisos do paciente"), this);
    title->setShowCloseButton(true);
    column->addWidget(title);
    auto* scroll = makeRecordScrollArea(this);
    // The window's size is read through context, so context must not be null here.
    scroll->setMaximumHeight(
        int(DialogMetrics::dialogHeight(context->window()->height(), context->window()->width(), 0.6)));
    auto* body = new QWidget(scroll);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(10);
    setRecordScrollContent(scroll, body);
    column->addWidget(scroll, 1);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, &PatientAlertsDialog::reject);
    column->addWidget(new DialogActions({ close }, this));
    // Comes last because load() works on m_body, which must already exist.
    load();
}

void PatientAlertsDialog::load()
{
    // Again after a failure: the spinner in place of what was shown.
    while (QLayoutItem* item = m_body->takeAt(0)) {
        // Later: the retry that asked for this load is among them.
        if (QWidget* shown = item->widget()) {
            // Hidden at once, because the deferred delete waits for the event loop and the old
            // blocks would stay visible next to the spinner until then.
            shown->hide();
            shown->deleteLater();
        }
        // takeAt() hands the item over to the caller, and deleting it does not delete its widget.
        // The stretch that fillAlerts() adds has no widget and is removed by this line alone.
        delete item;
    }
    m_loading = new BusySpinner(28, appColors().sage600, m_body->parentWidget());
    m_body->addWidget(m_loading, 0, Qt::AlignHCenter);
    // The optional lets the task be created inside the guard's scope and used after it.
    std::optional<QCoro::Task<PatientAlerts>> task;
    {
        // A QCoro::Task runs from the call to its first suspension, so the work begun there starts
        // under this guard. The guard is gone again before control returns to the event loop and
        // other code can start requests.
        const RequestOwnerGuard owner(this);
        task.emplace(loadPatientAlerts(m_patientId));
    }
    // The callback reaches members through this, so the task is tied to the dialog rather than
    // left to finish on its own.
    whileAlive(this, std::move(*task), [this](const PatientAlerts& alerts) { showAlerts(alerts); });
}

void PatientAlertsDialog::showAlerts(const PatientAlerts& alerts)
{
    // Deleting the widget also takes it out of the layout, so the blocks start at the top of the
    // body.
    delete m_loading;
    m_loading = nullptr;
    fillAlerts(alerts);
    // The blocks come with the answer, after "Fechar" was made: Tab reaches them where they stand.
    keepTabStopsInPlace(m_body->parentWidget());
}

// Two facts give four results: incomplete and empty shows only the failure box; incomplete with
// alerts shows the box above the blocks; complete and empty shows the "Nenhum aviso" text;
// complete with alerts shows just the blocks.
void PatientAlertsDialog::fillAlerts(const PatientAlerts& alerts)
{
    // A source that could not be read is never taken for one with nothing to tell.
    if (alerts.incomplete)
        addFailure(alerts.isEmpty());
    if (alerts.isEmpty()) {
        if (alerts.incomplete)
            return;
        auto* none = new QLabel(
            QStringLiteral("Nenhum aviso no momento. Financeiro em dia e sem formulários aguardando resposta."));
        none->setObjectName(QStringLiteral("patientAlertsEmpty"));
        none->setWordWrap(true);
        none->setProperty("textRole", QStringLiteral("muted"));
        m_body->addWidget(none);
        return;
    }
    const AppColorsExt& colors = appColors();
    const QString finance = QStringLiteral("financeiro");
    // All overdue entries share one block, while each entry of the other lists gets its own: three
    // overdue entries and two pending forms make three blocks.
    if (!alerts.overdue.isEmpty())
        addBlock(QStringLiteral("attach_money"), colors.danger, overdueAlertText(alerts.overdue),
            QStringLiteral("Abrir financeiro"), finance);
    for (const QJsonObject& alert : alerts.financial)
        addBlock(QStringLiteral("warning"), colors.danger, financialAlertText(alert),
            QStringLiteral("Abrir financeiro"), finance);
    for (const QJsonObject& exam : alerts.partialExams)
        addBlock(QStringLiteral("science"), colors.gold500, partialExamAlertText(exam), QStringLiteral("Ver exames"),
            QStringLiteral("exames"));
    for (const QJsonObject& form : alerts.pendingForms)
        addBlock(QStringLiteral("assignment"), colors.gold500, pendingFormAlertText(form),
            QStringLiteral("Ver formulários"), QStringLiteral("formularios"));
    // Takes up the spare height, so a few blocks stay together at the top instead of spreading
    // out.
    m_body->addStretch(1);
}

// nothingRead only picks the wording: the second text points to alerts below, which would be wrong
// when there are none.
void PatientAlertsDialog::addFailure(bool nothingRead)
{
    auto* box = new RecordTintedBox(appColors().danger);
    box->setObjectName(QStringLiteral("patientAlertsFailure"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(10);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(iconPixmap(u"error_outline", appColors().danger, 20));
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* label = new QLabel(nothingRead
            ? QStringLiteral("Não foi possível carregar os avisos do paciente.")
            : QStringLiteral("Alguns avisos não puderam ser carregados; os que vieram estão abaixo."),
        box);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar de novo"), box);
    connect(retry, &QPushButton::clicked, this, &PatientAlertsDialog::load);
    row->addWidget(retry, 0, Qt::AlignVCenter);
    // The box was created without a parent; adding it to the layout makes it a child of the body,
    // which then owns it.
    m_body->addWidget(box);
}

void PatientAlertsDialog::addBlock(
    const QString& icon, const QColor& color, const QString& text, const QString& action, const QString& target)
{
    auto* box = new RecordTintedBox(color);
    box->setObjectName(QStringLiteral("patientAlertBlock"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(10);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(iconPixmap(icon, color, 20));
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* label = new QLabel(text, box);
    // The text is built from the patient's data, so anything in it that looks like markup is shown
    // as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    QPushButton* go = makeTextButton(action, box);
    // target is copied into the lambda, because the reference parameter is no longer valid when
    // the click comes.
    connect(go, &QPushButton::clicked, this, [this, target] { closeWith(target); });
    row->addWidget(go, 0, Qt::AlignVCenter);
    m_body->addWidget(box);
}

QCoro::Task<std::optional<QString>> showPatientAlertsDialog(QWidget* context, QString patientId)
{
    auto run = runAppDialog(new PatientAlertsDialog(context, std::move(patientId)), PatientAlertsDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    // Both a missing answer and an invalid QVariant mean that no block was chosen. A click on "Ver
    // exames" instead comes back as "exames".
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_patient_alerts_dialog.cpp"
