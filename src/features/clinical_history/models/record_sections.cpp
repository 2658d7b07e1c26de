/*
 * Turns the loosely typed JSON of a history entry into titled text sections for the detail body.
 * Values first become trimmed text, and a blank text never becomes a section. One of three layouts
 * is then chosen by which metadata fields are present: legacy, anamnesis or execution. The legacy
 * layout also cuts its observations at emoji markers and drops repeated texts. Section titles
 * double as lookup keys for the icons, so their spelling must agree across the tables here.
 */
#include "features/clinical_history/models/record_sections.h"

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace oravela {

namespace {

struct RecordLabel
{
    const char* key;
    const char* title;
};

// The order of the rows is the order shown. It also decides which title keeps a text that two
// fields repeat, since the first one added wins.
constexpr RecordLabel legacyRecordLabels[] = {
    { "chief_complaint", "Queixa principal" },
    { "symptoms", "Sintomas" },
    { "physical_exam", "Exame físico" },
    { "diagnosis", "Diagnóstico" },
    { "treatment", "Conduta / Tratamento" },
    { "past_medical_history", "Histórico médico pregresso" },
    { "family_history", "Histórico familiar" },
    { "life_habits", "Hábitos de vida" },
    { "allergies", "Alergias" },
    { "current_medications", "Medicações em uso" },
    { "systems_review", "Revisão de sistemas" },
    { "exam_type", "Tipo de exame" },
    { "exam_requester", "Solicitante do exame" },
    { "exam_result", "Resultado do exame" },
    { "alert_type", "Tipo de alerta" },
    { "alert_description", "Descrição do alerta" },
    { "photo_description", "Descrição da foto" },
    { "photo_region", "Região" },
    { "photo_before_after", "Antes / Depois" },
};

constexpr RecordLabel anamnesisRecordLabels[] = {
    { "queixa_principal", "Queixa principal" },
    { "historia_doenca_atual", "História da doença atual" },
    { "antecedentes_pessoais", "Antecedentes pessoais" },
    { "antecedentes_familiares", "Antecedentes familiares" },
    { "medicamentos_em_uso", "Medicamentos em uso" },
    { "alergias", "Alergias" },
    { "habitos", "Hábitos" },
    { "observacoes", "Observações" },
};

// The marker is a char32_t because most of these signs lie outside the 16-bit range and take two
// QString units, which a single QChar could not hold.
struct ObservationMarker
{
    char32_t marker;
    const char* title;
};

constexpr ObservationMarker observationMarkers[] = {
    { U'\U0001F4DD', "Observações" },
    { U'\U0001F4CB', "Evolução" },
    { U'\U0001F489', "Dosagem aplicada" },
    { U'\U0001F4E6', "Materiais utilizados" },
    { U'\u2795', "Procedimentos adicionais" },
};

QString additionalProceduresText(const QJsonObject& metadata)
{
    const QJsonValue list = metadata.value(u"additional_procedures");
    if (!list.isArray())
        return {};
    QStringList names;
    for (const QJsonValue& item : list.toArray())
        names.append(recordValueText(item));
    return list.toArray().isEmpty() ? QString() : names.join(QStringLiteral(", "));
}

// Adds sections, skipping a text already shown under any title (case and spacing aside).
class LegacySectionList
{
public:
    void add(const QString& title, const QString& text)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return;
        // The key is built from the text and not from the title: "3 ml" and "3  ML" both give "3
        // ml", so the second is skipped, while two different texts may stand under the same title.
        const QString key = trimmed.toLower().simplified();
        if (m_seen.contains(key))
            return;
        m_seen.insert(key);
        m_sections.append({ title, trimmed });
    }
    QList<RecordSection> sections() const { return m_sections; }

private:
    QSet<QString> m_seen;
    QList<RecordSection> m_sections;
};

// The text after a marker often opens with the section's own name, which the title row already
// shows: "Evolução: melhora" under "Evolução" becomes "melhora". Trimming comes first because the
// pattern is anchored at the start, so the title further inside the text stays.
QString withoutRepeatedTitle(QString part, const QString& title)
{
    part = part.trimmed();
    const QRegularExpression repeated(
        QStringLiteral("^") + QRegularExpression::escape(title) + QStringLiteral("\\s*:?"),
        QRegularExpression::CaseInsensitiveOption);
    return part.remove(repeated).trimmed();
}

} // namespace

QString recordValueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble()) {
        // The fallback is formatted only when needed: formatting a double is slow, and every row reads ids.
        if (const QString whole = jsonIdAsString(value).value_or(QString()); !whole.isEmpty())
            return whole;
        return QString::number(value.toDouble()).trimmed();
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// An amount of 3 with the unit "ml" gives "3 ml"; with a blank unit it gives "3", without a
// trailing blank.
QString formatRecordDose(const QJsonValue& amount, const QJsonValue& unit)
{
    QStringList parts;
    for (const QString& part : { recordValueText(amount), recordValueText(unit) }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u' ');
}

// For "Retorno 📋 Evolução: melhora" the marker is found at 8 with length 2, so "Retorno" becomes
// "Observações" and the text from 10 on becomes "Evolução" with "melhora". Text without a marker
// comes back whole as "Observações".
QList<RecordSection> splitRecordObservations(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    struct Hit
    {
        qsizetype at;
        qsizetype length;
        QString title;
    };
    std::vector<Hit> hits;
    for (const ObservationMarker& marker : observationMarkers) {
        const QString sign = QString::fromUcs4(&marker.marker, 1);
        // The search resumes after the sign just found, so a marker used several times gives one
        // hit for each use.
        for (qsizetype at = trimmed.indexOf(sign); at >= 0; at = trimmed.indexOf(sign, at + sign.size()))
            hits.push_back({ at, sign.size(), QString::fromUtf8(marker.title) });
    }
    if (hits.empty())
        return { { QStringLiteral("Observações"), trimmed } };
    // Hits were gathered marker by marker, not in text order. Each part ends where the next hit
    // begins, so the slices below are right only once they are sorted by position.
    std::ranges::sort(hits, {}, &Hit::at);
    QList<RecordSection> parts;
    const QString before = trimmed.left(hits.front().at).trimmed();
    if (!before.isEmpty())
        parts.append({ QStringLiteral("Observações"), before });
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const qsizetype from = hits[i].at + hits[i].length;
        const qsizetype to = i + 1 < hits.size() ? hits[i + 1].at : trimmed.size();
        const QString part = withoutRepeatedTitle(trimmed.mid(from, to - from), hits[i].title);
        // Two markers in a row, or one at the very end, leave nothing between them and give no
        // section.
        if (!part.isEmpty())
            parts.append({ hits[i].title, part });
    }
    return parts;
}

// Triage, dose and additional procedures come from the metadata itself, the rest from its
// "legacy_fields". The order of the calls matters: a dose already written in the observations
// stays where it was found, and the same dose from the metadata fields is then skipped.
QList<RecordSection> legacyRecordSections(const QJsonObject& metadata)
{
    const QJsonObject legacy = readMap(metadata, u"legacy_fields");
    LegacySectionList list;
    list.add(QStringLiteral("Triagem"), recordValueText(metadata.value(u"triage")));
    list.add(QStringLiteral("Evolução"), recordValueText(legacy.value(u"current_illness_history")));
    for (const RecordSection& part : splitRecordObservations(recordValueText(legacy.value(u"observations"))))
        list.add(part.title, part.text);
    for (const RecordLabel& row : legacyRecordLabels)
        list.add(QString::fromUtf8(row.title), recordValueText(legacy.value(QLatin1String(row.key))));
    list.add(QStringLiteral("Dosagem aplicada"),
        formatRecordDose(metadata.value(u"dosage_amount"), metadata.value(u"dosage_unit")));
    list.add(QStringLiteral("Procedimentos adicionais"), additionalProceduresText(metadata));
    list.add(QStringLiteral("Justificativa dos adicionais"),
        recordValueText(metadata.value(u"additional_procedures_justification")));
    return list.sections();
}

// These fields sit directly in the metadata, and repeated texts are kept, unlike in the legacy
// layout.
QList<RecordSection> anamnesisRecordSections(const QJsonObject& metadata)
{
    QList<RecordSection> sections;
    for (const RecordLabel& row : anamnesisRecordLabels) {
        const QString text = recordValueText(metadata.value(QLatin1String(row.key)));
        if (!text.isEmpty())
            sections.append({ QString::fromUtf8(row.title), text });
    }
    return sections;
}

QList<RecordSection> executionRecordSections(const QJsonObject& metadata)
{
    const QString triage = recordValueText(metadata.value(u"triage"));
    const QString evolution = recordValueText(metadata.value(u"evolution"));
    // A dose or additional procedures alone do not make an execution layout; without triage or
    // evolution the list stays empty and the rich body is shown.
    if (triage.isEmpty() && evolution.isEmpty())
        return {};
    QList<RecordSection> sections;
    const std::pair<const char*, QString> rows[] = {
        { "Triagem", triage },
        { "Evolução", evolution },
        { "Dosagem aplicada", formatRecordDose(metadata.value(u"dosage_amount"), metadata.value(u"dosage_unit")) },
        { "Procedimentos adicionais", additionalProceduresText(metadata) },
    };
    for (const auto& [title, text] : rows) {
        if (!text.isEmpty())
            sections.append({ QString::fromUtf8(title), text });
    }
    return sections;
}

QList<RecordSection> recordDetailSections(const QJsonObject& entry)
{
    const QJsonObject metadata = readMap(entry, u"metadata");
    // A single key in "legacy_fields", even with a blank value, settles the choice: the other
    // layouts are not tried.
    if (!readMap(metadata, u"legacy_fields").isEmpty())
        return legacyRecordSections(metadata);
    const QList<RecordSection> anamnesis = anamnesisRecordSections(metadata);
    return anamnesis.isEmpty() ? executionRecordSections(metadata) : anamnesis;
}

// Only the anamnesis is asked besides the body, so legacy or execution fields without a body do
// not count as content.
bool recordHasContent(const QJsonObject& entry)
{
    return !readText(entry, u"body").trimmed().isEmpty()
        || !anamnesisRecordSections(readMap(entry, u"metadata")).isEmpty();
}

QStringList recordPhotoIds(const QJsonObject& metadata)
{
    QStringList ids;
    for (const QJsonValue& id : metadata.value(u"photo_file_ids").toArray()) {
        // Trimming serves only to reject blank ids; the id is returned exactly as stored. A
        // missing or non-array value gives an empty list.
        if (id.isString() && !id.toString().trimmed().isEmpty())
            ids.append(id.toString());
    }
    return ids;
}

QString recordSectionIcon(const QString& title)
{
    static const struct
    {
        const char16_t* title;
        const char16_t* icon;
    } icons[] = {
        { u"Triagem", u"monitor_heart" },
        { u"Evolução", u"timeline" },
        { u"Materiais utilizados", u"inventory_2" },
        { u"Dosagem aplicada", u"vaccines" },
        { u"Procedimentos adicionais", u"add_circle" },
        { u"Justificativa dos adicionais", u"add_circle" },
        { u"Observações", u"sticky_note_2" },
        { u"Queixa principal", u"report_problem" },
        { u"Diagnóstico", u"medical_information" },
        { u"Exame físico", u"accessibility_new" },
    };
    for (const auto& row : icons) {
        // The match is exact, accents and case included, so a title renamed in the tables above
        // falls back to "notes" until it is renamed here too.
        if (title == QStringView(row.title))
            return QString::fromUtf16(row.icon);
    }
    return QStringLiteral("notes");
}

} // namespace oravela
