/*
 * Keeps the list query, the page of patients it brought back and the lists around it, and turns
 * each user action into a state change the page can redraw. Actions such as search() or
 * applySort() edit m_query and call load(); the answer comes back with its ticket to pageLoaded(),
 * which may correct the page number and load again before it stores the rows. Inline edits take
 * another path: beginFieldEdit() and finishFieldEdit() write into the held rows through
 * showField(), without a load. Replaced rows are announced by rowsReplaced, one edited row by
 * rowChanged, and other changes by notifyChanged().
 */
#include "features/patients/models/patients_page_state.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "features/patients/constants/patient_form_options.h"

#include <QJsonArray>

#include <set>

namespace oravela {

namespace {

const QString patientsPageLoadError = QStringLiteral("Não foi possível carregar os pacientes.");

void patientsPageApplyField(QJsonObject& patient, const QString& field, const QJsonValue& value)
{
    patient.insert(field, value);
    // The row holds the status twice, as text and as a flag, so both must change together. Any
    // value other than "Inativo", null included, makes the patient active.
    if (field == u"status")
        patient.insert(QStringLiteral("is_active"), value.toString() != u"Inativo");
}

} // namespace

PatientsPageState::PatientsPageState(const PatientsRouteValues& route, QObject* parent)
    : Notifier(parent)
    , m_insuranceOptions(PatientFormOptions::defaultInsuranceOptions())
{
    m_query.createdFrom = route.createdFrom;
    m_query.createdTo = route.createdTo;
    // An empty sort or order in the route counts as absent and leaves the query's own default in
    // place.
    if (route.sort && !route.sort->isEmpty())
        m_query.sort = *route.sort;
    if (route.order && !route.order->isEmpty())
        m_query.order = *route.order;
}

// std::clamp requires pageCount() to be at least 1. With page 7 asked for and a last total worth 3
// pages, this shows 3 until the new answer arrives.
int PatientsPageState::shownPage() const { return std::clamp(m_query.page, 1, pageCount()); }

void PatientsPageState::load()
{
    const RequestOwnerGuard owner(this);
    // Every load takes its own ticket, so when two searches follow each other quickly the order in
    // which their answers arrive does not matter.
    const auto ticket = m_page.begin();
    QCoro::Task<PatientPage> task = readProvider(patientApiProvider)
                                        .getPatientsPage(m_query.page, PatientListQuery::pageSize, m_query.filters(),
                                            m_query.sort, m_query.order);
    whileAlive(
        this, std::move(task), [this, ticket](PatientPage page) { pageLoaded(ticket, std::move(page)); },
        [this, ticket](const std::exception_ptr&) {
            if (m_page.fail(ticket, patientsPageLoadError))
                notifyChanged();
        });
    notifyChanged();
}

void PatientsPageState::pageLoaded(LoadState<PatientPage>::Ticket ticket, PatientPage page)
{
    // The newest-load check comes first: an outdated answer must not move the page and start a load.
    if (!m_page.isCurrent(ticket))
        return;
    const int pages = patientPageCount(page.total);
    // If page 9 was asked for and the filters now leave 3 pages, this answer is dropped and page 3
    // is loaded instead. m_total keeps its old value until that second answer is accepted.
    if (pages < m_query.page) {
        m_query.page = pages;
        load();
        return;
    }
    page.rows = applyInactivePolicy(page.rows, m_query.search, m_query.status);
    // The total must be read before the page is moved into m_page on the next line. It stays the
    // service's count; the inactive policy above touches only the rows of this page.
    m_total = page.total;
    m_page.succeed(ticket, std::move(page));
    Q_EMIT rowsReplaced();
    notifyChanged();
}

void PatientsPageState::loadMembers()
{
    // Without members the responsible chip stays hidden; nothing else depends on them. The team can be large:
    // a page closed before it answers aborts the request rather than reading and decoding it unseen.
    const RequestOwnerGuard owner(this);
    QCoro::Task<JsonList> task = readProvider(accessMemberApiProvider).getMembers();
    whileAlive(
        this, std::move(task),
        [this](JsonList members) {
            m_members = std::move(members);
            notifyChanged();
        },
        [](const std::exception_ptr&) {});
}

void PatientsPageState::loadOptionLists()
{
    // Without the organisation the built-in insurers and the tags seen on the rows serve.
    const RequestOwnerGuard owner(this);
    QCoro::Task<QJsonObject> task = readProvider(unitApiProvider).getOrganization();
    whileAlive(
        this, std::move(task),
        [this](QJsonObject answer) {
            // toObject() on a missing value gives an empty object, so a reply without an
            // organization or its settings ends at the check below and both lists keep what they
            // had.
            const QJsonValue settings = answer.value(u"organization").toObject().value(u"settings");
            if (!settings.isObject())
                return;
            m_insuranceOptions = PatientFormOptions::insuranceOptionsFromSettings(settings);
            m_tagOptions = PatientFormOptions::tagOptionsFromSettings(settings);
            notifyChanged();
        },
        [](const std::exception_ptr&) {});
}

QStringList PatientsPageState::availableTags() const
{
    // The set does the sorting and drops repeats. It compares case-sensitively, so "VIP" and "vip"
    // remain two tags.
    std::set<QString> tags(m_tagOptions.cbegin(), m_tagOptions.cend());
    if (m_page.hasValue()) {
        for (const QJsonObject& row : m_page.value()->rows) {
            for (const QJsonValue& tag : row.value(u"tags").toArray()) {
                if (!tag.toString().isEmpty())
                    tags.insert(tag.toString());
            }
        }
    }
    return QStringList(tags.cbegin(), tags.cend());
}

QList<PatientsPageState::EditorChoice> PatientsPageState::editorChoices(
    const QJsonObject& patient, const QString& field) const
{
    if (field == u"status")
        return { { QStringLiteral("Ativo"), QStringLiteral("Ativo") },
            { QStringLiteral("Inativo"), QStringLiteral("Inativo") } };
    // Any field other than status gets the insurance choices.
    const QString current = patient.value(u"insurance_name").toString().trimmed();
    QStringList options = m_insuranceOptions;
    options.removeAll(QStringLiteral("Outros"));
    QList<EditorChoice> choices;
    // "Outros" has just been removed from the options, so it appears only for a patient who
    // already has it. An insurer missing from the list goes first, keeping the current value
    // selectable; "unimed" would match an option "Unimed" and add nothing.
    if (!current.isEmpty() && !options.contains(current, Qt::CaseInsensitive))
        choices.append({ current, current });
    for (const QString& option : options)
        choices.append({ option, option });
    // Choosing no insurance yields JSON null, not an empty text.
    choices.append({ QStringLiteral("Sem convênio"), QJsonValue::Null });
    return choices;
}

void PatientsPageState::search(const QString& text)
{
    m_query.search = text.trimmed();
    load();
}

void PatientsPageState::setFilter(FilterField field, std::optional<QString> value)
{
    // The page number stays: the answer's page count brings it back within range.
    m_query.*field = std::move(value);
    load();
}

void PatientsPageState::sortByColumn(const QString& key, bool ascending)
{
    m_query.sort = key;
    m_query.order = ascending ? QStringLiteral("asc") : QStringLiteral("desc");
    // A new order changes which rows fall on each page but not their number, so pageLoaded() would
    // not move the page; it has to go back to 1 here.
    m_query.page = 1;
    load();
}

void PatientsPageState::applySort(const QString& value)
{
    m_query.applySortValue(value);
    m_query.page = 1;
    load();
}

void PatientsPageState::clearFilters()
{
    m_query.clearFilters();
    load();
}

void PatientsPageState::goToPage(int page)
{
    // Only the lower bound is enforced here; a number past the end is corrected by pageLoaded().
    m_query.page = std::max(1, page);
    // Another page starts from the placeholder rather than showing the old rows under the new number.
    forgetPage();
    load();
}

void PatientsPageState::forgetPage()
{
    // m_total is left alone, so pageCount() and shownPage() still answer while no rows are held.
    m_page.reset();
    Q_EMIT rowsReplaced();
    notifyChanged();
}

void PatientsPageState::setSelection(QList<QJsonObject> rows)
{
    // Setting the same rows again stays silent, so a redraw that reports its selection back cannot
    // trigger another redraw.
    if (rows == m_selection)
        return;
    m_selection = std::move(rows);
    notifyChanged();
}

void PatientsPageState::clearSelection()
{
    m_selection.clear();
    Q_EMIT selectionCleared();
    notifyChanged();
}

std::optional<PatientFieldEdits::Edit> PatientsPageState::beginFieldEdit(
    const QString& id, const QString& field, const QJsonValue& value)
{
    if (!m_page.hasValue())
        return std::nullopt;
    const JsonList& rows = m_page.value()->rows;
    const auto row = std::find_if(rows.cbegin(), rows.cend(),
        [&id](const QJsonObject& patient) { return jsonIdAsString(patient.value(u"id")) == id; });
    if (row == rows.cend())
        return std::nullopt;
    // The row's present value has to be read before showField() overwrites it, because m_edits
    // needs it in case the edit is refused.
    const PatientFieldEdits::Edit edit = m_edits.begin(id, field, row->value(field), value);
    showField(id, field, value);
    return edit;
}

void PatientsPageState::finishFieldEdit(
    const QString& id, const QString& field, PatientFieldEdits::Edit edit, bool accepted)
{
    // The edit is settled in m_edits even if its row has left the page meanwhile; showField() then
    // finds nothing to change.
    showField(id, field, m_edits.finish(id, field, edit, accepted));
}

void PatientsPageState::showField(const QString& id, const QString& field, const QJsonValue& value)
{
    PatientPage* page = m_page.edit();
    if (!page)
        return;
    for (QJsonObject& patient : page->rows) {
        if (jsonIdAsString(patient.value(u"id")) != id)
            continue;
        patientsPageApplyField(patient, field, value);
        // Emitted while the loop still walks page->rows, so a directly connected slot must not
        // replace or drop the rows.
        Q_EMIT rowChanged(patient);
    }
}

void PatientsPageState::setExporting(bool exporting)
{
    m_exporting = exporting;
    notifyChanged();
}

void PatientsPageState::setChangingStatus(bool changing)
{
    m_changingStatus = changing;
    notifyChanged();
}

} // namespace oravela

#include "moc_patients_page_state.cpp"
