/*
 * Ties the record page's tabs to their labels, address values and read permissions through one
 * static catalogue. The lookups walk that catalogue and stop at the first match, so labels and
 * address values have to stay unique in it. Labels chosen by medicalRecordTabLabels keep catalogue
 * order and can be handed to medicalRecordInitialTab, which turns an address value into an index
 * among them.
 */
#include "features/medical_records/models/medical_record_tabs.h"

#include "core/routing/route_location.h"

namespace oravela {

const QList<MedicalRecordTabInfo>& medicalRecordTabCatalogue()
{
    using T = MedicalRecordTab;
    // Row order is the order of the tabs. A row without address values, such as Fotos, cannot be
    // opened through the "tab" key, and the row without modules, Gravações, is shown whatever the
    // user may read.
    static const QList<MedicalRecordTabInfo> catalogue {
        { T::history, QStringLiteral("Histórico"), { QStringLiteral("evolucao"), QStringLiteral("historico") },
            { QStringLiteral("medical_records.evolutions") } },
        { T::documents, QStringLiteral("Documentos"), { QStringLiteral("documentos") },
            { QStringLiteral("medical_records.prescriptions"), QStringLiteral("medical_records.exams"),
                QStringLiteral("medical_records.certificates"), QStringLiteral("documents") } },
        { T::treatment, QStringLiteral("Tratamento"), { QStringLiteral("tratamento"), QStringLiteral("planos") },
            { QStringLiteral("treatment_plans") } },
        { T::procedures, QStringLiteral("Procedimentos"), { QStringLiteral("procedimentos") },
            { QStringLiteral("medical_records.evolutions") } },
        { T::recordings, QStringLiteral("Gravações"), { QStringLiteral("gravacoes") }, {} },
        { T::photos, QStringLiteral("Fotos"), {}, { QStringLiteral("medical_records.photos") } },
        { T::compliance, QStringLiteral("Compliance"), { QStringLiteral("compliance") },
            { QStringLiteral("signatures") } },
        { T::forms, QStringLiteral("Formulários"), {}, { QStringLiteral("patients.forms") } },
        { T::notes, QStringLiteral("Anotações"), {}, { QStringLiteral("patients.notes") } },
        { T::financial, QStringLiteral("Financeiro"), { QStringLiteral("financeiro") },
            { QStringLiteral("financial") } },
    };
    return catalogue;
}

namespace {

// The pointer aims into the static catalogue, so it stays valid after the call; it is null for an
// unknown label.
const MedicalRecordTabInfo* medicalRecordTabRow(const QString& label)
{
    for (const MedicalRecordTabInfo& info : medicalRecordTabCatalogue()) {
        if (info.label == label)
            return &info;
    }
    return nullptr;
}

} // namespace

QString medicalRecordTabLabel(MedicalRecordTab tab)
{
    for (const MedicalRecordTabInfo& info : medicalRecordTabCatalogue()) {
        if (info.tab == tab)
            return info.label;
    }
    return {};
}

std::optional<MedicalRecordTab> medicalRecordTabOfLabel(const QString& label)
{
    const MedicalRecordTabInfo* row = medicalRecordTabRow(label);
    return row ? std::optional(row->tab) : std::nullopt;
}

bool medicalRecordTabIsVisible(const UserMap& user, const QString& label)
{
    const MedicalRecordTabInfo* row = medicalRecordTabRow(label);
    if (!row)
        return false;
    if (row->readModules.isEmpty())
        return true;
    // Both grants are needed for this shortcut to all tabs. With one of them missing, the tab's
    // own modules decide below.
    if (hasTenantPermission(user, QStringLiteral("medical_records.read"))
        && canTenantAction(user, QStringLiteral("medical_records.evolutions"), QStringLiteral("read")))
        return true;
    // One readable module is enough. A user who may read "financial" alone gets Financeiro here,
    // and Gravações through the empty list above.
    return std::any_of(row->readModules.cbegin(), row->readModules.cend(),
        [&user](const QString& module) { return canTenantAction(user, module, QStringLiteral("read")); });
}

QStringList medicalRecordTabLabels(const std::function<bool(const QString&)>& shows)
{
    QStringList labels;
    for (const MedicalRecordTabInfo& info : medicalRecordTabCatalogue()) {
        // Tabs without modules are taken before `shows` is asked, so the predicate cannot hide
        // them.
        if (info.readModules.isEmpty() || shows(info.label))
            labels.append(info.label);
    }
    return labels;
}

std::optional<QString> medicalRecordTabForQuery(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    // The catalogue's address values are in lower case and without accents, so "Evolucao" opens
    // Histórico while "evolução" matches nothing.
    const QString key = value->toLower();
    for (const MedicalRecordTabInfo& info : medicalRecordTabCatalogue()) {
        if (info.queryKeys.contains(key))
            return info.label;
    }
    return std::nullopt;
}

int medicalRecordInitialTab(const std::optional<QString>& value, const QStringList& visibleLabels)
{
    const std::optional<QString> label = medicalRecordTabForQuery(value);
    // indexOf gives -1 for a tab that exists but is hidden from this user, and max turns that into
    // the first tab. With Histórico, Gravações and Fotos visible, "gravacoes" gives 1 and
    // "financeiro" gives 0. The result is 0 for an empty list too, so the caller has to check for
    // that before indexing.
    return label ? std::max(0, int(visibleLabels.indexOf(*label))) : 0;
}

QString prontuarioBackTarget(const std::optional<QString>& cameFrom, const QString& patientId)
{
    // An absent origin never equals the text, so it falls through to the list.
    if (cameFrom == QStringLiteral("ficha"))
        return QStringLiteral("/pacientes/") + encodePathSegment(patientId);
    return QStringLiteral("/pacientes");
}

} // namespace oravela
