#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <optional>

namespace oravela {

// One medication line of a prescription.
struct MedicationEntry
{
    QString name;
    QString dosage;
    QString quantity;
    QString route;
    QString frequency;
    QString notes;

    bool isEmpty() const;
    static MedicationEntry fromMap(const QJsonObject& map);
    QJsonObject toMap() const;
};

// The medication lines being written; there is always at least one (empty) line to type into.
class PrescriptionMedicationsController : public QObject
{
    Q_OBJECT

public:
    explicit PrescriptionMedicationsController(QObject* parent = nullptr);

    const QList<MedicationEntry>& entries() const { return m_entries; }
    void setEntry(int index, const MedicationEntry& entry);
    void addEntry();
    void removeEntry(int index);
    // Each map fills the focused empty line, else the first empty one, else a new line.
    void addAll(const QList<QJsonObject>& medications);
    void clear();
    void setFocusedEntry(std::optional<int> index) { m_focused = index; }
    // The lines with a medication name, trimmed, in order.
    QList<QJsonObject> payload() const;

Q_SIGNALS:
    // The lines were added, removed or replaced (not sent while typing into one).
    void entriesChanged();
    // A line was typed into.
    void entryEdited();

private:
    QList<MedicationEntry> m_entries;
    std::optional<int> m_focused;
};

} // namespace oravela
