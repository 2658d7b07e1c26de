#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QStringList>

class QPushButton;

namespace oravela {

// Which of the clinic's term and contract templates go to the patient: tick several to send them, or
// edit one before sending. Answers a map: "action" ("send" or "edit"), "ids" (the ticked templates) and,
// for "edit", "template" (that template's id).
class ContractSendPickerDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("contractSendPicker");

    ContractSendPickerDialog(QWidget* context, const JsonList& templates, QStringList ticked, bool oneLink);

    const QStringList& ticked() const { return m_ticked; }
    QPushButton* sendButton() const { return m_send; }

Q_SIGNALS:
    void tickedChanged(const QStringList& ids);

private:
    QWidget* buildRow(const QJsonObject& termTemplate, QWidget* parent);
    void toggle(const QString& id, bool on);
    void refresh();

    QStringList m_ticked;
    bool m_oneLink;
    QPushButton* m_send = nullptr;
};

} // namespace oravela
