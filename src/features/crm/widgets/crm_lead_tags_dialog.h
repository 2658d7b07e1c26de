#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QHash>
#include <QStringList>

namespace oravela {

class AppTabChip;

// "Etiquetas do lead": one chip per clinic tag, ticked for the lead's own. A tap tags or untags the lead at
// once (and flips back when the service refused, or follows the lead read again when the answer was lost);
// while one change runs the chips wait.
class CrmLeadTagsDialog : public AppDialog
{
    Q_OBJECT

public:
    CrmLeadTagsDialog(QWidget* context, QString leadId, const JsonList& tags, const QStringList& leadTagIds);

    const QStringList& selected() const { return m_selected; }
    bool isBusy() const { return m_busy; }

private:
    void toggle(const QString& tagId);
    void showChips();
    void readTagsAgain();

    QString m_leadId;
    QStringList m_selected;
    QHash<QString, AppTabChip*> m_chips;
    bool m_busy = false;
};

QCoro::Task<> showCrmLeadTagsDialog(QWidget* context, QString leadId, JsonList tags, QStringList leadTagIds);

} // namespace oravela
