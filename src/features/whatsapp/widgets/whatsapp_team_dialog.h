#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// Creates or edits one attendance team: its name, whether it receives new conversations and who belongs to
// it. The save runs inside the dialog, which stays open with what was chosen when the service refuses.
class WhatsAppTeamDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("whatsapp_team");

    WhatsAppTeamDialog(QWidget* context, std::optional<QJsonObject> team, JsonList members);

    bool isEditing() const { return m_team.has_value(); }
    QLineEdit* nameField() const { return m_name; }
    QCheckBox* defaultBox() const { return m_default; }
    QCheckBox* memberBox(qint64 id) const;
    QPushButton* saveButton() const { return m_save; }
    // Where a save whose answer was lost is noted.
    void noteLostAnswersIn(std::shared_ptr<bool> lost) { m_lost = std::move(lost); }
    // What the service receives now.
    QJsonObject body() const;

private:
    void save();

    std::optional<QJsonObject> m_team;
    QJsonObject m_opened;
    // In the order chosen: the team's own first, then each one ticked.
    QList<qint64> m_memberIds;
    QLineEdit* m_name = nullptr;
    AppFieldFrame* m_nameFrame = nullptr;
    QCheckBox* m_default = nullptr;
    QList<std::pair<qint64, QCheckBox*>> m_memberBoxes;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

// Answers true once the team was saved; nothing when the dialog was closed otherwise.
// `lost`, when given, is set once a save's answer was lost (the team may exist though the dialog was left).
QCoro::Task<bool> showWhatsAppTeamDialog(
    QWidget* context, std::optional<QJsonObject> team, JsonList members, std::shared_ptr<bool> lost = {});

} // namespace oravela
