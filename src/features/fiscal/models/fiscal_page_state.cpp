/*
 * Keeps what the fiscal page has chosen apart from what its last load brought. The filters and the
 * selected emitter feed query(), and the load's result comes back through apply(). No method here
 * starts a load, so after a change the caller has to run one. `m_emissorId` is the emitter wanted
 * and `m_data.emissorId` the one loaded; the two can differ while a load is under way.
 */
#include "features/fiscal/models/fiscal_page_state.h"

#include <utility>

namespace oravela {

void FiscalPageState::apply(FiscalPageData data)
{
    m_data = std::move(data);
    // The load's own choice is taken only when nothing is selected, so a late answer for emitter A
    // cannot undo a switch to B.
    if (!m_emissorId)
        m_emissorId = m_data.emissorId;
    // Nothing picked, nothing to drop: the usual opening need not walk thousands of invoices.
    if (m_selectedDrafts.isEmpty())
        return;
    QStringList drafts;
    // Read through a const view: the loaded list is shared with the load's own copy, and a detach would
    // copy every invoice.
    for (const NfseInvoice& invoice : std::as_const(m_data.invoices)) {
        if (invoice.status == NfseStatus::draft)
            drafts.append(invoice.id);
    }
    // A pick goes when its invoice has left the draft status and also when the loaded list no
    // longer contains it.
    m_selectedDrafts.removeIf([&drafts](const QString& id) { return !drafts.contains(id); });
}

bool FiscalPageState::hasActiveFilters() const
{
    return m_statusFilter || m_period != NfsePeriod::all || !m_search.isEmpty();
}

bool FiscalPageState::applySearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == m_search)
        return false;
    m_search = trimmed;
    return true;
}

void FiscalPageState::clearFilters()
{
    m_statusFilter.reset();
    m_period = NfsePeriod::all;
    m_search.clear();
}

FiscalPageQuery FiscalPageState::query(QDate today) const
{
    FiscalPageQuery query;
    query.emissorId = m_emissorId;
    if (m_statusFilter)
        query.filter.status = nfseStatusApiText(*m_statusFilter);
    if (!m_search.isEmpty())
        query.filter.q = m_search;
    if (const std::optional<QDate> from = nfsePeriodDateFrom(m_period, today))
        query.filter.dateFrom = from->toString(Qt::ISODate);
    return query;
}

void FiscalPageState::setDraftSelected(const QString& id, bool selected)
{
    if (!selected)
        m_selectedDrafts.removeAll(id);
    else if (!m_selectedDrafts.contains(id))
        m_selectedDrafts.append(id);
}

void FiscalPageState::selectEmissor(const std::optional<QString>& id)
{
    m_emissorId = id;
    // `m_data.emissorId` keeps the last load's value, so clearing `settingsLoaded` is what blocks
    // editing when that same emitter is selected again.
    m_data.status = {};
    m_data.settings = {};
    m_data.settingsLoaded = false;
    m_data.settingsError.clear();
}

bool FiscalPageState::configEditable() const { return m_data.settingsLoaded && m_data.emissorId == m_emissorId; }

QString FiscalPageState::configIdentity() const
{
    // The prefixes keep an emitter and a profile with the same id apart: "emissor:7" is not
    // "profile:7".
    if (m_emissorId)
        return QStringLiteral("emissor:") + *m_emissorId;
    if (m_data.settings.profile && m_data.settings.profile->id)
        return QStringLiteral("profile:") + *m_data.settings.profile->id;
    return QStringLiteral("new");
}

} // namespace oravela
