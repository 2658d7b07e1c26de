#include "features/documents/models/prescription_medications_controller.h"

#include "core/json/json_read.h"

namespace oravela {

bool MedicationEntry::isEmpty() const
{
    return name.trimmed().isEmpty() && dosage.trimmed().isEmpty() && quantity.trimmed().isEmpty()
        && route.trimmed().isEmpty() && frequency.trimmed().isEmpty() && notes.trimmed().isEmpty();
}

MedicationEntry MedicationEntry::fromMap(const QJsonObject& map)
{
    return { readText(map, u"name"), readText(map, u"dosage"), readText(map, u"quantity"), readText(map, u"route"),
        readText(map, u"frequency"), readText(map, u"notes") };
}

QJsonObject MedicationEntry::toMap() const
{
    return { { "name", name.trimmed() }, { "dosage", dosage.trimmed() }, { "quantity", quantity.trimmed() },
        { "route", route.trimmed() }, { "frequency", frequency.trimmed() }, { "notes", notes.trimmed() } };
}

PrescriptionMedicationsController::PrescriptionMedicationsController(QObject* parent)
    : QObject(parent)
    , m_entries { MedicationEntry {} }
{
}

void PrescriptionMedicationsController::setEntry(int index, const MedicationEntry& entry)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries[index] = entry;
    emit entryEdited();
}

void PrescriptionMedicationsController::addEntry()
{
    m_entries.append(MedicationEntry {});
    emit entriesChanged();
}

void PrescriptionMedicationsController::removeEntry(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries.removeAt(index);
    if (m_entries.isEmpty())
        m_entries.append(MedicationEntry {});
    m_focused.reset();
    emit entriesChanged();
}

void PrescriptionMedicationsController::addAll(const QList<QJsonObject>& medications)
{
    for (const QJsonObject& map : medications) {
        const MedicationEntry entry = MedicationEntry::fromMap(map);
        if (m_focused && *m_focused < m_entries.size() && m_entries.at(*m_focused).isEmpty()) {
            m_entries[*m_focused] = entry;
            m_focused.reset();
            continue;
        }
        const auto empty
            = std::find_if(m_entries.begin(), m_entries.end(), [](const MedicationEntry& e) { return e.isEmpty(); });
        if (empty != m_entries.end())
            *empty = entry;
        else
            m_entries.append(entry);
    }
    emit entriesChanged();
}

void PrescriptionMedicationsController::clear()
{
    m_entries = { MedicationEntry {} };
    m_focused.reset();
    emit entriesChanged();
}

QList<QJsonObject> PrescriptionMedicationsController::payload() const
{
    QList<QJsonObject> maps;
    for (const MedicationEntry& entry : m_entries) {
        if (!entry.name.trimmed().isEmpty())
            maps.append(entry.toMap());
    }
    return maps;
}

} // namespace oravela

#include "moc_prescription_medications_controller.cpp"
