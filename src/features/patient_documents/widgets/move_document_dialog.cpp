/*
 * Asks which other tab a document should go to, with one button for each offered tab. The
 * constructor lays out the question, an extra note for one current tab and the rows from
 * buildRows. A click on a row closes the dialog with that row's position, while "Cancelar" rejects
 * it.
 */
#include "features/patient_documents/widgets/move_document_dialog.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/patient_documents/models/document_tab_types.h"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

MoveDocumentDialog::MoveDocumentDialog(QWidget* context, const QString& title, const DocumentTabChoice& choice)
    : AppFormDialog(context, QStringLiteral("Mover para outra aba"), Sizing { .requestedWidth = 440 })
{
    setObjectName(QStringLiteral("moveDocumentDialog"));
    // A low window scrolls the question and the rows under the title, keeping "Cancelar" in view.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeWrappedLabel(documentTabQuestion(title, choice.current), body));
    // The current tab is optional, so it is tested before it is read; a document without one gets
    // no note.
    if (choice.current && readText(*choice.current, u"slug") == u"exames") {
        QLabel* note = makeWrappedLabel(QStringLiteral("O pedido de exame em aberto deste documento sai junto."), body);
        note->setObjectName(QStringLiteral("moveDocumentExamNote"));
        column->addWidget(note);
    }
    column->addWidget(buildRows(choice.offered));
    fields()->addFullWidthField(body);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &MoveDocumentDialog::reject);
    setActions({ cancel });
}

// Called once, from the constructor: each call appends to m_rows, and a second one would break the
// match between a button's place there and its index in the offered list. An empty list gives no
// rows, which leaves only "Cancelar".
QWidget* MoveDocumentDialog::buildRows(const QList<QJsonObject>& offered)
{
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    const QIcon icon(iconPixmap(u"drive_file_move", appColors().sage700, 20));
    for (qsizetype index = 0; index < offered.size(); ++index) {
        auto* row = new QPushButton(icon, documentTabName(offered.at(index)), rows);
        row->setObjectName(QStringLiteral("moveDocumentType"));
        row->setProperty("iconName", QStringLiteral("drive_file_move"));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 10px; }"));
        // The index is captured by value, so each row keeps its own. The answer is a position and
        // not a tab, so the caller must look it up in the same list, in the same order. 0 is a
        // real answer, the first row.
        connect(row, &QPushButton::clicked, this, [this, index] { closeWith(int(index)); });
        list->addWidget(row);
        m_rows.append(row);
    }
    return rows;
}

} // namespace oravela

#include "moc_move_document_dialog.cpp"
