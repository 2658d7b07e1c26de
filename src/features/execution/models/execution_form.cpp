#include "features/execution/models/execution_form.h"

#include "features/execution/models/execution_numbers.h"

#include <QJsonArray>

#include <cmath>

namespace oravela {

namespace {

bool formSameNumber(std::optional<double> a, std::optional<double> b) { return a && b && std::abs(*a - *b) < 1e-9; }

} // namespace

std::optional<QString> dayTriagePrefill(const QString& currentTriage, const QJsonValue& dayTriage)
{
    if (!currentTriage.trimmed().isEmpty() || !dayTriage.isObject())
        return std::nullopt;
    const QJsonValue text = dayTriage.toObject().value(u"text");
    const QString value = (text.isString() ? text.toString() : text.toVariant().toString()).trimmed();
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

std::optional<qint64> executionUserId(const QJsonValue& value)
{
    if (value.isDouble())
        return jsonWholePart(value);
    bool ok = false;
    const qint64 parsed = value.toVariant().toString().trimmed().toLongLong(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

void ExecutionForm::apply(const ExecutionComposition& composition)
{
    m_composition = composition;
    supplies.load(composition.supplies);
    photos.clear();
    for (const QJsonObject& photo : composition.photos)
        if (photo.value(u"file_id").isString())
            photos.append(QJsonObject { { "file_id", photo.value(u"file_id") }, { "url", readText(photo, u"url") },
                { "moment", readText(photo, u"moment", QStringLiteral("before")) } });
    prefillDose();
    if (dosageSupplyRow() && !composition.draft)
        syncDoseToSupply();
    hydrateDraft();
    if (const std::optional<QString> triage = dayTriagePrefill(texts.triage, composition.dayTriage))
        texts.triage = *triage;
}

bool ExecutionForm::opensOnLastTab() const
{
    return m_composition.procedureHistory.isEmpty() && m_composition.supplies.isEmpty() && !tracksDosage()
        && !m_composition.draft;
}

bool ExecutionForm::tracksDosage() const
{
    return m_composition.procedure && m_composition.procedure->value(u"track_dosage").toBool();
}

std::optional<int> ExecutionForm::dosageSupplyRow() const
{
    if (!tracksDosage() || !m_composition.procedure->value(u"dosage_stock_item_id").isString())
        return std::nullopt;
    const QString itemId = m_composition.procedure->value(u"dosage_stock_item_id").toString();
    for (int row = 0; row < supplies.size(); ++row)
        if (supplies.line(row).record.value(u"stock_item_id").toString() == itemId)
            return row;
    return std::nullopt;
}

bool ExecutionForm::doseLinked() const
{
    const std::optional<int> row = dosageSupplyRow();
    return row
        && readText(supplies.line(*row).record, u"unit").trimmed().toLower() == texts.doseUnit.trimmed().toLower();
}

bool ExecutionForm::doseNeedsJustification() const
{
    const std::optional<double> dose = executionNumber(texts.dose);
    return m_suggestion && dose && *dose > 0 && std::abs(*dose - m_suggestion->suggested) > 1e-9;
}

bool ExecutionForm::setDose(const QString& text)
{
    texts.dose = text;
    const QString before = dosageSupplyRow() ? supplies.line(*dosageSupplyRow()).quantityText : QString();
    syncDoseToSupply();
    return dosageSupplyRow() && supplies.line(*dosageSupplyRow()).quantityText != before;
}

bool ExecutionForm::setDoseUnit(const QString& text)
{
    texts.doseUnit = text;
    const QString before = dosageSupplyRow() ? supplies.line(*dosageSupplyRow()).quantityText : QString();
    syncDoseToSupply();
    return dosageSupplyRow() && supplies.line(*dosageSupplyRow()).quantityText != before;
}

bool ExecutionForm::setSupplyQuantity(int row, const QString& text)
{
    supplies.setQuantityText(row, text);
    if (dosageSupplyRow() != row || !doseLinked())
        return false;
    const std::optional<double> quantity = executionNumber(text);
    if (!quantity || formSameNumber(quantity, executionNumber(texts.dose)))
        return false;
    texts.dose = executionQuantityText(*quantity);
    return true;
}

std::optional<qint64> ExecutionForm::shownPerformer() const
{
    if (!m_performer)
        return std::nullopt;
    for (const QJsonObject& member : m_members)
        if (executionUserId(member.value(u"id")) == m_performer)
            return m_performer;
    return std::nullopt;
}

QJsonObject ExecutionForm::performerAsProfessional() const
{
    const std::optional<qint64> performer = m_performer;
    if (!performer)
        return {};
    QJsonObject professional { { "professional_user_id", *performer } };
    for (const QJsonObject& member : m_members) {
        const QString name = readText(member, u"name").trimmed();
        if (executionUserId(member.value(u"id")) == performer && !name.isEmpty()) {
            professional.insert("professional_name", name);
            break;
        }
    }
    return professional;
}

QJsonObject ExecutionForm::draftPayload() const
{
    const std::optional<double> dose = executionNumber(texts.dose);
    QJsonObject payload { { "notes", texts.notes }, { "triage", texts.triage }, { "evolution", texts.evolution },
        { "justification", texts.justification }, { "dosage_amount", dose ? QJsonValue(*dose) : QJsonValue() },
        { "dosage_unit", texts.doseUnit }, { "dosage_justification", texts.doseJustification } };
    if (const QJsonObject quantities = supplies.draftQuantities(); !quantities.isEmpty())
        payload.insert("quantities", quantities);
    if (const QJsonObject kits = supplies.draftKits(); !kits.isEmpty())
        payload.insert("kit_components", kits);
    if (const QJsonObject lots = supplies.draftLots(); !lots.isEmpty())
        payload.insert("lots", lots);
    if (const QJsonArray added = supplies.draftAdded(); !added.isEmpty())
        payload.insert("added_materials", added);
    QJsonArray drafted;
    for (const QJsonObject& photo : photos)
        drafted.append(QJsonObject { { "file_id", photo.value(u"file_id") }, { "moment", photo.value(u"moment") } });
    if (!drafted.isEmpty())
        payload.insert("photos", drafted);
    return payload;
}

QJsonObject ExecutionForm::executeBody(bool embedded) const
{
    QJsonObject body;
    const QString notes = texts.notes.trimmed();
    body.insert("notes", notes.isEmpty() ? QJsonValue() : QJsonValue(notes));
    const auto putText = [&body](const char* key, const QString& text) {
        if (!text.trimmed().isEmpty())
            body.insert(QLatin1String(key), text.trimmed());
    };
    putText("triage_notes", texts.triage);
    putText("evolution_notes", texts.evolution);
    putText("additional_justification", texts.justification);
    const std::optional<double> dose = executionNumber(texts.dose);
    if (tracksDosage() && dose && *dose > 0) {
        body.insert("dosage_amount", *dose);
        body.insert("dosage_unit", texts.doseUnit.trimmed());
        if (doseNeedsJustification())
            body.insert("dosage_justification", texts.doseJustification.trimmed());
    }
    if (const QJsonArray entries = supplies.executeEntries(); !entries.isEmpty())
        body.insert("supplies", entries);
    QJsonArray taken;
    for (const QJsonObject& photo : photos)
        taken.append(
            QJsonObject { { "stored_file_id", photo.value(u"file_id") }, { "moment", photo.value(u"moment") } });
    if (!taken.isEmpty())
        body.insert("photos", taken);
    if (m_performer)
        body.insert("performed_by_user_id", *m_performer);
    if (embedded)
        body.insert("skip_auto_signature", true);
    return body;
}

QJsonObject ExecutionForm::guidePreviewBody() const
{
    QJsonObject body = executeBody(false);
    for (const char* key : { "additional_justification", "photos" })
        body.remove(QLatin1String(key));
    body.remove(QStringLiteral("supplies"));
    if (const QJsonArray listed = supplies.screenEntries(); !listed.isEmpty())
        body.insert("supplies", listed);
    if (body.value(u"notes").isNull())
        body.remove(QStringLiteral("notes"));
    QJsonArray services;
    for (const QJsonObject& extra : extras)
        if (const QString service = readText(extra, u"service"); !service.isEmpty())
            services.append(service);
    if (!services.isEmpty())
        body.insert("additional_services", services);
    return body;
}

void ExecutionForm::prefillDose()
{
    m_suggestion.reset();
    if (!tracksDosage() && m_composition.dosageHistory.isEmpty())
        return;
    if (!m_composition.dosageHistory.isEmpty()) {
        const QJsonObject& last = m_composition.dosageHistory.front();
        texts.doseUnit = readText(last, u"dosage_unit");
        const std::optional<double> increment = m_composition.procedure
            ? executionNumber(m_composition.procedure->value(u"dosage_increment"))
            : std::nullopt;
        const std::optional<double> lastDose = executionNumber(last.value(u"dosage_amount"));
        if (increment && *increment > 0 && lastDose) {
            m_suggestion = ExecutionDoseSuggestion { *lastDose, *increment, *lastDose + *increment };
            texts.dose = executionQuantityText(m_suggestion->suggested);
        }
        return;
    }
    if (const std::optional<int> row = dosageSupplyRow()) {
        const QJsonObject& record = supplies.line(*row).record;
        if (executionNumber(record.value(u"quantity")).value_or(0) > 0)
            texts.dose = executionQuantityText(*executionNumber(record.value(u"quantity")));
        if (!readText(record, u"unit").trimmed().isEmpty())
            texts.doseUnit = readText(record, u"unit").trimmed();
    }
}

void ExecutionForm::syncDoseToSupply()
{
    const std::optional<int> row = dosageSupplyRow();
    const std::optional<double> dose = executionNumber(texts.dose);
    if (!row || !doseLinked() || !dose || *dose <= 0)
        return;
    if (!formSameNumber(dose, executionNumber(supplies.line(*row).quantityText)))
        supplies.setQuantityText(*row, executionQuantityText(*dose));
}

void ExecutionForm::hydrateDraft()
{
    if (!m_composition.draft)
        return;
    const QJsonObject payload = readMap(*m_composition.draft, u"payload");
    texts.notes = readText(payload, u"notes");
    texts.triage = readText(payload, u"triage");
    texts.evolution = readText(payload, u"evolution");
    texts.justification = readText(payload, u"justification");
    texts.doseJustification = readText(payload, u"dosage_justification");
    if (payload.value(u"dosage_amount").isDouble())
        texts.dose = executionQuantityText(payload.value(u"dosage_amount").toDouble());
    if (!readText(payload, u"dosage_unit").isEmpty())
        texts.doseUnit = readText(payload, u"dosage_unit");
    supplies.restoreDraft(payload);
}

} // namespace oravela
