#pragma once

#include "core/json/json_read.h"

#include <QWidget>

class QListWidget;

namespace oravela {

// The members one may cite, above the composer while an "@" is being typed; a click picks one. Enter in the
// composer still sends; the rows are reached with Tab, where Enter or Space picks the current one.
class TeamChatMentionPicker : public QWidget
{
    Q_OBJECT

public:
    explicit TeamChatMentionPicker(QWidget* parent = nullptr);

    // Hidden when no member is given.
    void showMembers(const JsonList& members);
    QListWidget* list() const { return m_list; }
    QStringList names() const;
    // What a click on the row of that name does (false: no such row).
    bool pick(const QString& name);

Q_SIGNALS:
    void picked(const QString& name, qint64 userId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
};

} // namespace oravela
