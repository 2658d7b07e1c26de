#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QList>

class QPushButton;

namespace oravela {

struct DocumentTabChoice;

// Which tab a document belongs under; closes with the chosen type's index among the offered ones.
class MoveDocumentDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("moveDocumentToTab");

    MoveDocumentDialog(QWidget* context, const QString& title, const DocumentTabChoice& choice);

    const QList<QPushButton*>& typeButtons() const { return m_rows; }

private:
    QWidget* buildRows(const QList<QJsonObject>& offered);

    QList<QPushButton*> m_rows;
};

} // namespace oravela
