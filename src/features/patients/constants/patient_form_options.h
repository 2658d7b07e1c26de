#pragma once

#include <QJsonValue>
#include <QStringList>

#include <optional>

namespace oravela {

// The clinic's own lists of insurers, ways of finding the clinic and patient tags, read from the
// organisation settings (map "patients"); each falls back to its built-in list when the stored one is absent or
// holds no text, so none is ever empty.
class PatientFormOptions
{
public:
    static QStringList insuranceOptionsFromSettings(const QJsonValue& settings);
    static QStringList howFoundOptionsFromSettings(const QJsonValue& settings);
    static QStringList tagOptionsFromSettings(const QJsonValue& settings);

    static const QStringList& defaultInsuranceOptions();
    static const QStringList& defaultHowFoundOptions();
    static const QStringList& defaultTagOptions();

private:
    static QStringList readOptionList(const QJsonValue& settings, const QString& key);
    static QStringList normalizeOptions(
        const QStringList& raw, const QStringList& defaults, const std::optional<QString>& requiredTrailing);
};

} // namespace oravela
