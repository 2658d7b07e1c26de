#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QSet>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace oravela {

// A searchable list of team members with a tick each. The search folds accents and case and only hides
// rows: members ticked and then hidden stay chosen. Members without a numeric id are not offered.
class TeamChatMemberSelect : public QWidget
{
    Q_OBJECT

public:
    explicit TeamChatMemberSelect(QWidget* parent = nullptr);

    void setMembers(const JsonList& members);
    // The chosen ids in the members' order.
    QList<qint64> selected() const;
    void clearSelection();
    QLineEdit* search() const { return m_search; }
    QListWidget* list() const { return m_list; }
    // Ticks or unticks the member of that id, as a click on its row does.
    void setChosen(qint64 id, bool chosen);

Q_SIGNALS:
    void changed();

private:
    void refill();
    void paintAvatars();
    void itemChanged(QListWidgetItem* item);

    JsonList m_members;
    QSet<qint64> m_selected;
    QLineEdit* m_search;
    QListWidget* m_list;
    QLabel* m_empty;
    bool m_filling = false;
};

} // namespace oravela
