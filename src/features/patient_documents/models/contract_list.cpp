/*
 * Derives what a patient's contract list shows from the contracts' JSON: labels, badges, filter
 * options, date lines and the cells of the wide table. filterContracts is the main path: it
 * normalises the search once, asks keeps about each contract and sorts what is left by creation
 * instant. The filter options and the labels come from the same tables, so a new entry there
 * appears in both. Contracts are only read, and missing or wrongly typed text counts as empty.
 */
#include "features/patient_documents/models/contract_list.h"

#include "core/time/service_instant.h"

#include <algorithm>

namespace oravela {

namespace {

// A list and not a map, because its order is the order of the filter options. "sent", which
// contractBadge also accepts, has no entry here.
const QList<std::pair<QString, QString>>& statusLabels()
{
    static const QList<std::pair<QString, QString>> labels {
        { QStringLiteral("draft"), QStringLiteral("Rascunho") },
        { QStringLiteral("pending"), QStringLiteral("Pendente de juntada") },
        { QStringLiteral("signed"), QStringLiteral("Assinado") },
        { QStringLiteral("refused"), QStringLiteral("Recusado") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelado") },
    };
    return labels;
}

const QList<std::pair<QString, QString>>& categoryLabels()
{
    static const QList<std::pair<QString, QString>> labels {
        { QStringLiteral("termo_consentimento"), QStringLiteral("Termo de consentimento") },
        { QStringLiteral("termo_uso_imagem"), QStringLiteral("Termo de uso de imagem") },
        { QStringLiteral("contrato_servicos"), QStringLiteral("Contrato de serviços") },
        { QStringLiteral("termo_responsabilidade"), QStringLiteral("Termo de responsabilidade") },
        { QStringLiteral("outro"), QStringLiteral("Outro") },
    };
    return labels;
}

// A value without an entry comes back unchanged, so an unknown status or category shows as its raw
// text instead of a blank.
QString labelIn(const QList<std::pair<QString, QString>>& labels, const QString& value)
{
    for (const auto& [key, label] : labels) {
        if (key == value)
            return label;
    }
    return value;
}

QList<AppSelectOption> optionsOf(const QList<std::pair<QString, QString>>& labels)
{
    QList<AppSelectOption> options;
    for (const auto& [key, label] : labels)
        options.append({ key, label });
    return options;
}

// Reads record[key], or record[key][inner] when inner is given. A missing key, a null, a number or
// a non-object on the way gives an empty string, so callers need no type checks.
QString textAt(const QJsonObject& record, QStringView key, QStringView inner = {})
{
    const QJsonValue value = record.value(key);
    if (inner.isEmpty())
        return value.isString() ? value.toString() : QString();
    const QJsonValue nested = value.toObject().value(inner);
    return nested.isString() ? nested.toString() : QString();
}

// Unlike textAt, this also accepts values that are not text: a number or false is present; a
// missing key, null and "" are not.
bool present(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return !value.isNull() && !value.isUndefined() && !(value.isString() && value.toString().isEmpty());
}

QString searchText(const QJsonObject& contract)
{
    // The category goes in by its label, so "uso de imagem" matches and "termo_uso_imagem" does
    // not. Parts are joined by a space, so a query can span two neighbours: the term "Termo A" by
    // "Ana" becomes "termo a ana", which "a ana" finds.
    QStringList parts;
    for (const QString& part : { textAt(contract, u"template_name"), textAt(contract, u"creator", u"name"),
             textAt(contract, u"template", u"category").isEmpty()
                 ? QString()
                 : contractCategoryLabel(textAt(contract, u"template", u"category")),
             textAt(contract, u"print_template", u"name"), textAt(contract, u"message_sent"),
             textAt(contract, u"custom_content", u"body") }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u' ').toLower();
}

bool inPeriod(const QJsonObject& contract, const PeriodSelection& period, const ClinicClock& clock)
{
    // A period lacking either end does not filter at all, so contracts with an unreadable
    // created_at pass here.
    if (!period.start.isValid() || !period.end.isValid())
        return true;
    const std::optional<QDateTime> created = parseServiceInstant(contract.value(u"created_at"));
    // Once a period applies, a contract that cannot be placed in time is left out.
    if (!created)
        return false;
    const std::optional<QDate> day = serviceClinicDay(contract.value(u"created_at"), clock);
    // Both ends belong to the period: from 1 to 31 March keeps contracts created on either of
    // those days.
    return day && *day >= period.start && *day <= period.end;
}

bool keeps(const QJsonObject& contract, const ContractFilters& filters, const QString& query, const ClinicClock& clock)
{
    // contractStatus turns a missing status into "draft", so filtering by drafts keeps those
    // contracts too.
    if (filters.status && contractStatus(contract) != *filters.status)
        return false;
    const QString category = textAt(contract, u"template", u"category");
    // contractWithoutTemplate asks for an empty category, which covers a contract without a
    // template and one whose template has no category. Any other type must equal the stored key.
    if (filters.type && (*filters.type == contractWithoutTemplate ? !category.isEmpty() : category != *filters.type))
        return false;
    // Trimmed because contractCreatorNames offers trimmed names; an untrimmed comparison would
    // lose the contracts whose stored name has outer spaces.
    if (filters.creator && textAt(contract, u"creator", u"name").trimmed() != *filters.creator)
        return false;
    if (!inPeriod(contract, filters.period, clock))
        return false;
    // The query must arrive trimmed and in lower case, as filterContracts prepares it, because
    // searchText is lower case. Its text is built last, only for contracts that passed the other
    // filters.
    return query.isEmpty() || searchText(contract).contains(query);
}

qint64 createdMs(const QJsonObject& contract)
{
    const std::optional<QDateTime> created = parseServiceInstant(contract.value(u"created_at"));
    // An unreadable created_at counts as 1 January 1970, which puts the contract behind those
    // created later.
    return created ? created->toMSecsSinceEpoch() : 0;
}

} // namespace

bool ContractFilters::active() const
{
    // The period counts only with both ends valid, the same rule inPeriod uses, so the default
    // "all" period is not an active filter.
    return !search.isEmpty() || status || type || creator || (period.start.isValid() && period.end.isValid());
}

QString contractStatus(const QJsonObject& contract)
{
    const QString status = textAt(contract, u"status");
    return status.isEmpty() ? QStringLiteral("draft") : status;
}

bool contractIsDraft(const QJsonObject& contract) { return contractStatus(contract) == u"draft"; }

QString contractStatusLabel(const QString& status) { return labelIn(statusLabels(), status); }
QString contractCategoryLabel(const QString& category) { return labelIn(categoryLabels(), category); }

QString contractDeliveryLabel(const QString& method)
{
    static const QList<std::pair<QString, QString>> labels {
        { QStringLiteral("email"), QStringLiteral("E-mail") },
        { QStringLiteral("whatsapp"), QStringLiteral("WhatsApp") },
        { QStringLiteral("in_person"), QStringLiteral("Presencial") },
        { QStringLiteral("upload"), QStringLiteral("Juntada manual") },
    };
    return labelIn(labels, method);
}

QList<AppSelectOption> contractStatusOptions()
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todos") } };
    options.append(optionsOf(statusLabels()));
    return options;
}

QList<AppSelectOption> contractTypeOptions()
{
    // The second option's value must stay the constant that keeps compares with; otherwise it
    // would be matched as an ordinary category.
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todos") },
        { contractWithoutTemplate, QStringLiteral("Sem modelo base") } };
    options.append(optionsOf(categoryLabels()));
    return options;
}

// Timestamps come before the status text, and the furthest stage is tested first: refused_at, then
// signed_at, then sent_at. A contract still marked "draft" but with a sent_at therefore shows
// "Pendente de juntada". Reordering these tests changes the badge of contracts that carry several
// timestamps.
ContractBadge contractBadge(const QJsonObject& contract)
{
    const QString status = contractStatus(contract);
    const ContractBadge refused { QStringLiteral("Recusado"), ContractBadgeTone::danger, QStringLiteral("block") };
    const ContractBadge signedBadge { QStringLiteral("Assinado"), ContractBadgeTone::success,
        QStringLiteral("check_circle") };
    const ContractBadge waiting { QStringLiteral("Pendente de juntada"), ContractBadgeTone::gold,
        QStringLiteral("hourglass") };
    if (present(contract, u"refused_at"))
        return refused;
    if (present(contract, u"signed_at"))
        return signedBadge;
    if (present(contract, u"sent_at") || status == u"pending" || status == u"sent")
        return waiting;
    if (status == u"signed")
        return signedBadge;
    // A refusal known only from the status takes another icon than one with a refused_at.
    if (status == u"refused")
        return { QStringLiteral("Recusado"), ContractBadgeTone::danger, QStringLiteral("cancel") };
    if (status == u"draft")
        return { QStringLiteral("Rascunho"), ContractBadgeTone::info, QStringLiteral("edit") };
    // "cancelled" ends here as "Cancelado" in the neutral tone, and an unknown status shows its
    // raw text.
    return { contractStatusLabel(status), ContractBadgeTone::neutral, QStringLiteral("info") };
}

QStringList contractCreatorNames(const JsonList& contracts)
{
    QStringList names;
    for (const QJsonObject& contract : contracts) {
        const QString name = textAt(contract, u"creator", u"name").trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    // Comparison is by code unit, not by language: "Zeca" comes before "Álvaro", and capitals
    // before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

JsonList filterContracts(const JsonList& contracts, const ContractFilters& filters, const ClinicClock& clock)
{
    const QString query = filters.search.trimmed().toLower();
    JsonList kept;
    for (const QJsonObject& contract : contracts) {
        if (keeps(contract, filters, query, clock))
            kept.append(contract);
    }
    // Stable, so contracts with the same instant, including those without a readable one, keep the
    // order they came in.
    std::stable_sort(kept.begin(), kept.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return createdMs(a) > createdMs(b); });
    return kept;
}

QString contractDate(const QJsonValue& value, const ClinicClock& clock)
{
    if (value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty()))
        return QStringLiteral("—");
    if (const std::optional<QDateTime> at = serviceClinicTime(value, clock))
        return at->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // Going through QVariant lets an unreadable number show its digits; QJsonValue::toString would
    // give an empty text for it.
    return value.toVariant().toString();
}

QString contractShortLabel(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A text of 22 stays whole; from 23 on, 21 are kept and the ellipsis is the 22nd. Lengths are
    // UTF-16 units.
    return trimmed.size() > 22 ? trimmed.left(21) + QStringLiteral("…") : trimmed;
}

QString contractCreatedLine(const QJsonObject& contract, const ClinicClock& clock)
{
    QString line = QStringLiteral("Criado em ") + contractDate(contract.value(u"created_at"), clock);
    const QString creator = textAt(contract, u"creator", u"name").trimmed();
    if (!creator.isEmpty())
        line += QStringLiteral(" por ") + contractShortLabel(creator);
    return line;
}

QString contractProgressLine(const QJsonObject& contract, const ClinicClock& clock)
{
    QStringList parts;
    const QString method = textAt(contract, u"delivery_method");
    if (!method.isEmpty())
        parts.append(contractDeliveryLabel(method));
    // Listed in the order they are shown. A contract sent by WhatsApp and not yet opened gives
    // "WhatsApp · Enviado 05/03/2024 14:30".
    const std::pair<QStringView, QString> steps[] = { { u"sent_at", QStringLiteral("Enviado ") },
        { u"viewed_at", QStringLiteral("Recebido ") }, { u"signed_at", QStringLiteral("Assinado ") } };
    for (const auto& [key, prefix] : steps) {
        // present and contractDate treat the same values as absent, so this test keeps dashes out
        // of the line.
        if (present(contract, key))
            parts.append(prefix + contractDate(contract.value(key), clock));
    }
    const QString signer = textAt(contract, u"icp_signer_info", u"name").trimmed();
    if (!signer.isEmpty())
        parts.append(QStringLiteral("ICP: ") + contractShortLabel(signer));
    return parts.join(QStringLiteral(" · "));
}

namespace contract_table {

// At 1500 px the term gets 480, at 1240 exactly 220. Below that it stays at 220 and the table is
// wider than the space. fixedWidth equals 200 + 130 + 3 × 150 + 240, so a changed column width
// needs the same change there.
int termWidth(int available) { return std::max(available - fixedWidth, leastTermWidth); }

Cells cellsOf(const QJsonObject& contract, const ClinicClock& clock)
{
    // Cells without a value hold a dash, which contractDate supplies for the dates; signer alone
    // stays empty.
    Cells cells;
    const QString name = textAt(contract, u"template_name");
    cells.term = name.isEmpty() ? QStringLiteral("—") : name;
    cells.created = contractCreatedLine(contract, clock);
    const QString method = textAt(contract, u"delivery_method");
    cells.delivery = method.isEmpty() ? QStringLiteral("—") : contractDeliveryLabel(method);
    cells.sent = contractDate(contract.value(u"sent_at"), clock);
    cells.received = contractDate(contract.value(u"viewed_at"), clock);
    cells.signedAt = contractDate(contract.value(u"signed_at"), clock);
    const QString signer = textAt(contract, u"icp_signer_info", u"name").trimmed();
    if (!signer.isEmpty())
        cells.signer = QStringLiteral("ICP: ") + contractShortLabel(signer);
    return cells;
}

} // namespace contract_table

} // namespace oravela
