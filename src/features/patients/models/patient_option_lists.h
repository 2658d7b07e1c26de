#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The three lists of the patient form the clinic edits (insurers, ways of finding the clinic, tags), with
// the rules of the settings tab: "Outros" stays the last insurer and cannot be changed, no repeats.
class PatientOptionLists
{
public:
    enum class Kind { insurance, howFound, tag };

    static QString segmentLabel(Kind kind);
    static QString noun(Kind kind);
    static QString settingsKey(Kind kind);

    // Reads the three lists from the organisation settings (defaults where the clinic stored none).
    void read(const QJsonValue& settings);
    const QStringList& list(Kind kind) const;

    static bool isProtected(Kind kind, const QString& entry);
    // Adds (no index) or renames an entry; answers the notice to show when refused.
    std::optional<QString> put(Kind kind, std::optional<qsizetype> index, const QString& text);
    // Answers the notice to show when the entry may not be removed.
    std::optional<QString> remove(Kind kind, qsizetype index);
    void move(Kind kind, qsizetype from, qsizetype to);

    // Why the lists may not be saved, or nothing.
    std::optional<QString> saveBlocker() const;
    // `settings` (the organisation's, as just read) with the three lists put under "patients".
    QJsonObject mergedInto(const QJsonObject& settings) const;

private:
    QStringList& edit(Kind kind);
    void keepOthersLast();

    QStringList m_insurance;
    QStringList m_howFound;
    QStringList m_tags;
};

} // namespace oravela
