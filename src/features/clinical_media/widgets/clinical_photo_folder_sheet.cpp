/*
 * Shows the folder tree in a scrolling sheet as wide as the host window and resting on its bottom
 * edge. The tree gets its inputs before placeAtBottom() runs, because the sheet's height comes
 * from the tree's size hint.
 */
#include "features/clinical_media/widgets/clinical_photo_folder_sheet.h"

#include "core/theme/app_colors.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

ClinicalPhotoFolderSheet::ClinicalPhotoFolderSheet(QWidget* context, const ClinicalPhotoFolderTreeInputs& inputs)
    : AppDialog(dialogParentFor(context))
    , m_tree(new ClinicalPhotoFolderTree)
{
    setObjectName(QStringLiteral("clinicalPhotoFolderSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 12);
    column->setSpacing(8);
    auto* handle = new QFrame(this);
    handle->setObjectName(QStringLiteral("clinicalPhotoSheetHandle"));
    handle->setFixedSize(32, 4);
    handle->setStyleSheet(QStringLiteral("#clinicalPhotoSheetHandle { background: %1; border-radius: 2px; }")
                              .arg(appColors().border.name()));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    m_tree->setInputs(inputs);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_tree);
    // The tree sits on the sheet's own surface: setWidget() fills it with the window colour.
    m_tree->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    placeAtBottom();
}

void ClinicalPhotoFolderSheet::showEvent(QShowEvent* event)
{
    AppDialog::showEvent(event);
    // Placed again because the frame's real borders may not be known until the window is shown.
    placeAtBottom();
}

void ClinicalPhotoFolderSheet::placeAtBottom()
{
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (!host)
        return;
    // Outer edges: the sheet's frame sits on the window's frame, whatever the borders of each.
    const QRect area = host->frameGeometry();
    const QSize border = frameGeometry().size() - size();
    // The 40 px cover what surrounds the tree: margins of 10 and 12, the 4 px handle and the 8 px
    // gap make 34, with 6 to spare. A taller tree is capped below and scrolls.
    const int wanted = m_tree->sizeHint().height() + 40;
    const int height = std::min(wanted, int(host->height() * heightShare));
    const QSize inner(area.width() - border.width(), height);
    if (size() != inner)
        resize(inner);
    // bottom() is the last row inside: a host from 100 to 899 and a sheet 300 high give y = 600.
    move(area.left(), area.bottom() + 1 - frameGeometry().height());
}

} // namespace oravela

#include "moc_clinical_photo_folder_sheet.cpp"
