/*
 * Defines the tabs of the patient record page and resolves an address key to a position among
 * them. That position is an index into the one static list, so reordering the list changes the
 * indexes and, through its first entry, the tab opened for an unknown key.
 */
#include "features/patient_record/models/patient_record_tabs.h"

namespace oravela {

const QList<PatientRecordTab>& patientRecordTabs()
{
    // Keys must be lower case and unique, since the lookup lowers the wanted key and takes the
    // first match. Labels are free to differ from keys, as "juridico" does. A nullopt marks a tab
    // without a count.
    static const QList<PatientRecordTab> tabs {
        { QStringLiteral("dados"), QStringLiteral("Dados"), std::nullopt },
        { QStringLiteral("timeline"), QStringLiteral("Timeline"), std::nullopt },
        { QStringLiteral("atendimentos"), QStringLiteral("Atendimentos"), QStringLiteral("atendimentos") },
        { QStringLiteral("planos"), QStringLiteral("Planos"), QStringLiteral("planos") },
        { QStringLiteral("orcamentos"), QStringLiteral("Orçamentos"), QStringLiteral("orcamentos") },
        { QStringLiteral("financeiro"), QStringLiteral("Financeiro"), std::nullopt },
        { QStringLiteral("fotos"), QStringLiteral("Fotos"), QStringLiteral("fotos") },
        { QStringLiteral("juridico"), QStringLiteral("Compliance"), std::nullopt },
        { QStringLiteral("assinaturas"), QStringLiteral("Assinaturas"), QStringLiteral("assinaturas") },
        { QStringLiteral("notas"), QStringLiteral("Notas"), QStringLiteral("notas") },
        { QStringLiteral("atestados"), QStringLiteral("Atestados"), std::nullopt },
        { QStringLiteral("formularios"), QStringLiteral("Formulários"), std::nullopt },
        { QStringLiteral("saude"), QStringLiteral("Saúde"), std::nullopt },
    };
    return tabs;
}

int patientRecordTabIndex(const std::optional<QString>& key)
{
    if (!key)
        return 0;
    // Lowered before the alias test, so "Tratamento" also reaches the plans tab.
    QString wanted = key->toLower();
    // The clinical record names its plans tab "tratamento", and the addresses to either page use it.
    if (wanted == u"tratamento")
        wanted = QStringLiteral("planos");
    const QList<PatientRecordTab>& tabs = patientRecordTabs();
    for (int index = 0; index < tabs.size(); ++index) {
        if (tabs.at(index).key == wanted)
            return index;
    }
    return 0;
}

std::optional<qsizetype> patientRecordTabCount(const PatientRecordTab& tab, std::optional<qsizetype> count)
{
    // A count passed for a tab without a count key is dropped; for the others an unknown count
    // stays nullopt, which is different from a known 0.
    return tab.countKey ? count : std::nullopt;
}

} // namespace oravela
