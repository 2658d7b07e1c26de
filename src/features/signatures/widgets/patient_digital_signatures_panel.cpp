/*
 * Shows one patient's signature requests under a search and a status filter, and lets the user
 * open one, copy its links or start a new one. The filter bar, the refresh button, the page's
 * retry and refresh, and the shared refresh notifier all lead to load(), which asks the service
 * with the current filters and the patient's id. load() redraws once when the request starts and
 * again when it ends. redraw() derives what is shown from m_state and the filters alone, while row
 * clicks and menu choices end in act().
 */
#include "features/signatures/widgets/patient_digital_signatures_panel.h"

#include "core/api/request_owner.h"
#include "core/api/signature/signature_api.h"
#include "core/async/load_into.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_header.h"
#include "features/signatures/models/digital_signatures_refresh.h"
#include "features/signatures/models/signature_records.h"
#include "features/signatures/patient_signatures_panel.h"
#include "features/signatures/widgets/signature_filter_bar.h"
#include "features/signatures/widgets/signature_links.h"
#include "features/signatures/widgets/signature_tones.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Compares JSON values rather than text, so a request whose status is missing or is not a string
// matches no status.
bool patientSignatureIs(const QJsonObject& request, QStringView status)
{
    return request.value(u"status") == QJsonValue(status.toString());
}

RecordCardContent patientSignatureCard()
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject& request, int) {
        return signatureToneColor(signatureTone(request.value(u"status"), false));
    };
    content.icon = [](const QJsonObject& request) {
        return patientSignatureIs(request, u"signed") ? QStringLiteral("verified") : QStringLiteral("draw");
    };
    content.tintedCircle = true;
    // A blank title names nothing: the row still says what it is.
    content.title = [](const QJsonObject& request) {
        const QString title = readText(request, u"title").trimmed();
        return title.isEmpty() ? QStringLiteral("Documento") : title;
    };
    // The clock is read each time a line is built, not once when the card is set up.
    content.subtitle = [](const QJsonObject& request) {
        return patientSignatureHistoryLine(request, readProvider(clinicClockProvider));
    };
    // The keys are the ones act() tests for, so a key changed here must change there too. The sign
    // link belongs to a pending request and the verification link to a signed one: a signed
    // request with a verify_url qualifies for "open" and "verify" but not for "copy".
    content.actions = { RecordAction { QStringLiteral("open"), QStringLiteral("open_in_new"), QStringLiteral("Abrir") },
        RecordAction { QStringLiteral("copy"), QStringLiteral("content_copy"), QStringLiteral("Copiar link"), false,
            [](const QJsonObject& request) {
                return patientSignatureIs(request, u"pending") && request.value(u"sign_url").isString();
            } },
        RecordAction { QStringLiteral("verify"), QStringLiteral("verified_user"),
            QStringLiteral("Copiar link de verificação"), false, [](const QJsonObject& request) {
                return patientSignatureIs(request, u"signed") && !readText(request, u"verify_url").isEmpty();
            } } };
    // One menu of the row's actions, and the rows of one list.
    content.actionsInMenu = true;
    content.joinedRows = true;
    return content;
}

} // namespace

PatientDigitalSignaturesPanel::PatientDigitalSignaturesPanel(QString patientId, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("patientDigitalSignaturesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_header = new PageHeader(QStringLiteral("Assinaturas digitais"), this);
    column->addWidget(m_header);
    auto* create = new AppCreateButton(QStringLiteral("Nova assinatura"), AppIconKind::add);
    create->setObjectName(QStringLiteral("patientSignaturesCreate"));
    // Pushed over the record, so that leaving the form comes back here.
    connect(create, &AppCreateButton::clicked, this, [this] {
        // The id is encoded because it becomes part of a query string; the form's factory reads it
        // back as patient_id.
        readProvider(appRouterProvider)
            .push(QStringLiteral("/assinaturas/novo?patient_id=") + encodeQueryComponent(m_patientId));
    });
    // A lasting holder for the count badge: redraw() empties and refills it, so the header's
    // actions are set only once.
    m_countBox = new QWidget;
    new QHBoxLayout(m_countBox);
    m_countBox->layout()->setContentsMargins(0, 0, 0, 0);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("patientSignaturesRefresh"));
    connect(m_refresh, &AppIconButton::clicked, this, &PatientDigitalSignaturesPanel::load);
    m_header->setActions({ create, m_countBox, m_refresh });
    m_filters = new SignatureFilterBar(this);
    connect(m_filters, &SignatureFilterBar::filtersChanged, this, &PatientDigitalSignaturesPanel::load);
    column->addWidget(m_filters);
    m_body = new PageBody(this);
    m_body->setScrollable(true);
    // The coroutine ends as soon as load() has started the request, so the page's refresh does not
    // wait for the answer; redraw() shows the outcome.
    m_body->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    m_list = new DataCardList(patientSignatureCard(), content);
    m_list->setObjectName(QStringLiteral("patientSignaturesList"));
    m_list->setFitsContent(true);
    m_list->setShowActions(true);
    // Activating a row does the same as its "open" action, through the same act().
    connect(
        m_list, &DataCardList::cardActivated, this, [this](const QJsonObject& r) { act(r, QStringLiteral("open")); });
    connect(m_list, &DataCardList::actionTriggered, this, &PatientDigitalSignaturesPanel::act);
    rows->addWidget(m_list);
    m_empty = new QLabel(content);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(120);
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    rows->addWidget(m_empty);
    rows->addStretch(1);
    m_body->setContent(content);
    connect(m_body, &PageBody::retryRequested, this, &PatientDigitalSignaturesPanel::load);
    column->addWidget(m_body, 1);
    // The notifier is shared, so a change announced elsewhere reloads this list as well. With the
    // panel as receiver, the connection ends when the panel is destroyed.
    connect(&readProvider(digitalSignaturesRefreshProvider), &Notifier::changed, this,
        &PatientDigitalSignaturesPanel::load);
    // Must stay last: load() runs redraw() before it returns, and that uses the filters, header
    // widgets, body, list and empty label created above.
    load();
}

void PatientDigitalSignaturesPanel::load()
{
    // The task has to be created while the guard below is alive but used after it is gone, so an
    // optional declared outside the block holds it.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        const QString search = m_filters->search();
        // An empty search goes out as no value at all rather than as an empty string. The status
        // is already optional, and the patient's id is sent with every request, so the filters
        // only narrow this patient's list.
        task.emplace(readProvider(signatureApiProvider)
                         .getDigitalSignatures(search.isEmpty() ? std::nullopt : std::optional(search),
                             m_filters->status(), m_patientId));
    }
    // The callback runs after success and failure alike, with a null error on success. A failure
    // raises a notice and still redraws, so the refresh button and the body follow the new state.
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr error) {
        if (error)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar assinaturas"), error));
        redraw();
    });
    // Draws the state as it stands right after the start, without waiting for the answer.
    redraw();
}

void PatientDigitalSignaturesPanel::redraw()
{
    // Without a loaded value the list counts as empty, so the rest of the method needs no separate
    // case for it.
    const JsonList shown = m_state.value().value_or(JsonList {});
    m_refresh->setEnabled(!m_state.isLoading());
    // takeAt() gives up the layout item but does not delete its widget, so both are deleted here;
    // otherwise old badges would pile up with each redraw.
    while (QLayoutItem* item = m_countBox->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!shown.isEmpty())
        m_countBox->layout()->addWidget(new CountBadge(
            int(shown.size()), QStringLiteral("assinatura"), QStringLiteral("assinaturas"), BadgeTone::sage));
    m_filters->setHasActiveFilters(m_filters->hasActiveFilters());
    // A first load that failed says so with a retry, rather than an empty list.
    const bool neverLoaded = m_state.status() == LoadStatus::failed && !m_state.hasValue();
    if (neverLoaded)
        m_body->setErrorMessage(QStringLiteral("Não foi possível carregar as assinaturas."));
    // The order of the cases matters. A failure with nothing loaded comes first, and loading takes
    // over the page only when there are no rows. Reloading a list of 5 rows therefore keeps them
    // on screen, and a finished load with 0 rows counts as data, with m_empty giving the text.
    m_body->setStatus(neverLoaded                    ? PageStatus::error
            : m_state.isLoading() && shown.isEmpty() ? PageStatus::loading
                                                     : PageStatus::data);
    m_list->setRecords(shown);
    m_list->setVisible(!shown.isEmpty());
    // Tells a filter that matches nothing from a patient who has no requests at all.
    m_empty->setText(m_filters->hasActiveFilters() ? QStringLiteral("Nenhuma assinatura encontrada")
                                                   : QStringLiteral("Nenhuma assinatura digital para este paciente"));
    m_empty->setVisible(shown.isEmpty());
}

// Carries out a row's action by its key; a key that matches none of the branches does nothing.
void PatientDigitalSignaturesPanel::act(const QJsonObject& request, const QString& key)
{
    // The id is turned into text and encoded as a single path segment, so an id of "12" opens
    // "/assinaturas/12".
    if (key == u"open")
        readProvider(appRouterProvider)
            .push(QStringLiteral("/assinaturas/")
                + encodePathSegment(jsonIdAsString(request.value(u"id")).value_or(QString())));
    else if (key == u"copy")
        copySignatureLink(this, readText(request, u"sign_url"));
    else if (key == u"verify")
        copySignatureLink(this, readText(request, u"verify_url"));
}

// Returns the panel as a plain QWidget, so callers need not know its class. The parent owns it;
// without a parent, the caller does.
QWidget* createPatientDigitalSignaturesPanel(const QString& patientId, QWidget* parent)
{
    return new PatientDigitalSignaturesPanel(patientId, parent);
}

} // namespace oravela

#include "moc_patient_digital_signatures_panel.cpp"
