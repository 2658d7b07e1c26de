#include "features/patient_documents/widgets/move_document_dialog.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/patient_documents/models/document_tab_types.h"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

MoveDocumentDialog::MoveDocumentDialog(QWidget* context, const QString& title, const DocumentTabChoice& choice)
    : AppDialog(dialogParentFor(context))
{
    const QString heading = QStringLiteral("Mover para outra aba");
    setObjectName(QStringLiteral("moveDocumentDialog"));
    setWindowTitle(heading);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 440)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(heading));
    column->addWidget(makeWrappedLabel(documentTabQuestion(title, choice.current), this));
    if (choice.current && readText(*choice.current, u"slug") == u"exames") {
        QLabel* note = makeWrappedLabel(QStringLiteral("O pedido de exame em aberto deste documento sai junto."), this);
        note->setObjectName(QStringLiteral("moveDocumentExamNote"));
        column->addWidget(note);
    }
    column->addWidget(buildRows(choice.offered));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &MoveDocumentDialog::reject);
    column->addWidget(new DialogActions({ cancel }));
}

QWidget* MoveDocumentDialog::buildRows(const QList<QJsonObject>& offered)
{
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    const QIcon icon(iconPixmap(u"arrow_forward", appColors().sage700, 20));
    for (qsizetype index = 0; index < offered.size(); ++index) {
        const QString name = readText(offered.at(index), u"name");
        auto* row = new QPushButton(icon, name.isEmpty() ? QStringLiteral("Aba") : name, rows);
        row->setObjectName(QStringLiteral("moveDocumentType"));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 10px; }"));
        connect(row, &QPushButton::clicked, this, [this, index] { closeWith(int(index)); });
        list->addWidget(row);
        m_rows.append(row);
    }
    return rows;
}

} // namespace oravela

#include "moc_move_document_dialog.cpp"
