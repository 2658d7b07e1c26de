#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace oravela {

// The six texts of a medication line, in the order every "all fields" walk takes.
enum class MedicationField { name, dosage, quantity, route, frequency, notes };
inline constexpr std::array<MedicationField, 6> medicationFields { MedicationField::name, MedicationField::dosage,
    MedicationField::quantity, MedicationField::route, MedicationField::frequency, MedicationField::notes };

// One medication line: its six texts and the dosages, routes and posologies the last suggestion applied to
// it offered. A line counts as written only once it has a name.
class MedicationDraft : public QObject
{
    Q_OBJECT

public:
    // The fields read from a suggestion or stored medication (dosage with its presentation, posology with
    // its duration); a line made this way carries no option lists.
    explicit MedicationDraft(const QJsonObject& map = {}, QObject* parent = nullptr);

    const QString& text(MedicationField field) const;
    // Tells the field's listeners when the text changes.
    void setText(MedicationField field, const QString& text);

    bool isEmpty() const;
    bool isNamed() const;
    // The six trimmed texts; none while the name is blank.
    std::optional<QJsonObject> toPayload() const;

    // Every field from the map (an absent value empties it), then the map's option lists.
    void fill(const QJsonObject& map);
    // Only the fields the map gives a value for, then the map's option lists.
    void merge(const QJsonObject& map);
    void clearFields();

    // `options` while the name typed is still the one they were suggested for; nothing otherwise.
    QStringList optionsFor(const QStringList& options) const;
    const QStringList& dosageOptions() const { return m_dosageOptions; }
    const QStringList& routeOptions() const { return m_routeOptions; }
    const QStringList& frequencyOptions() const { return m_frequencyOptions; }
    const QString& optionsName() const { return m_optionsName; }

    // Name and dosage, as the sheet titles the line.
    QString headline() const;
    // Posology, then the route after a dash.
    QString usage() const;
    QString quantityLabel() const;
    QString note() const;

Q_SIGNALS:
    void fieldChanged(oravela::MedicationField field);

private:
    void takeOptions(const QJsonObject& map);

    std::array<QString, 6> m_texts;
    QStringList m_dosageOptions;
    QStringList m_routeOptions;
    QStringList m_frequencyOptions;
    QString m_optionsName;
};

// The fields a map gives a line, in `medicationFields` order: name, dosage (+ presentation), quantity,
// route, frequency (+ duration), notes. A number under a text key reads as its digits.
std::array<QString, 6> medicationFieldsOf(const QJsonObject& map);
// At most the first 8 distinct (case aside) non-blank texts of a list value; nothing for a non-list.
QStringList medicationOptionList(const QJsonValue& value);

// The medication lines of a prescription or prescription template being written, and which one the
// form edits. There is always at least one line; the payload holds the named ones.
class PrescriptionMedicationsController : public QObject
{
    Q_OBJECT

public:
    explicit PrescriptionMedicationsController(QObject* parent = nullptr);

    const QList<MedicationDraft*>& drafts() const { return m_drafts; }
    int currentIndex() const { return m_current; }
    MedicationDraft* current() const { return m_drafts.at(m_current); }

    // Appends a line made from the map and makes it current.
    void add(const QJsonObject& map = {});
    // Fills the current line when it is blank, else the first blank one (made current), else appends one.
    void applySuggestion(const QJsonObject& map);
    void addAll(const JsonList& maps);
    // The medication picked in the search field, over what the current line holds.
    void completeCurrent(const QJsonObject& map);
    void edit(int index);
    // Removes the line; the only line is emptied instead.
    void removeAt(int index);
    void clear();

    // Runs on every change of any field of any line, present and future, for the controller's life.
    void addFieldListener(std::function<void()> callback);

    JsonList payload() const;
    QList<MedicationDraft*> written() const;
    bool isEmpty() const;

Q_SIGNALS:
    // A line was added, removed, made current or filled (typing into a field does not send it).
    void changed();

private:
    void attachListeners(MedicationDraft* draft);

    QList<MedicationDraft*> m_drafts;
    int m_current = 0;
    QList<std::function<void()>> m_fieldListeners;
};

} // namespace oravela
