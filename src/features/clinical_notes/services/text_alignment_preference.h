#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class Preferences;

// The alignment every new note starts with on this computer: none (left), "center", "justify" or "right".
// One value for the whole preferences file, whoever signs in.
class TextAlignmentPreferenceNotifier : public Notifier
{
    Q_OBJECT

public:
    static inline const QString key = QStringLiteral("record_default_text_align_v1");

    explicit TextAlignmentPreferenceNotifier(Preferences& preferences, QObject* parent = nullptr);

    const std::optional<QString>& value() const { return m_value; }
    // Changes it at once and keeps it (none removes the stored value); false when the file could not keep it.
    bool set(std::optional<QString> value);
    // The editor's block attribute for it: {"align": …} for the three texts, empty otherwise.
    QJsonObject attribute() const;

private:
    Preferences& m_preferences;
    std::optional<QString> m_value;
};

extern const Provider<TextAlignmentPreferenceNotifier> textAlignmentPreferenceProvider;

} // namespace oravela
