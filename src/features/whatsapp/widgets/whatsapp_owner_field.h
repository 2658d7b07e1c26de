#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class AppSelectField;

// "Responsável": the team-chat member who owns the conversation, or "Sem dono". It only reports the choice;
// the host stores it. An owner the member list lacks is shown by the name the conversation gives, never as
// "Sem dono". Takes no room until the members have loaded (and none when there are none).
class WhatsAppOwnerField : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(std::optional<qint64>)>;

    WhatsAppOwnerField(
        std::optional<qint64> assignedTo, QString assignedName, Changed onChanged, QWidget* parent = nullptr);

    AppSelectField* select() const { return m_select; }

private:
    QCoro::Task<> load();

    std::optional<qint64> m_assignedTo;
    QString m_assignedName;
    Changed m_onChanged;
    AppSelectField* m_select;
};

} // namespace oravela
