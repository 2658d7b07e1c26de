#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// The "Maquininhas" settings: the clinic's card machines with what each charges, added, edited and (for
// users who may delete) removed. Asks the page to load again after every change.
class CardMachineSettings : public QWidget
{
    Q_OBJECT

public:
    explicit CardMachineSettings(QWidget* parent = nullptr);

    void setData(const JsonList& machines, const JsonList& bankAccounts, bool canDelete);
    void editMachine(const std::optional<QJsonObject>& machine);
    QWidget* machineList() const { return m_list; }

signals:
    void reloadRequested();

private:
    QWidget* machineTile(const QJsonObject& machine, bool canDelete);
    void deleteMachine(const QJsonObject& machine);

    JsonList m_bankAccounts;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    // The records whose deletion is asked or on its way: pressing it again meanwhile does nothing.
    QSet<QString> m_deleting;
};

} // namespace oravela
