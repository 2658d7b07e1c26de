#pragma once

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

// Which patient fields the clinic shows and requires, and which personal-data categories the signed-in
// user may not see on the loaded patient. Keys without a setting are shown and optional.
class PatientFieldSettings
{
public:
    // The placeholder the form shows for a value the service withheld.
    static inline const QString withheld = QStringLiteral("******");

    // Each entry {key, visible?, required?} replaces the setting of its key; other keys keep theirs.
    void apply(const QJsonArray& fields);
    void setHiddenCategories(QSet<QString> categories) { m_hidden = std::move(categories); }

    bool isVisible(const QString& key) const;
    bool isRequired(const QString& key) const;
    // `base`, followed by " *" when the key is required.
    QString label(const QString& base, const QString& key) const;
    // `message` when the key is required, not withheld from the user and `value` is blank.
    std::optional<QString> requiredError(const QString& key, const QString& value, const QString& message) const;
    bool isMasked(const QString& key) const;
    // The personal-data category of a field key; empty for keys never withheld.
    static QString categoryOf(const QString& key);

private:
    struct Setting
    {
        bool visible = true;
        bool required = false;
    };
    QHash<QString, Setting> m_settings;
    QSet<QString> m_hidden;
};

} // namespace oravela
