#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QSet>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QPushButton;

namespace oravela {

// "O que vai na planilha": the columns of the leads spreadsheet, all ticked at first. "Baixar planilha" waits
// for at least one and closes with the chosen keys in the columns' order.
class CrmExportColumnsDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("crmExportColumns");

    explicit CrmExportColumnsDialog(QWidget* context);

    QCheckBox* allBox() const { return m_all; }
    QCheckBox* columnBox(const QString& key) const;
    QPushButton* downloadButton() const { return m_download; }
    QStringList chosenColumns() const;

private:
    void setChosen(const QString& key, bool chosen);
    void refresh();

    QSet<QString> m_chosen;
    QCheckBox* m_all;
    QList<QPair<QString, QCheckBox*>> m_boxes;
    QPushButton* m_download;
};

// The chosen keys in the columns' order; none when the dialog was cancelled or closed.
QCoro::Task<std::optional<QStringList>> showCrmExportColumnsDialog(QWidget* context);

} // namespace oravela
