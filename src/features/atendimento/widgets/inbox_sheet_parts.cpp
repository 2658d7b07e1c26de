/*
 * Builds the common pieces of the inbox's sheets: a titled header with a close button, and a
 * scrolling column the caller fills with rows.
 */
#include "features/atendimento/widgets/inbox_sheet_parts.h"

#include "core/widgets/buttons/app_icon_button.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

QVBoxLayout* inboxSheetColumn(QDialog* sheet, const QString& title)
{
    sheet->setWindowTitle(title);
    auto* layout = new QVBoxLayout(sheet);
    auto* header = new QHBoxLayout;
    auto* label = new QLabel(title, sheet);
    // A title is shown letter for letter, even if it holds markup.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("title"));
    header->addWidget(label, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), sheet);
    QObject::connect(close, &AppIconButton::clicked, sheet, &QDialog::reject);
    header->addWidget(close);
    layout->addLayout(header);
    return layout;
}

QScrollArea* inboxRowsScroll(QWidget* rows, QVBoxLayout*& column, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The layout is put on `rows` before setWidget, as QScrollArea expects; from then on the
    // scroll area owns `rows`.
    column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(rows);
    return scroll;
}

} // namespace oravela
