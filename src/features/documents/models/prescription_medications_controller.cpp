/*
 * Holds the medication lines of a prescription while it is edited and turns them into the maps to
 * be saved. Suggestions enter through the controller, which picks a line and has the draft fill or
 * merge its fields; payload() later collects the named drafts. Two signals report changes: a
 * draft's fieldChanged for a text, and the controller's changed for the set of lines, the current
 * one or a suggestion applied. The controller owns the drafts as their parent, and deletes them on
 * removal or clearing.
 */
#include "features/documents/models/prescription_medications_controller.h"

#include <QJsonArray>

namespace oravela {

namespace {

constexpr qsizetype maxMedicationOptions = 8;

QString medicationMapText(const QJsonObject& map, QStringView key) { return readText(map, key).trimmed(); }

// Empty parts are dropped first, so a missing one leaves no stray separator: "500 mg" with no
// presentation stays "500 mg".
QString joinMedicationParts(const QStringList& parts, const QString& separator = QStringLiteral(" "))
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(separator);
}

// The enum value is the index into the texts, the payload keys and the result of
// medicationFieldsOf, so all of them must keep the enum's order.
int medicationFieldIndex(MedicationField field) { return int(field); }

// There is no key for presentation or duration, because their texts have already been joined into
// dosage and frequency. A payload read back therefore gives the same fields.
const QStringList& payloadKeys()
{
    static const QStringList keys { QStringLiteral("name"), QStringLiteral("dosage"), QStringLiteral("quantity"),
        QStringLiteral("route"), QStringLiteral("frequency"), QStringLiteral("notes") };
    return keys;
}

} // namespace

std::array<QString, 6> medicationFieldsOf(const QJsonObject& map)
{
    return { medicationMapText(map, u"name"),
        joinMedicationParts({ medicationMapText(map, u"dosage"), medicationMapText(map, u"presentation") }),
        medicationMapText(map, u"quantity"), medicationMapText(map, u"route"),
        joinMedicationParts({ medicationMapText(map, u"frequency"), medicationMapText(map, u"duration") }),
        medicationMapText(map, u"notes") };
}

QStringList medicationOptionList(const QJsonValue& value)
{
    QStringList options;
    if (!value.isArray())
        return options;
    for (const QJsonValue& item : value.toArray()) {
        // The limit counts the options kept, so blanks and repeats do not use up places.
        if (options.size() >= maxMedicationOptions)
            break;
        // A number such as 500 becomes "500". Of texts that differ only in case, the first
        // spelling is kept.
        const QString text = item.isString() ? item.toString().trimmed() : item.toVariant().toString().trimmed();
        if (text.isEmpty() || options.contains(text, Qt::CaseInsensitive))
            continue;
        options.append(text);
    }
    return options;
}

MedicationDraft::MedicationDraft(const QJsonObject& map, QObject* parent)
    : QObject(parent)
    , m_texts(medicationFieldsOf(map))
{
}

const QString& MedicationDraft::text(MedicationField field) const { return m_texts[medicationFieldIndex(field)]; }

void MedicationDraft::setText(MedicationField field, const QString& text)
{
    QString& held = m_texts[medicationFieldIndex(field)];
    // Setting the same text again sends no signal, so a listener that writes the value back does
    // not start a loop.
    if (held == text)
        return;
    held = text;
    Q_EMIT fieldChanged(field);
}

bool MedicationDraft::isEmpty() const
{
    // White space counts as empty. A line with a dosage but no name is not empty, yet it is not
    // named either, so it is left out of the payload.
    for (const QString& text : m_texts) {
        if (!text.trimmed().isEmpty())
            return false;
    }
    return true;
}

bool MedicationDraft::isNamed() const { return !text(MedicationField::name).trimmed().isEmpty(); }

std::optional<QJsonObject> MedicationDraft::toPayload() const
{
    if (!isNamed())
        return std::nullopt;
    QJsonObject map;
    for (MedicationField field : medicationFields)
        map.insert(payloadKeys().at(medicationFieldIndex(field)), text(field).trimmed());
    return map;
}

void MedicationDraft::fill(const QJsonObject& map)
{
    const std::array<QString, 6> texts = medicationFieldsOf(map);
    for (MedicationField field : medicationFields)
        setText(field, texts[medicationFieldIndex(field)]);
    // The option lists are replaced after the texts, so fieldChanged listeners run while the old
    // lists are still in place. The controller sends changed once both are done.
    takeOptions(map);
}

void MedicationDraft::merge(const QJsonObject& map)
{
    const std::array<QString, 6> texts = medicationFieldsOf(map);
    for (MedicationField field : medicationFields) {
        const QString& given = texts[medicationFieldIndex(field)];
        if (!given.isEmpty())
            setText(field, given);
    }
    // The lists are replaced even when the map has none, unlike the texts, which a missing value
    // leaves alone.
    takeOptions(map);
}

void MedicationDraft::clearFields()
{
    for (MedicationField field : medicationFields)
        setText(field, QString());
    m_dosageOptions.clear();
    m_routeOptions.clear();
    m_frequencyOptions.clear();
    m_optionsName.clear();
}

void MedicationDraft::takeOptions(const QJsonObject& map)
{
    m_dosageOptions = medicationOptionList(map.value(u"dosages"));
    m_routeOptions = medicationOptionList(map.value(u"routes"));
    m_frequencyOptions = medicationOptionList(map.value(u"frequencies"));
    // Remembers which medication the lists belong to, in lower case for the comparison in
    // optionsFor.
    m_optionsName = medicationMapText(map, u"name").toLower();
}

QStringList MedicationDraft::optionsFor(const QStringList& options) const
{
    // Without the check on the remembered name, a blank name field would match lists that came
    // without a name.
    if (options.isEmpty() || m_optionsName.isEmpty())
        return {};
    // Lists given for "Dipirona" still apply to "dipirona " but not to "Dipirona S"; they return
    // if the name is typed back.
    return text(MedicationField::name).trimmed().toLower() == m_optionsName ? options : QStringList {};
}

QString MedicationDraft::headline() const
{
    return joinMedicationParts({ text(MedicationField::name).trimmed(), text(MedicationField::dosage).trimmed() });
}

QString MedicationDraft::usage() const
{
    return joinMedicationParts(
        { text(MedicationField::frequency).trimmed(), text(MedicationField::route).trimmed() }, QStringLiteral(" — "));
}

QString MedicationDraft::quantityLabel() const { return text(MedicationField::quantity).trimmed(); }

QString MedicationDraft::note() const { return text(MedicationField::notes).trimmed(); }

PrescriptionMedicationsController::PrescriptionMedicationsController(QObject* parent)
    : QObject(parent)
{
    // Gives the form its first blank line, which current() needs because it indexes the list
    // directly.
    add();
}

void PrescriptionMedicationsController::attachListeners(MedicationDraft* draft)
{
    for (const std::function<void()>& callback : std::as_const(m_fieldListeners))
        connect(draft, &MedicationDraft::fieldChanged, draft, [callback] { callback(); });
}

void PrescriptionMedicationsController::add(const QJsonObject& map)
{
    auto* draft = new MedicationDraft(map, this);
    // Listeners are attached after the constructor has set the texts, so a line made from a map
    // reports itself through changed and not through the field listeners.
    attachListeners(draft);
    m_drafts.append(draft);
    m_current = int(m_drafts.size()) - 1;
    Q_EMIT changed();
}

void PrescriptionMedicationsController::applySuggestion(const QJsonObject& map)
{
    // The current line is tried first, even if an earlier one is blank too. With lines A, blank, B
    // and B current, the blank second line is filled and becomes current.
    if (current()->isEmpty()) {
        current()->fill(map);
        Q_EMIT changed();
        return;
    }
    for (int i = 0; i < m_drafts.size(); ++i) {
        if (m_drafts.at(i)->isEmpty()) {
            m_drafts.at(i)->fill(map);
            m_current = i;
            Q_EMIT changed();
            return;
        }
    }
    add(map);
}

void PrescriptionMedicationsController::addAll(const JsonList& maps)
{
    // Going through applySuggestion lets the first map use the blank starting line, so two maps on
    // a new controller give two lines, not three.
    for (const QJsonObject& map : maps)
        applySuggestion(map);
}

void PrescriptionMedicationsController::completeCurrent(const QJsonObject& map)
{
    current()->merge(map);
    Q_EMIT changed();
}

void PrescriptionMedicationsController::edit(int index)
{
    if (index < 0 || index >= m_drafts.size())
        return;
    m_current = index;
    Q_EMIT changed();
}

void PrescriptionMedicationsController::removeAt(int index)
{
    if (index < 0 || index >= m_drafts.size())
        return;
    if (m_drafts.size() == 1) {
        // The draft object itself is kept, so pointers to it stay valid, and its field listeners
        // hear the texts being emptied.
        m_drafts.first()->clearFields();
    } else {
        // Pointers to this draft taken earlier from drafts() or current() are invalid from here
        // on.
        delete m_drafts.takeAt(index);
        // Removing the last of three lines while it is current moves the index from 2 to 1,
        // keeping it inside the list.
        m_current = std::clamp(m_current, 0, int(m_drafts.size()) - 1);
    }
    Q_EMIT changed();
}

void PrescriptionMedicationsController::clear()
{
    qDeleteAll(m_drafts);
    // The deleted pointers must leave the list before add() sends changed, as its listeners may
    // walk the drafts.
    m_drafts.clear();
    m_current = 0;
    add();
}

void PrescriptionMedicationsController::addFieldListener(std::function<void()> callback)
{
    // Keeping the callback lets attachListeners connect it to lines added later; the loop covers
    // those already present. Adding the same callback twice makes it run twice.
    m_fieldListeners.append(callback);
    for (MedicationDraft* draft : std::as_const(m_drafts))
        connect(draft, &MedicationDraft::fieldChanged, draft, [callback] { callback(); });
}

JsonList PrescriptionMedicationsController::payload() const
{
    JsonList maps;
    for (const MedicationDraft* draft : m_drafts) {
        // Unnamed lines are skipped, so a position in the payload can differ from the one in
        // drafts().
        if (std::optional<QJsonObject> map = draft->toPayload())
            maps.append(*map);
    }
    return maps;
}

QList<MedicationDraft*> PrescriptionMedicationsController::written() const
{
    QList<MedicationDraft*> named;
    for (MedicationDraft* draft : m_drafts) {
        if (draft->isNamed())
            named.append(draft);
    }
    return named;
}

// True when no line has a name, even if one holds other texts; this is a looser test than the
// draft's own isEmpty().
bool PrescriptionMedicationsController::isEmpty() const { return written().isEmpty(); }

} // namespace oravela

#include "moc_prescription_medications_controller.cpp"
