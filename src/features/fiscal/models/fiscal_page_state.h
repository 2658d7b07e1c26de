#pragma once

#include "core/api/fiscal/fiscal_api.h"
#include "features/fiscal/models/fiscal_settings.h"
#include "features/fiscal/models/fiscal_status.h"
#include "features/fiscal/models/nfse_invoice.h"
#include "features/fiscal/models/nfse_period.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

namespace oravela {

// What one load of the fiscal page brought.
struct FiscalPageData
{
    FiscalStatus status;
    FiscalSettings settings;
    QList<EmissorSummary> emissores;
    QList<NfseInvoice> invoices;
    // The emitter the load was for (chosen by the load when none was selected); none for the clinic itself.
    std::optional<QString> emissorId;
    // Whether `settings` is that emitter's (or the clinic's) own profile. False when the emitter's record
    // could not be read: nothing else stands in for it, so a save cannot overwrite it with another profile.
    bool settingsLoaded = false;
    QString settingsError;
};

// What a load asks for.
struct FiscalPageQuery
{
    std::optional<QString> emissorId;
    FiscalInvoiceFilter filter;
};

// The fiscal page's state apart from its widgets: the filters, the drafts picked for approval, the emitter
// being configured and what the last load applied.
class FiscalPageState
{
public:
    const FiscalPageData& data() const { return m_data; }
    // Replaces everything the load brought; the picked drafts keep only those still drafts.
    void apply(FiscalPageData data);

    std::optional<NfseStatus> statusFilter() const { return m_statusFilter; }
    NfsePeriod period() const { return m_period; }
    const QString& search() const { return m_search; }
    bool hasActiveFilters() const;
    void setStatusFilter(std::optional<NfseStatus> status) { m_statusFilter = status; }
    void setPeriod(NfsePeriod period) { m_period = period; }
    // The trimmed text becomes the search; false when it equals the current one.
    bool applySearch(const QString& text);
    void clearFilters();
    FiscalPageQuery query(QDate today) const;

    const QStringList& selectedDrafts() const { return m_selectedDrafts; }
    bool isDraftSelected(const QString& id) const { return m_selectedDrafts.contains(id); }
    void setDraftSelected(const QString& id, bool selected);
    void clearSelection() { m_selectedDrafts.clear(); }

    const std::optional<QString>& selectedEmissorId() const { return m_emissorId; }
    // Another emitter: its status and settings are unknown until its own record has loaded.
    void selectEmissor(const std::optional<QString>& id);
    // The configuration may be edited and saved only over the selected emitter's own, loaded profile.
    bool configEditable() const;
    // The configuration tab is built afresh whenever this changes.
    QString configIdentity() const;

private:
    FiscalPageData m_data;
    std::optional<NfseStatus> m_statusFilter;
    NfsePeriod m_period = NfsePeriod::all;
    QString m_search;
    QStringList m_selectedDrafts;
    std::optional<QString> m_emissorId;
};

} // namespace oravela
