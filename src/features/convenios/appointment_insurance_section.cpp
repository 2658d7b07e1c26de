/*
 * Shows the insurance part of an appointment: the insurer's name, then a loading line, an error
 * with retry, a hint or the guide with its buttons. setAppointment sets the visibility and starts
 * load when something relevant changed. The answer lands in m_guide, m_insurer, m_loading and
 * m_error, and redraw rebuilds the whole content from those four. m_ticket numbers the loads so
 * that a late answer cannot overwrite a newer one. A guide saved in the dialog goes directly into
 * m_guide.
 */
#include "features/convenios/appointment_insurance_section.h"

#include "core/api/tiss/tiss_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"
#include "features/convenios/models/health_insurer_record.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_guide_dialog.h"
#include "features/convenios/widgets/tiss_labels.h"
#include "features/documents/document_print_preview_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An appointment without a usable id gives an empty string, which load, openGuide and printGuide
// take as a reason to do nothing.
QString insuranceAppointmentId(const QJsonObject& appointment)
{
    return jsonIdAsString(appointment.value(u"id")).value_or(QString());
}

// When the guide is set the insurer stays empty, because it is not read then.
struct InsuranceSectionAnswer
{
    std::optional<QJsonObject> guide;
    std::optional<QJsonObject> insurer;
};

// The guide, or without one the insurer (to tell a discount card apart).
QCoro::Task<InsuranceSectionAnswer> fetchInsuranceSection(QString appointmentId, std::optional<QString> insurerId)
{
    // The id and insurer are taken by value: the coroutine goes on after the call that started it
    // has returned, when references to the caller's temporaries would dangle.
    const TissApi& api = readProvider(tissApiProvider);
    InsuranceSectionAnswer answer;
    QCoro::Task<std::optional<QJsonObject>> reading = api.getAppointmentTissGuide(appointmentId);
    auto awaitedGuide = co_await std::move(reading);
    answer.guide = std::move(awaitedGuide);
    // The guide carries the insurer's name itself, so the second request is saved.
    if (answer.guide)
        co_return answer;
    QCoro::Task<JsonList> listing = api.getHealthInsurerOptions();
    const JsonList insurers = co_await std::move(listing);
    answer.insurer = recordWithId(insurers, insurerId);
    co_return answer;
}

} // namespace

AppointmentInsuranceSection::AppointmentInsuranceSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appointmentInsuranceSection"));
    // Inside a page that scrolls: the block keeps its height and the page scrolls instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);
    // Hidden until setAppointment finds an appointment to show.
    setVisible(false);
}

AppointmentInsuranceSection::~AppointmentInsuranceSection() = default;

// Needs both an id and an insurer: a new appointment not saved yet, or one without an insurer,
// shows no block.
bool AppointmentInsuranceSection::visibleFor(const QJsonObject& appointment) const
{
    return !insuranceAppointmentId(appointment).isEmpty() && jsonIdAsString(appointment.value(u"health_insurer_id"));
}

void AppointmentInsuranceSection::setAppointment(const QJsonObject& appointment)
{
    // Kept before m_appointment is overwritten, since the comparisons below need the old values.
    // An empty object means no appointment was set before.
    const QJsonObject previous = m_appointment;
    const bool first = previous.isEmpty();
    m_appointment = appointment;
    // The ticket moves on even when no load follows, as for an appointment without an insurer, so
    // an answer still under way for the previous one is dropped.
    if (first || insuranceAppointmentId(previous) != insuranceAppointmentId(appointment)) {
        // Nothing of another appointment may stay on screen.
        ++m_ticket;
        m_guide.reset();
        m_insurer.reset();
        m_error.clear();
        // Set here so that the redraw at the end already shows the loading line rather than the
        // hint for a missing guide.
        m_loading = true;
    }
    // Other fields, such as a changed note, cause no request. A new status on the same appointment
    // reloads without setting m_loading, so the guide already shown stays until the answer
    // arrives.
    const bool changed = first || previous.value(u"id") != appointment.value(u"id")
        || previous.value(u"status") != appointment.value(u"status")
        || jsonIdAsString(previous.value(u"health_insurer_id"))
            != jsonIdAsString(appointment.value(u"health_insurer_id"));
    setVisible(visibleFor(appointment));
    if (changed && visibleFor(appointment))
        load();
    // Runs without waiting for the load, which redraws again when its answer comes.
    redraw();
}

void AppointmentInsuranceSection::load()
{
    const QString id = insuranceAppointmentId(m_appointment);
    if (id.isEmpty())
        return;
    // If load 4 is still running when load 5 starts, m_ticket is 5, and the answer to 4 is dropped
    // on arrival whether it succeeded or failed.
    const quint64 ticket = ++m_ticket;
    whileAlive(
        this, fetchInsuranceSection(id, jsonIdAsString(m_appointment.value(u"health_insurer_id"))),
        [this, ticket, id](InsuranceSectionAnswer answer) {
            // Only the newest load for the appointment still shown counts.
            if (ticket != m_ticket || insuranceAppointmentId(m_appointment) != id)
                return;
            m_guide = std::move(answer.guide);
            // Keeps the two exclusive here as well: an insurer is stored only when there is no
            // guide.
            m_insurer = m_guide ? std::nullopt : std::move(answer.insurer);
            m_loading = false;
            m_error.clear();
            redraw();
        },
        [this, ticket, id](std::exception_ptr) {
            // The failure of an outdated load must not put an error over the newer one's result.
            if (ticket != m_ticket || insuranceAppointmentId(m_appointment) != id)
                return;
            // m_guide is not cleared. redraw tests the error before the guide, so the message
            // replaces the guide's body while the name and the status badge still come from the
            // last guide read.
            m_loading = false;
            m_error = QStringLiteral("Não foi possível carregar a guia do convênio.");
            redraw();
        });
}

void AppointmentInsuranceSection::retry()
{
    // The state changes before the redraw, so the loading line takes the place of the error while
    // the request runs.
    m_loading = true;
    m_error.clear();
    redraw();
    load();
}

void AppointmentInsuranceSection::redraw()
{
    // Deleting the content takes its children along and removes it from m_column, which thus holds
    // one content at a time.
    delete m_content;
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeWrappedLabel(QStringLiteral("Convênio"), m_content, "titleSmall"));
    auto* line = new QWidget(m_content);
    auto* flow = new FlowLayout(line, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // The name comes from the guide, then from the insurer, and last from the general word, which
    // is what appears during a first load.
    QString name = m_guide ? readText(*m_guide, u"insurer_name") : QString();
    if (name.isEmpty() && m_insurer)
        name = readText(*m_insurer, u"name");
    auto* insurerName = makeWrappedLabel(name.isEmpty() ? QStringLiteral("Convênio") : name, line);
    insurerName->setObjectName(QStringLiteral("appointmentInsurerName"));
    insurerName->setWordWrap(false);
    insurerName->setStyleSheet(QStringLiteral("font-weight: 600;"));
    flow->addWidget(insurerName);
    if (m_guide)
        flow->addWidget(makeTissStatusBadge(tissGuideStatuses(), m_guide->value(u"status"), line));
    column->addWidget(line);
    // The order of the branches matters: loading hides an old error, and an error hides an old
    // guide. The last branch is reached only with a guide, as buildGuideBody requires.
    if (m_loading) {
        column->addWidget(LoadingState::list(1, true, m_content));
    } else if (!m_error.isEmpty()) {
        auto* row = new QHBoxLayout;
        auto* error = makeWrappedLabel(m_error, m_content, "caption");
        error->setObjectName(QStringLiteral("appointmentInsuranceError"));
        row->addWidget(error, 1);
        auto* retryButton = makeTextButton(QStringLiteral("Tentar novamente"), m_content);
        connect(retryButton, &QPushButton::clicked, this, &AppointmentInsuranceSection::retry);
        row->addWidget(retryButton);
        column->addLayout(row);
    } else if (!m_guide) {
        // A discount card is recognised only from an insurer that was found; without one the
        // general hint is shown.
        const bool card = m_insurer && healthInsurerKindOf(*m_insurer) == discountCardKind;
        auto* text = makeWrappedLabel(card
                ? QStringLiteral("Cartão de desconto: o paciente paga o preço do cartão, sem guia de convênio.")
                : QStringLiteral("A guia do convênio aparece aqui depois que o agendamento é salvo com o paciente."),
            m_content, "caption");
        text->setObjectName(QStringLiteral("appointmentInsuranceHint"));
        column->addWidget(text);
    } else {
        column->addWidget(buildGuideBody(m_content));
    }
    // Any height beyond the block's own stays below it.
    m_column->addWidget(m_content, 0, Qt::AlignTop);
    // A child created after its parent was shown starts hidden.
    m_content->show();
}

// Requires m_guide to be set, since it is dereferenced without a check. The body belongs to the
// given parent and goes with it at the next redraw.
QWidget* AppointmentInsuranceSection::buildGuideBody(QWidget* parent)
{
    // Good only while the body is built: a later load or save replaces m_guide, so the button
    // handlers read the member again instead of keeping this reference.
    const QJsonObject& guide = *m_guide;
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QString code = tissGuideCode(guide);
    // Parts the guide lacks are passed as empty strings, and the word "código" is left out
    // together with a missing code.
    auto* summary = makeWrappedLabel(
        joinTissParts({ tissGuideNumberLabel(guide), tissGuideTypeLabel(readText(guide, u"type")).value_or(QString()),
            code.isEmpty() ? QString() : QStringLiteral("código ") + code }),
        body, "caption");
    summary->setObjectName(QStringLiteral("appointmentGuideLine"));
    column->addWidget(summary);
    // Issues and hints concern a guide that can still be changed; any other shows the summary and
    // the buttons alone. With no issues, a draft is told that it waits for the visit to be
    // concluded, and another editable status that it is ready for the batch.
    if (tissGuideEditable(guide)) {
        if (!TissIssuesList::issuesOf(guide.value(u"issues")).isEmpty()) {
            column->addWidget(new TissIssuesList(guide.value(u"issues"), body));
        } else {
            auto* hint = makeWrappedLabel(readText(guide, u"status") == u"draft"
                    ? QStringLiteral("Nada pendente: a guia fica pronta quando o atendimento for concluído.")
                    : QStringLiteral("Pronta para entrar no lote do convênio."),
                body, "caption");
            hint->setObjectName(QStringLiteral("appointmentInsuranceHint"));
            column->addWidget(hint);
        }
    }
    auto* buttons = new QWidget(body);
    auto* flow = new FlowLayout(buttons, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    QPushButton* open = makeOutlinedButton(QStringLiteral("Senha e guia"), buttons);
    open->setObjectName(QStringLiteral("appointment-tiss-guide"));
    open->setIcon(themedIcon(u"vpn_key", appColors().sage700));
    connect(open, &QPushButton::clicked, this, &AppointmentInsuranceSection::openGuide);
    flow->addWidget(open);
    QPushButton* print = makeTextButton(QStringLiteral("Imprimir guia"), buttons);
    print->setObjectName(QStringLiteral("appointment-tiss-guide-print"));
    print->setIcon(themedIcon(u"print", appColors().sage700));
    connect(print, &QPushButton::clicked, this, &AppointmentInsuranceSection::printGuide);
    flow->addWidget(print);
    column->addWidget(buttons);
    return body;
}

void AppointmentInsuranceSection::openGuide()
{
    const QString id = insuranceAppointmentId(m_appointment);
    // Checked at the click, against the current state rather than the one the button was built
    // from.
    if (!m_guide || id.isEmpty())
        return;
    const bool mayEdit
        = canTenantAction(readProvider(authProvider).user(), QStringLiteral("agenda"), QStringLiteral("update"));
    // Editing takes both the user's permission to update the agenda and a guide whose state allows
    // it; otherwise the dialog opens read only.
    const bool readOnly = !mayEdit || !tissGuideEditable(*m_guide);
    whileAlive(this, showTissGuideDialog(this, id, *m_guide, readOnly), [this, id](TissGuideDialogEnd end) {
        // The page may have moved to another appointment while the dialog was open, and its guide
        // must not be replaced by this one.
        if (insuranceAppointmentId(m_appointment) != id)
            return;
        // Left after a lost answer: the guide may have changed, so it is read again.
        if (end.unconfirmed)
            load();
        // Closing without saving changes nothing here. The check is separate from the one above,
        // so an unconfirmed end without a saved guide leaves the display to the load just started.
        if (!end.saved)
            return;
        // The dialog hands back the saved guide, so it is shown without another request.
        m_guide = std::move(end.saved);
        redraw();
        AppNotice::success(this, QStringLiteral("Guia do convênio salva"));
    });
}

// Needs just the appointment's id; the guide, if loaded, adds the patient's name to the preview
// options.
void AppointmentInsuranceSection::printGuide()
{
    const QString id = insuranceAppointmentId(m_appointment);
    if (id.isEmpty())
        return;
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.plainTitle = true;
    if (m_guide) {
        const QString patient = readText(*m_guide, u"patient_name");
        if (!patient.isEmpty())
            options.patientName = patient;
    }
    // The id is copied because the loader is handed to the preview and may run after this method
    // returned. Its optional argument is ignored, in line with the template selector being
    // switched off above.
    PdfLoader loader
        = [id](std::optional<QString>) { return readProvider(tissApiProvider).getAppointmentTissGuidePdf(id); };
    whileAlive(this,
        DocumentPrintPreviewDialog::show(this, std::move(loader), QStringLiteral("Guia do convênio"), options), [] {});
}

} // namespace oravela

#include "moc_appointment_insurance_section.cpp"
