#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class AppSelectField;

// "Responsável": the team-chat member who owns the conversation, or "Sem dono". It only reports the choice;
// the host stores it. An owner the member list lacks is shown by the name the conversation gives, never as
// "Sem dono". Takes no room until the members have loaded (and none when there are none). `setOwner` changes
// what it shows without reporting, for a change the service refused.
class WhatsAppOwnerField : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(std::optional<qint64>)>;

    WhatsAppOwnerField(
        std::optional<qint64> assignedTo, QString assignedName, Changed onChanged, QWidget* parent = nullptr);

    AppSelectField* select() const { return m_select; }
    void setOwner(std::optional<qint64> owner);

private:
    QCoro::Task<> load();

    // The conversation's owner when the field was made, named even off the member list.
    std::optional<qint64> m_assignedTo;
    std::optional<qint64> m_shown;
    QString m_assignedName;
    Changed m_onChanged;
    AppSelectField* m_select;
};

} // namespace oravela
